// The database object and the configuration: first start, bad files, the upgrade of an older
// revision, the console, read-only recordsets, date literals, compaction, and two processes
// writing the same file.

#include "interfaces/data/DataError.h"
#include "interfaces/data/Schema.h"
#include "interfaces/settings/SettingsStore.h"
#include "support/DatabaseFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

// The writer run by the two-process test: inserts n readings for the vehicle, one transaction
// each, and exits 0 when all were written.
int runWriter(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int n = QString::fromLatin1(argv[4]).toInt();
    SDKDatabase db;
    db.SetFileDatabase(path);
    VeltranovaSDK sdk(db);
    try {
        const qint32 id = sdk.GetIDVeicolo(QStringLiteral("AA111AA"));
        for (int i = 0; i < n; ++i) {
            RilevamentoKMRec r;
            r.IDVeicolo = id;
            r.Data = values::fromQDate(QDate(2024, 1, 1));
            r.KMRilevati = i;
            r.Driver = QString::fromLatin1(argv[3]);
            sdk.WriteRilevamentoKM(r);
        }
    } catch (const DataError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

// The other program of the test of the open's check: saves into the file until the stop file
// exists, one transaction a save with a short pause after it (so that an open waiting for the file
// gets its turn), in the way the mode names:
//   grows    each save adds a record (about 2 KB with its index entry), so that the file grows
//   reuses   each save adds a record of about 8 KB and removes the oldest one it added
//   shrinks  the saves take turns: 40 records of about 8 KB added, then removed with VACUUM,
//            which makes the file shorter again
// It says "saving" once its first save is in, and exits 0 when every save went in.
int runSaver(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode(argv[3]);
    const QString stop = QString::fromLocal8Bit(argv[4]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saver"));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SDKDatabase::kBusyTimeoutMs));
    if (!db.open())
        return 1;
    auto run = [&db](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    };
    const QString add = QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) WITH RECURSIVE n(i) AS (SELECT 1 "
                                       "UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT 'altro ' || "
                                       "hex(randomblob(%2)), 'altro' FROM n");
    QDeadlineTimer bound(120000);
    for (int n = 0; !QFileInfo::exists(stop) && !bound.hasExpired(); ++n) {
        QStringList save;
        if (mode == "grows")
            save = {add.arg(1).arg(512)};
        else if (mode == "reuses")
            save = {add.arg(1).arg(2048), QStringLiteral("DELETE FROM TipiAttivita WHERE ID = (SELECT min(ID) FROM "
                                                         "TipiAttivita WHERE Tipo = 'altro') AND (SELECT count(*) "
                                                         "FROM TipiAttivita WHERE Tipo = 'altro') > 20")};
        else if (n % 2 == 0)
            save = {add.arg(40).arg(2048)};
        else
            save = {QStringLiteral("DELETE FROM TipiAttivita WHERE Tipo = 'altro'")};
        if (!run(QStringLiteral("BEGIN IMMEDIATE")))
            return 1;
        for (const QString& sql : save) {
            if (!run(sql))
                return 1;
        }
        if (!run(QStringLiteral("COMMIT")))
            return 1;
        if (mode == "shrinks" && n % 2 == 1 && !run(QStringLiteral("VACUUM")))
            return 1;
        if (n == 0) {
            fputs("saving\n", stdout);
            fflush(stdout);
        }
        QThread::msleep(5);
    }
    db.close();
    return 0;
}

// Runs step as an event handler: from inside a running event loop, as the program's handlers run.
template <typename Step> void asHandler(Step step) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        loop.quit(); // leaves once the step is over, also when a check inside it fails
        step();
    });
    loop.exec();
}

// Whether a writer on a connection of its own could commit at once (no wait): false while a read
// lock is held on the file elsewhere.
bool otherWriterCommitsAtOnce(const QString& path) {
    static int n = 0;
    const QString name = QStringLiteral("probe-%1").arg(++n);
    bool committed = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                q.exec(QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) VALUES ('probe', '')")))
                committed = q.exec(QStringLiteral("COMMIT"));
            if (!committed)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return committed;
}

// What a program killed in the middle of a save that makes the file longer leaves behind: the
// file as the save had written it so far and the save's journal beside it. Taken from a save held
// open on a connection of its own (a small page cache makes it write into the file before its
// commit); the copy's header then counts the pages the save was adding, as the header of a save cut
// short after its first page does. `from` is the file before the save ("" for a new file set up by
// the save).
bool unfinishedGrowingSave(const QString& from, const QString& copy) {
    static int n = 0;
    const QString name = QStringLiteral("grow-%1").arg(++n);
    const QString work = copy + QStringLiteral(".work");
    QFile::remove(work);
    if (!from.isEmpty() && !QFile::copy(from, work))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(work);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("PRAGMA cache_size = 5")) && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (ok && from.isEmpty())
            ok = q.exec(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        const QString table =
            from.isEmpty() ? QStringLiteral("Prova (Testo)") : QStringLiteral("TipiAttivita (Attivita, Tipo)");
        const QString values = from.isEmpty() ? QStringLiteral("(?)") : QStringLiteral("(?, '')");
        ok = ok && q.prepare(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values));
        q.addBindValue(QString(200 * 1024, QLatin1Char('x')));
        ok = ok && q.exec();
        ok = ok && QFile::exists(work + QStringLiteral("-journal"));
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        ok = ok && QFile::copy(work, copy) &&
             QFile::copy(work + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
    if (!ok)
        return false;
    // The header counts more pages than the file holds (its size counts as known).
    QFile file(copy);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray header = file.read(100);
    if (header.size() < 100)
        header.resize(100);
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    uchar* h = reinterpret_cast<uchar*>(header.data());
    qToBigEndian<quint16>(4096, h + 16);
    qToBigEndian<quint32>(quint32(file.size() / 4096 + 20), h + 28);
    memcpy(h + 92, h + 24, 4);
    file.seek(0);
    return file.write(header) == 100;
}

} // namespace

class TestSdkDatabase : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesCurrentSchemaInDefaultFolder();
    void schemaHasTablesColumnsAndIndexes();
    void badFilesAreRefusedAndNeverWritten_data();
    void badFilesAreRefusedAndNeverWritten();
    void unfinishedSaveIsRolledBackBeforeTheFileIsJudged_data();
    void unfinishedSaveIsRolledBackBeforeTheFileIsJudged();
    void damagedIndexIsFoundAtOpen();
    void missingFolderIsReported();
    void readOnlyFileIsReported();
    void vanishedFolderIsSaidAsSuch();
    void connectionTestWritesNothing();
    void connectionTestRefusesUnusableLocation_data();
    void connectionTestRefusesUnusableLocation();
    void initOpensOrRaises();
    void olderRevisionIsUpgradedWithoutLoss();
    void failedUpgradeLeavesTheOlderRevision();
    void consoleOutcome_data();
    void consoleOutcome();
    void consoleErrorsRaisedOnlyWhenAsked();
    void recordsetQueriesOnlyRead_data();
    void recordsetQueriesOnlyRead();
    void dialectOfFixedTexts_data();
    void dialectOfFixedTexts();
    void longStatementWithTopRuns();
    void quoteSql_data();
    void quoteSql();
    void dateLiteralsCompareWithStoredDates();
    void dateLiteralOfOtherDialectRefused();
    void writeRollsBackWhole();
    void failedInnerWriteRollsBackOnlyItself();
    void reportRecordsetsLeaveNoConnection();
    void compactRebuildsSoundDatabase();
    void compactReportsDamage();
    void configurationIsKeptInItsFile();
    void sharedDatabaseFollowsConfiguration();
    void twoProcessesWaitForEachOtherAndLoseNothing();
    void openCheckSeesOneStateWhileAnotherProgramSaves_data();
    void openCheckSeesOneStateWhileAnotherProgramSaves();
    void openLeavesTheLocksOfOtherConnections_data();
    void openLeavesTheLocksOfOtherConnections();
    void readsLetOtherProcessesWriteWhenIdle();
    void readsWithoutEventLoopHoldNoLock();
    void readsOfAHandlerEndWithIt();
    void writesOfThisProcessPassItsReads();
    void sqlOnTheConnectionCommitsAtOnce();
};

