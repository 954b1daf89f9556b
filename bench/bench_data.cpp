// Data component benchmark over a synthetic fleet ($VELTRANOVA_BENCH_VEHICLES vehicles, 10,000 by
// default: about 2.5 million rows):
// the start-up reads of the vehicle bar, the seven record lists of one vehicle and the deadlines of
// all vehicles, and the driver picker's list, each also run straight on sqlite3 as the engine's
// own cost.
//
// The fleet is built once into a cached file ($VELTRANOVA_BENCH_DB, default
// /tmp/veltranova_bench_fleet_<vehicles>.db) and reused; delete the file to build it again.
//
// The executable ends by itself with its status. The memory figures of the window run in a
// process of their own (the same executable again), so that nothing of the other benchmarks
// counts in them; so does the start of the program, measured from the process's start.

#include "Fleet.h"
#include "Processes.h"
#include "frame/LookupBindings.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/Schema.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/Clock.h"
#include "platform/ButtonPlus.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int kVehicles = benchfleet::vehicles();
constexpr int kActivities = 20;
constexpr int kReadings = 100;
constexpr int kFuel = 100;
constexpr int kCosts = 20;
constexpr int kParts = 2;
constexpr int kPartReadings = 5; // per part: 10 wear-part readings a vehicle
constexpr int kFleetVersion = 3; // bump when the generated data or the schema change
const QDate kToday = benchfleet::today();

QString plateOf(int i) {
    const char a = char('A' + (i / 26 / 1000) % 26), b = char('A' + (i / 1000) % 26);
    return QStringLiteral("%1%2%3%4%5")
        .arg(QChar(a))
        .arg(QChar(b))
        .arg(i % 1000, 3, 10, QChar('0'))
        .arg(QChar('A' + i % 26))
        .arg(QChar('A' + (i / 26) % 26));
}

std::string iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// ---- raw sqlite3 helpers ------------------------------------------------------------------------

