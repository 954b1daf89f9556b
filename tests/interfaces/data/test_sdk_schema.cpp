// The file's schema revisions: revisions this program does not know, the frozen first revision
// against the upgrade path, and files of newer programs that stay usable.

#include "interfaces/data/DataError.h"
#include "interfaces/data/RecordTables.h"
#include "interfaces/data/Schema.h"
#include "support/ConcurrentWriter.h"
#include "support/DatabaseFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <limits>

namespace {

// Every object of the file with its SQL, blanks made single, by name.
QStringList schemaOf(SDKDatabase& db) {
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name")))
        qFatal("schema not read");
    QStringList objects;
    while (q.next()) {
        const QString sql = q.value(3).toString().simplified();
        objects.append(QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), sql}.join(
            QStringLiteral(" | ")));
    }
    return objects;
}

// The columns a description writes, key first, against the table's own columns in the file.
template <typename Rec> void compareWithFile(SDKDatabase& db, const tables::Table<Rec>& t) {
    QStringList described{t.key.name};
    for (const tables::Column<Rec>& c : t.columns) {
        if (c.use != tables::Use::ReadOnly)
            described.append(c.name);
    }
    QSqlQuery q(db.connection());
    QVERIFY(q.exec(QStringLiteral("PRAGMA table_xinfo([%1])").arg(t.name)));
    QStringList stored;
    while (q.next()) {
        if (q.value(6).toInt() == 0) // not a generated column
            stored.append(q.value(1).toString());
    }
    described.sort();
    stored.sort();
    QCOMPARE(described, stored);
    QVERIFY(t.sql.insert.contains(tables::placeholder(t.columns.first().name)));
    QVERIFY(!t.sql.insert.contains(QLatin1Char('?')));
    QVERIFY(!t.sql.update.contains(QLatin1Char('?')));
}

// How this program's open went while another program held the set-up of a new file.
struct OpenOutcome {
    bool opened = false;
    QString why;
    bool committed = false; // the other program's commit after meanwhile
};

// Opens the file as the program does, on another thread, while first holds its write lock; first
// runs meanwhile and then commits.
OpenOutcome openWhileSettingUp(ConcurrentWriter& first, const std::function<void(QSqlDatabase&)>& meanwhile) {
    OpenOutcome outcome;
    outcome.committed = first.whileWaiting(
        [&](VeltranovaSDK& sdk) {
            outcome.opened = sdk.database().CheckConnessione();
            outcome.why = sdk.database().lastError();
        },
        meanwhile);
    return outcome;
}

// A new file two programs started on: it opens, set up once to the current revision with the mark.
void checkSetUpOnce(const QString& file) {
    SdkFixture check;
    check.open(file);
    QVERIFY(check.db->CheckConnessione());
    QCOMPARE(SdkFixture::scalar(*check.db, QStringLiteral("PRAGMA user_version")), schema::currentRevision());
    QCOMPARE(SdkFixture::scalar(*check.db, QStringLiteral("PRAGMA application_id")), schema::kApplicationId);
    QCOMPARE(SdkFixture::scalar(*check.db, QStringLiteral("SELECT count(*) FROM Compatibilita")), 1);
}

} // namespace

class TestSdkSchema : public QObject {
    Q_OBJECT
private slots:
    void unknownRevisionIsRefusedUntouched_data();
    void unknownRevisionIsRefusedUntouched();
    void revisionOneIsTheFrozenText();
    void newFileHasTheSchemaOfAnUpgradedOne();
    void descriptionsCoverEveryColumn();
    void addedColumnOfEachStoredForm_data();
    void addedColumnOfEachStoredForm();
    void newerProgramsFiles_data();
    void newerProgramsFiles();
    void fileSetUpMeanwhileByAnotherProgram();
    void fileHalfWrittenByAnotherProgramsSetUp_data();
    void fileHalfWrittenByAnotherProgramsSetUp();
};

void TestSdkSchema::unknownRevisionIsRefusedUntouched_data() {
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<int>("revision");
    QTest::newRow("-1 with the tables") << true << -1;
    QTest::newRow("-3 without tables") << false << -3;
    QTest::newRow("lowest 32-bit number") << true << std::numeric_limits<int>::min();
    QTest::newRow("0 with the tables") << true << 0;
}