void TestSdkDatabase::firstStartCreatesCurrentSchemaInDefaultFolder() {
    // The user's data folder of this test alone, so that the default folder does not exist yet.
    QTemporaryDir dataHome;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QVERIFY(DatabaseConfig::defaultDatabaseFolder().startsWith(dataHome.path()));
    QVERIFY(!QDir(DatabaseConfig::defaultDatabaseFolder()).exists());
    QTemporaryDir configDir;
    DatabaseConfig::setConfigFolder(configDir.path());
    DatabaseConfig config; // nothing configured: the default file
    QCOMPARE(config.GetPercorsoDatabase(), QString());
    QVERIFY(config.percorsoEffettivo().endsWith(QStringLiteral("/Veltranova/Veltranova.db")));
    SDKDatabase db;
    config.AttachSDKDatabase(db);
    QVERIFY2(db.CheckConnessione(), qPrintable(db.lastError()));
    QVERIFY(QFile::exists(DatabaseConfig::defaultDatabasePath()));
    QCOMPARE(SdkFixture::scalar(db, QStringLiteral("PRAGMA user_version")), schema::currentRevision());
    QCOMPARE(SdkFixture::scalar(db, QStringLiteral("PRAGMA application_id")), schema::kApplicationId);
    QCOMPARE(SdkFixture::scalar(db, QStringLiteral("PRAGMA foreign_keys")), 1);
    db.close();
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

void TestSdkDatabase::schemaHasTablesColumnsAndIndexes() {
    SdkFixture f;
    QSqlQuery q(f.db->connection());
    auto columns = [&](const QString& table) {
        QStringList names;
        q.exec(QStringLiteral("PRAGMA table_xinfo([%1])").arg(table));
        while (q.next())
            names.append(q.value(1).toString());
        return names;
    };
    const QStringList veicoli = columns(QStringLiteral("Veicoli"));
    for (const char* c : {"IDVeicolo",
                          "Targa",
                          "Marca",
                          "Modello",
                          "Classe",
                          "Matricola",
                          "Descrizione_modello",
                          "PotenzaKW",
                          "PotenzaFiscale",
                          "Cilindrata",
                          "Alimentazione",
                          "Descrizione_motore",
                          "Data_Costruzione",
                          "Data_Immatricolazione",
                          "Data_Possesso",
                          "Data_Acquisto",
                          "Località_Immatricolazione",
                          "Località_Acquisto",
                          "Attuale_Proprietario",
                          "Informazioni_attuale_ proprietario",
                          "Ultimo_Proprietario",
                          "Informazioni_ultimo_proprietario",
                          "Usato",
                          "CostoAcquisto",
                          "ModalitaAcquisto",
                          "KmIniziali",
                          "Attivo",
                          "KmPrevistiMese",
                          "ConsumoMedio",
                          "PossessorePrincipale",
                          "PossessoreSecondario",
                          "Aziendale",
                          "ProspettivaVitaKm",
                          "Note",
                          "UnitaDistanza",
                          "UnitaCapacita"})
        QVERIFY2(veicoli.contains(QString::fromUtf8(c)), c);
    QCOMPARE(columns(QStringLiteral("RilevamentiKM")),
             (QStringList{QStringLiteral("IDRilevamento"), QStringLiteral("IDVeicolo"), QStringLiteral("Data"),
                          QStringLiteral("KMRilevati"), QStringLiteral("Driver")}));
    QVERIFY(columns(QStringLiteral("Attivita Programmate")).contains(QStringLiteral("Controllata")));
    QVERIFY(columns(QStringLiteral("SchedeCarburante")).contains(QStringLiteral("Supplier")));
    QVERIFY(columns(QStringLiteral("PartiUsuraRilevamenti")).contains(QStringLiteral("KMFine")));
    QVERIFY(columns(QStringLiteral("Costi")).contains(QStringLiteral("TipoCosto")));
    QVERIFY(columns(QStringLiteral("PartiUsura")).contains(QStringLiteral("Attiva")));

    // Every foreign key has an index that starts with it.
    for (const QString& table :
         {QStringLiteral("Attivita Programmate"), QStringLiteral("RilevamentiKM"), QStringLiteral("SchedeCarburante"),
          QStringLiteral("PartiUsura"), QStringLiteral("PartiUsuraRilevamenti"), QStringLiteral("Costi")}) {
        QStringList keys;
        q.exec(QStringLiteral("PRAGMA foreign_key_list([%1])").arg(table));
        while (q.next())
            keys.append(q.value(3).toString());
        QVERIFY(!keys.isEmpty());
        QStringList firstColumns;
        QStringList indexes;
        q.exec(QStringLiteral("PRAGMA index_list([%1])").arg(table));
        while (q.next())
            indexes.append(q.value(1).toString());
        for (const QString& index : indexes) {
            QSqlQuery qi(f.db->connection());
            qi.exec(QStringLiteral("PRAGMA index_info([%1])").arg(index));
            if (qi.next())
                firstColumns.append(qi.value(2).toString());
        }
        for (const QString& key : keys)
            QVERIFY2(firstColumns.contains(key), qPrintable(table + QStringLiteral(".") + key));
    }
}

void TestSdkDatabase::badFilesAreRefusedAndNeverWritten_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("tamper");
    QTest::newRow("text file") << QStringLiteral("not_a_database.db") << 0;
    QTest::newRow("truncated database") << QStringLiteral("truncated.db") << 0;
    QTest::newRow("database of another program") << QStringLiteral("foreign.db") << 0;
    QTest::newRow("newer revision") << QStringLiteral("revision1.db") << 1;
    QTest::newRow("damaged page") << QStringLiteral("revision1.db") << 2;
}

