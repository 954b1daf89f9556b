// Deadlines, current and estimated km, statistics: what the data component decides is due and
// what the deadline recordsets hold with the date filter off (the lists) and on (the reports).

#include "interfaces/data/DataError.h"
#include "support/DatabaseFixture.h"

#include <QTest>

Q_DECLARE_METATYPE(StatisticheRec)

namespace {
const QDate kToday(2024, 6, 15);
using Readings = QList<QPair<QDate, int>>;
} // namespace

class TestSdkDeadlines : public QObject {
    Q_OBJECT
private slots:
    void init() { appclock::setNow(QDateTime(kToday, QTime(11, 0))); }
    void cleanup() { appclock::setNow(QDateTime()); }

    void dueByDate_data();
    void dueByDate();
    void dueByDistance_data();
    void dueByDistance();
    void deadlineRecordsetsCarryTheListAndReportFields();
    void allVehiclesOrOne();
    void periodFilterByDate();
    void periodFilterByDistance();
    void latestReading();
    void estimatedKm_data();
    void estimatedKm();
    void statistics_data();
    void statistics();
    void unknownPlate();
};

void TestSdkDeadlines::dueByDate_data() {
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<int>("notice");
    QTest::addColumn<bool>("usaData");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("due");
    QTest::newRow("due today") << 0 << 0 << true << false << true;
    QTest::newRow("overdue") << -40 << 7 << true << false << true;
    QTest::newRow("notice reached today") << 7 << 7 << true << false << true;
    QTest::newRow("one day before the notice") << 8 << 7 << true << false << false;
    QTest::newRow("far ahead") << 200 << 30 << true << false << false;
    QTest::newRow("done") << -40 << 7 << true << true << false;
    QTest::newRow("not watched by date") << -40 << 7 << false << false << false;
    QTest::newRow("notice across the year") << 200 << 365 << true << false << true;
}

void TestSdkDeadlines::dueByDate() {
    QFETCH(int, daysAhead);
    QFETCH(int, notice);
    QFETCH(bool, usaData);
    QFETCH(bool, done);
    QFETCH(bool, due);
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    AttivitaRec a = f.activity(id, QStringLiteral("Revisione"));
    a.UsaData = usaData;
    a.DataScadenza = values::fromQDateTime(QDateTime(kToday.addDays(daysAhead), QTime(16, 0)));
    a.PreavvisoGiorni = notice;
    a.KMScadenza = 1000000; // far away: only the date can make it due
    a.UsaKm = true;
    f.sdk->WriteAttivita(a);
    if (done)
        f.sdk->MarkAttivitaSvolta(a.IDAttivitaProgrammata);

    QString targa = QStringLiteral("AA111AA");
    FiltroDataRec off;
    QCOMPARE(f.sdk->HasScadenze(targa), due);
    const Recordset rs = f.sdk->OpenScadenzeData(false, off, targa);
    QCOMPARE(rs.RecordCount(), due ? 1 : 0);
    if (due)
        QCOMPARE(rs.at(0, QStringLiteral("IDAttivitaProgrammata")).toInt(), a.IDAttivitaProgrammata);
    QCOMPARE(f.sdk->OpenScadenzeKM(false, off, targa).RecordCount(), 0);
}

void TestSdkDeadlines::dueByDistance_data() {
    QTest::addColumn<QList<int>>("readings"); // km of readings on consecutive days
    QTest::addColumn<int>("kmIniziali");
    QTest::addColumn<int>("kmScadenza");
    QTest::addColumn<int>("notice");
    QTest::addColumn<bool>("due");
    QTest::newRow("reached") << QList<int>{10000, 29950} << 0 << 30000 << 100 << true;
    QTest::newRow("notice reached exactly") << QList<int>{29900} << 0 << 30000 << 100 << true;
    QTest::newRow("one km short of the notice") << QList<int>{29899} << 0 << 30000 << 100 << false;
    QTest::newRow("passed") << QList<int>{35000} << 0 << 30000 << 0 << true;
    QTest::newRow("no readings: starting km") << QList<int>{} << 29950 << 30000 << 100 << true;
    QTest::newRow("no readings, far") << QList<int>{} << 1000 << 30000 << 100 << false;
    // The latest reading counts, not the highest: a replaced odometer starts again low.
    QTest::newRow("latest reading lower") << QList<int>{40000, 500} << 0 << 30000 << 100 << false;
}

