// The odometer chart on a copy of the benchmark fleet where one vehicle has 10,000 more odometer
// readings: the chart drawn alone (target 200 ms), and the odometer list reloaded with its chart.

#include "WindowSetup.h"
#include "mainwindow/Main.h"
#include "records/GraficoKm.h"
#include "records/RecordLists.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kReadings = 10000;

// Gives the last vehicle of the fleet copy (by plate) one reading a day back from the fleet's
// today, before the program's own connection opens the file; returns its plate.
QString seed(const QString& file) {
    QString targa;
    const QString name = QStringLiteral("bench_chart");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("fleet copy not opened");
        QSqlQuery v(db);
        if (!v.exec(QStringLiteral("SELECT IDVeicolo, Targa FROM Veicoli ORDER BY Targa DESC LIMIT 1")) || !v.next())
            throw std::runtime_error("no vehicle in the fleet");
        const qint32 id = v.value(0).toInt();
        targa = v.value(1).toString();
        v.finish();
        QSqlQuery r(db);
        r.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati, Driver) "
                                 "SELECT ?, date(?, '-' || i || ' days'), 200000 - i * 10, 'Bench' FROM n"));
        r.addBindValue(kReadings - 1);
        r.addBindValue(id);
        r.addBindValue(benchfleet::today().toString(Qt::ISODate));
        if (!r.exec())
            throw std::runtime_error(r.lastError().text().toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return targa;
}

// Kept until the program ends: the window goes with the application.
benchfleet::SeededWindow& bench() {
    static auto* b = [] {
        auto* window = new benchfleet::SeededWindow(seed);
        // The chart's tab in front, so that drawing it also paints it.
        window->w->SelectTab(2);
        return window;
    }();
    return *b;
}

void timed(benchmark::State& state, double targetMs, const std::function<void()>& step) {
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    benchfleet::reportStep(state, totalMs, targetMs, bench().w->Grafico().RowCount());
}

void BM_Chart_Draw(benchmark::State& state) {
    Main& w = *bench().w;
    timed(state, 200, [&] { w.DrawKmChart(); });
}

void BM_Chart_ListAndChart(benchmark::State& state) {
    Main& w = *bench().w;
    timed(state, 400, [&] { w.Lists().LoadRilevamentiKM(); });
    bench().release();
}

} // namespace

BENCHMARK(BM_Chart_Draw)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Chart_ListAndChart)->Unit(benchmark::kMillisecond)->Iterations(5);