void TestSdkSchema::unknownRevisionIsRefusedUntouched() {
    QFETCH(bool, withTables);
    QFETCH(int, revision);
    SdkFixture f;
    QString path = f.dir.filePath(QStringLiteral("strano.db"));
    if (withTables)
        path = f.copyFixture(QStringLiteral("revision1.db"));
    QVERIFY(SdkFixture::rawSql(path, {QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId),
                                      QStringLiteral("PRAGMA user_version = %1").arg(revision)}));
    const QByteArray before = SdkFixture::fileHash(path);
    for (bool modifica : {true, false}) {
        f.open(path);
        f.db->SetOpzioneConnessione(modifica);
        QVERIFY(!f.db->CheckConnessione());
        QVERIFY2(f.db->lastError().contains(QStringLiteral("revisione %1 sconosciuta").arg(revision)),
                 qPrintable(f.db->lastError()));
        QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->CountVeicoli());
    }
    f.db.reset();
    QCOMPARE(SdkFixture::fileHash(path), before);
}

void TestSdkSchema::revisionOneIsTheFrozenText() {
    // The statements of the frozen file, in its order: the mark, the eight tables and nothing of
    // the fixture's rows.
    QFile file(QStringLiteral(VELTRANOVA_TEST_DATA "/db/revision1.sql"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList statements = schema::revisionStatements(1);
    QCOMPARE(statements.size(), 9);
    QCOMPARE(statements.first(), QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId));
    qsizetype at = 0;
    for (const QString& statement : statements) {
        QVERIFY2(statement.startsWith(QStringLiteral("CREATE TABLE [")) ||
                     statement.startsWith(QStringLiteral("PRAGMA")),
                 qPrintable(statement));
        const qsizetype found = text.indexOf(statement + QStringLiteral(";\n"), at);
        QVERIFY2(found >= at, qPrintable(statement));
        at = found + statement.size();
    }
    QVERIFY(statements.last().startsWith(QStringLiteral("CREATE TABLE [Costi]")));
    QVERIFY(text.indexOf(QStringLiteral("PRAGMA user_version = 1;"), at) > 0);
}

void TestSdkSchema::newFileHasTheSchemaOfAnUpgradedOne() {
    SdkFixture fresh;
    QVERIFY2(fresh.db->CheckConnessione(), qPrintable(fresh.db->lastError()));
    SdkFixture upgraded;
    upgraded.open(upgraded.copyFixture(QStringLiteral("revision1.db")));
    QVERIFY2(upgraded.db->CheckConnessione(), qPrintable(upgraded.db->lastError()));
    const QStringList objects = schemaOf(*fresh.db);
    QVERIFY(objects.size() > 20);
    QCOMPARE(schemaOf(*upgraded.db), objects);
    for (SDKDatabase* db : {fresh.db.get(), upgraded.db.get()}) {
        QCOMPARE(SdkFixture::scalar(*db, QStringLiteral("PRAGMA user_version")), schema::currentRevision());
        QCOMPARE(SdkFixture::scalar(*db, QStringLiteral("SELECT RevisioneMinima FROM Compatibilita")),
                 schema::lowestCompatibleOf(schema::currentRevision()));
    }
}

void TestSdkSchema::descriptionsCoverEveryColumn() {
    // A column of the schema that a record kind's description forgets would never be written.
    SdkFixture f;
    compareWithFile(*f.db, tables::veicoli());
    compareWithFile(*f.db, tables::attivita());
    compareWithFile(*f.db, tables::tipiAttivita());
    compareWithFile(*f.db, tables::rilevamentiKM());
    compareWithFile(*f.db, tables::schedeCarburante());
    compareWithFile(*f.db, tables::costi());
    compareWithFile(*f.db, tables::partiUsura());
    compareWithFile(*f.db, tables::rilevamentiParteUsura());
    QCOMPARE(tables::placeholder(QStringLiteral("Informazioni_attuale_ proprietario")),
             QStringLiteral(":Informazioni_attuale__proprietario"));
}

void TestSdkSchema::addedColumnOfEachStoredForm_data() {
    // A column added by a later revision: declared as the first revision declares the columns of
    // its form (where the frozen file has one of that name), an older row reading back as the
    // empty value of the field, a value of the field stored, and what the form refuses refused.
    QTest::addColumn<int>("kind");      // tables::Stored
    QTest::addColumn<QString>("first"); // "table.column" of the first revision with this form
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refused"); // an SQL value the column does not take; "" = none
    using tables::Stored;
    QTest::newRow("text") << int(Stored::Text) << QString() << QVariant(QStringLiteral("Rossi ricambi")) << QString();
    QTest::newRow("flag") << int(Stored::Flag) << QStringLiteral("Veicoli.Usato") << QVariant(true)
                          << QStringLiteral("1");
    QTest::newRow("day") << int(Stored::Day) << QStringLiteral("Costi.Data")
                         << QVariant::fromValue(values::fromQDate(QDate(2026, 7, 1))) << QStringLiteral("'2026-7-1'");
    QTest::newRow("money") << int(Stored::Money) << QStringLiteral("Costi.Importo")
                           << QVariant::fromValue(values::Currency(12345600)) << QStringLiteral("'1234,56'");
    QTest::newRow("single") << int(Stored::Single) << QStringLiteral("Veicoli.ConsumoMedio") << QVariant(12.5f)
                            << QStringLiteral("'dodici'");
    QTest::newRow("whole number") << int(Stored::Int32) << QStringLiteral("Costi.Km") << QVariant(15000)
                                  << QStringLiteral("15000.5");
}

void TestSdkSchema::addedColumnOfEachStoredForm() {
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QVariant, value);
    QFETCH(QString, refused);
    const auto stored = tables::Stored(kind);
    if (!first.isEmpty()) {
        const QStringList at = first.split(QLatin1Char('.'));
        const QString sql = schema::addColumnSql(at[0], at[1], stored);
        const QString definition = sql.mid(sql.indexOf(QStringLiteral(" ADD COLUMN ")) + 12);
        QVERIFY2(schema::revisionOneText().contains(QStringLiteral("    ") + definition + QStringLiteral(",\n")),
                 qPrintable(definition));
    }

    // The field of each form, and its empty value.
    struct Fields {
        QString text;
        bool flag = false;
        values::Date day = values::kEmptyDate;
        values::Currency money;
        float single = 0.0f;
        qint32 whole = 0;
        tables::FieldRef ref(tables::Stored k) {
            const tables::FieldRef all[] = {&text, &flag, &day, &money, &single, &whole};
            return all[int(k)];
        }
    };
    const QString column = QStringLiteral("Colonna nuova");
    Fields empty;
    Fields given;
    if (stored == tables::Stored::Day)
        given.day = value.value<values::Date>();
    else if (stored == tables::Stored::Money)
        given.money = value.value<values::Currency>();
    else
        tables::fromStored(stored, given.ref(stored), value, column);

    SdkFixture f;
    QSqlQuery q(f.db->connection());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE [Prova] ([ID] INTEGER PRIMARY KEY)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO [Prova] ([ID]) VALUES (1)")));
    QVERIFY2(q.exec(schema::addColumnSql(QStringLiteral("Prova"), column, stored)), qPrintable(q.lastError().text()));
    // The older row.
    QVERIFY(q.exec(QStringLiteral("SELECT [Colonna nuova] FROM [Prova] WHERE [ID] = 1")) && q.next());
    Fields older;
    older.text = QStringLiteral("x");
    older.flag = true;
    tables::fromStored(stored, older.ref(stored), q.value(0), column);
    QCOMPARE(tables::toStored(stored, older.ref(stored), column), tables::toStored(stored, empty.ref(stored), column));
    // A new one, read back.
    q.prepare(QStringLiteral("INSERT INTO [Prova] ([ID], [Colonna nuova]) VALUES (2, :v)"));
    q.bindValue(QStringLiteral(":v"), tables::toStored(stored, given.ref(stored), column));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QVERIFY(q.exec(QStringLiteral("SELECT [Colonna nuova] FROM [Prova] WHERE [ID] = 2")) && q.next());
    Fields back;
    tables::fromStored(stored, back.ref(stored), q.value(0), column);
    QCOMPARE(tables::toStored(stored, back.ref(stored), column), tables::toStored(stored, given.ref(stored), column));
    if (!refused.isEmpty())
        QVERIFY2(!q.exec(QStringLiteral("INSERT INTO [Prova] ([ID], [Colonna nuova]) VALUES (3, %1)").arg(refused)),
                 qPrintable(refused));
}

