#include "interfaces/refdata/Archivetta.h"
#include "interfaces/refdata/ComuniLookup.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

QString shippedFolder() {
    return QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata/");
}
QString fixtureFolder() {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/archivetta/fixture/");
}

// The record strings of an answer, each split at the separator; for the postal codes every
// third item (the municipality's record).
QList<QStringList> records(const ArchivettaCollection& answer, Archivetta& a, int step = 1) {
    QList<QStringList> out;
    for (qint32 i = 0; i < answer.Count(); i += step) {
        const ArchivettaItem& item = answer.Item(i);
        if (item.isCollection())
            return {{QStringLiteral("collection where a record was expected")}};
        out.append(item.text.split(a.GetSeparatore()));
    }
    return out;
}

QStringList column(const QList<QStringList>& rows, int field) {
    QStringList out;
    for (const QStringList& r : rows)
        out.append(r.value(field));
    return out;
}

bool sortedItalian(const QStringList& names) {
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 1; i < names.size(); ++i)
        if (collator.compare(names[i - 1], names[i]) > 0)
            return false;
    return true;
}

using Postal = std::function<std::unique_ptr<ArchivettaCollection>(Archivetta&, qint32 mode)>;

// The shipped component, read once for the whole test.
Archivetta& shipped() {
    static Archivetta a(shippedFolder());
    return a;
}

} // namespace

Q_DECLARE_METATYPE(Postal)

class TestArchivetta : public QObject {
    Q_OBJECT

private slots:
    void shippedDataReadWithoutProblems();
    void postalCodeOfMilano();
    void postalFilters_data();
    void postalFilters();
    void postalGroupsAndOrder();
    void pagingAndLimit_data();
    void pagingAndLimit();
    void cadastralCodes_data();
    void cadastralCodes();
    void italianPrefixes_data();
    void italianPrefixes();
    void everyItalianDistrictHasItsProvince();
    void internationalPrefixes_data();
    void internationalPrefixes();
    void optionalFilesRead();
    void bankFilters_data();
    void bankFilters();
    void missingData();
    void damagedFile_data();
    void damagedFile();
    void municipalityProblemsReportedOnce();
    void readOnceAndKept();
    void updateDateFromItsFile();
};

void TestArchivetta::shippedDataReadWithoutProblems() {
    QCOMPARE(shipped().errorString(), QString());
    QCOMPARE(shipped().GetSeparatore(), QStringLiteral("|"));
}

void TestArchivetta::postalCodeOfMilano() {
    Archivetta& a = shipped();
    const auto answer = a.QueryCodiciPostali({}, {}, {}, {}, QStringLiteral("20121"), {}, {}, 100000, -1, 40, 20);
    QCOMPARE(answer->Count(), 3);
    const qint32 lombardia = ComuniLookup(shippedFolder()).ReadComune(15146).Provincia.Regione.ID;
    QVERIFY(lombardia > 0);
    // The key is the row's own: each CAP of Milano has one.
    QVERIFY(answer->Item(0).text.section(u'|', 0, 0).toInt() > 0);
    QCOMPARE(answer->Item(0).text.section(u'|', 1),
             QStringLiteral("Milano|20121|15|Milano|MI|%1|Lombardia").arg(lombardia));
    // The localities and street names of the code: collections, empty in the shipped data.
    QVERIFY(answer->Item(1).isCollection());
    QVERIFY(answer->Item(2).isCollection());
    QCOMPARE(answer->Item(1).items->Count(), 0);
    QCOMPARE(answer->Item(2).items->Count(), 0);
}

