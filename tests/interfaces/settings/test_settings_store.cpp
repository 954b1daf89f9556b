#include "interfaces/settings/SettingsStore.h"
#include "support/ValuePrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/settings/") + name;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store over a fresh folder holding a copy of a fixture.
struct StoreWith {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    explicit StoreWith(const QString& fixtureName = QString()) {
        if (!fixtureName.isEmpty())
            QFile::copy(fixture(fixtureName), dir.filePath(SettingsStore::fileName()));
        store = std::make_unique<SettingsStore>(dir.path());
    }
};

// The keyed values that good.json holds.
void checkKeyedValuesOfGoodFixture(SettingsStore& store) {
    QCOMPARE(store.GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(1));
    QCOMPARE(store.GetStringValue(QStringLiteral("AB123CD")), QStringLiteral("Gasolio"));
    QCOMPARE(store.GetKeyStore().ReadValue(QStringLiteral("Veltranova"),
                                           QStringLiteral("Colonne\\Main\\ListView_Costi"),
                                           QStringLiteral("ColumnsCount")),
             QStringLiteral("5"));
}

ImpostazioniRec sampleRecord() {
    ImpostazioniRec r;
    r.Riservato1 = std::numeric_limits<qint32>::min();
    for (size_t i = 0; i < r.Riservato2.size(); ++i)
        r.Riservato2[i] = quint8(0xF0 + i);
    r.Riservato3 = std::numeric_limits<qint64>::max();
    r.Versione = QStringLiteral("1.0.0");
    r.Riservato5 = QStringLiteral("riservato «è» \"quoted\"\nline");
    r.DataPromemoriaBackup = values::fromQDate(QDate(2025, 3, 1));
    r.Riservato7 = std::numeric_limits<qint64>::min();
    r.Riservato8 = 9007199254740993LL; // not exact as a double
    r.Lingua = QStringLiteral("English");
    r.BloccaScrolling = true;
    r.NumeroAvvii = 32767;
    r.UltimoAvvio = values::fromQDateTime(QDateTime(QDate(2025, 3, 2), QTime(13, 45, 17)));
    r.Margini = {-1, 2, 32767, -32768};
    return r;
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void missingFileReadsEmpty();
    void recordRoundTripsWhole();
    void readsStoredFile();
    void damagedFileReadsEmpty_data();
    void damagedFileReadsEmpty();
    void damagedFileKeptAsideOnSave();
    void wrongFieldTypesReadEmpty();
    void numbersBeyondTheirFieldReadEmpty_data();
    void numbersBeyondTheirFieldReadEmpty();
    void keyedValues();
    void keyedValuesOfOtherTypes_data();
    void keyedValuesOfOtherTypes();
    void keyValueTree();
    void partsOfTheFileAreKeptByEachWrite();
    void unchangedValuesAreNotRewritten();
    void writesAreSeenByAnotherStore();
    void failedWriteReportsFalse();
    void readOnlyFolderKeepsOldFile();
    void folderChoice();
    void eachSaveIsOneWrite();
    void batchWritesOnceAtItsEnd();
    void nestedBatchesWriteAtTheOutermostEnd();
    void batchEndedByAnExceptionIsWritten();
    void batchThatCannotWriteSaysSo();
    void batchOverDamagedFileKeepsItAside();
};

void TestSettingsStore::missingFileReadsEmpty() {
    StoreWith s;
    QCOMPARE(s.store->ReadImpostazioni(true), ImpostazioniRec());
    QCOMPARE(s.store->GetStringValue(QStringLiteral("AB123CD")), QString());
    QCOMPARE(s.store->GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(0));
    QCOMPARE(s.store->GetKeyStore().ReadValue(s.store->GetRootKey(), QStringLiteral("a"), QStringLiteral("b")),
             QString());
    QVERIFY(s.store->lastError().isEmpty());
    // Reading creates nothing.
    QVERIFY(!QFile::exists(s.store->filePath()));
}