struct Db {
    sqlite3* h = nullptr;
    explicit Db(const QString& path, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
    }
    ~Db() { sqlite3_close_v2(h); }
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(e);
        }
    }
};

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(Db& db, const std::string& sql) {
        if (sqlite3_prepare_v3(db.h, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.h) + (": " + sql));
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt& bind(int i, sqlite3_int64 v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    Stmt& bind(int i, double v) {
        sqlite3_bind_double(s, i, v);
        return *this;
    }
    Stmt& bind(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run() {
        if (sqlite3_step(s) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        sqlite3_reset(s);
    }
    // Reads every row and every column, as a recordset would; returns the rows.
    int readAll() {
        int rows = 0;
        const int cols = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(s, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_reset(s);
        return rows;
    }
};

// ---- the synthetic fleet --------------------------------------------------------------------------

void buildFleet(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    {
        // The program's own schema, as a first start creates it.
        SDKDatabase db;
        db.SetFileDatabase(path);
        if (!db.CheckConnessione())
            throw std::runtime_error(db.lastError().toStdString());
    }
    Db db(path);
    db.exec("PRAGMA foreign_keys = ON");
    db.exec("BEGIN IMMEDIATE");
    Stmt tipo(db, "INSERT INTO TipiAttivita (Attivita, Tipo) VALUES (?, ?)");
    const char* groups[] = {"Motore", "Freni", "Legge", "Pneumatici", "Carrozzeria"};
    for (int t = 0; t < kActivities; ++t)
        tipo.bind(1, "Attivita " + std::to_string(t)).bind(2, std::string(groups[t % 5])).run();

    Stmt veicolo(db, "INSERT INTO Veicoli (Classe, Marca, Modello, Descrizione_modello, Alimentazione, Targa, "
                     "Matricola, Usato, Attuale_Proprietario, [Informazioni_attuale_ proprietario], Data_Costruzione, "
                     "Data_Immatricolazione, Data_Acquisto, Data_Possesso, CostoAcquisto, KmIniziali, Attivo, "
                     "KmPrevistiMese, ConsumoMedio, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?, ?)");
    Stmt attivita(db, "INSERT INTO [Attivita Programmate] (IDVeicolo, IDTipoAttivita, Importo, DataScadenza, "
                      "KMScadenza, Note, Periodica, OgniKm, OgniMesi, UsaData, UsaKm, PreavvisoKm, PreavvisoGiorni, "
                      "Controllata, Driver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt lettura(db, "INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati, Driver) VALUES (?, ?, ?, ?)");
    Stmt scheda(db, "INSERT INTO SchedeCarburante (IDVeicolo, Carburante, DataRifornimento, Quantita, "
                    "PrezzoUnitario, Totale, Km, Driver, Supplier) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt costo(db, "INSERT INTO Costi (IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note) VALUES (?, ?, ?, "
                   "?, ?, ?, ?)");
    Stmt parte(db, "INSERT INTO PartiUsura (IDVeicolo, Descrizione, Attiva) VALUES (?, ?, ?)");
    Stmt letturaParte(db, "INSERT INTO PartiUsuraRilevamenti (IDParte, KMInizio, KMFine, Data) VALUES (?, ?, ?, ?)");
    const char* makes[] = {"Fiat", "Lancia", "Alfa Romeo", "Iveco", "Renault", "Volkswagen", "Ford", "Peugeot"};
    const char* drivers[] = {"Rossi", "Bianchi", "Verdi", "Esposito", "Colombo"};
    sqlite3_int64 parteId = 0;
    for (int i = 0; i < kVehicles; ++i) {
        const sqlite3_int64 id = i + 1;
        const QDate possesso = QDate(2014, 1, 1).addDays(i % 1500);
        const int kmIniziali = (i % 7) * 1000;
        const int kmStep = 200 + (i % 11) * 40; // km between two readings, about a fortnight apart
        const int daysStep = 14;
        veicolo.bind(1, std::string("Autoveicolo"))
            .bind(2, std::string(makes[i % 8]))
            .bind(3, "Modello " + std::to_string(i % 40))
            .bind(4, std::string("Allestimento base"))
            .bind(5, std::string(i % 3 ? "Gasolio" : "Benzina"))
            .bind(6, plateOf(i).toStdString())
            .bind(7, "ZFA" + std::to_string(1000000 + i))
            .bind(8, sqlite3_int64(i % 2 ? -1 : 0))
            .bind(9, std::string(drivers[i % 5]))
            .bind(10, std::string("Sede di Bologna"))
            .bind(11, iso(possesso.addDays(-200)))
            .bind(12, iso(possesso.addDays(-30)))
            .bind(13, iso(possesso.addDays(-5)))
            .bind(14, iso(possesso))
            .bind(15, 15000.0 + i % 9000)
            .bind(16, sqlite3_int64(kmIniziali))
            .bind(17, sqlite3_int64(i % 10 ? -1 : 0))
            .bind(18, sqlite3_int64(1000 + (i % 5) * 250))
            .bind(19, 14.5)
            .bind(20, std::string("Veicolo di prova"))
            .run();
        // Readings up to a few days before today; the last one gives the current km.
        const QDate firstReading = kToday.addDays(-daysStep * kReadings + (i % 10));
        int km = kmIniziali;
        for (int r = 0; r < kReadings; ++r) {
            km += kmStep;
            lettura.bind(1, id)
                .bind(2, iso(firstReading.addDays(r * daysStep)))
                .bind(3, sqlite3_int64(km))
                .bind(4, std::string(drivers[(i + r) % 5]))
                .run();
        }
        const int kmNow = km;
        for (int s = 0; s < kFuel; ++s) {
            scheda.bind(1, id)
                .bind(2, std::string("Gasolio"))
                .bind(3, iso(firstReading.addDays(s * daysStep + 2)))
                .bind(4, 40.0 + s % 10)
                .bind(5, 1.789)
                .bind(6, 71.56 + s % 10)
                .bind(7, sqlite3_int64(kmIniziali + s * kmStep))
                .bind(8, std::string(drivers[s % 5]))
                .bind(9, std::string(s % 2 ? "Eni" : "Q8"))
                .run();
        }
        for (int c = 0; c < kCosts; ++c) {
            costo.bind(1, id)
                .bind(2, iso(firstReading.addDays(c * 70)))
                .bind(3, sqlite3_int64(kmIniziali + c * 5 * kmStep))
                .bind(4, 50.0 + c * 10)
                .bind(5, "Intervento " + std::to_string(c % 6))
                .bind(6, std::string(c % 3 ? "Manutenzione" : "Ricambi"))
                .bind(7, std::string())
                .run();
        }
        // Activities: past ones mostly done; a few overdue or within their notice, by date or by km.
        for (int a = 0; a < kActivities; ++a) {
            const bool byKm = a % 2 == 1;
            const QDate due = kToday.addDays((a - 14) * 30 + (i % 13));
            const int kmDue = kmNow + (a - 14) * 1500 + (i % 17) * 10;
            const bool done = a < 12;
            attivita.bind(1, id)
                .bind(2, sqlite3_int64(a + 1))
                .bind(3, 120.0 + a)
                .bind(4, iso(due))
                .bind(5, sqlite3_int64(kmDue))
                .bind(6, std::string("Nota"))
                .bind(7, sqlite3_int64(a % 3 ? -1 : 0))
                .bind(8, sqlite3_int64(15000))
                .bind(9, sqlite3_int64(12))
                .bind(10, sqlite3_int64(byKm ? 0 : -1))
                .bind(11, sqlite3_int64(byKm || a % 4 == 0 ? -1 : 0))
                .bind(12, sqlite3_int64(500))
                .bind(13, sqlite3_int64(15))
                .bind(14, sqlite3_int64(done ? -1 : 0))
                .bind(15, std::string(drivers[a % 5]))
                .run();
        }
        for (int p = 0; p < kParts; ++p) {
            parte.bind(1, id).bind(2, std::string(p ? "Pneumatici" : "Freni")).bind(3, sqlite3_int64(p ? -1 : 0)).run();
            ++parteId;
            for (int r = 0; r < kPartReadings; ++r)
                letturaParte.bind(1, parteId)
                    .bind(2, sqlite3_int64(kmIniziali + r * 8000))
                    .bind(3, sqlite3_int64(kmIniziali + (r + 1) * 8000))
                    .bind(4, iso(firstReading.addDays(r * 250)))
                    .run();
        }
    }
    db.exec(("CREATE TABLE BenchInfo (Versione INTEGER, Veicoli INTEGER); INSERT INTO BenchInfo VALUES (" +
             std::to_string(kFleetVersion) + ", " + std::to_string(kVehicles) + ")")
                .c_str());
    db.exec("COMMIT");
    db.exec("ANALYZE");
}

bool fleetIsCurrent(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    try {
        Db db(path, SQLITE_OPEN_READONLY);
        Stmt v(db, "SELECT Versione, Veicoli FROM BenchInfo");
        return sqlite3_step(v.s) == SQLITE_ROW && sqlite3_column_int(v.s, 0) == kFleetVersion &&
               sqlite3_column_int(v.s, 1) == kVehicles;
    } catch (const std::exception&) {
        return false;
    }
}

// The fleet, the program's objects over it, and the raw connection of the baseline.
struct Fleet {
    SDKDatabase db;
    VeltranovaSDK sdk{db};
    std::unique_ptr<Db> raw;
    QStringList plates;
    double openMs = 0;

    Fleet() {
        const QString path = benchfleet::path();
        if (!fleetIsCurrent(path)) {
            QElapsedTimer t;
            t.start();
            buildFleet(path);
            std::fprintf(stderr, "fleet built in %.1f s: %s\n", t.elapsed() / 1000.0, qPrintable(path));
        }
        appclock::setNow(QDateTime(kToday, QTime(9, 0)));
        db.SetFileDatabase(path);
        QElapsedTimer t;
        t.start();
        if (!db.CheckConnessione())
            throw std::runtime_error(db.lastError().toStdString());
        openMs = t.nsecsElapsed() / 1e6;
        raw = std::make_unique<Db>(path, SQLITE_OPEN_READONLY);
        raw->exec("PRAGMA cache_size = -65536"); // as the program's connection
        plates = sdk.GetTarghe();
    }
};

Fleet& fleet() {
    static Fleet f;
    return f;
}

// ---- the same reads straight on sqlite3 --------------------------------------------------------------

const char* kKmAttuali = "COALESCE((SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo "
                         "ORDER BY r.Data DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1), v.KmIniziali)";

// What the vehicle bar reads at start: the plates in order, what the entries show of every
// vehicle, and which vehicles have deadlines due.
const char* kBarPlates = "SELECT Targa FROM Veicoli ORDER BY Targa COLLATE NOCASE, Targa";
const char* kBarVehicles = "SELECT IDVeicolo, Targa, Marca, Modello FROM Veicoli";

std::string barDueSql() {
    return std::string("SELECT v.Targa FROM Veicoli v WHERE EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE "
                       "a.IDVeicolo = v.IDVeicolo AND a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso <= ?) "
                       "OR EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE a.IDVeicolo = v.IDVeicolo AND "
                       "a.Controllata = 0 AND a.UsaKm <> 0 AND a.KMPreavviso <= ") +
           kKmAttuali + ")";
}

void rawStartup(Db& db) {
    Stmt plates(db, kBarPlates);
    Stmt vehicles(db, kBarVehicles);
    Stmt due(db, barDueSql());
    due.bind(1, iso(kToday));
    benchmark::DoNotOptimize(plates.readAll() + vehicles.readAll() + due.readAll());
}

// What the data component reads of a deadline: every column of the activity with its catalogue entry,
// and the vehicle's plate, make and model.
const char* kScadenzeSelect =
    "SELECT a.IDAttivitaProgrammata, a.IDVeicolo, a.IDTipoAttivita, t.Attivita, t.Tipo, a.Importo, a.DataScadenza, "
    "a.KMScadenza, a.Note, a.Periodica, a.OgniKm, a.OgniMesi, a.UsaData, a.UsaKm, a.PreavvisoKm, a.PreavvisoGiorni, "
    "a.Controllata, a.Driver, v.Targa, v.Marca, v.Modello FROM [Attivita Programmate] a JOIN Veicoli v ON "
    "v.IDVeicolo = a.IDVeicolo JOIN TipiAttivita t ON t.ID = a.IDTipoAttivita";

int rawDeadlines(Db& db, sqlite3_int64 vehicle) {
    const std::string one = vehicle ? " AND a.IDVeicolo = ?" : "";
    Stmt byDate(db, std::string(kScadenzeSelect) +
                        " WHERE a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso "
                        "<= ?" +
                        one + " ORDER BY a.DataScadenza, v.Targa, a.IDAttivitaProgrammata");
    Stmt byKm(db, std::string("WITH km AS MATERIALIZED (SELECT v.IDVeicolo, ") + kKmAttuali + " AS KmA FROM Veicoli v" +
                      (vehicle ? " WHERE v.IDVeicolo = ?" : "") + ") " + kScadenzeSelect +
                      " JOIN km ON km.IDVeicolo = a.IDVeicolo WHERE a.Controllata = 0 AND a.UsaKm <> 0 AND "
                      "a.KMPreavviso <= km.KmA ORDER BY v.Targa, a.KMScadenza, a.IDAttivitaProgrammata");
    byDate.bind(1, iso(kToday));
    if (vehicle) {
        byDate.bind(2, vehicle);
        byKm.bind(1, vehicle);
    }
    return byDate.readAll() + byKm.readAll();
}

int rawVehicleLists(Db& db, const std::string& plate) {
    Stmt id(db, "SELECT IDVeicolo FROM Veicoli WHERE Targa = ?");
    id.bind(1, plate);
    sqlite3_step(id.s);
    const sqlite3_int64 v = sqlite3_column_int64(id.s, 0);
    sqlite3_reset(id.s);
    int rows = 0;
    const char* lists[] = {
        "SELECT IDRilevamento, IDVeicolo, Data, KMRilevati, Driver FROM RilevamentiKM WHERE IDVeicolo = ? ORDER BY "
        "Data DESC, KMRilevati DESC, IDRilevamento DESC",
        "SELECT IDRifornimento, IDVeicolo, Carburante, DataRifornimento, Quantita, PrezzoUnitario, Totale, Km, Driver, "
        "Supplier FROM SchedeCarburante WHERE IDVeicolo = ? ORDER BY DataRifornimento DESC, IDRifornimento DESC",
        "SELECT a.IDAttivitaProgrammata, a.IDVeicolo, a.IDTipoAttivita, t.Attivita, t.Tipo, a.Importo, a.DataScadenza, "
        "a.KMScadenza, a.Note, a.Periodica, a.OgniKm, a.OgniMesi, a.UsaData, a.UsaKm, a.PreavvisoKm, "
        "a.PreavvisoGiorni, "
        "a.Controllata, a.Driver FROM [Attivita Programmate] a JOIN TipiAttivita t ON t.ID = a.IDTipoAttivita WHERE "
        "a.IDVeicolo = ? ORDER BY a.IDAttivitaProgrammata",
        "SELECT IDCosto, IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note FROM Costi WHERE IDVeicolo = ? "
        "ORDER BY Data DESC, IDCosto DESC",
        "SELECT r.IDParteRilevamento, r.IDParte, p.Descrizione, r.KMInizio, r.KMFine, r.Data, p.Attiva FROM "
        "PartiUsuraRilevamenti r JOIN PartiUsura p ON p.IDParte = r.IDParte WHERE p.IDVeicolo = ? ORDER BY p.Attiva, "
        "p.Descrizione COLLATE NOCASE, r.Data DESC, r.IDParteRilevamento DESC"};
    for (const char* sql : lists) {
        Stmt s(db, sql);
        s.bind(1, v);
        rows += s.readAll();
    }
    return rows + rawDeadlines(db, v);
}

// Runs the program's version and the raw one; reports both and their ratio. `maxRatio` > 0 is a
// target on the ratio as well.
template <typename Sdk, typename Raw>
void measure(benchmark::State& state, Sdk sdkStep, Raw rawStep, double targetMs, double maxRatio = 0) {
    Fleet& f = fleet();
    // One untimed run of each first, so both find the pages in the caches.
    sdkStep(f);
    rawStep(f);
    double sdkNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        sdkStep(f);
        sdkNs += double(t.nsecsElapsed());
    }
    const int rawRuns = 5;
    double rawNs = 0;
    for (int i = 0; i < rawRuns; ++i) {
        QElapsedTimer t;
        t.start();
        rawStep(f);
        rawNs += double(t.nsecsElapsed());
    }
    const double sdkMs = sdkNs / double(state.iterations()) / 1e6;
    const double rawMs = rawNs / rawRuns / 1e6;
    state.counters["sdk_ms"] = sdkMs;
    state.counters["sqlite3_ms"] = rawMs;
    state.counters["ratio"] = sdkMs / rawMs;
    state.counters["target_ms"] = targetMs;
    if (maxRatio > 0)
        state.counters["target_ratio"] = maxRatio;
    state.counters["met"] = sdkMs < targetMs && (maxRatio <= 0 || sdkMs / rawMs <= maxRatio) ? 1 : 0;
}

void BM_StartupVehicleBar(benchmark::State& state) {
    measure(
        state,
        [](Fleet& f) {
            // What the vehicle bar reads at start (BarFillVeicoli).
            const QStringList plates = f.sdk.GetTarghe();
            const Recordset vehicles = f.sdk.OpenRecordset(QString::fromLatin1(kBarVehicles));
            const QSet<QString> due = f.sdk.TargheConScadenze();
            benchmark::DoNotOptimize(plates.size() + vehicles.RecordCount() + due.size());
        },
        [](Fleet& f) { rawStartup(*f.raw); }, 1000.0, 1.5);
    state.counters["vehicles"] = kVehicles;
    state.counters["open_check_ms"] = fleet().openMs;
}

void BM_OneVehicleSevenLists(benchmark::State& state) {
    const QString plate = fleet().plates.at(kVehicles / 2);
    int rows = 0;
    measure(
        state,
        [&](Fleet& f) {
            QList<RilevamentoKMRec> r;
            QList<SchedaCarburanteRec> s;
            QList<AttivitaRec> a;
            QList<CostoRec> c;
            QList<ParteUsuraRec> p;
            bool with = false;
            FiltroDataRec off;
            QString t = plate;
            rows = f.sdk.OpenRilevamentiKM(plate, r).RecordCount() +
                   f.sdk.OpenSchedeCarburante(plate, s).RecordCount() +
                   f.sdk.OpenAttivitaProgrammate(plate, a, false, false).RecordCount() +
                   f.sdk.OpenScadenzeData(false, off, t).RecordCount() +
                   f.sdk.OpenScadenzeKM(false, off, t).RecordCount() + f.sdk.OpenCosti(plate, c).RecordCount() +
                   f.sdk.OpenPartiUsuraRilevamenti(plate, p, QString(), with).RecordCount();
        },
        [&](Fleet& f) { benchmark::DoNotOptimize(rawVehicleLists(*f.raw, plate.toStdString())); }, 50.0);
    state.counters["rows"] = rows;
}

void BM_AllVehiclesDeadlines(benchmark::State& state) {
    int rows = 0;
    measure(
        state,
        [&](Fleet& f) {
            FiltroDataRec off;
            QString none;
            rows = f.sdk.OpenScadenzeData(true, off, none).RecordCount() +
                   f.sdk.OpenScadenzeKM(true, off, none).RecordCount();
        },
        [](Fleet& f) { benchmark::DoNotOptimize(rawDeadlines(*f.raw, 0)); }, 300.0);
    state.counters["rows"] = rows;
}

void BM_PickerDistinctValues(benchmark::State& state) {
    // The drivers' picker of the odometer readings: the distinct drivers of every reading of the
    // fleet (100 a vehicle), each value checked against every caption listed before it.
    const QString sql = lookupbindings::binding(lookupbindings::Picker::Conducente).sqlString;
    ButtonPlus::setMenuPopupsEnabled(false);
    UserControl_GenericSense picker;
    picker.setDatabase(&fleet().db);
    picker.setSqlString(sql);
    measure(
        state, [&](Fleet&) { picker.ElencaItems(); },
        [&](Fleet& f) {
            Stmt s(*f.raw, sql.toStdString());
            benchmark::DoNotOptimize(s.readAll());
        },
        20.0, 1.5);
    state.counters["entries"] = picker.Command_ShowValues->menuItemCount();
}

} // namespace

BENCHMARK(BM_StartupVehicleBar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneVehicleSevenLists)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_AllVehiclesDeadlines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickerDistinctValues)->Unit(benchmark::kMillisecond)->Iterations(10);

namespace benchfleet {

double rawAllDeadlinesMs() {
    Db& db = *fleet().raw;
    benchmark::DoNotOptimize(rawDeadlines(db, 0)); // the pages into the cache first
    constexpr int kRuns = 5;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRuns; ++i)
        benchmark::DoNotOptimize(rawDeadlines(db, 0));
    return double(t.nsecsElapsed()) / 1e6 / kRuns;
}

int runChild(const QByteArray& role, const QStringList& arguments) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTRANOVA_BENCH_CHILD"), QString::fromLatin1(role));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return 1;
    return child.exitCode();
}

} // namespace benchfleet