void TestArchivetta::postalFilters_data() {
    QTest::addColumn<Postal>("query");
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<QStringList>("mustList"); // "Comune|CAP"
    QTest::addColumn<QStringList>("mustNotList");
    // Each listed record must pass this.
    QTest::addColumn<std::function<bool(const QStringList&)>>("check");
    auto city = [](const QString& c) {
        return Postal([c](Archivetta& a, qint32 m) {
            return a.QueryCodiciPostali(c, {}, {}, {}, {}, {}, {}, 100000, -1, 40, m);
        });
    };
    auto has = [](int field, const QString& text) {
        return std::function<bool(const QStringList&)>(
            [=](const QStringList& r) { return ComuniLookup::searchKey(r.value(field)).contains(text); });
    };
    const QStringList santAngelo = {"Sant'Angelo Lodigiano|26866", "Monte Sant'Angelo|71037"};
    QTest::newRow("accent left out") << city("Forli") << 20 << QStringList{"Forlì|47121", "Forlimpopoli|47034"}
                                     << QStringList{"Cesena|47521"} << has(1, "forli");
    QTest::newRow("accent typed, upper case")
        << city(QStringLiteral("FORLÌ")) << 20 << QStringList{"Forlì|47122"} << QStringList{} << has(1, "forli");
    QTest::newRow("apostrophe") << city("Sant'Angelo") << 20 << santAngelo << QStringList{"Angera|21021"}
                                << has(1, "santangelo");
    QTest::newRow("apostrophe left out") << city("santangelo") << 20 << santAngelo << QStringList{}
                                         << has(1, "santangelo");
    QTest::newRow("blank for the apostrophe")
        << city("sant angelo") << 20 << santAngelo << QStringList{} << has(1, "santangelo");
    QTest::newRow("typographic apostrophe")
        << city(QStringLiteral("Sant\u2019Angelo")) << 20 << santAngelo << QStringList{} << has(1, "santangelo");
    // Names match from the start of a word: blanks between words do not glue "cerRO MAggiore" into a match.
    QTest::newRow("from the start of a word")
        << city("roma") << 20 << QStringList{"Sant'Angelo Romano|00010", "Roma|00118"}
        << QStringList{"Cerro Maggiore|20023", QStringLiteral("Cirò Marina|88811")} << has(1, "roma");
    QTest::newRow("a later word") << city("lodig") << 20 << QStringList{"Sant'Angelo Lodigiano|26866"} << QStringList{}
                                  << has(1, "lodig");
    QTest::newRow("second name of a bilingual municipality")
        << city("Bozen") << 20 << QStringList{"Bolzano/Bozen|39100"} << QStringList{} << has(1, "bozen");
    QTest::newRow("province abbreviation equals")
        << Postal([](Archivetta& a, qint32 m) {
               return a.QueryCodiciPostali({}, QStringLiteral("mi"), {}, {}, {}, {}, {}, 100000, -1, 40, m);
           })
        << 20 << QStringList{"Milano|20121", "Rho|20017"} << QStringList{"Monza|20900"}
        << std::function<bool(const QStringList&)>([](const QStringList& r) { return r.value(5) == "MI"; });
    QTest::newRow("full province name and region") << Postal([](Archivetta& a, qint32 m) {
        return a.QueryCodiciPostali({}, {}, QStringLiteral("Forlì-Cesena"), QStringLiteral("emilia"), {}, {}, {},
                                    100000, -1, 40, m);
    }) << 20 << QStringList{"Cesena|47521", "Forlì|47121"}
                                                   << QStringList{"Bologna|40121"}
                                                   << std::function<bool(const QStringList&)>([](const QStringList& r) {
                                                          return r.value(4) == QStringLiteral("Forlì-Cesena");
                                                      });
    auto cityAndProvince = Postal([](Archivetta& a, qint32 m) {
        return a.QueryCodiciPostali(QStringLiteral("Forlì"), QStringLiteral("RM"), {}, {}, {}, {}, {}, 100000, -1, 40,
                                    m);
    });
    QTest::newRow("AND: both filters") << cityAndProvince << 20 << QStringList{}
                                       << QStringList{"Forlì|47121", "Roma|00118"}
                                       << std::function<bool(const QStringList&)>(
                                              [](const QStringList&) { return false; });
    QTest::newRow("OR: either filter") << cityAndProvince << 10
                                       << QStringList{"Forlì|47121", "Roma|00118", "Fiumicino|00054"}
                                       << QStringList{"Milano|20121"}
                                       << std::function<bool(const QStringList&)>([](const QStringList& r) {
                                              return r.value(5) == "RM" ||
                                                     ComuniLookup::searchKey(r.value(1)).contains("forli");
                                          });
    QTest::newRow("CAP starts with the filter")
        << Postal([](Archivetta& a, qint32 m) {
               return a.QueryCodiciPostali({}, {}, {}, {}, QStringLiteral("2016"), {}, {}, 100000, -1, 40, m);
           })
        << 20 << QStringList{"Milano|20161", "Milano|20162"} << QStringList{"Milano|20121"}
        << std::function<bool(const QStringList&)>([](const QStringList& r) { return r.value(2).startsWith("2016"); });
}

