// The main window over the benchmark fleet (built by bench_data.cpp before the benchmarks run):
// its start-up with the vehicle bar of every vehicle and the lists empty, and loading one vehicle
// with all its lists filled.

#include "Fleet.h"
#include "WindowFolders.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/Clock.h"
#include "interfaces/SDKDatabase.h"
#include "interfaces/SettingsStore.h"
#include "interfaces/VeltranovaSDK.h"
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

#include <memory>

namespace {

// A program folder with the language file, settings of their own, the shared database object on
// the fleet, and the fleet's "today".
struct WindowSetup {
    QTemporaryDir dir;

    WindowSetup() {
        benchfleet::useWindowFolders(dir);
        useSharedDatabaseFile(benchfleet::path());
        sharedSDKDatabase().InitSDK();
    }
};

WindowSetup& setup() {
    static WindowSetup s;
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

} // namespace

BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadOneVehicle)->Unit(benchmark::kMillisecond)->Iterations(20);