void TestSdkDatabase::badFilesAreRefusedAndNeverWritten() {
    QFETCH(QString, fixture);
    QFETCH(int, tamper);
    SdkFixture f;
    const QString path = f.copyFixture(fixture);
    if (tamper == 1) {
        QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("PRAGMA user_version = 99")}));
    } else if (tamper == 2) {
        // Garbage over the last page, where the tables' rows are.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() - 4096 + 8);
        file.write(QByteArray(4000, char(0xA5)));
    }
    const QByteArray before = SdkFixture::fileHash(path);
    f.open(path);
    QVERIFY(!f.db->CheckConnessione());
    QVERIFY(!f.db->lastError().isEmpty());
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->GetTarghe());
    VeicoloRec v = f.vehicle(QStringLiteral("AA111AA"));
    QVERIFY(!f.sdk->WriteVeicolo(v));
    QCOMPARE(f.db->ExecuteSql(QStringLiteral("DELETE FROM Veicoli"), QStringLiteral("test"), false, 1).Stato != 0,
             true);
    f.db.reset();
    QCOMPARE(SdkFixture::fileHash(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestSdkDatabase::unfinishedSaveIsRolledBackBeforeTheFileIsJudged_data() {
    QTest::addColumn<bool>("firstSetUp");
    QTest::addColumn<bool>("journalKept");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("lookRefusal"); // of the connection test, which only looks
    QTest::newRow("large save, journal beside") << false << true << QString() << QString();
    // The next start would find an empty file: a new, empty database, not a fleet.
    QTest::newRow("first set-up, journal beside")
        << true << true << QString() << QStringLiteral("mai stato completato");
    QTest::newRow("large save, no journal")
        << false << false << QStringLiteral("file incompleto") << QStringLiteral("file incompleto");
    QTest::newRow("first set-up, no journal")
        << true << false << QStringLiteral("file incompleto") << QStringLiteral("file incompleto");
}

void TestSdkDatabase::unfinishedSaveIsRolledBackBeforeTheFileIsJudged() {
    QFETCH(bool, firstSetUp);
    QFETCH(bool, journalKept);
    QFETCH(QString, refusal);
    QFETCH(QString, lookRefusal);
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    f.db->close();
    const QString crashed = f.dir.filePath(QStringLiteral("crashed.db"));
    QVERIFY(unfinishedGrowingSave(firstSetUp ? QString() : f.path(), crashed));
    if (!journalKept)
        QVERIFY(QFile::remove(crashed + QStringLiteral("-journal")));
    const QByteArray before = SdkFixture::fileHash(crashed);

    // Looking only (the connection test) writes nothing, and says the file can be used when the
    // next start will roll the save back to a database.
    f.open(crashed);
    f.db->SetOpzioneConnessione(false);
    QVERIFY2(f.db->CheckConnessione() == lookRefusal.isEmpty(), qPrintable(f.db->lastError()));
    QVERIFY2(f.db->lastError().contains(lookRefusal), qPrintable(f.db->lastError()));
    QCOMPARE(SdkFixture::fileHash(crashed), before);

    f.open(crashed);
    const bool opened = f.db->CheckConnessione();
    if (!refusal.isEmpty()) {
        QVERIFY(!opened);
        QVERIFY2(f.db->lastError().contains(refusal), qPrintable(f.db->lastError()));
        QCOMPARE(SdkFixture::fileHash(crashed), before);
        return;
    }
    QVERIFY2(opened, qPrintable(f.db->lastError()));
    QVERIFY(!QFile::exists(crashed + QStringLiteral("-journal")));
    // The unfinished save is gone, what was saved before it is there.
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM Veicoli")), firstSetUp ? 0 : 1);
    QCOMPARE(
        SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM TipiAttivita WHERE length(Attivita) > 1000")),
        0);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("PRAGMA integrity_check = 1")), 0); // "ok" reads as 0
    f.addVehicle(QStringLiteral("BB222BB"));
}

void TestSdkDatabase::damagedIndexIsFoundAtOpen() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    f.addVehicle(QStringLiteral("BB222BB"));
    const QString path = f.path();
    f.db->close();
    // The list index no longer matches its table's rows (as a torn write leaves an index): its
    // look-ups answer wrongly while every page still reads well.
    QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("PRAGMA writable_schema = ON"),
                                      QStringLiteral("UPDATE sqlite_master SET sql = sql || ' WHERE 0' "
                                                     "WHERE name = 'Veicoli_Elenco'")}));
    QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("PRAGMA writable_schema = RESET")}));
    f.open(path);
    QVERIFY(!f.db->CheckConnessione());
    QVERIFY2(f.db->lastError().contains(QStringLiteral("indici danneggiati")), qPrintable(f.db->lastError()));
    QVERIFY2(f.db->lastError().contains(QStringLiteral("Compatta e ripara")), qPrintable(f.db->lastError()));
    // The compaction rebuilds it; the file then opens.
    const QStringList problems = f.db->CompactDatabase();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(f.db->CheckConnessione(), qPrintable(f.db->lastError()));
}

void TestSdkDatabase::missingFolderIsReported() {
    SdkFixture f;
    const QString folder = f.dir.filePath(QStringLiteral("manca"));
    f.open(folder + QStringLiteral("/Veltranova.db"));
    QVERIFY(!f.db->CheckConnessione());
    QVERIFY(f.db->lastError().contains(folder));
    QVERIFY(!QDir(folder).exists());
    try {
        f.sdk->CountVeicoli();
        QFAIL("no error");
    } catch (const DataError& e) {
        QVERIFY(e.description().contains(folder));
    }
}

void TestSdkDatabase::vanishedFolderIsSaidAsSuch() {
    SdkFixture f;
    const QString folder = f.dir.filePath(QStringLiteral("condivisa"));
    QVERIFY(QDir().mkpath(folder));
    f.open(folder + QStringLiteral("/Veltranova.db"));
    // The default file is the only one whose folder is made; this one is set up in its own.
    QVERIFY(SdkFixture::rawSql(f.path(), {QStringLiteral("SELECT 1")}));
    QFile::remove(f.path());
    QVERIFY2(f.db->CheckConnessione(), qPrintable(f.db->lastError()));
    f.addVehicle(QStringLiteral("AA111AA"));
    // The folder goes (a network share unmounted, a folder deleted) while the program runs.
    QVERIFY(QDir(folder).removeRecursively());
    VeicoloRec v = f.vehicle(QStringLiteral("BB222BB"));
    QVERIFY(!f.sdk->WriteVeicolo(v));
    QVERIFY2(!f.errors.last().contains(QStringLiteral("sola lettura")), qPrintable(f.errors.last()));
    QVERIFY2(f.errors.last().contains(QStringLiteral("non c'è più")), qPrintable(f.errors.last()));
    QVERIFY(!QDir(folder).exists());
}

void TestSdkDatabase::readOnlyFileIsReported() {
    SdkFixture f;
    QVERIFY(f.db->CheckConnessione());
    f.addVehicle(QStringLiteral("AA111AA"));
    const QString path = f.path();
    f.db->close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = SdkFixture::fileHash(path);
    f.open(path);
    QVERIFY(!f.db->CheckConnessione());
    QVERIFY(f.db->lastError().contains(QStringLiteral("sola lettura")));
    VeicoloRec v = f.vehicle(QStringLiteral("BB222BB"));
    QVERIFY(!f.sdk->WriteVeicolo(v));
    QVERIFY(f.errors.last().contains(QStringLiteral("sola lettura")));
    f.db.reset();
    QCOMPARE(SdkFixture::fileHash(path), before);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestSdkDatabase::connectionTestWritesNothing() {
    SdkFixture f;
    SDKDatabase probe;
    probe.SetOpzioneConnessione(false);
    const QString missing = f.dir.filePath(QStringLiteral("nuovo.db"));
    probe.SetFileDatabase(missing);
    // The next start would make a new, empty database there: the look says so and makes nothing.
    QVERIFY(!probe.CheckConnessione());
    QVERIFY2(probe.lastError().contains(QStringLiteral("non esiste")), qPrintable(probe.lastError()));
    QVERIFY(!QFile::exists(missing));

    const QString old = f.copyFixture(QStringLiteral("revision1.db"));
    const QByteArray before = SdkFixture::fileHash(old);
    probe.SetFileDatabase(old);
    QVERIFY2(probe.CheckConnessione(), qPrintable(probe.lastError()));
    QCOMPARE(SdkFixture::fileHash(old), before);

    probe.SetFileDatabase(f.copyFixture(QStringLiteral("not_a_database.db")));
    QVERIFY(!probe.CheckConnessione());

    // A read-only file would fail the next start.
    QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner));
    probe.SetFileDatabase(old);
    const bool readOnlyUsable = probe.CheckConnessione();
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(!readOnlyUsable);
    QVERIFY2(probe.lastError().contains(QStringLiteral("sola lettura")), qPrintable(probe.lastError()));
    QCOMPARE(SdkFixture::fileHash(old), before);
}