void TestArchivetta::postalFilters() {
    QFETCH(Postal, query);
    QFETCH(qint32, mode);
    QFETCH(QStringList, mustList);
    QFETCH(QStringList, mustNotList);
    QFETCH(std::function<bool(const QStringList&)>, check);
    Archivetta& a = shipped();
    const auto answer = query(a, mode);
    QCOMPARE(answer->Count() % 3, 0);
    const QList<QStringList> found = records(*answer, a, 3);
    QStringList pairs;
    for (const QStringList& r : found) {
        QCOMPARE(r.size(), 8);
        QVERIFY2(check(r), qPrintable(r.join(u'|')));
        pairs.append(r[1] + u'|' + r[2]);
    }
    for (const QString& p : mustList)
        QVERIFY2(pairs.contains(p), qPrintable(p));
    for (const QString& p : mustNotList)
        QVERIFY2(!pairs.contains(p), qPrintable(p));
}

void TestArchivetta::postalGroupsAndOrder() {
    Archivetta& a = shipped();
    const auto all = a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
    QCOMPARE(all->Count() % 3, 0);
    const QList<QStringList> found = records(*all, a, 3);
    // Every municipality at least once, Milano with each of its 42 codes.
    QVERIFY(found.size() >= 7896);
    QCOMPARE(column(found, 1).count(QStringLiteral("Milano")), 42);
    // Every row has a key of its own; every municipality is there.
    QSet<QString> ids, municipalities;
    for (const QStringList& r : found) {
        ids.insert(r[0]);
        municipalities.insert(r[1] + u'|' + r[5]);
    }
    QCOMPARE(ids.size(), found.size());
    QCOMPARE(municipalities.size(), 7896);
    QVERIFY(sortedItalian(column(found, 1)));
    for (qint32 i = 0; i < all->Count(); ++i)
        QCOMPARE(all->Item(i).isCollection(), i % 3 != 0);
    // A municipality the CAP list lacks still has its own CAP (Sovizzo, by its name in the province).
    const auto sovizzo = records(*a.QueryCodiciPostali("Sovizzo", {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), a, 3);
    QCOMPARE(sovizzo.size(), 1);
    QCOMPARE(sovizzo[0][2], QStringLiteral("36050"));
}

void TestArchivetta::pagingAndLimit_data() {
    QTest::addColumn<qint32>("maxRows");
    QTest::addColumn<qint32>("firstRow");
    QTest::addColumn<qint32>("from");
    QTest::addColumn<qint32>("count");
    // "Milano": the city's 42 codes.
    QTest::newRow("every record") << 100000 << -1 << 0 << -1;
    QTest::newRow("the first five") << 5 << -1 << 0 << 5;
    QTest::newRow("from the fourth") << 100000 << 3 << 3 << -1;
    QTest::newRow("two from the tenth") << 2 << 9 << 9 << 2;
    QTest::newRow("first row 0 is the first") << 3 << 0 << 0 << 3;
    QTest::newRow("no limit") << 0 << -1 << 0 << -1;
    QTest::newRow("past the end") << 10 << 100000 << 0 << 0;
}

void TestArchivetta::pagingAndLimit() {
    QFETCH(qint32, maxRows);
    QFETCH(qint32, firstRow);
    QFETCH(qint32, from);
    QFETCH(qint32, count);
    Archivetta& a = shipped();
    const QString milano = QStringLiteral("Milano");
    const QList<QStringList> all =
        records(*a.QueryCodiciPostali(milano, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), a, 3);
    QCOMPARE(all.size(), 42);
    const QList<QStringList> page =
        records(*a.QueryCodiciPostali(milano, {}, {}, {}, {}, {}, {}, maxRows, firstRow, 40, 20), a, 3);
    QCOMPARE(page, all.mid(from, count));
    // The other searches count the same way.
    const QList<QStringList> prefixes = records(*a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20), a);
    QCOMPARE(records(*a.QueryPrefissiItaliani({}, {}, {}, {}, maxRows, firstRow, 40, 20), a),
             prefixes.mid(from, count));
}