void TestSdkSchema::newerProgramsFiles_data() {
    // A file that a newer program upgraded by two revisions (an index and a column), and what it
    // records as the lowest revision that can use it.
    QTest::addColumn<QString>("lowest"); // the record's SQL value; "" = no record
    QTest::addColumn<bool>("usable");
    QTest::newRow("newer revisions only add") << QString::number(schema::currentRevision()) << true;
    QTest::newRow("older revision enough") << QString::number(schema::currentRevision() - 1) << true;
    QTest::newRow("needs a newer program") << QString::number(schema::currentRevision() + 1) << false;
    QTest::newRow("no record") << QString() << false;
}

void TestSdkSchema::newerProgramsFiles() {
    QFETCH(QString, lowest);
    QFETCH(bool, usable);
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    const QString path = f.path();
    f.db->close();
    const int newer = schema::currentRevision() + 2;
    QVERIFY(SdkFixture::rawSql(
        path, {QStringLiteral("CREATE INDEX Costi_Note ON Costi(Note)"),
               QStringLiteral("ALTER TABLE Veicoli ADD COLUMN Colore TEXT NOT NULL DEFAULT 'bianco'"),
               lowest.isEmpty() ? QStringLiteral("DROP TABLE Compatibilita")
                                : QStringLiteral("UPDATE Compatibilita SET RevisioneMinima = %1").arg(lowest),
               QStringLiteral("PRAGMA user_version = %1").arg(newer)}));
    const QByteArray before = SdkFixture::fileHash(path);

    SDKDatabase look; // the location dialog's test
    look.SetOpzioneConnessione(false);
    look.SetFileDatabase(path);
    QCOMPARE(look.CheckConnessione(), usable);
    f.open(path);
    QCOMPARE(f.db->CheckConnessione(), usable);
    if (!usable) {
        QVERIFY2(f.db->lastError().contains(QStringLiteral("più recente")), qPrintable(f.db->lastError()));
        QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->CountVeicoli());
        f.db.reset();
        QCOMPARE(SdkFixture::fileHash(path), before);
        return;
    }
    // Used as it stands: read and written, its revision and what the newer program added kept.
    QVERIFY(f.sdk->ExistsVeicolo(QStringLiteral("AA111AA")));
    f.addVehicle(QStringLiteral("BB222BB"));
    CostoRec c;
    c.IDVeicolo = f.sdk->GetIDVeicolo(QStringLiteral("BB222BB"));
    c.Note = QStringLiteral("nota");
    f.sdk->WriteCosto(c);
    QCOMPARE(f.sdk->ReadCosto(c.IDCosto).Note, QStringLiteral("nota"));
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("PRAGMA user_version")), newer);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM Veicoli WHERE Colore = 'bianco'")), 2);
    QCOMPARE(SdkFixture::scalar(*f.db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Costi_Note'")),
             1);
}