void TestSdkDeadlines::dueByDistance() {
    QFETCH(QList<int>, readings);
    QFETCH(int, kmIniziali);
    QFETCH(int, kmScadenza);
    QFETCH(int, notice);
    QFETCH(bool, due);
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"), kmIniziali);
    for (int i = 0; i < readings.size(); ++i)
        f.addReading(id, values::fromQDate(kToday.addDays(-30 + i)), readings[i]);
    AttivitaRec a = f.activity(id, QStringLiteral("Tagliando"));
    a.UsaKm = true;
    a.KMScadenza = kmScadenza;
    a.PreavvisoKm = notice;
    a.DataScadenza = values::fromQDate(kToday.addYears(5));
    a.UsaData = true;
    f.sdk->WriteAttivita(a);
    AttivitaRec done = a;
    done.IDAttivitaProgrammata = 0;
    f.sdk->WriteAttivita(done);
    f.sdk->MarkAttivitaSvolta(done.IDAttivitaProgrammata); // a done one never shows

    QString targa = QStringLiteral("AA111AA");
    FiltroDataRec off;
    QCOMPARE(f.sdk->HasScadenze(targa), due);
    const Recordset rs = f.sdk->OpenScadenzeKM(false, off, targa);
    QCOMPARE(rs.RecordCount(), due ? 1 : 0);
    if (due)
        QCOMPARE(rs.at(0, QStringLiteral("KMScadenza")).toInt(), kmScadenza);
    QCOMPARE(f.sdk->OpenScadenzeData(false, off, targa).RecordCount(), 0);
}

void TestSdkDeadlines::deadlineRecordsetsCarryTheListAndReportFields() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"), 50000);
    AttivitaRec a = f.activity(id, QStringLiteral("Bollo"));
    a.UsaData = true;
    a.UsaKm = true;
    a.DataScadenza = values::fromQDate(kToday);
    a.KMScadenza = 50000;
    a.Importo = values::Currency(1500000);
    f.sdk->WriteAttivita(a);
    QString targa = QStringLiteral("AA111AA");
    FiltroDataRec off;
    const Recordset byDate = f.sdk->OpenScadenzeData(false, off, targa);
    const Recordset byKm = f.sdk->OpenScadenzeKM(false, off, targa);
    for (const Recordset* rs : {&byDate, &byKm}) {
        QCOMPARE(rs->RecordCount(), 1);
        for (const char* field : {"IDAttivitaProgrammata", "Targa", "Marca", "Modello", "Tipo", "Attivita", "Importo",
                                  "DataScadenza", "KMScadenza", "Controllata"})
            QVERIFY2(rs->hasField(QString::fromLatin1(field)), field);
        QCOMPARE(rs->at(0, QStringLiteral("Targa")).toString(), targa);
        QCOMPARE(rs->at(0, QStringLiteral("Marca")).toString(), QStringLiteral("Fiat"));
        QCOMPARE(rs->at(0, QStringLiteral("attivita")).toString(), QStringLiteral("Bollo"));
        QCOMPARE(rs->at(0, QStringLiteral("Tipo")).toString(), QStringLiteral("Manutenzione"));
        QCOMPARE(rs->at(0, QStringLiteral("Importo")).toDouble(), 150.0);
        QCOMPARE(rs->at(0, QStringLiteral("DataScadenza")), QVariant(kToday));
        QCOMPARE(rs->at(0, QStringLiteral("Controllata")), QVariant(false));
    }
}