void TestSettingsStore::recordRoundTripsWhole() {
    StoreWith s;
    ImpostazioniRec r = sampleRecord();
    QVERIFY(s.store->WriteImpostazioni(r, false));
    const ImpostazioniRec back = s.store->ReadImpostazioni(true);
    QCOMPARE(back.Riservato2, r.Riservato2);
    QCOMPARE(back.Riservato3, r.Riservato3);
    QCOMPARE(back.Riservato8, r.Riservato8);
    QCOMPARE(back.UltimoAvvio.days(), r.UltimoAvvio.days());
    QCOMPARE(back.Margini, r.Margini);
    QVERIFY(back == r);

    // Saving what was loaded changes nothing (reserved fields carried over).
    ImpostazioniRec again = back;
    QVERIFY(s.store->WriteImpostazioni(again, true));
    QVERIFY(s.store->ReadImpostazioni(true) == r);
}

void TestSettingsStore::readsStoredFile() {
    StoreWith s(QStringLiteral("good.json"));
    const ImpostazioniRec r = s.store->ReadImpostazioni(true);
    QCOMPARE(r.Riservato1, -123456);
    QCOMPARE(r.Riservato2[0], quint8(0));
    QCOMPARE(r.Riservato2[15], quint8(0xff));
    QCOMPARE(r.Riservato3, std::numeric_limits<qint64>::min());
    QCOMPARE(r.Versione, QStringLiteral("2.1.37"));
    QCOMPARE(r.Riservato5, QStringLiteral("kept as it is"));
    QCOMPARE(r.DataPromemoriaBackup.days(), 46000.0);
    QCOMPARE(r.Riservato7, 9007199254740993LL);
    QCOMPARE(r.Lingua, QStringLiteral("English"));
    QCOMPARE(r.BloccaScrolling, true);
    QCOMPARE(r.NumeroAvvii, qint16(32767));
    QCOMPARE(r.UltimoAvvio.days(), 46000.5);
    QCOMPARE(r.Margini, (MarginiRec{10, 20, -30, 40}));
    checkKeyedValuesOfGoodFixture(*s.store);
}

void TestSettingsStore::damagedFileReadsEmpty_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("cut short") << "truncated.json";
    QTest::newRow("not an object") << "array.json";
    QTest::newRow("binary") << "binary.json";
}

void TestSettingsStore::damagedFileReadsEmpty() {
    QFETCH(QString, file);
    StoreWith s(file);
    const QByteArray before = readAll(s.store->filePath());
    QCOMPARE(s.store->ReadImpostazioni(true), ImpostazioniRec());
    QVERIFY(!s.store->lastError().isEmpty());
    QCOMPARE(s.store->GetStringValue(QStringLiteral("AB123CD")), QString());
    QCOMPARE(s.store->GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(0));
    // Reading never touches the damaged file.
    QCOMPARE(readAll(s.store->filePath()), before);
    QVERIFY(!QFile::exists(s.store->filePath() + QStringLiteral(".bad")));
}

void TestSettingsStore::damagedFileKeptAsideOnSave() {
    StoreWith s(QStringLiteral("truncated.json"));
    const QByteArray damaged = readAll(s.store->filePath());
    ImpostazioniRec r = s.store->ReadImpostazioni(true);
    r.NumeroAvvii = 1;
    QVERIFY(s.store->WriteImpostazioni(r, false));
    QCOMPARE(readAll(s.store->filePath() + QStringLiteral(".bad")), damaged);
    QCOMPARE(s.store->ReadImpostazioni(true).NumeroAvvii, qint16(1));
    QVERIFY(s.store->lastError().isEmpty());

    // A keyed write over a damaged file keeps it aside too.
    StoreWith t(QStringLiteral("binary.json"));
    const QByteArray binary = readAll(t.store->filePath());
    QVERIFY(t.store->SetIntValue(QStringLiteral("Veicoli"), 1));
    QCOMPARE(readAll(t.store->filePath() + QStringLiteral(".bad")), binary);
    QCOMPARE(t.store->GetIntValue(QStringLiteral("Veicoli")), qint16(1));
}

