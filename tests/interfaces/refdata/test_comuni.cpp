#include "interfaces/refdata/ComuniLookup.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/comuni/") + name;
}

QString shippedFolder() {
    return QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata");
}

// "Name (Sigla)" of each record, in order.
QStringList labels(const QList<ComuneRec>& list) {
    QStringList out;
    for (const ComuneRec& c : list)
        out.append(c.Comune + QStringLiteral(" (") + c.Provincia.Sigla + u')');
    return out;
}

} // namespace

class TestComuni : public QObject {
    Q_OBJECT

private slots:
    void searchByInitials_data();
    void searchByInitials();
    void recordFields();
    void capFromTheSecondList_data();
    void capFromTheSecondList();
    void readUnknownId_data();
    void readUnknownId();
    void searchAndReadAgree();
    void damagedData_data();
    void damagedData();
    void columnsByHeaderName();
    void loadedOnceAndKept();
    void sharedInstanceFollowsFolder();
    void shippedDataComplete();
    void shippedDataSortedAndMatched_data();
    void shippedDataSortedAndMatched();
};

void TestComuni::searchByInitials_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    const QStringList all = {"Agliano (TO)",
                             "Agliè (TO)",
                             "Aldino/Aldein (BZ)",
                             "Misiliscemi (TP)",
                             "Montecopiolo (RN)",
                             "Roccagiovine (RM)",
                             "Roma (RM)",
                             "Samone (TN)",
                             "Samone (TO)",
                             "Sant'Angelo Lodigiano (LO)",
                             "Sant'Angelo Lomellina (PV)",
                             "Sovizzo (VI)",
                             "Torino (TO)"};
    const QStringList santAngelo = {"Sant'Angelo Lodigiano (LO)", "Sant'Angelo Lomellina (PV)"};
    QTest::newRow("no filter lists all, alphabetically, then by province") << QString() << all;
    QTest::newRow("blanks only is no filter") << QStringLiteral("   ") << all;
    QTest::newRow("punctuation only is no filter") << QStringLiteral("'") << all;
    QTest::newRow("initials") << QStringLiteral("ro") << QStringList{"Roccagiovine (RM)", "Roma (RM)"};
    QTest::newRow("initials between blanks") << QStringLiteral(" ro ") << QStringList{"Roccagiovine (RM)", "Roma (RM)"};
    QTest::newRow("upper case") << QStringLiteral("ROM") << QStringList{"Roma (RM)"};
    QTest::newRow("whole name") << QStringLiteral("torino") << QStringList{"Torino (TO)"};
    QTest::newRow("beginning only, not inside") << QStringLiteral("orino") << QStringList{};
    QTest::newRow("accent typed") << QStringLiteral("agliè") << QStringList{"Agliè (TO)"};
    QTest::newRow("accent left out") << QStringLiteral("aglie") << QStringList{"Agliè (TO)"};
    QTest::newRow("accented capital") << QStringLiteral("AGLIÈ") << QStringList{"Agliè (TO)"};
    QTest::newRow("shared initials") << QStringLiteral("agli") << QStringList{"Agliano (TO)", "Agliè (TO)"};
    QTest::newRow("apostrophe") << QStringLiteral("sant'a") << santAngelo;
    QTest::newRow("typographic apostrophe") << QStringLiteral("sant\u2019angelo") << santAngelo;
    QTest::newRow("apostrophe left out") << QStringLiteral("santangelo") << santAngelo;
    QTest::newRow("blank for apostrophe")
        << QStringLiteral("sant angelo lod") << QStringList{"Sant'Angelo Lodigiano (LO)"};
    QTest::newRow("first name of a bilingual one") << QStringLiteral("aldi") << QStringList{"Aldino/Aldein (BZ)"};
    QTest::newRow("second name of a bilingual one") << QStringLiteral("aldei") << QStringList{"Aldino/Aldein (BZ)"};
    QTest::newRow("same name in two provinces")
        << QStringLiteral("samone") << QStringList{"Samone (TN)", "Samone (TO)"};
    QTest::newRow("nothing matches") << QStringLiteral("xyz") << QStringList{};
    QTest::newRow("longer than any name") << QStringLiteral("romax") << QStringList{};
}

void TestComuni::searchByInitials() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    ComuniLookup lookup(fixture("good"));
    QCOMPARE(labels(lookup.SearchComuni(filter, QStringLiteral("ANYTOKEN0123456789AB"))), expected);
    QCOMPARE(lookup.errorString(), QString());
}