void TestSdkDeadlines::allVehiclesOrOne() {
    SdkFixture f;
    QList<qint32> ids;
    for (const QString& t : {QStringLiteral("BB222BB"), QStringLiteral("AA111AA"), QStringLiteral("CC333CC")}) {
        const qint32 id = f.addVehicle(t);
        ids.append(id);
        AttivitaRec a = f.activity(id, QStringLiteral("Revisione ") + t);
        a.UsaData = true;
        a.DataScadenza = values::fromQDate(kToday.addDays(-ids.size()));
        f.sdk->WriteAttivita(a);
    }
    QString targa = QStringLiteral("AA111AA");
    FiltroDataRec off;
    const Recordset all = f.sdk->OpenScadenzeData(true, off, targa);
    QCOMPARE(all.RecordCount(), 3);
    // Earliest due date first, each row with its own vehicle.
    QCOMPARE(all.at(0, QStringLiteral("Targa")).toString(), QStringLiteral("CC333CC"));
    QCOMPARE(all.at(2, QStringLiteral("Targa")).toString(), QStringLiteral("BB222BB"));
    const Recordset one = f.sdk->OpenScadenzeData(false, off, targa);
    QCOMPARE(one.RecordCount(), 1);
    QCOMPARE(one.at(0, QStringLiteral("Targa")).toString(), targa);
    // All vehicles works without a current plate.
    QString none;
    QCOMPARE(f.sdk->OpenScadenzeData(true, off, none).RecordCount(), 3);
    QCOMPARE(f.sdk->OpenScadenzeKM(true, off, none).RecordCount(), 0);
}

void TestSdkDeadlines::periodFilterByDate() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    const QList<QDate> dates = {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 1, 20), QDate(2024, 1, 31),
                                QDate(2024, 2, 1)};
    QList<qint32> ids;
    for (const QDate& d : dates) {
        AttivitaRec a = f.activity(id, d.toString(Qt::ISODate));
        a.UsaData = true;
        a.DataScadenza = values::fromQDate(d);
        a.PreavvisoGiorni = 400;
        f.sdk->WriteAttivita(a);
        ids.append(a.IDAttivitaProgrammata);
    }
    AttivitaRec byKmOnly = f.activity(id, QStringLiteral("solo km"));
    byKmOnly.UsaKm = true;
    byKmOnly.DataScadenza = values::fromQDate(QDate(2024, 1, 10));
    f.sdk->WriteAttivita(byKmOnly);
    f.sdk->MarkAttivitaSvolta(ids[2]); // done deadlines of the period are printed too

    QString targa = QStringLiteral("AA111AA");
    FiltroDataRec period{.Attivo = true,
                         .DataInizio = values::fromQDate(QDate(2024, 1, 1)),
                         .DataFine = values::fromQDate(QDate(2024, 1, 31))};
    const Recordset rs = f.sdk->OpenScadenzeData(false, period, targa);
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.at(0, QStringLiteral("DataScadenza")), QVariant(QDate(2024, 1, 1)));
    QCOMPARE(rs.at(1, QStringLiteral("Controllata")), QVariant(true));
    QCOMPARE(rs.at(2, QStringLiteral("DataScadenza")), QVariant(QDate(2024, 1, 31)));
    // The filter record is only read.
    QCOMPARE(period, (FiltroDataRec{.Attivo = true,
                                    .DataInizio = values::fromQDate(QDate(2024, 1, 1)),
                                    .DataFine = values::fromQDate(QDate(2024, 1, 31))}));
    // Off, the same activities are the due ones: not done, notice reached.
    FiltroDataRec off;
    QCOMPARE(f.sdk->OpenScadenzeData(false, off, targa).RecordCount(), 4);
    // A reversed period holds nothing.
    FiltroDataRec reversed{.Attivo = true, .DataInizio = period.DataFine, .DataFine = period.DataInizio};
    QCOMPARE(f.sdk->OpenScadenzeData(false, reversed, targa).RecordCount(), 0);
}