namespace {

// The value of --benchmark_filter among the arguments ("" when none), and the arguments without it.
QString takeFilter(QStringList& arguments) {
    QString filter;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments.at(i).startsWith(QStringLiteral("--benchmark_filter="))) {
            filter = arguments.takeAt(i).section(QLatin1Char('='), 1);
        } else {
            ++i;
        }
    }
    return filter;
}

// Whether a filter as the benchmark library reads it (a leading "-" negates) selects the name.
bool selects(const QString& filter, const QString& name) {
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return true;
    if (filter.startsWith(QLatin1Char('-')))
        return !QRegularExpression(filter.mid(1)).match(name).hasMatch();
    return QRegularExpression(filter).match(name).hasMatch();
}

} // namespace

int main(int argc, char** argv) {
    // One application object for every benchmark of this executable (the window benchmarks need a
    // widget one); without a display they run offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString filter = takeFilter(arguments);
    const QByteArray role = benchfleet::childRole();
    if (role == "startup")
        return benchfleet::runStartupChild();
    if (role == "memory")
        benchfleet::registerMemoryBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 0;
    // Run as one event handler, as the program's reads run: inside the event loop. The loop is
    // left with exit(), not quit(): quit() asks every window to close, and the main window refuses.
    QTimer::singleShot(0, &app, [&] {
        try {
            fleet();
            benchmark::RunSpecifiedBenchmarks();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fleet not available: %s\n", e.what());
            status = 1;
        }
        QCoreApplication::exit(status);
    });
    app.exec();
    benchmark::Shutdown();
    if (status == 0 && role.isEmpty() && selects(filter, QStringLiteral("BM_MemoryWindowAndExports")))
        status = benchfleet::runChild("memory", arguments << QStringLiteral("--benchmark_filter=^BM_Memory"));
    return status;
}
