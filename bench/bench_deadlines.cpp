// "Visualizza tutte" on the 10,000-vehicle fleet: both deadline lists filled with the deadlines of
// every vehicle (about 40,000 rows in all), target 500 ms.

#include "WindowSetup.h"
#include "frame/SharedForm.h"
#include "mainwindow/Main.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"

#include <QAction>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double kTargetMs = 500;

void BM_Deadlines_ShowAll(benchmark::State& state) {
    static benchfleet::WindowSetup setup;
    auto w = std::make_unique<Main>();
    w->show();
    RecordLists& l = w->Lists();
    double totalMs = 0;
    for (auto _ : state) {
        // From the current-vehicle view (no vehicle: the lists are left as they are) each time.
        state.PauseTiming();
        w->ScadenzeTuttiVeicoli = false;
        l.ListView_ScadenzeData->clearItems();
        l.ListView_ScadenzeKM->clearItems();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        w->menu_scadenze_visualizza_tutte->trigger();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["rows_by_date"] = l.ListView_ScadenzeData->itemCount();
    state.counters["rows_by_km"] = l.ListView_ScadenzeKM->itemCount();
    state.counters["step_ms"] = ms;
    state.counters["target_ms"] = kTargetMs;
    state.counters["met"] = ms < kTargetMs ? 1 : 0;
    w.reset();
    SharedForm::instance().clearCalls();
}

} // namespace

BENCHMARK(BM_Deadlines_ShowAll)->Unit(benchmark::kMillisecond)->Iterations(5);
