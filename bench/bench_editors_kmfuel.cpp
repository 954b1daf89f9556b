// The odometer and fuel editors on a copy of the benchmark fleet, where one vehicle has 5,000
// odometer readings and 5,000 fuel records: saving one record of each kind with its list reloaded
// (target 150 ms each), and a clicked row loaded into its editor (target 20 ms).

#include "WindowSetup.h"
#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"
#include "records/SchedeCarburanteEditor.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Seeds a database file, opens one window on it with dialog answers scripted, and times saves and
// row clicks in two editors. The benchmarks share that window through a single lazily built
// object, so records saved by earlier ones stay in the lists for later ones. They pass an untimed
// preparation and a timed step to a common helper, which reports the mean against a target. The
// click benchmark releases the window and therefore comes last.
constexpr int kRecords = 5000;

// Gives the middle vehicle of the fleet copy (by plate) its 5,000 records of each kind, before the
// program's own connection opens the file; returns its plate.
QString seed(const QString& file) {
    QString targa;
    {
        // The handle and the queries must be gone before removeDatabase is called on this name,
        // hence the enclosing block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_kmfuel"));
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("fleet copy not opened");
        QSqlQuery v(db);
        // With 10 vehicles the offset is 10 / 2 = 5, the sixth plate in order. If the query fails
        // or finds nothing, next() returns false and seeding stops.
        v.exec(QStringLiteral("SELECT IDVeicolo, Targa FROM Veicoli ORDER BY Targa LIMIT 1 OFFSET "
                              "(SELECT COUNT(*) / 2 FROM Veicoli)"));
        if (!v.next())
            throw std::runtime_error("no vehicle in the fleet");
        const qint32 id = v.value(0).toInt();
        targa = v.value(1).toString();
        v.finish();
        // Both kinds of record go into one transaction, so a throw on a failed insert leaves none
        // of them committed.
        db.transaction();
        QSqlQuery r(db);
        r.prepare(QStringLiteral("INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati, Driver) "
                                 "VALUES (?, ?, ?, 'Bench')"));
        QSqlQuery s(db);
        s.prepare(QStringLiteral("INSERT INTO SchedeCarburante (IDVeicolo, Carburante, DataRifornimento, "
                                 "Quantita, PrezzoUnitario, Totale, Km, Driver, Supplier) "
                                 "VALUES (?, 'Gasolio', ?, 40.0, 1.859, 74.36, ?, 'Bench', 'Q8')"));
        for (int i = 0; i < kRecords; ++i) {
            const QString day = benchfleet::today().addDays(-i).toString(Qt::ISODate);
            // Both statements take vehicle, day and kilometres in the same order, which lets one
            // loop bind either; a new placeholder in one of them would break that.
            for (QSqlQuery* q : {&r, &s}) {
                q->addBindValue(id);
                q->addBindValue(day);
                // Kilometres fall as the days go back, so the history is consistent: today has
                // 100000, and the oldest row, 4,999 days ago, has 50010.
                q->addBindValue(100000 - i * 10);
                if (!q->exec())
                    throw std::runtime_error(q->lastError().text().toStdString());
            }
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_kmfuel"));
    return targa;
}

// Kept until the program ends: the window goes with the application. Questions are answered
// from a script.
struct Bench {
    // Member order matters, since members are built from top to bottom: the answers exist before
    // the seam points at them, the seam is in place before the window is built, and the reference
    // at the end binds to a window already constructed.
    dialogs::ScriptedDialogs answers;
    dialogs::ScopedSeam seam{&answers};
    benchfleet::SeededWindow window{seed};
    std::unique_ptr<Main>& w = window.w;
};

Bench& bench() {
    // Allocated and not deleted, so no destructor runs among the statics at exit, when the
    // application object may already be gone.
    static Bench* b = new Bench;
    return *b;
}

// Times `step` alone in each iteration.
void timed(benchmark::State& state, ListView& list, double targetMs, const std::function<void()>& prepare,
           const std::function<void()>& step) {
    // Summed by hand because the library's own loop time also includes the preparation.
    double totalMs = 0;
    for (auto _ : state) {
        prepare();
        QElapsedTimer t;
        t.start();
        step();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    // The row count is read after the loop, so it includes records the step has added.
    benchfleet::reportStep(state, totalMs, targetMs, list.itemCount());
}

void BM_KmFuel_SaveReading(benchmark::State& state) {
    Bench& b = bench();
    RilevamentiEditor& e = b.w->Rilevamenti();
    timed(
        state, *b.w->Lists().ListView_RilevamentiKM, 150,
        [&] {
            e.NewRilevamentoKM();
            e.Text_KmRilevati->setText(QStringLiteral("123456"));
        },
        [&] { e.SaveRilevamentoKM(); });
}

void BM_KmFuel_SaveFuelRecord(benchmark::State& state) {
    Bench& b = bench();
    SchedeCarburanteEditor& e = b.w->SchedeCarburante();
    timed(
        state, *b.w->Lists().ListView_SchedeCarburante, 150,
        [&] {
            e.NewSchedaCarburante();
            e.Text_SchedaCarb[2]->setText(QStringLiteral("40"));
            e.Text_SchedaCarb[3]->setText(QStringLiteral("1,859"));
            e.Text_SchedaCarb[5]->setText(QStringLiteral("123456"));
            // An answer is queued before each save, ready for the question it raises. No declines
            // the extra reading, which keeps this measure to the fuel record.
            b.answers.queueAnswer(dialogs::Answer::No);
        },
        [&] { e.SaveSchedaCarburante(); });
}

void BM_KmFuel_FuelRecordWithReading(benchmark::State& state) {
    Bench& b = bench();
    SchedeCarburanteEditor& e = b.w->SchedeCarburante();
    // The fuel record, then the reading the user accepts: both lists reloaded.
    timed(
        state, *b.w->Lists().ListView_RilevamentiKM, 300,
        [&] {
            // The target of 300 ms is twice that of a single save, as two records are stored here.
            e.NewSchedaCarburante();
            e.Text_SchedaCarb[5]->setText(QStringLiteral("123456"));
            b.answers.queueAnswer(dialogs::Answer::Yes);
        },
        [&] { e.SaveSchedaCarburante(); });
}

void BM_KmFuel_ShowClickedRow(benchmark::State& state) {
    Bench& b = bench();
    // The window outlives the earlier benchmarks, so both flags are set here instead of relying on
    // what those left behind.
    b.w->ModoNuovoRilevamento = false;
    b.w->ModoNuovaScheda = false;
    ListView& km = *b.w->Lists().ListView_RilevamentiKM;
    ListView& fuel = *b.w->Lists().ListView_SchedeCarburante;
    int next = 0;
    timed(
        state, km, 20, [] {},
        [&] {
            const int row = (next++ * 997) % km.itemCount();
            km.clickItem(row);
            // The row was chosen within the odometer list, so a second modulo keeps it inside the
            // fuel list if that is shorter: row 5012 of 5,015 becomes row 2 of 5,010.
            fuel.clickItem(row % fuel.itemCount());
        });
    // Must follow timed(), which fills step_ms. A step clicks one row in each list, so half of it
    // is the mean per click.
    state.counters["per_click_ms"] = state.counters["step_ms"] / 2;
    b.window.release();
}

} // namespace

// Benchmarks run in the order registered here.
BENCHMARK(BM_KmFuel_SaveReading)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KmFuel_SaveFuelRecord)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KmFuel_FuelRecordWithReading)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KmFuel_ShowClickedRow)->Unit(benchmark::kMillisecond)->Iterations(50);
