// "Visualizza tutte" over the fleet: both deadline lists filled with the deadlines of every vehicle
// (about 40,000 rows in all at 10,000 vehicles), against the same rows read straight on sqlite3:
// target 1.5 times that.

#include "Processes.h"
#include "WindowSetup.h"
#include "frame/SharedForm.h"
#include "mainwindow/Main.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kMaxRatio = 1.5;

void BM_Deadlines_ShowAll(benchmark::State& state) {
    static benchfleet::WindowSetup setup;
    auto w = std::make_unique<Main>();
    w->show();
    RecordLists& l = w->Lists();
    // The window painted and one untimed run first, as the raw figure has: both find the pages in
    // the caches, and the window's first paint is not the step's.
    QCoreApplication::processEvents();
    w->menu_scadenze_visualizza_tutte->trigger();
    QCoreApplication::processEvents();
    double totalMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        // From the current-vehicle view (no vehicle: the lists are left as they are) each time, the
        // window at rest as the user clicks.
        state.PauseTiming();
        w->ScadenzeTuttiVeicoli = false;
        l.ListView_ScadenzeData->clearItems();
        l.ListView_ScadenzeKM->clearItems();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w->menu_scadenze_visualizza_tutte->trigger();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        // The lists painted with their rows, reported apart.
        state.PauseTiming();
        t.restart();
        QCoreApplication::processEvents();
        paintMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    const double ms = totalMs / double(state.iterations());
    const double raw = benchfleet::rawAllDeadlinesMs();
    state.counters["painted_ms"] = (totalMs + paintMs) / double(state.iterations());
    state.counters["rows_by_date"] = l.ListView_ScadenzeData->itemCount();
    state.counters["rows_by_km"] = l.ListView_ScadenzeKM->itemCount();
    state.counters["step_ms"] = ms;
    state.counters["sqlite3_ms"] = raw;
    state.counters["ratio"] = ms / raw;
    state.counters["target_ratio"] = kMaxRatio;
    state.counters["met"] = ms / raw <= kMaxRatio ? 1 : 0;
    w.reset();
    SharedForm::instance().clearCalls();
}

} // namespace

BENCHMARK(BM_Deadlines_ShowAll)->Unit(benchmark::kMillisecond)->Iterations(5);