void TestComuni::recordFields() {
    ComuniLookup lookup(fixture("good"));
    const ComuneRec roma = lookup.ReadComune(58091);
    QCOMPARE(roma.ID, 58091);
    QCOMPARE(roma.Comune, QStringLiteral("Roma"));
    QCOMPARE(roma.Provincia.Sigla, QStringLiteral("RM"));
    QCOMPARE(roma.Provincia.ProvinciaEstesa, QStringLiteral("Roma"));
    QCOMPARE(roma.Provincia.ID, 58);
    QCOMPARE(roma.Provincia.Regione.Regione, QStringLiteral("Lazio"));
    QVERIFY(roma.Provincia.Regione.ID > 0);
    QCOMPARE(roma.CAP, QStringLiteral("00118")); // the first of its postal codes
    QCOMPARE(roma.CodiceCatastale, QStringLiteral("H501"));
    QVERIFY(roma.Localita.isEmpty());
    QVERIFY(roma.Toponimi.isEmpty());

    const ComuneRec aldino = lookup.ReadComune(21001);
    QCOMPARE(aldino.Provincia.ProvinciaEstesa, QStringLiteral("Bolzano/Bozen"));
    // Regions are keys: one region, one key; two regions, two keys.
    QCOMPARE(lookup.ReadComune(22170).Provincia.Regione.ID, aldino.Provincia.Regione.ID);
    QCOMPARE(lookup.ReadComune(1001).Provincia.Regione.ID, lookup.ReadComune(1272).Provincia.Regione.ID);
    QVERIFY(lookup.ReadComune(1001).Provincia.Regione.ID != roma.Provincia.Regione.ID);
    QVERIFY(aldino.Provincia.Regione.ID != roma.Provincia.Regione.ID);
    // Same name, two provinces: two keys.
    QCOMPARE(lookup.ReadComune(1235).Provincia.ID, 1);
    QCOMPARE(lookup.ReadComune(22170).Provincia.ID, 22);
}

void TestComuni::capFromTheSecondList_data() {
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("cap");
    QTest::newRow("own CAP kept over the second list") << 1001 << QStringLiteral("10011");
    QTest::newRow("found by cadastral code (the province changed)") << 99030 << QStringLiteral("61014");
    QTest::newRow("found by name in its province (new codes)") << 24128 << QStringLiteral("36050");
    QTest::newRow("in neither list") << 81025 << QString();
}

void TestComuni::capFromTheSecondList() {
    QFETCH(qint32, id);
    QFETCH(QString, cap);
    ComuniLookup lookup(fixture("good"));
    QCOMPARE(lookup.ReadComune(id).CAP, cap);
}

void TestComuni::readUnknownId_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qint32>("id");
    QTest::newRow("unknown id") << QStringLiteral("good") << 12345;
    QTest::newRow("id 0") << QStringLiteral("good") << 0;
    QTest::newRow("filter entry's id") << QStringLiteral("good") << -1;
    QTest::newRow("no data") << QStringLiteral("missing") << 58091;
}

void TestComuni::readUnknownId() {
    QFETCH(QString, folder);
    QFETCH(qint32, id);
    ComuniLookup lookup(fixture(folder));
    QCOMPARE(lookup.ReadComune(id), ComuneRec{});
}

void TestComuni::searchAndReadAgree() {
    ComuniLookup lookup(fixture("good"));
    const QList<ComuneRec> all = lookup.SearchComuni(QString(), QString());
    QCOMPARE(all.size(), 13);
    for (const ComuneRec& c : all)
        QCOMPARE(lookup.ReadComune(c.ID), c);
}

void TestComuni::damagedData_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder without data") << QStringLiteral("missing") << false << QStringList{}
                                         << QStringLiteral("File dei comuni non trovato");
    QTest::newRow("binary file") << QStringLiteral("binary") << false << QStringList{}
                                 << QStringLiteral("non è testo UTF-8");
    QTest::newRow("no header line") << QStringLiteral("noheader") << false << QStringList{}
                                    << QStringLiteral("mancano le colonne istat, nome, sigla");
    QTest::newRow("bad rows left out, good ones kept")
        << QStringLiteral("broken") << true << QStringList{"Agliè (TO)", "Torino (TO)"}
        << QStringLiteral("5 righe illeggibili scartate");
}

void TestComuni::damagedData() {
    QFETCH(QString, folder);
    QFETCH(bool, loaded);
    QFETCH(QStringList, listed);
    QFETCH(QString, reason);
    ComuniLookup lookup(fixture(folder));
    QCOMPARE(lookup.load(), loaded);
    QCOMPARE(labels(lookup.SearchComuni(QString(), QString())), listed);
    QCOMPARE(lookup.count(), qint32(listed.size()));
    QVERIFY2(lookup.errorString().contains(reason), qPrintable(lookup.errorString()));
    // Asking again neither crashes nor reads differently.
    QCOMPARE(labels(lookup.SearchComuni(QStringLiteral("t"), QString())).size(), listed.filter("Torino").size());
}