void TestSdkDatabase::connectionTestRefusesUnusableLocation_data() {
    QTest::addColumn<QString>("folder"); // "" = the test's own folder
    QTest::addColumn<QString>("below");  // a path inside it
    QTest::addColumn<bool>("rootCanWrite");
    QTest::newRow("folder that does not exist") << QString() << QStringLiteral("manca/ancora") << false;
    QTest::newRow("a file used as folder") << QString() << QStringLiteral("file.txt") << false;
    // The process's own /proc entry cannot be written, not even by an administrator.
    QTest::newRow("folder nobody can write") << QStringLiteral("/proc/self") << QString() << false;
    QTest::newRow("read-only folder") << QString() << QStringLiteral("sola-lettura") << true;
}

void TestSdkDatabase::connectionTestRefusesUnusableLocation() {
    QFETCH(QString, folder);
    QFETCH(QString, below);
    QFETCH(bool, rootCanWrite);
    SdkFixture f;
    if (folder.isEmpty())
        folder = f.dir.filePath(below);
    if (below == QStringLiteral("file.txt")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (rootCanWrite) {
        if (geteuid() == 0)
            QSKIP("an administrator may write into a read-only folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QString path = folder + QStringLiteral("/Veltranova.db");
    SDKDatabase probe;
    probe.SetOpzioneConnessione(false);
    probe.SetFileDatabase(path);
    const bool usable = probe.CheckConnessione();
    if (rootCanWrite)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!usable); // the next start could not create it
    QVERIFY2(probe.lastError().contains(folder), qPrintable(probe.lastError()));
    QVERIFY(!QFile::exists(path));
}

void TestSdkDatabase::initOpensOrRaises() {
    SdkFixture f;
    f.db->InitSDK();
    QVERIFY(f.db->connection().isOpen());
    // A file that is not a database: the start-up's initialisation raises and writes nothing.
    const QString bad = f.copyFixture(QStringLiteral("not_a_database.db"));
    const QByteArray before = SdkFixture::fileHash(bad);
    SDKDatabase db;
    db.SetFileDatabase(bad);
    QVERIFY_THROWS_EXCEPTION(DataError, db.InitSDK());
    QCOMPARE(SdkFixture::fileHash(bad), before);
}

void TestSdkDatabase::olderRevisionIsUpgradedWithoutLoss() {
    SdkFixture f;
    const QString path = f.copyFixture(QStringLiteral("revision1.db"));
    f.open(path);
    QVERIFY2(f.db->CheckConnessione(), qPrintable(f.db->lastError()));
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("PRAGMA user_version")), schema::currentRevision());

    const VeicoloRec panda = f.sdk->ReadVeicolo(QStringLiteral("AB123CD"), true, true, true, true, true);
    QCOMPARE(panda.Marca, QStringLiteral("Fiat"));
    QVERIFY(panda.Usato);
    QCOMPARE(panda.Informazioni_attuale_proprietario, QStringLiteral("Via Roma 1"));
    QCOMPARE(panda.Data_Possesso, SdkFixture::date(2020, 3, 15));
    QCOMPARE(panda.CostoAcquisto, values::Currency(95005000));
    QCOMPARE(panda.KmIniziali, 12000);
    QCOMPARE(panda.ConsumoMedio, 15.5f);
    QCOMPARE(panda.Note, QStringLiteral("prima auto"));
    QCOMPARE(panda.UnitaDistanza, QStringLiteral("Km")); // new columns get the defaults
    QCOMPARE(panda.UnitaCapacita, QStringLiteral("l"));
    QCOMPARE(panda.AttivitaProgrammate.size(), 2);
    QCOMPARE(panda.AttivitaProgrammate.first().TipoAttivita.Attivita, QStringLiteral("Tagliando"));
    QCOMPARE(panda.RilevamentiKM.size(), 2);
    QCOMPARE(panda.SchedeCarburante.size(), 1);
    QCOMPARE(panda.SchedeCarburante.first().PrezzoUnitario, values::Currency(17890));
    QCOMPARE(panda.Costi.size(), 1);
    QCOMPARE(panda.PartiUsura.size(), 1);
    QCOMPARE(panda.PartiUsura.first().Rilevamenti.size(), 1);
    QVERIFY(f.sdk->ExistsVeicolo(QStringLiteral("MO'99")));
    QCOMPARE(f.sdk->GetTipiAttivita().size(), 2);

    // The upgraded file works as a new one: deadlines read the new columns.
    appclock::setNow(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    QString targa = QStringLiteral("AB123CD");
    QVERIFY(f.sdk->HasScadenze(targa));
    appclock::setNow(QDateTime());
    QCOMPARE(
        SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                                                 "'RilevamentiKM_Veicolo'")),
        1);
    // Opening it again does not apply anything twice.
    f.open(path);
    QVERIFY(f.db->CheckConnessione());
    QCOMPARE(f.sdk->CountVeicoli(), 2);
}

void TestSdkDatabase::failedUpgradeLeavesTheOlderRevision() {
    SdkFixture f;
    const QString path = f.copyFixture(QStringLiteral("revision1.db"));
    // An object in the way of revision 2's index: the upgrade fails half-way.
    QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("CREATE TABLE Costi_Tipo (x)")}));
    f.open(path);
    QVERIFY(!f.db->CheckConnessione());
    QVERIFY(f.db->lastError().contains(QStringLiteral("revisione 2")));
    f.db.reset();
    SDKDatabase look;
    look.SetOpzioneConnessione(false);
    look.SetFileDatabase(path);
    QCOMPARE(SdkFixture::scalar(look, QStringLiteral("PRAGMA user_version")), 1);
    // The columns revision 2 adds before the failing step were rolled back too.
    QSqlQuery q(look.connection());
    QVERIFY(!q.exec(QStringLiteral("SELECT UnitaDistanza FROM Veicoli")));
    QCOMPARE(SdkFixture::scalar(look, QStringLiteral("SELECT count(*) FROM Veicoli")), 2);
}