// Two programs started on a new shared file: the second reads the empty file, then waits for the
// write lock while the first sets the file up; it must use what the first made, not set it up again.
void TestSdkSchema::fileSetUpMeanwhileByAnotherProgram() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.db"));
    OpenOutcome outcome;
    {
        ConcurrentWriter first(file);
        QVERIFY(first.locked());
        outcome = openWhileSettingUp(
            first, [](QSqlDatabase& db) { schema::applyRevisions(db, 0, schema::currentRevision()); });
    }
    QVERIFY(outcome.committed);
    QVERIFY2(outcome.opened, qPrintable(outcome.why));
    checkSetUpOnce(file);
}

void TestSdkSchema::fileHalfWrittenByAnotherProgramsSetUp_data() {
    QTest::addColumn<bool>("setUpCommitted");
    QTest::newRow("its set-up is committed") << true;
    QTest::newRow("its set-up is rolled back") << false;
}

void TestSdkSchema::fileHalfWrittenByAnotherProgramsSetUp() {
    // Another program is setting up the new shared file, and its set-up outgrows its page cache:
    // part of it is already in the file (not the header, written at its commit), with the journal
    // beside it. A program starting now waits for that set-up to end instead of refusing the
    // file as foreign, and then uses the file as the other one set it up, or sets it up itself.
    QFETCH(bool, setUpCommitted);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shared.db"));
    OpenOutcome outcome;
    {
        ConcurrentWriter first(file);
        QVERIFY(first.locked());
        QSqlDatabase db = first.db();
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = 1")));
        schema::applyRevisions(db, 0, schema::currentRevision());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.size() > 0);
        QVERIFY(!written.read(16).startsWith("SQLite format 3"));
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-journal")));
        outcome = openWhileSettingUp(first, [&](QSqlDatabase& conn) {
            if (!setUpCommitted)
                QSqlQuery(conn).exec(QStringLiteral("ROLLBACK"));
        });
    }
    // Its commit after a rollback finds no transaction left to commit.
    QCOMPARE(outcome.committed, setUpCommitted);
    QVERIFY2(outcome.opened, qPrintable(outcome.why));
    checkSetUpOnce(file);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestSdkSchema test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sdk_schema.moc"