void TestComuni::columnsByHeaderName() {
    // Columns in another order, a byte-order mark, CRLF line ends, no province and no CAP file.
    ComuniLookup lookup(fixture("nocap"));
    QVERIFY(lookup.load());
    const ComuneRec roma = lookup.ReadComune(58091);
    QCOMPARE(roma.Comune, QStringLiteral("Roma"));
    QCOMPARE(roma.CAP, QStringLiteral("00118"));
    QCOMPARE(roma.Provincia.Sigla, QStringLiteral("RM"));
    QCOMPARE(roma.Provincia.ProvinciaEstesa, QString());
    const ComuneRec other = lookup.ReadComune(99999);
    QCOMPARE(other.Comune, QStringLiteral("Città Senza Provincia"));
    QCOMPARE(other.Provincia.Sigla, QString());
    QCOMPARE(other.CAP, QString());
    // Quoted fields: a comma and doubled quotes inside.
    QCOMPARE(lookup.ReadComune(58999).Comune, QStringLiteral("Paese, detto \"Il Borgo\""));
    QCOMPARE(lookup.count(), 3);
    QVERIFY(lookup.errorString().contains(QStringLiteral("File delle province non trovato")));
    QVERIFY(lookup.errorString().contains(QStringLiteral("File dei CAP non trovato")));
}

void TestComuni::loadedOnceAndKept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList files = {"comuni.csv", "province.csv", "cap_comuni_2020.csv"};
    for (const QString& name : files)
        QVERIFY(QFile::copy(fixture("good/") + name, dir.filePath(name)));
    ComuniLookup lookup(dir.path());
    QCOMPARE(lookup.SearchComuni(QStringLiteral("roma"), QString()).size(), 1);
    for (const QString& name : files)
        QVERIFY(QFile::remove(dir.filePath(name)));
    QCOMPARE(lookup.SearchComuni(QStringLiteral("roma"), QString()).size(), 1);
    QCOMPARE(lookup.ReadComune(58091).Comune, QStringLiteral("Roma"));
    QCOMPARE(lookup.errorString(), QString());
}

void TestComuni::sharedInstanceFollowsFolder() {
    useSharedComuniFolder(fixture("good"));
    ComuniLookup* first = &sharedComuniLookup();
    QCOMPARE(first, &sharedComuniLookup());
    QCOMPARE(sharedComuniLookup().count(), 13);
    useSharedComuniFolder(fixture("broken"));
    QCOMPARE(sharedComuniLookup().count(), 2);
    useSharedComuniFolder(QString());
    QCOMPARE(QDir(sharedComuniLookup().folder()), QDir(ComuniLookup::defaultFolder()));
}

void TestComuni::shippedDataComplete() {
    ComuniLookup lookup(shippedFolder());
    QVERIFY2(lookup.load(), qPrintable(lookup.errorString()));
    QCOMPARE(lookup.errorString(), QString());
    QCOMPARE(lookup.count(), 7896); // every row of the ISTAT list
    const ComuneRec milano = lookup.ReadComune(15146);
    QCOMPARE(milano.Comune, QStringLiteral("Milano"));
    QCOMPARE(milano.Provincia.Sigla, QStringLiteral("MI"));
    QCOMPARE(milano.Provincia.ProvinciaEstesa, QStringLiteral("Milano"));
    QCOMPARE(milano.Provincia.Regione.Regione, QStringLiteral("Lombardia"));
    QCOMPARE(milano.CodiceCatastale, QStringLiteral("F205"));
    QCOMPARE(milano.CAP, QStringLiteral("20121"));
    // Every municipality has a province name, a region and a cadastral code.
    for (const ComuneRec& c : lookup.SearchComuni(QString(), QString())) {
        QVERIFY2(!c.Provincia.ProvinciaEstesa.isEmpty() && !c.Provincia.Regione.Regione.isEmpty() &&
                     c.Provincia.Regione.ID > 0 && c.CodiceCatastale.size() == 4,
                 qPrintable(c.Comune));
    }
}

void TestComuni::shippedDataSortedAndMatched_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("mustList");
    QTest::newRow("everything") << QString() << QStringLiteral("Roma");
    QTest::newRow("accented ending, typed plain") << QStringLiteral("mondovi") << QStringLiteral("Mondovì");
    QTest::newRow("apostrophe") << QStringLiteral("sant'angelo") << QStringLiteral("Sant'Angelo Lodigiano");
    QTest::newRow("article with apostrophe") << QStringLiteral("l'aquila") << QStringLiteral("L'Aquila");
    QTest::newRow("German name") << QStringLiteral("st. ulrich") << QStringLiteral("Ortisei/St. Ulrich");
}

void TestComuni::shippedDataSortedAndMatched() {
    QFETCH(QString, filter);
    QFETCH(QString, mustList);
    ComuniLookup lookup(shippedFolder());
    const QList<ComuneRec> found = lookup.SearchComuni(filter, QString());
    QVERIFY(labels(found).join(u'\n').contains(mustList));
    const QString key = ComuniLookup::searchKey(filter);
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 0; i < found.size(); ++i) {
        bool matches = false;
        for (const QString& name : found[i].Comune.split(u'/'))
            matches = matches || ComuniLookup::searchKey(name).startsWith(key);
        QVERIFY2(matches, qPrintable(found[i].Comune));
        if (i > 0)
            QVERIFY2(collator.compare(found[i - 1].Comune, found[i].Comune) <= 0, qPrintable(found[i].Comune));
    }
}

QTEST_GUILESS_MAIN(TestComuni)
#include "test_comuni.moc"
