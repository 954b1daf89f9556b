// Filling a reference grid with a large search result: the bank grid, its columns defined as the
// bank window defines them, shown on screen, filled with 8,000 branches (hidden meanwhile, one
// populate at the end).

#include "WindowSetup.h"
#include "platform/ReportGrid.h"
#include "reference/Archivetta_ReportsControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 8000;
constexpr double kTargetMs = 100;

QList<BancaRec> branches() {
    QList<BancaRec> list;
    list.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        BancaRec r;
        r.ID = i + 1;
        r.ABI = QStringLiteral("%1").arg(1000 + i % 900, 5, 10, QLatin1Char('0'));
        r.CAB = QStringLiteral("%1").arg(10000 + i, 5, 10, QLatin1Char('0'));
        r.Istituto = QStringLiteral("Banca numero %1").arg(i % 900);
        r.Filiale = QStringLiteral("Filiale %1").arg(i);
        r.Indirizzo = QStringLiteral("Via Roma %1").arg(i % 200);
        r.Localita = QStringLiteral("Comune %1").arg(i % 3000);
        r.Provincia = QStringLiteral("RM");
        r.CAP = QStringLiteral("00%1").arg(100 + i % 900);
        r.ABISostituto = QString();
        r.DataAgg = QStringLiteral("01/01/2024");
        r.Stato = QStringLiteral("A");
        list.append(r);
    }
    return list;
}

void BM_ReferenceGrid_Fill8000(benchmark::State& state) {
    QWidget window;
    window.setObjectName(QStringLiteral("Archivetta_Banche"));
    window.resize(1000, 600);
    auto* grid = new ReportGrid(&window);
    grid->setObjectName(QStringLiteral("ReportControl_1"));
    grid->resize(1000, 600);
    Archivetta_ReportsControl::DefineColumnsBanche(*grid);
    window.show();
    QCoreApplication::processEvents();
    const QList<BancaRec> records = branches();
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Archivetta_ReportsControl::FillGridBanche(*grid, records);
        // The rows drawn once, as the user sees them.
        grid->repaint();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    if (grid->rowCount() != kRows)
        state.SkipWithError("the grid does not show every branch");
    benchfleet::reportStep(state, totalMs, kTargetMs, grid->rowCount());
}

} // namespace

BENCHMARK(BM_ReferenceGrid_Fill8000)->Unit(benchmark::kMillisecond)->Iterations(20);