void TestArchivetta::cadastralCodes_data() {
    QTest::addColumn<QStringList>("filters"); // Citta, Provincia, ProvinciaEstesa, Territoriale, Urbano
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<QStringList>("expected");
    const QString milano = QStringLiteral("15146|Milano|MI|Milano|F205|015146");
    const QString roma = QStringLiteral("58091|Roma|RM|Roma|H501|058091");
    QTest::newRow("city and province") << QStringList{"Milano", "MI", "", "", ""} << 20 << QStringList{milano};
    QTest::newRow("cadastral code") << QStringList{"", "", "", "h501", ""} << 20 << QStringList{roma};
    QTest::newRow("ISTAT code") << QStringList{"", "", "", "", "058091"} << 20 << QStringList{roma};
    QTest::newRow("either code") << QStringList{"", "", "", "F205", "058091"} << 10 << QStringList{milano, roma};
    QTest::newRow("both codes, two municipalities") << QStringList{"", "", "", "F205", "058091"} << 20 << QStringList{};
    QTest::newRow("accents ignored") << QStringList{"forli", "FC", "", "", ""} << 20
                                     << QStringList{"40012|Forlì|FC|Forlì-Cesena|D704|040012",
                                                    "40013|Forlimpopoli|FC|Forlì-Cesena|D705|040013"};
}

void TestArchivetta::cadastralCodes() {
    QFETCH(QStringList, filters);
    QFETCH(qint32, mode);
    QFETCH(QStringList, expected);
    Archivetta& a = shipped();
    const auto answer =
        a.QueryCodiciCatastali(filters[0], filters[1], filters[2], filters[3], filters[4], {}, 100000, -1, 40, mode);
    QStringList got;
    for (qint32 i = 0; i < answer->Count(); ++i)
        got.append(answer->Item(i).text);
    QCOMPARE(got, expected);
}

void TestArchivetta::italianPrefixes_data() {
    QTest::addColumn<QStringList>("filters"); // Distretto, Provincia, Prefisso, Regione
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<QStringList>("mustList");
    QTest::addColumn<int>("count"); // -1: any
    QTest::newRow("prefix of Milano") << QStringList{"", "", "02", ""} << 20
                                      << QStringList{"2|Milano|Milano|Lombardia|02"} << 1;
    QTest::newRow("bilingual municipality")
        << QStringList{"Bolzano", "", "", ""} << 20 << QStringList{"471|Bolzano|Bolzano|Trentino-Alto Adige|0471"} << 1;
    QTest::newRow("merged municipality") << QStringList{"porretta", "", "", ""} << 20
                                         << QStringList{"534|Porretta Terme|Bologna|Emilia-Romagna|0534"} << 1;
    QTest::newRow("not in Italy keeps empty texts")
        << QStringList{"San Marino", "", "", ""} << 20 << QStringList{"549|Repubblica di San Marino|||0549"} << 1;
    QTest::newRow("province by its full name")
        << QStringList{"", "Cosenza", "", ""} << 20 << QStringList{"983|Rossano|Cosenza|Calabria|0983"} << -1;
    QTest::newRow("district or region") << QStringList{"Milano", "", "", "Sardegna"} << 10
                                        << QStringList{"2|Milano|Milano|Lombardia|02",
                                                       "70|Cagliari|Cagliari|Sardegna|070"}
                                        << -1;
}