void TestSdkDeadlines::periodFilterByDistance() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"), 1000);
    f.addReading(id, values::fromQDate(QDate(2023, 12, 20)), 10000);
    f.addReading(id, values::fromQDate(QDate(2024, 1, 15)), 12000);
    f.addReading(id, values::fromQDate(QDate(2024, 1, 31)), 13000);
    f.addReading(id, values::fromQDate(QDate(2024, 3, 1)), 16000);
    QList<qint32> ids;
    for (int km : {10000, 10001, 13000, 13001}) {
        AttivitaRec a = f.activity(id, QString::number(km));
        a.UsaKm = true;
        a.KMScadenza = km;
        f.sdk->WriteAttivita(a);
        ids.append(a.IDAttivitaProgrammata);
    }
    f.sdk->MarkAttivitaSvolta(ids[1]);
    QString targa = QStringLiteral("AA111AA");
    // January: from the 10000 km reached before it to the 13000 of its last day.
    FiltroDataRec january{.Attivo = true,
                          .DataInizio = values::fromQDate(QDate(2024, 1, 1)),
                          .DataFine = values::fromQDate(QDate(2024, 1, 31))};
    const Recordset rs = f.sdk->OpenScadenzeKM(false, january, targa);
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.at(0, QStringLiteral("KMScadenza")).toInt(), 10001);
    QCOMPARE(rs.at(0, QStringLiteral("Controllata")), QVariant(true));
    QCOMPARE(rs.at(1, QStringLiteral("KMScadenza")).toInt(), 13000);
    // Before any reading the vehicle stood at its starting km.
    FiltroDataRec early{.Attivo = true,
                        .DataInizio = values::fromQDate(QDate(2023, 1, 1)),
                        .DataFine = values::fromQDate(QDate(2023, 12, 20))};
    QCOMPARE(f.sdk->OpenScadenzeKM(false, early, targa).RecordCount(), 1);
}

void TestSdkDeadlines::latestReading() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"), 500);
    RilevamentoKMRec none = f.sdk->GetUltimoRilevamentoKM(QStringLiteral("AA111AA"));
    QCOMPARE(none.KMRilevati, 0); // the sheet prints nothing for a vehicle without readings
    QCOMPARE(none.IDRilevamento, 0);
    QCOMPARE(none.IDVeicolo, id);
    f.addReading(id, values::fromQDate(QDate(2024, 5, 1)), 9000);
    f.addReading(id, values::fromQDate(QDate(2024, 3, 1)), 9500); // entered later, older day
    f.addReading(id, values::fromQDate(QDate(2024, 5, 1)), 9100);
    const RilevamentoKMRec last = f.sdk->GetUltimoRilevamentoKM(QStringLiteral("AA111AA"));
    QCOMPARE(last.KMRilevati, 9100);
    QCOMPARE(last.Data, values::fromQDate(QDate(2024, 5, 1)));
}

void TestSdkDeadlines::estimatedKm_data() {
    QTest::addColumn<QDate>("possesso");
    QTest::addColumn<int>("kmIniziali");
    QTest::addColumn<int>("kmMese");
    QTest::addColumn<QList<QPair<QDate, int>>>("readings");
    QTest::addColumn<int>("expected");
    using R = QList<QPair<QDate, int>>;
    // 365 days at 1000 km a month: 12000 km.
    QTest::newRow("no readings: expected km from possession") << kToday.addDays(-365) << 5000 << 1000 << R{} << 17000;
    QTest::newRow("one reading: expected km from it")
        << kToday.addDays(-400) << 0 << 1000 << R{{kToday.addDays(-73), 20000}} << 22400;
    QTest::newRow("trend of the readings")
        << kToday.addDays(-400) << 0 << 1000 << R{{kToday.addDays(-110), 10000}, {kToday.addDays(-10), 15000}} << 15500;
    QTest::newRow("readings too close for a trend")
        << kToday.addDays(-400) << 0 << 365 << R{{kToday.addDays(-20), 10000}, {kToday.addDays(-10), 15000}} << 15120;
    QTest::newRow("reading today") << kToday.addDays(-400) << 0 << 1000 << R{{kToday, 42000}} << 42000;
    QTest::newRow("possession in the future") << kToday.addDays(30) << 800 << 1000 << R{} << 800;
}

