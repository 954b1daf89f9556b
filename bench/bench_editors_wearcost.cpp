// The cost editor and the wear-parts editor over the benchmark fleet: on a copy of the fleet, one
// vehicle gets 5,000 costs and a wear part with 5,000 readings; each save (the list reloaded with
// it) and each row shown in the editor is timed.

#include "Fleet.h"
#include "WindowFolders.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/Main.h"
#include "platform/ListView.h"
#include "records/CostiEditor.h"
#include "records/PartiUsuraEditor.h"
#include "records/RecordLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kRecords = 5000;
const QString kParte = QStringLiteral("Gomme bench");

// A copy of the fleet in a program folder of its own, one vehicle with 5,000 records of each kind,
// and the main window with that vehicle loaded.
struct EditorsSetup {
    QTemporaryDir dir;
    std::unique_ptr<Main> w;
    QString targa;

    EditorsSetup() {
        benchfleet::useWindowFolders(dir);
        // The saves write: they go to a copy, the shared fleet stays as built.
        const QString file = dir.filePath(QStringLiteral("fleet.db"));
        if (!QFile::copy(benchfleet::path(), file))
            throw std::runtime_error("fleet not copied");
        useSharedDatabaseFile(file);
        sharedSDKDatabase().InitSDK();

        w = std::make_unique<Main>();
        w->show();
        // The window goes with the application, not after it with the statics.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { w.reset(); });
        const QStringList plates = w->Sdk().GetTarghe();
        targa = plates.at(plates.size() / 3);
        addRecords(file);
        w->setTargaCorrente(targa);
        w->LoadVeicolo();
        parti().Text_PartiUsura[2]->setText(kParte);
        w->Lists().LoadPartiUsuraRilevamenti();
    }

    // Stored forms copied from the fleet's own rows, so that they are what the program writes.
    void addRecords(const QString& file) {
        const qint32 idVeicolo = w->Sdk().GetIDVeicolo(targa);
        ParteUsuraRec parte;
        parte.Descrizione = kParte;
        parte.Attiva = true;
        if (!w->Sdk().AddParteUsura(parte, targa))
            throw std::runtime_error("part not added");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fill"));
            db.setDatabaseName(file);
            if (!db.open())
                throw std::runtime_error("copy not opened");
            QSqlQuery q(db);
            const QString sql[] = {
                QStringLiteral("INSERT INTO Costi (IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note) "
                               "SELECT %1, Data, Km, Importo, Descrizione, TipoCosto, Note FROM Costi LIMIT %2")
                    .arg(idVeicolo)
                    .arg(kRecords),
                QStringLiteral("INSERT INTO PartiUsuraRilevamenti (IDParte, KMInizio, KMFine, Data) "
                               "SELECT %1, KMInizio, KMFine, Data FROM PartiUsuraRilevamenti LIMIT %2")
                    .arg(parte.IDParte)
                    .arg(kRecords),
            };
            for (const QString& s : sql)
                if (!q.exec(s))
                    throw std::runtime_error(q.lastError().text().toStdString());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_fill"));
    }

    CostiEditor& costi() const { return *w->findChild<CostiEditor*>(); }
    PartiUsuraEditor& parti() const { return *w->findChild<PartiUsuraEditor*>(); }
};

EditorsSetup& setup() {
    static EditorsSetup s;
    return s;
}

// Times `step` per iteration, with `prepare` run untimed before it; the mean against the target.
void timed(benchmark::State& state, const std::function<void()>& prepare, const std::function<int()>& step,
           double targetMs) {
    double totalMs = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        rows = step();
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    SharedForm::instance().clearCalls();
    const double ms = totalMs / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["ms"] = ms;
    state.counters["target_ms"] = targetMs;
    state.counters["met"] = ms < targetMs ? 1 : 0;
}

void BM_WearCostSaveCosto(benchmark::State& state) {
    EditorsSetup& s = setup();
    CostiEditor& e = s.costi();
    ListView& list = *s.w->Lists().ListView_Costi;
    timed(
        state,
        [&] {
            e.NewCosto();
            e.Text_Costi[0]->setText(QStringLiteral("Olio"));
            e.Text_Costi[2]->setText(QStringLiteral("45.50"));
            e.Text_Costi[3]->setText(QStringLiteral("120000"));
        },
        [&] {
            if (!e.InsertCosto())
                throw std::runtime_error("cost not saved");
            return list.itemCount();
        },
        150);
}

void BM_WearCostShowCosto(benchmark::State& state) {
    EditorsSetup& s = setup();
    ListView& list = *s.w->Lists().ListView_Costi;
    s.w->ModoNuovoCosto = false;
    int row = 0;
    timed(
        state, [&] { row = (row + 997) % list.itemCount(); },
        [&] {
            list.clickItem(row);
            return list.itemCount();
        },
        20);
}

void BM_WearCostSaveRilevamento(benchmark::State& state) {
    EditorsSetup& s = setup();
    PartiUsuraEditor& e = s.parti();
    ListView& list = *s.w->Lists().ListView_PartiUsuraRilevamenti;
    timed(
        state,
        [&] {
            e.NewParteUsura();
            e.Text_PartiUsura[0]->setText(QStringLiteral("120000"));
            e.Text_PartiUsura[1]->setText(QStringLiteral("150000"));
        },
        [&] {
            if (!e.SaveParteUsura())
                throw std::runtime_error("reading not saved");
            return list.itemCount();
        },
        150);
}

void BM_WearCostShowRilevamento(benchmark::State& state) {
    EditorsSetup& s = setup();
    ListView& list = *s.w->Lists().ListView_PartiUsuraRilevamenti;
    s.w->ModoNuovaParteUsura = false;
    int row = 0;
    timed(
        state,
        [&] {
            row = (row + 997) % list.itemCount();
            // The list's click reads the reading of the selected row.
            list.selectRow(row);
        },
        [&] {
            list.clickItem(row);
            return list.itemCount();
        },
        20);
}

} // namespace

BENCHMARK(BM_WearCostSaveCosto)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WearCostShowCosto)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_WearCostSaveRilevamento)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WearCostShowRilevamento)->Unit(benchmark::kMillisecond)->Iterations(50);