void TestArchivetta::italianPrefixes() {
    QFETCH(QStringList, filters);
    QFETCH(qint32, mode);
    QFETCH(QStringList, mustList);
    QFETCH(int, count);
    Archivetta& a = shipped();
    const auto answer = a.QueryPrefissiItaliani(filters[0], filters[1], filters[2], filters[3], 100000, -1, 40, mode);
    QStringList got;
    for (qint32 i = 0; i < answer->Count(); ++i)
        got.append(answer->Item(i).text);
    for (const QString& m : mustList)
        QVERIFY2(got.contains(m), qPrintable(got.join(u'\n')));
    if (count >= 0)
        QCOMPARE(got.size(), count);
}

void TestArchivetta::everyItalianDistrictHasItsProvince() {
    Archivetta& a = shipped();
    const QList<QStringList> all = records(*a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20), a);
    QCOMPARE(all.size(), 233); // the 232 districts and the Vatican's own prefix
    QVERIFY(sortedItalian(column(all, 1)));
    const QStringList abroad = {"Repubblica di San Marino", "Città del Vaticano"};
    for (const QStringList& r : all) {
        QCOMPARE(r.size(), 5);
        const bool italian = !abroad.contains(r[1]);
        QVERIFY2(r[2].isEmpty() != italian && r[3].isEmpty() != italian, qPrintable(r.join(u'|')));
        QCOMPARE(r[0].toInt(), r[4].toInt());
    }
}

void TestArchivetta::internationalPrefixes_data() {
    QTest::addColumn<QString>("paese");
    QTest::addColumn<QString>("prefisso");
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<QStringList>("expected"); // Paese|Prefisso
    QTest::newRow("Italy") << "italia"
                           << "" << 20 << QStringList{"Italia|+39"};
    QTest::newRow("prefix with the plus")
        << ""
        << "+39" << 20 << QStringList{"Italia|+39", "Santa Sede (Stato della Città del Vaticano)|+39"};
    QTest::newRow("prefix without the plus")
        << ""
        << "39" << 20 << QStringList{"Italia|+39", "Santa Sede (Stato della Città del Vaticano)|+39"};
    QTest::newRow("a territory the country names lack") << ""
                                                        << "383" << 20 << QStringList{"Kosovo|+383"};
    QTest::newRow("country and prefix") << "Italia"
                                        << "41" << 20 << QStringList{};
    QTest::newRow("country or prefix") << "Italia"
                                       << "41" << 10 << QStringList{"Italia|+39", "Svizzera|+41"};
}

void TestArchivetta::internationalPrefixes() {
    QFETCH(QString, paese);
    QFETCH(QString, prefisso);
    QFETCH(qint32, mode);
    QFETCH(QStringList, expected);
    Archivetta& a = shipped();
    QStringList got;
    for (const QStringList& r : records(*a.QueryPrefissiInternazionali(paese, prefisso, 100000, -1, 40, mode), a)) {
        QCOMPARE(r.size(), 3);
        QVERIFY(r[0].toInt() > 0);
        got.append(r[1] + u'|' + r[2]);
    }
    QCOMPARE(got, expected);
    const QList<QStringList> all = records(*a.QueryPrefissiInternazionali({}, {}, 100000, -1, 40, 20), a);
    QCOMPARE(all.size(), 254);
    QVERIFY(sortedItalian(column(all, 1)));
}