void TestSdkDatabase::consoleOutcome_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("vehicles");
    QTest::addColumn<int>("readings");
    QTest::newRow("update") << QStringLiteral("UPDATE Veicoli SET Marca = 'Lancia'") << true << 1 << 1;
    QTest::newRow("delete cascades") << QStringLiteral("DELETE FROM Veicoli") << true << 0 << 0;
    QTest::newRow("select") << QStringLiteral("SELECT * FROM [Attivita Programmate]") << true << 1 << 1;
    QTest::newRow("select top") << QStringLiteral("SELECT TOP 1 Targa FROM Veicoli") << true << 1 << 1;
    QTest::newRow("syntax error") << QStringLiteral("SELEC Targa FROM Veicoli") << false << 1 << 1;
    QTest::newRow("unknown table") << QStringLiteral("DELETE FROM Auto") << false << 1 << 1;
    QTest::newRow("km beyond 32 bits") << QStringLiteral("UPDATE RilevamentiKM SET KMRilevati = 5000000000") << false
                                       << 1 << 1;
    QTest::newRow("km not a number") << QStringLiteral("UPDATE RilevamentiKM SET KMRilevati = '12a'") << false << 1
                                     << 1;
    QTest::newRow("Boolean 1") << QStringLiteral("UPDATE Veicoli SET Usato = 1") << false << 1 << 1;
    QTest::newRow("Boolean 40000") << QStringLiteral("UPDATE Veicoli SET Attivo = 40000") << false << 1 << 1;
    QTest::newRow("date that does not exist")
        << QStringLiteral("UPDATE RilevamentiKM SET Data = '2023-02-29'") << false << 1 << 1;
    QTest::newRow("date in another form")
        << QStringLiteral("UPDATE RilevamentiKM SET Data = '29/02/2024'") << false << 1 << 1;
    QTest::newRow("reading of no vehicle")
        << QStringLiteral("INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati) VALUES (99, '2024-01-01', 1)")
        << false << 1 << 1;
    QTest::newRow("two statements") << QStringLiteral("DELETE FROM RilevamentiKM; DELETE FROM Veicoli") << false << 1
                                    << 1;
}

void TestSdkDatabase::consoleOutcome() {
    QFETCH(QString, sql);
    QFETCH(bool, ok);
    QFETCH(int, vehicles);
    QFETCH(int, readings);
    SdkFixture f;
    f.addReading(f.addVehicle(QStringLiteral("AA111AA")), SdkFixture::date(2024, 1, 1), 100);
    const EsitoQueryRec esito = f.db->ExecuteSql(sql, QStringLiteral("PannelloDiControllo.SqlContainer"), true, 60);
    QCOMPARE(esito.Stato == 0, ok);
    QCOMPARE(esito.Descrizione.isEmpty(), ok);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM Veicoli")), vehicles);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM")), readings);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM Veicoli WHERE Usato NOT IN (-1, 0)")), 0);
}

void TestSdkDatabase::consoleErrorsRaisedOnlyWhenAsked() {
    SdkFixture f;
    QVERIFY(f.db->ExecuteSql(QStringLiteral("DROP TABLE Nessuna"), QStringLiteral("Console"), false, 1).Stato != 0);
    QVERIFY(f.errors.isEmpty());
    QVERIFY(f.db->ExecuteSql(QStringLiteral("DROP TABLE Nessuna"), QStringLiteral("Console"), true, 1).Stato != 0);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY(f.errors.first().startsWith(QStringLiteral("Console: ")));
    const EsitoQueryRec range =
        f.db->ExecuteSql(QStringLiteral("INSERT INTO Veicoli (Targa, KmIniziali) VALUES ('X', 3000000000)"),
                         QStringLiteral("C"), false, 1);
    QCOMPARE(range.Stato, int(DataError::FuoriIntervallo));
}

void TestSdkDatabase::recordsetQueriesOnlyRead_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("delete") << QStringLiteral("DELETE FROM Veicoli");
    QTest::newRow("select then delete") << QStringLiteral("SELECT * FROM Veicoli; DELETE FROM Veicoli");
    QTest::newRow("update") << QStringLiteral("UPDATE Veicoli SET Targa = 'X'");
    QTest::newRow("drop") << QStringLiteral("DROP TABLE Costi");
}

void TestSdkDatabase::recordsetQueriesOnlyRead() {
    QFETCH(QString, sql);
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    try {
        f.sdk->OpenRecordset(sql);
        QFAIL("no error");
    } catch (const DataError& e) {
        QVERIFY(!e.description().contains(QStringLiteral("sola lettura"))); // the file is not read-only
    }
    qint32 righe = -1;
    QVERIFY_THROWS_EXCEPTION(DataError, f.db->OpenQuery(sql, QStringLiteral("test"), righe));
    QVERIFY(f.sdk->ExistsVeicolo(QStringLiteral("AA111AA")));
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Costi'")), 1);
    // Writes still work afterwards.
    f.addVehicle(QStringLiteral("BB222BB"));
    QCOMPARE(f.sdk->CountVeicoli(), 2);
}

void TestSdkDatabase::dialectOfFixedTexts_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("top")
        << QStringLiteral("SELECT TOP 1 TipoCosto FROM [Costi] WHERE IDVeicolo = 3 and Descrizione = 'a'")
        << QStringLiteral("SELECT TipoCosto FROM [Costi] WHERE IDVeicolo = 3 and Descrizione = 'a' LIMIT 1");
    QTest::newRow("top distinct semicolon")
        << QStringLiteral("select distinct top 10 Marca from Veicoli order by Marca;")
        << QStringLiteral("select distinct Marca from Veicoli order by Marca LIMIT 10;");
    QTest::newRow("no top") << QStringLiteral("SELECT * FROM [Veicoli] Order by Targa")
                            << QStringLiteral("SELECT * FROM [Veicoli] Order by Targa");
    QTest::newRow("top as a name") << QStringLiteral("SELECT Top FROM t") << QStringLiteral("SELECT Top FROM t");
    QTest::newRow("top as a column name")
        << QStringLiteral("SELECT Top1 FROM t") << QStringLiteral("SELECT Top1 FROM t");
    QTest::newRow("blanks and line breaks") << QStringLiteral("\n  select\tALL\n TOP\t25\r\n a ,b\nFROM t \n ; \n")
                                            << QStringLiteral("\n  select\tALL\n a ,b\nFROM t LIMIT 25 \n ; \n");
    QTest::newRow("only one semicolon kept apart")
        << QStringLiteral("SELECT TOP 2 a FROM t;;") << QStringLiteral("SELECT a FROM t; LIMIT 2;");
    QTest::newRow("not a select") << QStringLiteral("DELETE TOP 1 FROM t") << QStringLiteral("DELETE TOP 1 FROM t");
    QTest::newRow("no number") << QStringLiteral("SELECT TOP x FROM t") << QStringLiteral("SELECT TOP x FROM t");
    QTest::newRow("number glued to a word")
        << QStringLiteral("SELECT TOP 5a FROM t") << QStringLiteral("SELECT TOP 5a FROM t");
    QTest::newRow("selected glued") << QStringLiteral("SELECTTOP 5 a FROM t") << QStringLiteral("SELECTTOP 5 a FROM t");
    QTest::newRow("empty") << QString() << QString();
    QString gap;
    for (int i = 0; i < 5000; ++i)
        gap += QStringLiteral(" \n");
    QTest::newRow("10,000 blanks and line breaks between words")
        << QStringLiteral("SELECT") + gap + QStringLiteral("DISTINCT") + gap + QStringLiteral("TOP") + gap +
               QStringLiteral("3") + gap + QStringLiteral("Marca") + gap + QStringLiteral("FROM") + gap +
               QStringLiteral("Veicoli") + gap + QStringLiteral(";")
        << QStringLiteral("SELECT") + gap + QStringLiteral("DISTINCT") + gap + QStringLiteral("Marca") + gap +
               QStringLiteral("FROM") + gap + QStringLiteral("Veicoli LIMIT 3") + gap + QStringLiteral(";");
}

void TestSdkDatabase::dialectOfFixedTexts() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(SDKDatabase::translateDialect(in), out);
}

