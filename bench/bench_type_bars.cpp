// The activity-type and cost-type picker bars over a large catalogue and a vehicle with many costs:
// building each bar (what every refresh of a vehicle pays twice) and a click on a cost entry,
// which looks the cost type up with its own query.

#include "WindowSetup.h"
#include "frame/SharedForm.h"
#include "interfaces/data/SDKDatabase.h"
#include "mainwindow/Main.h"
#include "platform/ExplorerBar.h"
#include "records/BarreTipi.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kCatalogue = 5000;
constexpr int kGroups = 100;
constexpr int kCosts = 5000;
constexpr int kCostTypes = 50;
constexpr int kDescriptions = 1000;
const QString kTarga = QStringLiteral("BARS001");

void run(QSqlQuery& q) {
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// A new database with the catalogue and one vehicle with its costs.
void seed(const QString& file) {
    {
        SDKDatabase db;
        db.SetFileDatabase(file);
        if (!db.CheckConnessione())
            throw std::runtime_error(db.lastError().toStdString());
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_bars"));
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("bars database not opened");
        db.transaction();
        QSqlQuery v(db);
        v.prepare(
            QStringLiteral("INSERT INTO Veicoli (Targa, Marca, Modello, Attivo) VALUES (?, 'Fiat', 'Panda', -1)"));
        v.addBindValue(kTarga);
        run(v);
        const qint64 id = v.lastInsertId().toLongLong();
        QSqlQuery t(db);
        t.prepare(QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) VALUES (?, ?)"));
        for (int i = 0; i < kCatalogue; ++i) {
            t.addBindValue(QStringLiteral("Attivita %1").arg(i));
            t.addBindValue(QStringLiteral("Gruppo %1").arg(i % kGroups));
            run(t);
        }
        QSqlQuery c(db);
        c.prepare(QStringLiteral("INSERT INTO Costi (IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note) "
                                 "VALUES (?, ?, ?, 10000, ?, ?, '')"));
        for (int i = 0; i < kCosts; ++i) {
            const int d = i % kDescriptions;
            c.addBindValue(id);
            c.addBindValue(benchfleet::today().addDays(-i).toString(Qt::ISODate));
            c.addBindValue(100000 - i * 10);
            c.addBindValue(QStringLiteral("Spesa %1").arg(d));
            c.addBindValue(QStringLiteral("Tipo %1").arg(d % kCostTypes));
            run(c);
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_bars"));
}

struct Bench {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("bars.db"));
    bool seeded = (seed(file), true);
    benchfleet::WindowSetup setup{file};
    std::unique_ptr<Main> w;
    QLineEdit descrizione;
    QLineEdit tipo;

    Bench() {
        w = std::make_unique<Main>();
        w->show();
        w->setTargaCorrente(kTarga);
        w->LoadVeicolo();
        w->Barre().setCostiBoxes(&descrizione, &tipo);
    }
};

// Kept until the program ends: the window goes with the application.
Bench& bench() {
    static Bench* b = new Bench;
    return *b;
}

void timed(benchmark::State& state, ExplorerBar* bar, const std::function<void()>& step) {
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["sections"] = bar->sectionCount();
    state.counters["entries"] = bar->entryCount();
    state.counters["step_ms"] = totalMs / double(state.iterations());
}

void BM_TypeBars_BuildActivityBar(benchmark::State& state) {
    Bench& b = bench();
    timed(state, b.w->Barre().vbalExplorerBarCtl_Attivita, [&] { b.w->Barre().BarInitAttivita(); });
}

void BM_TypeBars_BuildCostBar(benchmark::State& state) {
    Bench& b = bench();
    timed(state, b.w->Barre().vbalExplorerBarCtl_Costi, [&] { b.w->Barre().BarInitCosti(); });
}

void BM_TypeBars_CostClick(benchmark::State& state) {
    Bench& b = bench();
    ExplorerBar* bar = b.w->Barre().vbalExplorerBarCtl_Costi;
    int next = 0;
    timed(state, bar, [&] {
        ExplorerBarSection* s = bar->sectionAt(next % bar->sectionCount());
        s->entryAt((next++ / bar->sectionCount()) % s->entryCount())->click();
    });
    if (b.tipo.text().isEmpty())
        state.SkipWithError("the click gave no cost type");
    // The window benchmarks that may follow read the fleet itself, with no other window about.
    b.w->hide();
    useSharedDatabaseFile(benchfleet::path());
    SharedForm::instance().clearCalls();
}

} // namespace

BENCHMARK(BM_TypeBars_BuildActivityBar)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TypeBars_BuildCostBar)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TypeBars_CostClick)->Unit(benchmark::kMillisecond)->Iterations(200);