void TestArchivetta::optionalFilesRead() {
    Archivetta a(fixtureFolder());
    QCOMPARE(a.errorString(), QString());
    // The localities and street names of each postal code, in the nested collections.
    const auto milano = a.QueryCodiciPostali("Milano", {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
    QCOMPARE(milano->Count(), 6);
    auto texts = [](const ArchivettaItem& item) {
        QStringList out;
        for (qint32 i = 0; i < item.items->Count(); ++i)
            out.append(item.items->Item(i).text);
        return out;
    };
    QCOMPARE(milano->Item(0).text.section(u'|', 2, 2), QStringLiteral("20121"));
    QCOMPARE(texts(milano->Item(1)), QStringList{"1|Brera|20121"});
    QCOMPARE(texts(milano->Item(2)), (QStringList{"10|Via Brera|20121", "12|Corso Garibaldi, lato nord|20121"}));
    QCOMPARE(texts(milano->Item(4)), QStringList{"4|Sola per Milano|20122"});
    QCOMPARE(texts(milano->Item(5)), QStringList{"11|Piazza del Duomo|20122"});
    // A locality or street name finds its postal code.
    const auto ronco = a.QueryCodiciPostali({}, {}, {}, {}, {}, "ronco", {}, 100000, -1, 40, 20);
    QCOMPARE(ronco->Count(), 3);
    QCOMPARE(ronco->Item(0).text.section(u'|', 1, 2), QStringLiteral("Forlì|47121"));
    const auto duomo = a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, "duomo", 100000, -1, 40, 20);
    QCOMPARE(duomo->Count(), 3);
    QCOMPARE(duomo->Item(0).text.section(u'|', 2, 2), QStringLiteral("20122"));
    // The cadastral codes find a municipality by one of its localities.
    const auto vecchiazzano = a.QueryCodiciCatastali({}, {}, {}, {}, {}, "Vecchiazzano", 100000, -1, 40, 20);
    QCOMPARE(vecchiazzano->Count(), 1);
    QCOMPARE(vecchiazzano->Item(0).text, QStringLiteral("40012|Forlì|FC|Forlì-Cesena|D704|040012"));
}

void TestArchivetta::bankFilters_data() {
    QTest::addColumn<QStringList>("filters"); // ABI, CAB, CAP, Localita, Banca, Provincia
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<QStringList>("expected"); // IDs, in order
    QTest::newRow("all, by bank name") << QStringList{"", "", "", "", "", ""} << 20 << QStringList{"8", "7", "3"};
    QTest::newRow("ABI starts with") << QStringList{"050", "", "", "", "", ""} << 20 << QStringList{"8"};
    QTest::newRow("CAB") << QStringList{"", "13201", "", "", "", ""} << 20 << QStringList{"3"};
    QTest::newRow("locality, accent left out")
        << QStringList{"", "", "", "forli", "", ""} << 20 << QStringList{"8", "3"};
    QTest::newRow("bank name contains") << QStringList{"", "", "", "", "risparmio", ""} << 20 << QStringList{"3"};
    QTest::newRow("province and CAP") << QStringList{"", "", "20121", "", "", "MI"} << 20 << QStringList{"7"};
    QTest::newRow("province or bank") << QStringList{"", "", "", "", "zeta", "FC"} << 10 << QStringList{"8", "7", "3"};
}

void TestArchivetta::bankFilters() {
    QFETCH(QStringList, filters);
    QFETCH(qint32, mode);
    QFETCH(QStringList, expected);
    Archivetta a(fixtureFolder());
    const QList<QStringList> found = records(*a.QueryBanche(filters[0], filters[1], filters[2], filters[3], {}, {},
                                                            filters[4], filters[5], 100000, -1, 40, mode),
                                             a);
    QCOMPARE(column(found, 0), expected);
    for (const QStringList& r : found)
        QCOMPARE(r.size(), 12);
    if (found.size() == 3) {
        // A separator inside a field is kept out of it; every field in its place.
        QCOMPARE(found[0],
                 (QStringList{"8", "Banca Alfa/Beta", "05034", "13200", "Forlì Centro", "Corso della Repubblica 1",
                              "Forlì", "FC", "47121", "05696", "15/06/2022", "Attiva"}));
        // An id that is no number: the row of the file.
        QCOMPARE(found[2][1], QStringLiteral("Cassa di Risparmio di Forlì"));
    }
}

void TestArchivetta::missingData() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Archivetta a(dir.path());
    // An unreadable table says why on its first search, and then answers empty.
    const QList<std::pair<QString, std::function<qint32()>>> tables = {
        {"File dei comuni non trovato",
         [&] { return a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20)->Count(); }},
        {"File dei comuni non trovato",
         [&] { return a.QueryCodiciCatastali({}, {}, {}, {}, {}, {}, 100000, -1, 40, 20)->Count(); }},
        {"File dei prefissi italiani non trovato",
         [&] { return a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 10)->Count(); }},
        {"File dei prefissi internazionali non trovato",
         [&] { return a.QueryPrefissiInternazionali({}, {}, 100000, -1, 40, 10)->Count(); }},
    };
    for (const auto& [reason, query] : tables) {
        QString told;
        try {
            query();
        } catch (const ArchivettaError& e) {
            told = e.description();
        }
        QVERIFY2(told.contains(reason), qPrintable(reason + u'/' + told));
        QCOMPARE(query(), 0);
    }
    // No bank file is no problem: nothing to tell.
    QCOMPARE(a.QueryBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20)->Count(), 0);
    const QString errors = a.errorString();
    QVERIFY2(errors.contains(QStringLiteral("File dei comuni non trovato")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("File dei prefissi internazionali non trovato")), qPrintable(errors));
    // The optional files are no error when they are not there.
    QVERIFY2(!errors.contains(QStringLiteral("banche")), qPrintable(errors));
    QVERIFY(a.ReadDataAggiornamento().startsWith(QStringLiteral("Data aggiornamento non disponibile")));
}