void TestSdkDatabase::longStatementWithTopRuns() {
    // Blanks and line breaks between the words as a pasted statement may have them.
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    f.addVehicle(QStringLiteral("BB222BB"));
    QString gap;
    for (int i = 0; i < 5000; ++i)
        gap += QStringLiteral(" \n");
    qint32 righe = 0;
    const Recordset rs = f.db->OpenQuery(QStringLiteral("SELECT TOP 1") + gap + QStringLiteral("Targa FROM") + gap +
                                             QStringLiteral("Veicoli ORDER BY Targa") + gap + QStringLiteral(";"),
                                         QStringLiteral("test"), righe);
    QCOMPARE(righe, 1);
    QCOMPARE(rs.at(0, QStringLiteral("Targa")).toString(), QStringLiteral("AA111AA"));
}

void TestSdkDatabase::quoteSql_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << QStringLiteral("AB123CD") << QStringLiteral("AB123CD");
    QTest::newRow("apostrophe") << QStringLiteral("D'Angelo") << QStringLiteral("D''Angelo");
    QTest::newRow("only quotes") << QStringLiteral("''") << QStringLiteral("''''");
    QTest::newRow("injection") << QStringLiteral("x' OR '1'='1") << QStringLiteral("x'' OR ''1''=''1");
    QTest::newRow("empty") << QString() << QString();
}

void TestSdkDatabase::quoteSql() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    SDKDatabase db;
    QCOMPARE(db.QuoteSql(text), quoted);
}

void TestSdkDatabase::dateLiteralsCompareWithStoredDates() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    for (const QDate& d :
         {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 1, 15), QDate(2024, 1, 31), QDate(2024, 2, 1)})
        f.addReading(id, values::fromQDateTime(QDateTime(d, QTime(18, 45))), d.dayOfYear());
    // Bounds as the filter dialog gives them, and with a time of day: both days are in.
    const values::Date from = values::fromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    const values::Date to = values::fromQDate(QDate(2024, 1, 31));
    const QString lo = f.db->FormatDataSql(from, f.db->GetTipoSql(), 0);
    const QString hi = f.db->FormatDataSql(to, f.db->GetTipoSql(), 0);
    QCOMPARE(lo, QStringLiteral("'2024-01-01'"));
    QCOMPARE(hi, QStringLiteral("'2024-01-31'"));
    const QString sql =
        QStringLiteral("SELECT RilevamentiKM.IDRilevamento, Veicoli.Targa, RilevamentiKM.Data, "
                       "RilevamentiKM.KMRilevati, Veicoli.Marca, Veicoli.Modello FROM Veicoli INNER "
                       "JOIN RilevamentiKM ON Veicoli.IDVeicolo = RilevamentiKM.IDVeicolo WHERE Targa = '") +
        f.db->QuoteSql(QStringLiteral("AA111AA")) + QStringLiteral("' AND Data >= ") + lo +
        QStringLiteral(" AND Data <= ") + hi + QStringLiteral(" ORDER BY Veicoli.Targa, RilevamentiKM.Data DESC;");
    const Recordset rs = f.sdk->OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.at(0, QStringLiteral("Data")), QVariant(QDate(2024, 1, 31)));
    QCOMPARE(rs.at(2, QStringLiteral("Data")), QVariant(QDate(2024, 1, 1)));
    // The empty date and dates before 1900 make literals too.
    QCOMPARE(f.db->FormatDataSql(values::kEmptyDate, 0, 0), QStringLiteral("'1899-12-30'"));
    QCOMPARE(f.db->FormatDataSql(values::fromQDate(QDate(1850, 7, 4)), 0, 0), QStringLiteral("'1850-07-04'"));
}

void TestSdkDatabase::dateLiteralOfOtherDialectRefused() {
    SDKDatabase db;
    QVERIFY_THROWS_EXCEPTION(DataError, db.FormatDataSql(values::Date(45000.0), 1, 0));
    QVERIFY_THROWS_EXCEPTION(DataError, db.FormatDataSql(values::Date(45000.0), 0, 1));
    QVERIFY_THROWS_EXCEPTION(DataError, db.FormatDataSql(values::Date(std::numeric_limits<double>::infinity()), 0, 0));
}

void TestSdkDatabase::writeRollsBackWhole() {
    // The activity's new catalogue entry and the activity go in one transaction: a bad due date
    // leaves neither.
    SdkFixture f;
    AttivitaRec a = f.activity(f.addVehicle(QStringLiteral("AA111AA")), QStringLiteral("Nuova voce"));
    a.DataScadenza = values::Date(std::numeric_limits<double>::quiet_NaN());
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->WriteAttivita(a));
    QVERIFY(f.sdk->GetTipiAttivita().isEmpty());
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM [Attivita Programmate]")), 0);
    // And the next write works.
    a.DataScadenza = SdkFixture::date(2025, 1, 1);
    f.sdk->WriteAttivita(a);
    QCOMPARE(f.sdk->GetTipiAttivita().size(), 1);
}

void TestSdkDatabase::failedInnerWriteRollsBackOnlyItself() {
    // A caller that catches a failed write inside its own transaction and commits: what the failed
    // write had done before its failure is gone, the rest stays.
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    {
        SDKDatabase::Transaction outer(*f.db, QStringLiteral("test"));
        f.addReading(id, SdkFixture::date(2024, 1, 1), 1000);
        ParteUsuraRec p;
        p.Descrizione = QStringLiteral("Freni");
        // The part is inserted, then its reading with a date out of range fails.
        p.Rilevamenti = {RilevamentoParteUsuraRec{
            .KMInizio = 10, .KMFine = 20, .Data = values::Date(std::numeric_limits<double>::quiet_NaN())}};
        QVERIFY(!f.sdk->AddParteUsura(p, QStringLiteral("AA111AA")));
        f.addReading(id, SdkFixture::date(2024, 2, 1), 2000);
        outer.commit();
    }
    QVERIFY(!f.sdk->ExistsParteUsura(QStringLiteral("Freni"), QStringLiteral("AA111AA")));
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM PartiUsura")), 0);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM")), 2);
    // An inner write that succeeds stays with the outer commit; an outer rollback takes it too.
    {
        SDKDatabase::Transaction outer(*f.db, QStringLiteral("test"));
        f.addReading(id, SdkFixture::date(2024, 3, 1), 3000);
    }
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM")), 2);
}

void TestSdkDatabase::reportRecordsetsLeaveNoConnection() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    SdkFixture other; // a file that is not the shared database's
    other.addVehicle(QStringLiteral("BB222BB"));
    other.addVehicle(QStringLiteral("CC333CC"));
    const QStringList before = QSqlDatabase::connectionNames();
    for (int i = 0; i < 3; ++i) {
        const Recordset rs = SDKDatabase::openReportRecordset(other.sdk->GetConnectionStringReport(0),
                                                              QStringLiteral("SELECT count(*) AS n FROM Veicoli"));
        QCOMPARE(rs.at(0, QStringLiteral("n")).toInt(), 2);
    }
    QCOMPARE(QSqlDatabase::connectionNames(), before);
    // A later report of the same file sees what was written since.
    other.addVehicle(QStringLiteral("DD444DD"));
    QCOMPARE(SDKDatabase::openReportRecordset(other.path(), QStringLiteral("SELECT count(*) AS n FROM Veicoli"))
                 .at(0, QStringLiteral("n"))
                 .toInt(),
             3);
}