void TestSettingsStore::wrongFieldTypesReadEmpty() {
    StoreWith s(QStringLiteral("wrongtypes.json"));
    const ImpostazioniRec r = s.store->ReadImpostazioni(true);
    QCOMPARE(r.Lingua, QStringLiteral("Italiano")); // the readable field survives
    QCOMPARE(r.Versione, QString());
    QCOMPARE(r.NumeroAvvii, qint16(0)); // beyond 16 bits
    QCOMPARE(r.UltimoAvvio.days(), values::kEmptyDate.days());
    QCOMPARE(r.Riservato2, (std::array<quint8, 16>{}));
    QCOMPARE(r.Margini, MarginiRec());
    QCOMPARE(r.BloccaScrolling, false);
}

void TestSettingsStore::numbersBeyondTheirFieldReadEmpty_data() {
    // The JSON text of one value, put in a 16-bit field, a 64-bit field, a date field and a keyed
    // value; what each reads back.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint16>("as16");
    QTest::addColumn<qint64>("as64");
    QTest::addColumn<double>("asDate");
    QTest::newRow("1e300") << QByteArray("1e300") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("-1e300") << QByteArray("-1e300") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("9.3e18") << QByteArray("9.3e18") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("-9.3e18") << QByteArray("-9.3e18") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("9.2e18 fits 64 bits") << QByteArray("9.2e18") << qint16(0) << qint64(9200000000000000000LL) << 0.0;
    QTest::newRow("-2^63 fits 64 bits") << QByteArray("-9223372036854775808") << qint16(0)
                                        << std::numeric_limits<qint64>::min() << 0.0;
    QTest::newRow("inf: the file is damaged") << QByteArray("1e400") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("nan as text") << QByteArray("\"nan\"") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("inf as text") << QByteArray("\"inf\"") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("1e300 as text") << QByteArray("\"1e300\"") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("word") << QByteArray("\"dodici\"") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("true") << QByteArray("true") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("false") << QByteArray("false") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("null") << QByteArray("null") << qint16(0) << qint64(0) << 0.0;
    QTest::newRow("fraction") << QByteArray("12.5") << qint16(0) << qint64(0) << 12.5;
    QTest::newRow("whole number") << QByteArray("12") << qint16(12) << qint64(12) << 12.0;
    QTest::newRow("1/1/100") << QByteArray("-657434") << qint16(0) << qint64(-657434) << -657434.0;
    QTest::newRow("31/12/9999 at noon") << QByteArray("2958465.5") << qint16(0) << qint64(0) << 2958465.5;
    QTest::newRow("1/1/10000") << QByteArray("2958466") << qint16(0) << qint64(2958466) << 0.0;
    QTest::newRow("before 1/1/100") << QByteArray("-657435") << qint16(0) << qint64(-657435) << 0.0;
}

void TestSettingsStore::numbersBeyondTheirFieldReadEmpty() {
    QFETCH(QByteArray, json);
    QFETCH(qint16, as16);
    QFETCH(qint64, as64);
    QFETCH(double, asDate);
    StoreWith s;
    {
        QFile f(s.store->filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ \"Impostazioni\": { \"Lingua\": \"Italiano\", \"NumeroAvvii\": " + json +
                ", \"Riservato3\": " + json + ", \"UltimoAvvio\": " + json + ", \"DataPromemoriaBackup\": " + json +
                ", \"Margini\": { \"Basso\": " + json + " } }, \"Valori\": { \"n\": " + json + " } }");
    }
    const ImpostazioniRec r = s.store->ReadImpostazioni(true);
    QCOMPARE(r.NumeroAvvii, as16);
    QCOMPARE(r.Margini.Bottom, as16);
    QCOMPARE(r.Riservato3, as64);
    QCOMPARE(r.UltimoAvvio.days(), asDate);
    QCOMPARE(r.DataPromemoriaBackup.days(), asDate);
    QCOMPARE(s.store->GetIntValue(QStringLiteral("n")), as16);
    // The other fields are read as usual (unless the file itself is damaged).
    QCOMPARE(r.Lingua, s.store->lastError().isEmpty() ? QStringLiteral("Italiano") : QString());
    // Whatever was read is a date the program can show.
    QVERIFY(values::toQDateTime(r.UltimoAvvio).isValid());
}