void TestArchivetta::damagedFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("binary bank file") << "banche.csv" << QByteArray("id,istituto\0\xff\xfe", 14)
                                      << "File delle banche danneggiato (non è testo UTF-8)";
    QTest::newRow("bank file without its columns")
        << "banche.csv" << QByteArray("nome,indirizzo\nBanca,Via Roma\n") << "mancano le colonne istituto, abi, cab";
    QTest::newRow("localities without their columns")
        << "localita.csv" << QByteArray("x\n1\n")
        << "File delle località danneggiato (mancano le colonne id, localita, cap)";
    QTest::newRow("international prefixes not text")
        << "prefissi_int.csv" << QByteArray("\xff\xfe\x00\x01", 4) << "File dei prefissi internazionali danneggiato";
    QTest::newRow("Italian prefixes without a header")
        << "prefissi_it.csv" << QByteArray("02,Milano\n") << "File dei prefissi italiani danneggiato";
    QTest::newRow("municipalities missing") << "comuni.csv" << QByteArray() << "File dei comuni non trovato";
}

void TestArchivetta::damagedFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : QDir(fixtureFolder()).entryList(QDir::Files))
        QVERIFY(QFile::copy(fixtureFolder() + name, dir.filePath(name)));
    QVERIFY(QFile::remove(dir.filePath(file)));
    if (!content.isEmpty()) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Archivetta a(dir.path());
    // The first search of a table left empty tells why (once); the answer then is empty.
    QStringList told;
    auto count = [&](const std::function<std::unique_ptr<ArchivettaCollection>()>& query) {
        try {
            query();
        } catch (const ArchivettaError& e) {
            told.append(e.description());
        }
        return query()->Count();
    };
    const qint32 banks = count([&] { return a.QueryBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20); });
    const qint32 postal = count([&] { return a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20); });
    const qint32 cadastral = count([&] { return a.QueryCodiciCatastali({}, {}, {}, {}, {}, {}, 100000, -1, 40, 20); });
    const qint32 international = count([&] { return a.QueryPrefissiInternazionali({}, {}, 100000, -1, 40, 20); });
    count([&] { return a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20); });
    const auto italian = a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20);
    // Told only by tables that were left with nothing: the comuni table by both of its tables.
    const int emptied = file == "comuni.csv" ? 2 : (file == "localita.csv" ? 0 : 1);
    QCOMPARE(told.size(), emptied);
    for (const QString& t : told)
        QVERIFY2(t.contains(reason), qPrintable(t));
    QVERIFY2(a.errorString().contains(reason), qPrintable(a.errorString()));
    // The damaged table answers nothing; the others answer as ever.
    QCOMPARE(banks, file == "banche.csv" ? 0 : 3);
    QCOMPARE(international, file == "prefissi_int.csv" ? 0 : 3);
    QCOMPARE(italian->Count(), file == "prefissi_it.csv" ? 0 : 3);
    QCOMPARE(postal, file == "comuni.csv" ? 0 : 4 * 3 + 3);
    QCOMPARE(cadastral, file == "comuni.csv" ? 0 : 3);
    if (file == "comuni.csv") // no municipality: a district keeps empty texts
        QCOMPARE(italian->Item(0).text, QStringLiteral("543|Forlì|||0543"));
    if (file == "localita.csv") // the postal codes are there, without localities
        QCOMPARE(a.QueryCodiciPostali({}, {}, {}, {}, "20121", {}, {}, 100000, -1, 40, 20)->Item(1).items->Count(), 0);
}

