// Exporting every vehicle to PDF through the Export menu's road (the sheet source in force, the
// Report folder, one popup a vehicle, the folder opened once): the time should grow in step with
// the vehicles and the memory stay flat. Runs over 250, 500 and 1,000 vehicles.

#include "Memory.h"
#include "WindowSetup.h"
#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppUtility.h"
#include "reports/ReportsFlow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using benchfleet::statusKib;

// A database of `vehicles` vehicles with a program folder of its own.
struct Fleet {
    QTemporaryDir dir;
    std::unique_ptr<benchfleet::WindowSetup> setup;
    std::unique_ptr<VeltranovaSDK> sdk;

    explicit Fleet(int vehicles) {
        const QString file = dir.filePath(QStringLiteral("flow.db"));
        setup = std::make_unique<benchfleet::WindowSetup>(file);
        sdk = std::make_unique<VeltranovaSDK>();
        for (int i = 0; i < vehicles; ++i) {
            VeicoloRec v;
            v.Targa = QStringLiteral("BE%1XX").arg(i, 4, 10, QLatin1Char('0'));
            v.Marca = QStringLiteral("Fiat");
            v.Modello = QStringLiteral("Panda");
            v.UnitaDistanza = QStringLiteral("Km");
            v.UnitaCapacita = QStringLiteral("l");
            v.Attivo = true;
            if (!sdk->WriteVeicolo(v))
                throw std::runtime_error("vehicle not written");
        }
    }
};

void BM_ExportAllVehiclesPdf(benchmark::State& state) {
    const int vehicles = int(state.range(0));
    Fleet fleet(vehicles);
    RecordingUrlOpener opener;
    ScopedUrlOpener scoped(&opener);
    // The popup's pauses are the window system's time, not the export's.
    sharedAppUtility().setWaitFunction([](qint32) {});
    sheet::ReportsFlow flow(nullptr, [&fleet]() -> VeltranovaSDK& { return *fleet.sdk; });

    double totalMs = 0, growthKib = 0;
    for (auto _ : state) {
        SharedForm::instance().clearCalls();
        const double before = statusKib("VmRSS");
        QElapsedTimer timer;
        timer.start();
        flow.ExportVeicoli(sheet::kExportPdf, QString(), true);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
        growthKib = std::max(growthKib, statusKib("VmRSS") - before);
        state.PauseTiming();
        const int files = int(QDir(GetCartella(0)).entryList(QDir::Files).size());
        if (files != vehicles || opener.opened().size() != 1) {
            state.SkipWithError("not every vehicle was exported, or the folder was not opened once");
            break;
        }
        opener.clear();
        state.ResumeTiming();
    }
    sharedAppUtility().setWaitFunction({});
    SharedForm::instance().clearCalls();
    const double ms = totalMs / double(state.iterations());
    state.counters["vehicles"] = vehicles;
    state.counters["export_ms"] = ms;
    state.counters["ms_per_vehicle"] = ms / vehicles;
    state.counters["rss_growth_kib"] = growthKib;
    state.counters["peak_rss_mib"] = statusKib("VmHWM") / 1024.0;
}

} // namespace

BENCHMARK(BM_ExportAllVehiclesPdf)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