void TestSettingsStore::keyedValues() {
    StoreWith s;
    QVERIFY(s.store->SetStringValue(QStringLiteral("AB123CD"), QStringLiteral("Benzina verde")));
    QVERIFY(s.store->SetStringValue(QStringLiteral("ab123cd"), QStringLiteral("GPL")));
    QVERIFY(s.store->SetIntValue(QStringLiteral("GestioneVeicoli"), -32768));
    QVERIFY(s.store->SetIntValue(QStringLiteral("Veicoli"), 1));
    QCOMPARE(s.store->GetStringValue(QStringLiteral("AB123CD")), QStringLiteral("Benzina verde"));
    QCOMPARE(s.store->GetStringValue(QStringLiteral("ab123cd")), QStringLiteral("GPL")); // keys keep their case
    QCOMPARE(s.store->GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(-32768));
    QCOMPARE(s.store->GetIntValue(QStringLiteral("Veicoli")), qint16(1));
    QVERIFY(s.store->SetStringValue(QStringLiteral("AB123CD"), QString()));
    QCOMPARE(s.store->GetStringValue(QStringLiteral("AB123CD")), QString());
}

void TestSettingsStore::keyedValuesOfOtherTypes_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint16>("asInt");
    QTest::addColumn<QString>("asText");
    QTest::newRow("beyond 16 bits") << "big" << qint16(0) << "70000";
    QTest::newRow("fraction") << "half" << qint16(0) << "1.5";
    QTest::newRow("digits as text") << "text" << qint16(12) << "12";
    QTest::newRow("word") << "word" << qint16(0) << "abc";
    QTest::newRow("missing") << "nothing" << qint16(0) << "";
}

void TestSettingsStore::keyedValuesOfOtherTypes() {
    QFETCH(QString, key);
    QFETCH(qint16, asInt);
    QFETCH(QString, asText);
    StoreWith s(QStringLiteral("wrongtypes.json"));
    QCOMPARE(s.store->GetIntValue(key), asInt);
    QCOMPARE(s.store->GetStringValue(key), asText);
}