void TestArchivetta::municipalityProblemsReportedOnce() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile comuni(dir.filePath("comuni.csv"));
    QVERIFY(comuni.open(QIODevice::WriteOnly));
    comuni.write("istat,nome,sigla,regione,belfiore,cap\n015146,Milano,MI,Lombardia,F205,20121\nxx,Rotta\n");
    comuni.close();
    Archivetta a(dir.path());
    const QList<QStringList> found =
        records(*a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), a, 3);
    QCOMPARE(column(found, 1), QStringList{"Milano"});
    QCOMPARE(found[0][2], QStringLiteral("20121")); // no CAP list: its own CAP
    const QString errors = a.errorString();
    QVERIFY2(errors.contains(QStringLiteral("1 righe illeggibili scartate")), qPrintable(errors));
    QCOMPARE(errors.count(QStringLiteral("File dei CAP non trovato")), 1);
}

void TestArchivetta::readOnceAndKept() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList files = QDir(fixtureFolder()).entryList(QDir::Files);
    for (const QString& name : files)
        QVERIFY(QFile::copy(fixtureFolder() + name, dir.filePath(name)));
    Archivetta a(dir.path());
    const auto before = records(*a.QueryBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), a);
    QCOMPARE(before.size(), 3);
    for (const QString& name : files)
        QVERIFY(QFile::remove(dir.filePath(name)));
    QCOMPARE(records(*a.QueryBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), a), before);
    QCOMPARE(a.QueryCodiciPostali("Milano", {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20)->Count(), 6);
    QCOMPARE(a.errorString(), QString());
}

void TestArchivetta::updateDateFromItsFile() {
    QCOMPARE(Archivetta(fixtureFolder()).ReadDataAggiornamento(), QStringLiteral("Dati di prova del 01/02/2026."));
    QFile shippedText(shippedFolder() + "aggiornamento.txt");
    QVERIFY(shippedText.open(QIODevice::ReadOnly));
    const QString date = shipped().ReadDataAggiornamento();
    QCOMPARE(date, QString::fromUtf8(shippedText.readAll()).trimmed());
    QVERIFY(date.contains(QStringLiteral("ISTAT")) && date.contains(QStringLiteral("ANPR")));
}

QTEST_GUILESS_MAIN(TestArchivetta)
#include "test_archivetta.moc"