void TestSdkDatabase::compactRebuildsSoundDatabase() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    {
        SDKDatabase::Transaction t(*f.db, QStringLiteral("test"));
        for (int i = 0; i < 3000; ++i)
            f.addReading(id, SdkFixture::date(2024, 1, 1), i);
        t.commit();
    }
    f.db->ExecuteSql(QStringLiteral("DELETE FROM RilevamentiKM WHERE KMRilevati > 10"), QStringLiteral("t"), false, 1);
    const qint64 before = QFileInfo(f.path()).size();
    QVERIFY(f.db->CompactDatabase().isEmpty());
    QVERIFY(f.errors.isEmpty());
    QVERIFY(QFileInfo(f.path()).size() < before);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM")), 11);
    QVERIFY(f.db->GetDescrizioneDatabase().contains(QDir::toNativeSeparators(f.path())));
}

void TestSdkDatabase::compactReportsDamage() {
    SdkFixture f;
    const QString path = f.copyFixture(QStringLiteral("revision1.db"));
    f.open(path);
    QVERIFY(f.db->CheckConnessione());
    QVERIFY(SdkFixture::damageVehiclesPage(*f.db, path));
    const QByteArray before = SdkFixture::fileHash(path);
    const QStringList problems = f.db->CompactDatabase();
    QVERIFY(!problems.isEmpty());
    QCOMPARE(f.errors, problems);
    QCOMPARE(SdkFixture::fileHash(path), before); // not rebuilt over the damage
}

void TestSdkDatabase::configurationIsKeptInItsFile() {
    QTemporaryDir dir;
    DatabaseConfig::setConfigFolder(dir.path());
    {
        DatabaseConfig config;
        QCOMPARE(config.GetTipoDatabase(), DatabaseConfig::kTipoEmbedded);
        config.SetPercorsoDatabase(QStringLiteral("/srv/flotta/Veltranova.db"));
        config.SetTipoDatabase(0);
        QVERIFY_THROWS_EXCEPTION(DataError, config.SetTipoDatabase(1));
        QCOMPARE(config.GetTipoDatabase(), 0);
        QVERIFY_THROWS_EXCEPTION(DataError, config.SetPercorsoDatabase(QStringLiteral("a\nb")));
    }
    QVERIFY(QFile::exists(DatabaseConfig::configFile()));
    QVERIFY(DatabaseConfig::configFile().startsWith(dir.path()));
    DatabaseConfig again;
    QCOMPARE(again.GetPercorsoDatabase(), QStringLiteral("/srv/flotta/Veltranova.db"));
    QCOMPARE(again.percorsoEffettivo(), QStringLiteral("/srv/flotta/Veltranova.db"));
    again.SetPercorsoDatabase(QString());
    QCOMPARE(DatabaseConfig().percorsoEffettivo(), DatabaseConfig::defaultDatabasePath());

    // Without a test folder it sits beside the settings, in the user's configuration folder.
    QTemporaryDir user;
    qputenv("VELTRANOVA_CONFIG_DIR", user.path().toUtf8());
    DatabaseConfig::setConfigFolder(QString());
    QCOMPARE(QFileInfo(DatabaseConfig::configFile()).absolutePath(), user.path());
    QCOMPARE(SettingsStore().folder(), user.path());
    qunsetenv("VELTRANOVA_CONFIG_DIR");
    DatabaseConfig::setConfigFolder(dir.path());
}

void TestSdkDatabase::sharedDatabaseFollowsConfiguration() {
    QTemporaryDir dir;
    DatabaseConfig::setConfigFolder(dir.path());
    const QString file = dir.filePath(QStringLiteral("flotta.db"));
    sharedDatabaseConfig().SetPercorsoDatabase(file);
    sharedDatabaseConfig().AttachSDKDatabase(sharedSDKDatabase());
    QCOMPARE(sharedSDKDatabase().GetFileDatabase(), file);
    VeltranovaSDK sdk; // on the shared database object
    VeicoloRec v;
    v.Targa = QStringLiteral("SH000RD");
    QVERIFY(sdk.WriteVeicolo(v));
    QVERIFY(QFile::exists(file));
    QCOMPARE(sdk.GetConnectionStringReport(0), QFileInfo(file).absoluteFilePath());
    QCOMPARE(SDKDatabase::openReportRecordset(sdk.GetConnectionStringReport(0),
                                              QStringLiteral("SELECT * FROM [Veicoli] Order by Targa"))
                 .RecordCount(),
             1);

    // Tests point the shared object at a file of their own.
    const QString other = dir.filePath(QStringLiteral("altro.db"));
    useSharedDatabaseFile(other);
    QCOMPARE(sdk.CountVeicoli(), 0);
    QVERIFY(QFile::exists(other));
    sharedSDKDatabase().close();
}

void TestSdkDatabase::twoProcessesWaitForEachOtherAndLoseNothing() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    const int perWriter = 150;
    // This process holds the write lock while the writers start, so they have to wait for it.
    auto* lock = new SDKDatabase::Transaction(*f.db, QStringLiteral("test"));
    QList<QProcess*> writers;
    for (const QString& tag : {QStringLiteral("uno"), QStringLiteral("due")}) {
        auto* p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), f.path(), tag, QString::number(perWriter)});
        QVERIFY(p->waitForStarted());
        writers.append(p);
    }
    QThread::msleep(300);
    lock->commit();
    delete lock;
    for (QProcess* p : writers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM WHERE Driver = 'uno'")),
             perWriter);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM RilevamentiKM WHERE Driver = 'due'")),
             perWriter);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(DISTINCT KMRilevati) FROM RilevamentiKM")),
             perWriter);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("PRAGMA integrity_check = 1")), 0); // "ok" reads as 0
}

void TestSdkDatabase::openCheckSeesOneStateWhileAnotherProgramSaves_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("the other program's saves make the file longer") << QStringLiteral("grows");
    QTest::newRow("they free pages and fill them again") << QStringLiteral("reuses");
    QTest::newRow("they make the file shorter again (VACUUM)") << QStringLiteral("shrinks");
}

void TestSdkDatabase::openCheckSeesOneStateWhileAnotherProgramSaves() {
    // A start beside another program that saves: the open checks the whole file (the integrity
    // check) in one read transaction, whose lock keeps the other program's commits out until the
    // check is over, so that the check never reads one save's pages beside another's and calls a
    // sound file damaged.
    QFETCH(QString, mode);
    SdkFixture f;
    // About 4 MB of records (and their index): a check long enough for the other program to try
    // many commits meanwhile.
    QVERIFY(f.db->CheckConnessione());
    f.db->close();
    QVERIFY(SdkFixture::rawSql(
        f.path(), {QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                  "ALL SELECT i + 1 FROM n WHERE i < 250) SELECT 'base ' || hex(randomblob(4000)), "
                                  "'base' FROM n")}));
    f.db->close();
    QVERIFY(QFileInfo(f.path()).size() > 3000000);
    const QString stop = f.path() + QStringLiteral(".stop");
    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--saver"), f.path(), mode, stop});
    QVERIFY(saver.waitForStarted());
    QVERIFY(saver.waitForReadyRead(30000));
    QStringList refused;
    int opens = 0;
    QElapsedTimer clock;
    clock.start();
    while (opens < 40 && clock.elapsed() < 4000) {
        SDKDatabase program;
        program.SetFileDatabase(f.path());
        ++opens;
        if (!program.CheckConnessione())
            refused.append(program.lastError());
        program.close();
    }
    QFile(stop).open(QIODevice::WriteOnly);
    QVERIFY(saver.waitForFinished(30000));
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0); // none of its saves was refused
    QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("%1 of %2 opens refused the file: %3")
                                               .arg(refused.size())
                                               .arg(opens)
                                               .arg(refused.join(QStringLiteral("; ")))));
    QVERIFY(opens >= 5);
    // Each open checked the whole file, and the file as the other program left it is sound.
    QVERIFY(QFileInfo(f.path()).size() <= SDKDatabase::kFullCheckBytes);
    SDKDatabase after;
    after.SetFileDatabase(f.path());
    QVERIFY2(after.CheckConnessione(), qPrintable(after.lastError()));
}