void TestSettingsStore::keyValueTree() {
    StoreWith s;
    KeyValueStore& kv = s.store->GetKeyStore();
    const QString root = s.store->GetRootKey();
    QVERIFY(!root.isEmpty());
    QVERIFY(
        kv.WriteValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width1"), QStringLiteral("800")));
    QVERIFY(
        kv.WriteValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width2"), QStringLiteral("900")));
    QVERIFY(kv.WriteValue(root, QStringLiteral("Main\\ListView_KM"), QStringLiteral("Width1"), QStringLiteral("1")));
    QVERIFY(kv.WriteValue(QStringLiteral("Altro"), QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width1"),
                          QStringLiteral("other root")));
    QVERIFY(
        kv.WriteValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width1"), QStringLiteral("810")));
    QCOMPARE(kv.ReadValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width1")),
             QStringLiteral("810"));
    QCOMPARE(kv.ReadValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width2")),
             QStringLiteral("900"));
    QCOMPARE(kv.ReadValue(root, QStringLiteral("Main\\ListView_KM"), QStringLiteral("Width1")), QStringLiteral("1"));
    QCOMPARE(kv.ReadValue(QStringLiteral("Altro"), QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width1")),
             QStringLiteral("other root"));
    QCOMPARE(kv.ReadValue(root, QStringLiteral("Main\\ListView_Costi"), QStringLiteral("Width3")), QString());
    QCOMPARE(kv.ReadValue(root, QStringLiteral("Main\\Nothing"), QStringLiteral("Width1")), QString());
}

void TestSettingsStore::partsOfTheFileAreKeptByEachWrite() {
    StoreWith s(QStringLiteral("good.json"));
    ImpostazioniRec r = s.store->ReadImpostazioni(true);
    r.Lingua = QStringLiteral("Italiano");
    QVERIFY(s.store->WriteImpostazioni(r, true));
    QVERIFY(s.store->SetIntValue(QStringLiteral("Veicoli"), 0));
    QVERIFY(s.store->GetKeyStore().WriteValue(QStringLiteral("Veltranova"), QStringLiteral("x"), QStringLiteral("y"),
                                              QStringLiteral("z")));
    const ImpostazioniRec back = s.store->ReadImpostazioni(true);
    QCOMPARE(back.Lingua, QStringLiteral("Italiano"));
    QCOMPARE(back.Riservato7, 9007199254740993LL);
    checkKeyedValuesOfGoodFixture(*s.store);
}

void TestSettingsStore::unchangedValuesAreNotRewritten() {
    StoreWith s(QStringLiteral("good.json"));
    const QByteArray before = readAll(s.store->filePath());
    QVERIFY(s.store->SetIntValue(QStringLiteral("GestioneVeicoli"), 1));
    QVERIFY(s.store->SetStringValue(QStringLiteral("AB123CD"), QStringLiteral("Gasolio")));
    QVERIFY(s.store->GetKeyStore().WriteValue(QStringLiteral("Veltranova"),
                                              QStringLiteral("Colonne\\Main\\ListView_Costi"),
                                              QStringLiteral("ColumnsCount"), QStringLiteral("5")));
    QCOMPARE(readAll(s.store->filePath()), before); // the hand-laid fixture is untouched
    QVERIFY(s.store->SetIntValue(QStringLiteral("GestioneVeicoli"), 0));
    QVERIFY(readAll(s.store->filePath()) != before);
    QCOMPARE(s.store->GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(0));
}

void TestSettingsStore::writesAreSeenByAnotherStore() {
    // The control panel in setup mode and a normal start may run side by side.
    QTemporaryDir dir;
    SettingsStore a(dir.path());
    SettingsStore b(dir.path());
    ImpostazioniRec r;
    r.NumeroAvvii = 5;
    QVERIFY(a.WriteImpostazioni(r, false));
    QVERIFY(b.SetStringValue(QStringLiteral("AB123CD"), QStringLiteral("Metano")));
    QCOMPARE(b.ReadImpostazioni(true).NumeroAvvii, qint16(5));
    QCOMPARE(a.GetStringValue(QStringLiteral("AB123CD")), QStringLiteral("Metano"));
}

void TestSettingsStore::failedWriteReportsFalse() {
    QTemporaryDir dir;
    // The settings folder is a plain file: nothing can be written, nothing crashes.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    SettingsStore store(blocked + QStringLiteral("/sub"));
    ImpostazioniRec r = sampleRecord();
    QVERIFY(!store.WriteImpostazioni(r, false));
    QVERIFY(!store.SetIntValue(QStringLiteral("a"), 1));
    QCOMPARE(store.ReadImpostazioni(true), ImpostazioniRec());
}

void TestSettingsStore::readOnlyFolderKeepsOldFile() {
    StoreWith s;
    ImpostazioniRec first;
    first.NumeroAvvii = 3;
    QVERIFY(s.store->WriteImpostazioni(first, false));
    const QByteArray before = readAll(s.store->filePath());
    QFile::setPermissions(s.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool folderIsReadOnly = !QFileInfo(s.dir.path()).isWritable() ||
                                  !QFile(s.dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    ImpostazioniRec second;
    second.NumeroAvvii = 4;
    const bool written = s.store->WriteImpostazioni(second, false);
    QFile::setPermissions(s.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::remove(s.dir.filePath(QStringLiteral("probe")));
    if (!folderIsReadOnly)
        QSKIP("running with rights that ignore folder permissions");
    QVERIFY(!written);
    QCOMPARE(readAll(s.store->filePath()), before);
}

void TestSettingsStore::folderChoice() {
    QTemporaryDir env;
    qputenv("VELTRANOVA_CONFIG_DIR", env.path().toUtf8());
    SettingsStore::setFolder(QString());
    QCOMPARE(SettingsStore::defaultFolder(), env.path());
    QCOMPARE(SettingsStore().folder(), env.path());

    QTemporaryDir chosen;
    SettingsStore::setFolder(chosen.path());
    QCOMPARE(SettingsStore::defaultFolder(), chosen.path()); // the program's choice wins
    SettingsStore& shared = sharedSettingsStore();
    QCOMPARE(&shared, &sharedSettingsStore());
    QCOMPARE(shared.folder(), chosen.path());
    QVERIFY(shared.SetIntValue(QStringLiteral("Veicoli"), 1));
    QVERIFY(QFile::exists(chosen.filePath(SettingsStore::fileName())));

    SettingsStore::setFolder(QString());
    qunsetenv("VELTRANOVA_CONFIG_DIR");
    QVERIFY(SettingsStore::defaultFolder().endsWith(QStringLiteral("/Veltranova")));

    // The program's record is one object.
    Impostazioni().Lingua = QStringLiteral("English");
    QCOMPARE(Impostazioni().Lingua, QStringLiteral("English"));
    QCOMPARE(&Impostazioni(), &Impostazioni());
}

namespace {
const QString kListsPath = QStringLiteral("Main.ListView_%1.%2");

// What the exit saves: the record and the layouts of seven lists, each of a few values.
void saveExitSet(SettingsStore& store, ImpostazioniRec& record, const QString& width) {
    store.WriteImpostazioni(record, true);
    KeyValueStore& kv = store.GetKeyStore();
    for (int list = 0; list < 7; ++list) {
        for (int col = 0; col < 5; ++col) {
            const QString path = kListsPath.arg(list).arg(col);
            kv.WriteValue(store.GetRootKey(), path, QStringLiteral("Key"), QStringLiteral("K%1").arg(col));
            kv.WriteValue(store.GetRootKey(), path, QStringLiteral("Width"), width);
        }
    }
}

void checkExitSet(SettingsStore& store, qint16 runs, const QString& width) {
    QCOMPARE(store.ReadImpostazioni(true).NumeroAvvii, runs);
    for (int list = 0; list < 7; ++list)
        for (int col = 0; col < 5; ++col)
            QCOMPARE(store.GetKeyStore().ReadValue(store.GetRootKey(), kListsPath.arg(list).arg(col),
                                                   QStringLiteral("Width")),
                     width);
}
} // namespace

void TestSettingsStore::eachSaveIsOneWrite() {
    StoreWith s;
    ImpostazioniRec r = sampleRecord();
    QVERIFY(s.store->WriteImpostazioni(r, true));
    QCOMPARE(s.store->fileWrites(), 1);
    // Outside a batch every changed value is a write of its own, an unchanged one none.
    QVERIFY(s.store->SetIntValue(QStringLiteral("a"), 1));
    QVERIFY(s.store->SetIntValue(QStringLiteral("a"), 1));
    QVERIFY(s.store->SetStringValue(QStringLiteral("b"), QStringLiteral("x")));
    QCOMPARE(s.store->fileWrites(), 3);
}

void TestSettingsStore::batchWritesOnceAtItsEnd() {
    StoreWith s(QStringLiteral("good.json"));
    ImpostazioniRec r;
    r.NumeroAvvii = 9;
    {
        SettingsStore::Batch batch(*s.store);
        saveExitSet(*s.store, r, QStringLiteral("1234.5"));
        // Inside the batch the store sees its changes; the file still holds the old content.
        checkExitSet(*s.store, 9, QStringLiteral("1234.5"));
        QCOMPARE(SettingsStore(s.dir.path()).ReadImpostazioni(true).NumeroAvvii, qint16(32767));
        QCOMPARE(s.store->fileWrites(), 0);
    }
    QCOMPARE(s.store->fileWrites(), 1);
    SettingsStore other(s.dir.path());
    checkExitSet(other, 9, QStringLiteral("1234.5"));
    checkKeyedValuesOfGoodFixture(other); // what the batch did not touch is kept

    // The same set again changes only the record: still one write, and none without changes.
    {
        SettingsStore::Batch batch(*s.store);
        saveExitSet(*s.store, r, QStringLiteral("1234.5"));
    }
    QCOMPARE(s.store->fileWrites(), 1);
    r.NumeroAvvii = 10;
    {
        SettingsStore::Batch batch(*s.store);
        saveExitSet(*s.store, r, QStringLiteral("1234.5"));
    }
    QCOMPARE(s.store->fileWrites(), 2);
    checkExitSet(other, 10, QStringLiteral("1234.5"));
}

void TestSettingsStore::nestedBatchesWriteAtTheOutermostEnd() {
    StoreWith s;
    {
        SettingsStore::Batch outer(*s.store);
        {
            SettingsStore::Batch inner(*s.store);
            QVERIFY(s.store->SetIntValue(QStringLiteral("a"), 1));
            QVERIFY(inner.finish());
            QVERIFY(inner.finish()); // a second end is no end of the outer batch
        }
        QCOMPARE(s.store->fileWrites(), 0);
        QVERIFY(s.store->SetIntValue(QStringLiteral("b"), 2));
    }
    QCOMPARE(s.store->fileWrites(), 1);
    SettingsStore other(s.dir.path());
    QCOMPARE(other.GetIntValue(QStringLiteral("a")), qint16(1));
    QCOMPARE(other.GetIntValue(QStringLiteral("b")), qint16(2));
    // After the batch, writes go to the file at once again.
    QVERIFY(s.store->SetIntValue(QStringLiteral("a"), 3));
    QCOMPARE(other.GetIntValue(QStringLiteral("a")), qint16(3));
}

void TestSettingsStore::batchEndedByAnExceptionIsWritten() {
    StoreWith s;
    ImpostazioniRec r;
    r.NumeroAvvii = 4;
    bool thrown = false;
    try {
        SettingsStore::Batch batch(*s.store);
        saveExitSet(*s.store, r, QStringLiteral("77"));
        throw std::runtime_error("a later step failed");
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(s.store->fileWrites(), 1);
    SettingsStore other(s.dir.path());
    checkExitSet(other, 4, QStringLiteral("77"));
}

void TestSettingsStore::batchThatCannotWriteSaysSo() {
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    SettingsStore store(blocked + QStringLiteral("/sub"));
    SettingsStore::Batch batch(store);
    QVERIFY(store.SetIntValue(QStringLiteral("a"), 1)); // held, not yet written
    QVERIFY(!batch.finish());
    QCOMPARE(store.GetIntValue(QStringLiteral("a")), qint16(0));
}

void TestSettingsStore::batchOverDamagedFileKeepsItAside() {
    StoreWith s(QStringLiteral("truncated.json"));
    const QByteArray damaged = readAll(s.store->filePath());
    {
        SettingsStore::Batch batch(*s.store);
        QVERIFY(s.store->SetIntValue(QStringLiteral("a"), 1));
        QCOMPARE(readAll(s.store->filePath()), damaged);
    }
    QCOMPARE(readAll(s.store->filePath() + QStringLiteral(".bad")), damaged);
    QCOMPARE(SettingsStore(s.dir.path()).GetIntValue(QStringLiteral("a")), qint16(1));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