void TestSdkDeadlines::estimatedKm() {
    QFETCH(QDate, possesso);
    QFETCH(int, kmIniziali);
    QFETCH(int, kmMese);
    QFETCH(Readings, readings);
    QFETCH(int, expected);
    SdkFixture f;
    VeicoloRec v = f.vehicle(QStringLiteral("AA111AA"));
    v.Data_Possesso = values::fromQDate(possesso);
    v.KmIniziali = kmIniziali;
    v.KmPrevistiMese = kmMese;
    QVERIFY(f.sdk->WriteVeicolo(v));
    for (const auto& r : readings)
        f.addReading(v.IDVeicolo, values::fromQDate(r.first), r.second);
    QCOMPARE(f.sdk->GetKmPresunti(QStringLiteral("AA111AA")), expected);
}

void TestSdkDeadlines::statistics_data() {
    QTest::addColumn<QDate>("possesso");
    QTest::addColumn<int>("kmIniziali");
    QTest::addColumn<int>("lastKm"); // -1: no reading
    QTest::addColumn<StatisticheRec>("expected");
    QTest::newRow("a year, 1000 km") << kToday.addDays(-365) << 2000 << 3000
                                     << StatisticheRec{.GiorniPossesso = 365, .KmPercorsi = 1000, .KmMediAnnui = 1000};
    QTest::newRow("held from today") << kToday << 2000 << 2500
                                     << StatisticheRec{.GiorniPossesso = 0, .KmPercorsi = 500, .KmMediAnnui = 0};
    QTest::newRow("no readings") << kToday.addDays(-100) << 2000 << -1
                                 << StatisticheRec{.GiorniPossesso = 100, .KmPercorsi = 0, .KmMediAnnui = 0};
    QTest::newRow("half a year") << kToday.addDays(-146) << 0 << 4000
                                 << StatisticheRec{.GiorniPossesso = 146, .KmPercorsi = 4000, .KmMediAnnui = 10000};
    QTest::newRow("reading below the start") << kToday.addDays(-10) << 5000 << 100
                                             << StatisticheRec{.GiorniPossesso = 10, .KmPercorsi = 0, .KmMediAnnui = 0};
    QTest::newRow("possession not set") << QDate(1899, 12, 30) << 0 << 100
                                        << StatisticheRec{.GiorniPossesso = 0, .KmPercorsi = 100, .KmMediAnnui = 0};
}

void TestSdkDeadlines::statistics() {
    QFETCH(QDate, possesso);
    QFETCH(int, kmIniziali);
    QFETCH(int, lastKm);
    QFETCH(StatisticheRec, expected);
    SdkFixture f;
    VeicoloRec v = f.vehicle(QStringLiteral("AA111AA"));
    v.Data_Possesso = values::fromQDate(possesso);
    v.KmIniziali = kmIniziali;
    QVERIFY(f.sdk->WriteVeicolo(v));
    if (lastKm >= 0)
        f.addReading(v.IDVeicolo, values::fromQDate(kToday), lastKm);
    QCOMPARE(f.sdk->GetStatisticheVeicolo(QStringLiteral("AA111AA")), expected);
}

void TestSdkDeadlines::unknownPlate() {
    SdkFixture f;
    QString targa = QStringLiteral("NESSUNA");
    FiltroDataRec off;
    QVERIFY(!f.sdk->HasScadenze(targa));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->OpenScadenzeData(false, off, targa));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->GetKmPresunti(targa));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->GetStatisticheVeicolo(targa));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->GetUltimoRilevamentoKM(targa));
    QList<AttivitaRec> list;
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->OpenAttivitaProgrammate(targa, list, false, false));
}

QTEST_GUILESS_MAIN(TestSdkDeadlines)
#include "test_sdk_deadlines.moc"