void TestSdkDatabase::openLeavesTheLocksOfOtherConnections_data() {
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("lookOnly");
    QTest::newRow("reading, the start's open") << false << false;
    QTest::newRow("reading, the connection test") << false << true;
    QTest::newRow("saving, the start's open") << true << false;
    QTest::newRow("saving, the connection test") << true << true;
}

void TestSdkDatabase::openLeavesTheLocksOfOtherConnections() {
    // Another database object of this program on the same file (the connection test of the
    // settings beside the program's own) is opened while the program reads or saves: the lock of
    // that read or save must hold on, so that another program can commit nothing meanwhile.
    QFETCH(bool, saving);
    QFETCH(bool, lookOnly);
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    auto otherCommitsAtOnce = [&] {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--commit-at-once"), f.path()});
        return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    };
    {
        std::unique_ptr<SDKDatabase::Transaction> save;
        QSqlQuery read(f.db->connection());
        if (saving) {
            save = std::make_unique<SDKDatabase::Transaction>(*f.db, QStringLiteral("test"));
            QVERIFY(read.exec(QStringLiteral("UPDATE Veicoli SET Modello = 'Punto'")));
        } else {
            QVERIFY(read.exec(QStringLiteral("BEGIN")));
            QVERIFY(read.exec(QStringLiteral("SELECT count(*) FROM Veicoli")) && read.next());
        }
        QVERIFY(!otherCommitsAtOnce());
        SDKDatabase other;
        other.SetFileDatabase(f.path());
        other.SetOpzioneConnessione(!lookOnly);
        QVERIFY2(other.CheckConnessione(), qPrintable(other.lastError()));
        other.close();
        QVERIFY(!otherCommitsAtOnce());
        read.finish();
        if (saving)
            save->commit();
        else
            QVERIFY(read.exec(QStringLiteral("COMMIT")));
    }
    QVERIFY(otherCommitsAtOnce()); // the probe itself: once nothing is held, it commits
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM Veicoli WHERE Modello = 'Punto'")),
             saving ? 1 : 0);
}

void TestSdkDatabase::readsLetOtherProcessesWriteWhenIdle() {
    // Consecutive reads share a read transaction; back in the event loop it is over, so another
    // program's writes go through and the next read sees them.
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    QCOMPARE(f.sdk->CountVeicoli(), 1);
    QList<RilevamentoKMRec> before;
    QCOMPARE(f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), before).RecordCount(), 0);
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), f.path(), QStringLiteral("altro"), QStringLiteral("20")});
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(writer.state() == QProcess::NotRunning, 30000); // runs the event loop
    QCOMPARE(writer.exitCode(), 0);
    QList<RilevamentoKMRec> after;
    QCOMPARE(f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), after).RecordCount(), 20);
    // Our own writes are seen at once, inside a run of reads too.
    QCOMPARE(f.sdk->CountVeicoli(), 1);
    f.addVehicle(QStringLiteral("BB222BB"));
    QCOMPARE(f.sdk->CountVeicoli(), 2);
}

void TestSdkDatabase::readsWithoutEventLoopHoldNoLock() {
    // No event loop runs (a tool, a long start-up step): nothing would end a shared read between
    // two calls, so none is kept and another program's writer is never held up by a past read.
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    QCOMPARE(f.sdk->CountVeicoli(), 1);
    QList<RilevamentoKMRec> readings;
    f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), readings);
    QString targa = QStringLiteral("AA111AA");
    QVERIFY(!f.sdk->HasScadenze(targa));
    QVERIFY(otherWriterCommitsAtOnce(f.path()));
    qint32 righe = 0;
    f.db->OpenQuery(QStringLiteral("SELECT * FROM Veicoli"), QStringLiteral("test"), righe);
    QVERIFY(otherWriterCommitsAtOnce(f.path()));
}

void TestSdkDatabase::readsOfAHandlerEndWithIt() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    asHandler([&] {
        // Inside a handler consecutive reads share one read transaction...
        QCOMPARE(f.sdk->CountVeicoli(), 1);
        QCOMPARE(f.sdk->GetTarghe(), QStringList{QStringLiteral("AA111AA")});
        QVERIFY(!otherWriterCommitsAtOnce(f.path()));
    });
    // ...which is over once the program is back in its event loop.
    asHandler([&] { QVERIFY(otherWriterCommitsAtOnce(f.path())); });
}

void TestSdkDatabase::writesOfThisProcessPassItsReads() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    SDKDatabase other;
    other.SetFileDatabase(f.path());
    VeltranovaSDK otherSdk(other);
    asHandler([&] {
        // Reads on one object, then a write on another: the reads make way.
        QCOMPARE(f.sdk->CountVeicoli(), 1);
        VeicoloRec v = f.vehicle(QStringLiteral("BB222BB"));
        QVERIFY(otherSdk.WriteVeicolo(v));
        QCOMPARE(f.sdk->CountVeicoli(), 2);
        // A read on another object while a write is open takes no lock that would stop its commit.
        {
            SDKDatabase::Transaction t(*f.db, QStringLiteral("test"));
            QCOMPARE(otherSdk.CountVeicoli(), 2);
            VeicoloRec w = f.vehicle(QStringLiteral("CC333CC"));
            QVERIFY(f.sdk->WriteVeicolo(w));
            QCOMPARE(otherSdk.CountVeicoli(), 2); // not committed yet
            t.commit();
        }
        QCOMPARE(otherSdk.CountVeicoli(), 3);
        QVERIFY(f.errors.isEmpty());
    });
}

void TestSdkDatabase::sqlOnTheConnectionCommitsAtOnce() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    QCOMPARE(f.sdk->CountVeicoli(), 1); // reads under way
    QSqlQuery q(f.db->connection());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Veicoli (Targa) VALUES ('RAW000')")));
    SDKDatabase other;
    other.SetFileDatabase(f.path());
    QCOMPARE(VeltranovaSDK(other).CountVeicoli(), 2);
    // A write on one object of the process is not held up by the reads of another.
    VeicoloRec v = f.vehicle(QStringLiteral("CC333CC"));
    QVERIFY(VeltranovaSDK(other).WriteVeicolo(v));
    QCOMPARE(f.sdk->CountVeicoli(), 3);
    VeicoloRec w = f.vehicle(QStringLiteral("DD444DD"));
    QVERIFY(f.sdk->WriteVeicolo(w));
    QCOMPARE(VeltranovaSDK(other).CountVeicoli(), 4);
}

int main(int argc, char** argv) {
    if (argc >= 5 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(argc, argv);
    if (argc >= 5 && qstrcmp(argv[1], "--saver") == 0)
        return runSaver(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--commit-at-once") == 0) {
        QCoreApplication app(argc, argv);
        return otherWriterCommitsAtOnce(QString::fromLocal8Bit(argv[2])) ? 0 : 2;
    }
    QCoreApplication app(argc, argv);
    TestSdkDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sdk_database.moc"
