// The activity editor on a copy of the benchmark fleet, where one vehicle has 5,000 scheduled
// activities: saving a new activity with its lists reloaded (target 150 ms), and a clicked row
// loaded into the editor (target 20 ms).

#include "WindowSetup.h"
#include "mainwindow/Main.h"
#include "platform/ListView.h"
#include "records/AttivitaEditor.h"
#include "records/RecordLists.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Seeds a database file, opens the main window on it once and times two editor operations through
// that one window. The seeding function is handed to the window holder, and both benchmarks fetch
// the holder through a shared accessor, so rows saved by the first are still in the list for the
// second. A QElapsedTimer brackets the measured call, which keeps form filling out of the reported
// mean. The second benchmark releases the window, so it has to run last.
constexpr int kRecords = 5000;

// Gives the vehicle a third of the way through the fleet (by plate) its 5,000 activities, before
// the program's own connection opens the file; returns its plate.
QString seed(const QString& file) {
    QString targa;
    {
        // A named connection of its own leaves the default one untouched. The inner block exists
        // so that the database handle and its queries are destroyed before removeDatabase, which
        // must not be called while they are in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_act"));
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("fleet copy not opened");
        QSqlQuery v(db);
        // Integer division picks the offset: 10 vehicles give 10 / 3 = 3, the fourth plate. A
        // failed query and an empty table both end in the throw below.
        v.exec(QStringLiteral("SELECT IDVeicolo, Targa FROM Veicoli ORDER BY Targa LIMIT 1 OFFSET "
                              "(SELECT COUNT(*) / 3 FROM Veicoli)"));
        if (!v.next())
            throw std::runtime_error("no vehicle in the fleet");
        const qint32 id = v.value(0).toInt();
        targa = v.value(1).toString();
        v.finish();
        QSqlQuery t(db);
        if (!t.exec(QStringLiteral("SELECT ID FROM TipiAttivita ORDER BY ID LIMIT 1")) || !t.next())
            throw std::runtime_error("no catalogue entry in the fleet");
        const qint32 tipo = t.value(0).toInt();
        t.finish();
        // One transaction around the 5,000 inserts spares SQLite a separate commit per row.
        db.transaction();
        QSqlQuery a(db);
        a.prepare(QStringLiteral("INSERT INTO [Attivita Programmate] (IDVeicolo, IDTipoAttivita, Importo, "
                                 "DataScadenza, KMScadenza, Note, Periodica, OgniKm, OgniMesi, UsaData, UsaKm, "
                                 "PreavvisoKm, PreavvisoGiorni, Controllata, Driver) "
                                 "VALUES (?, ?, 120.5, ?, ?, 'Bench', -1, 15000, 12, -1, -1, 100, 7, ?, 'Bench')"));
        for (int i = 0; i < kRecords; ++i) {
            // Values are bound by position, so these five calls must keep the order of the five
            // question marks.
            a.addBindValue(id);
            a.addBindValue(tipo);
            // Due dates lie on both sides of today: i = 0 is 2,500 days ago, i = 2500 is today, i
            // = 4999 is 2,499 days ahead.
            a.addBindValue(benchfleet::today().addDays(i - kRecords / 2).toString(Qt::ISODate));
            a.addBindValue(50000 + i * 10);
            a.addBindValue(i % 2 ? -1 : 0);
            if (!a.exec())
                throw std::runtime_error(a.lastError().text().toStdString());
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_act"));
    return targa;
}

benchfleet::SeededWindow& window() {
    // Kept until the program ends: the window goes with the application.
    static auto* w = new benchfleet::SeededWindow(seed);
    return *w;
}

void BM_Act_SaveActivity(benchmark::State& state) {
    Main& w = *window().w;
    AttivitaEditor& e = w.Attivita();
    double totalMs = 0;
    for (auto _ : state) {
        // The form is refilled before the timer starts, so step_ms leaves this work out.
        e.NewAttivita();
        e.Text_Attivita_programmata[0]->setText(QStringLiteral("Tagliando"));
        e.Text_Attivita_programmata[2]->setText(QStringLiteral("Motore"));
        e.Text_Attivita_programmata[3]->setText(QStringLiteral("90000"));
        QElapsedTimer t;
        t.start();
        if (!e.SaveAttivita())
            state.SkipWithError("the activity was not saved");
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    benchfleet::reportStep(state, totalMs, 150, w.Lists().ListView_AttivitaProgrammate->itemCount());
}

void BM_Act_ShowClickedRow(benchmark::State& state) {
    benchfleet::SeededWindow& sw = window();
    Main& w = *sw.w;
    w.ModoNuovaAttivita = false;
    ListView& list = *w.Lists().ListView_AttivitaProgrammate;
    int next = 0;
    double totalMs = 0;
    for (auto _ : state) {
        // Steps of 997 scatter the clicks: with 5,000 rows they hit 0, 997, 1994, 2991, 3988,
        // 4985, then 982. The list must not be empty, since the modulo would divide by zero.
        const int row = (next++ * 997) % list.itemCount();
        QElapsedTimer t;
        t.start();
        list.clickItem(row);
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    benchfleet::reportStep(state, totalMs, 20, list.itemCount());
    sw.release();
}

} // namespace

BENCHMARK(BM_Act_SaveActivity)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Act_ShowClickedRow)->Unit(benchmark::kMillisecond)->Iterations(50);
