// The main window over the benchmark fleet (built by bench_data.cpp before the benchmarks run):
// its start-up with the vehicle bar of every vehicle and the lists empty, loading one vehicle
// with all its lists filled, and its memory with a vehicle shown and over 1,000 exported sheets.

#include "Fleet.h"
#include "Memory.h"
#include "WindowSetup.h"
#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/Main.h"
#include "platform/ExplorerBar.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <malloc.h>
#include <memory>

namespace {

benchfleet::WindowSetup& setup() {
    static benchfleet::WindowSetup s;
    return s;
}

void BM_MainWindowStartup(benchmark::State& state) {
    setup();
    int entries = 0;
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<Main>();
        w->show();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        entries = w->vbalExplorerBarCtl_Main->entryCount();
        state.PauseTiming();
        w.reset();
        SharedForm::instance().clearCalls();
        state.ResumeTiming();
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["bar_entries"] = entries;
    state.counters["window_ms"] = ms;
    state.counters["target_ms"] = 2000;
    state.counters["met"] = ms < 2000 ? 1 : 0;
}

void BM_LoadOneVehicle(benchmark::State& state) {
    setup();
    auto w = std::make_unique<Main>();
    w->show();
    const QStringList plates = w->Sdk().GetTarghe();
    int rows = 0;
    int next = 0;
    double totalMs = 0;
    for (auto _ : state) {
        // A different vehicle each time, so each load is a real one.
        w->setTargaCorrente(plates.at((plates.size() / 2 + 37 * next++) % plates.size()));
        QElapsedTimer t;
        t.start();
        w->LoadVeicolo();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        RecordLists& l = w->Lists();
        rows = l.ListView_AttivitaProgrammate->itemCount() + l.ListView_RilevamentiKM->itemCount() +
               l.ListView_ScadenzeData->itemCount() + l.ListView_ScadenzeKM->itemCount() +
               l.ListView_Costi->itemCount() + l.ListView_SchedeCarburante->itemCount() +
               l.ListView_PartiUsuraRilevamenti->itemCount();
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["load_ms"] = ms;
    state.counters["target_ms"] = 300;
    state.counters["met"] = ms < 300 ? 1 : 0;
    SharedForm::instance().clearCalls();
}

// Peak resident memory of the window over the whole fleet with one vehicle shown, then after the
// Export menu wrote 1,000 vehicle sheets (the five formats in turn, one vehicle each): the memory
// of the last 900 sheets must stay flat, not grow with each sheet.
constexpr int kSheets = 1000;

void BM_MemoryWindowAndExports(benchmark::State& state) {
    using benchfleet::statusKib;
    setup();
    RecordingUrlOpener opener;
    ScopedUrlOpener scoped(&opener);
    sharedAppUtility().setWaitFunction([](qint32) {}); // the popup's pauses are not the export's
    const bool peakReset = benchfleet::resetPeak();
    double windowPeak = 0, after100 = 0, after1000 = 0, exportPeak = 0, engine100 = 0, engine1000 = 0, trimmed = 0;
    int written = 0;
    for (auto _ : state) {
        auto w = std::make_unique<Main>();
        w->show();
        const QStringList plates = w->Sdk().GetTarghe();
        w->setTargaCorrente(plates.at(plates.size() / 2));
        w->LoadVeicolo();
        windowPeak = statusKib("VmHWM");
        const std::array<void (Main::*)(), 5> formats = {&Main::menu_export_PDF_Click, &Main::menu_export_Word_Click,
                                                         &Main::menu_export_Excel_Click, &Main::menu_export_TIFF_Click,
                                                         &Main::menu_export_HTML_Click};
        const QDir report(GetCartella(0));
        for (int i = 0; i < kSheets; ++i) {
            w->setTargaCorrente(plates.at((17 * i) % plates.size()));
            (w.get()->*formats.at(size_t(i) % formats.size()))();
            // Only the memory is measured here: the files need not stay on the disk.
            for (const QString& f : report.entryList(QDir::Files)) {
                written += 1;
                QFile::remove(report.filePath(f));
            }
            if (i == 99) {
                after100 = statusKib("VmRSS");
                engine100 = double(sqlite3_memory_used()) / 1024.0;
            }
        }
        after1000 = statusKib("VmRSS");
        engine1000 = double(sqlite3_memory_used()) / 1024.0;
        // What the allocator keeps of memory already given back (the sheets' page images).
        malloc_trim(0);
        trimmed = statusKib("VmRSS");
        exportPeak = statusKib("VmHWM");
        w.reset();
        SharedForm::instance().clearCalls();
    }
    sharedAppUtility().setWaitFunction({});
    if (!peakReset || written != kSheets * int(state.iterations()))
        state.SkipWithError("peak not reset, or not every sheet was written");
    state.counters["window_peak_mib"] = windowPeak / 1024.0;
    state.counters["rss_after_100_mib"] = after100 / 1024.0;
    state.counters["rss_after_1000_mib"] = after1000 / 1024.0;
    state.counters["growth_kib_per_sheet"] = (after1000 - after100) / (kSheets - 100);
    // The database engine's page cache fills up to its set size as other vehicles are read; what
    // grows besides it is the program's own.
    state.counters["engine_after_100_mib"] = engine100 / 1024.0;
    state.counters["engine_after_1000_mib"] = engine1000 / 1024.0;
    state.counters["rss_trimmed_mib"] = trimmed / 1024.0;
    state.counters["growth_beside_engine_kib_per_sheet"] =
        ((after1000 - engine1000) - (after100 - engine100)) / (kSheets - 100);
    state.counters["export_peak_mib"] = exportPeak / 1024.0;
}

} // namespace

BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadOneVehicle)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MemoryWindowAndExports)->Unit(benchmark::kMillisecond)->Iterations(1);
