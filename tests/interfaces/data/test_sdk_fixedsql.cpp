// The program's fixed SQL texts (value pickers, odometer chart, cost bar, vehicle sheet and its
// sections, batch print) run unchanged on this database and return the rows the windows read.

#include "interfaces/data/DataError.h"
#include "support/DatabaseFixture.h"

#include <QTest>

namespace {

const QString kPlate = QStringLiteral("AB'12CD");

// The section texts of the vehicle sheet, put together as the sheet does.
QString sectionSql(SDKDatabase& db, int section, const FiltroDataRec& filtro, const QString& targa) {
    static const QString select[] = {
        QStringLiteral("SELECT [Costi].[IDCosto], [Veicoli].[Targa], [Costi].[Descrizione], [Costi].[TipoCosto], "
                       "[Costi].[Importo], [Costi].[Data], [Costi].[Km], [Costi].[Note], [Veicoli].[Marca], "
                       "[Veicoli].[Modello]") +
            QStringLiteral(" FROM Veicoli INNER JOIN Costi ON [Veicoli].[IDVeicolo]=[Costi].[IDVeicolo]"),
        QStringLiteral(
            "SELECT [SchedeCarburante].[IDRifornimento], [Veicoli].[Targa], [SchedeCarburante].[Carburante], "
            "[SchedeCarburante].[DataRifornimento], [SchedeCarburante].[Quantita], "
            "[SchedeCarburante].[PrezzoUnitario], [SchedeCarburante].[Totale], [SchedeCarburante].[Km]") +
            QStringLiteral(" FROM Veicoli INNER JOIN SchedeCarburante ON "
                           "[Veicoli].[IDVeicolo]=[SchedeCarburante].[IDVeicolo]"),
        QStringLiteral(
            "SELECT RilevamentiKM.IDRilevamento, Veicoli.Targa, RilevamentiKM.Data, RilevamentiKM.KMRilevati, "
            "Veicoli.Marca, Veicoli.Modello") +
            QStringLiteral(" FROM Veicoli INNER JOIN RilevamentiKM ON Veicoli.IDVeicolo = RilevamentiKM.IDVeicolo")};
    static const QString first[] = {QStringLiteral(" AND Data >= "), QStringLiteral(" AND DataRifornimento >= "),
                                    QStringLiteral(" AND Data >= ")};
    static const QString second[] = {QStringLiteral(" AND Data <= "), QStringLiteral(" AND DataRifornimento <= "),
                                     QStringLiteral(" AND Data <= ")};
    static const QString order[] = {
        QStringLiteral(" ORDER BY [Costi].[IDCosto] DESC , [Costi].[Data] DESC , [Veicoli].[Targa];"),
        QStringLiteral(" ORDER BY [Veicoli].[Targa], [SchedeCarburante].[DataRifornimento] DESC;"),
        QStringLiteral(" ORDER BY Veicoli.Targa, RilevamentiKM.Data DESC;")};
    QString sql = select[section] + QStringLiteral(" WHERE Targa = '") + db.QuoteSql(targa) + QStringLiteral("'");
    if (filtro.Attivo)
        sql += first[section] + db.FormatDataSql(filtro.DataInizio, db.GetTipoSql(), 0) + second[section] +
               db.FormatDataSql(filtro.DataFine, db.GetTipoSql(), 0);
    return sql + order[section];
}

} // namespace

class TestSdkFixedSql : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void valuePickers_data();
    void valuePickers();
    void odometerChart();
    void costTypeOfDescription_data();
    void costTypeOfDescription();
    void vehicleSheetRow();
    void sheetSections_data();
    void sheetSections();
    void savedDeadlineQuery();
    void batchPrintVehicles();

private:
    std::unique_ptr<SdkFixture> f;
    qint32 m_id = 0;
};

void TestSdkFixedSql::init() {
    appclock::setNow(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    f = std::make_unique<SdkFixture>();
    VeicoloRec v = f->vehicle(kPlate);
    v.Marca = QStringLiteral("Lancia");
    v.Modello = QStringLiteral("Ypsilon");
    v.Alimentazione = QStringLiteral("Benzina");
    v.Attuale_Proprietario = QStringLiteral("D'Amico");
    v.Informazioni_attuale_proprietario = QStringLiteral("Via Verdi 2");
    QVERIFY(f->sdk->WriteVeicolo(v));
    m_id = v.IDVeicolo;
    VeicoloRec other = f->vehicle(QStringLiteral("ZZ999ZZ"));
    other.Marca = QStringLiteral("Alfa Romeo");
    other.Alimentazione = QStringLiteral("Gasolio");
    other.Attuale_Proprietario = QStringLiteral("Bianchi");
    QVERIFY(f->sdk->WriteVeicolo(other));
    VeicoloRec third = f->vehicle(QStringLiteral("CC333CC"));
    third.Alimentazione = QStringLiteral("Benzina");
    QVERIFY(f->sdk->WriteVeicolo(third));

    const QList<QDate> days = {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 1, 15), QDate(2024, 1, 31),
                               QDate(2024, 2, 1)};
    for (int i = 0; i < days.size(); ++i) {
        const values::Date d = values::fromQDate(days[i]);
        RilevamentoKMRec r{.KMRilevati = 1000 * (i + 1),
                           .Data = d,
                           .IDVeicolo = m_id,
                           .Driver = i % 2 ? QStringLiteral("Luca") : QStringLiteral("Anna")};
        f->sdk->WriteRilevamentoKM(r);
        SchedaCarburanteRec s{.IDVeicolo = m_id,
                              .Carburante = QStringLiteral("Benzina verde"),
                              .DataRifornimento = d,
                              .Quantita = 30.0f,
                              .PrezzoUnitario = values::Currency(18000),
                              .Totale = values::Currency(540000),
                              .Km = 1000 * (i + 1),
                              .Driver = QStringLiteral("Anna"),
                              .Supplier = i % 2 ? QStringLiteral("Q8") : QStringLiteral("Eni")};
        f->sdk->WriteSchedaCarburante(s);
        CostoRec c{.IDVeicolo = m_id,
                   .Data = d,
                   .Km = 1000 * (i + 1),
                   .Importo = values::Currency(100000 * (i + 1)),
                   .Descrizione = i % 2 ? QStringLiteral("L'olio") : QStringLiteral("Gomme"),
                   .TipoCosto = QStringLiteral("Ricambi"),
                   .Note = QString()};
        f->sdk->WriteCosto(c);
    }
    AttivitaRec a = f->activity(m_id, QStringLiteral("Tagliando"));
    a.Driver = QStringLiteral("Officina Rossi");
    a.UsaData = true;
    a.DataScadenza = values::fromQDate(QDate(2024, 1, 20));
    f->sdk->WriteAttivita(a);
    ParteUsuraRec p{.Descrizione = QStringLiteral("Freni"), .Attiva = true};
    QVERIFY(f->sdk->AddParteUsura(p, kPlate));
    ParteUsuraRec q{.Descrizione = QStringLiteral("Cinghia"), .Attiva = true};
    QVERIFY(f->sdk->AddParteUsura(q, QStringLiteral("ZZ999ZZ")));
}

void TestSdkFixedSql::cleanup() {
    f.reset();
    appclock::setNow(QDateTime());
}

void TestSdkFixedSql::valuePickers_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("make") << QStringLiteral("SELECT distinct Veicoli.Marca FROM Veicoli ORDER BY Veicoli.Marca")
                          << QStringList{QStringLiteral("Alfa Romeo"), QStringLiteral("Fiat"),
                                         QStringLiteral("Lancia")};
    QTest::newRow("fuel supply")
        << QStringLiteral("SELECT DISTINCT Veicoli.Alimentazione FROM Veicoli ORDER BY Veicoli.Alimentazione")
        << QStringList{QStringLiteral("Benzina"), QStringLiteral("Gasolio")};
    QTest::newRow("current owner")
        << QStringLiteral(
               "SELECT DISTINCT Veicoli.Attuale_Proprietario FROM Veicoli ORDER BY Veicoli.Attuale_Proprietario")
        << QStringList{QString(), QStringLiteral("Bianchi"), QStringLiteral("D'Amico")};
    QTest::newRow("activity responsible")
        << QStringLiteral("SELECT DISTINCT [Attivita Programmate].Driver FROM [Attivita Programmate] ORDER BY "
                          "[Attivita Programmate].Driver")
        << QStringList{QStringLiteral("Officina Rossi")};
    QTest::newRow("reading driver")
        << QStringLiteral("SELECT DISTINCT RilevamentiKM.Driver FROM RilevamentiKM ORDER BY RilevamentiKM.Driver")
        << QStringList{QStringLiteral("Anna"), QStringLiteral("Luca")};
    QTest::newRow("fuel driver")
        << QStringLiteral(
               "SELECT DISTINCT SchedeCarburante.Driver FROM SchedeCarburante ORDER BY SchedeCarburante.Driver")
        << QStringList{QStringLiteral("Anna")};
    QTest::newRow("filling station")
        << QStringLiteral(
               "SELECT Distinct SchedeCarburante.Supplier FROM SchedeCarburante ORDER BY SchedeCarburante.Supplier")
        << QStringList{QStringLiteral("Eni"), QStringLiteral("Q8")};
    QTest::newRow("wear part") << QStringLiteral("SELECT Distinct Descrizione FROM [PartiUsura] order by Descrizione")
                               << QStringList{QStringLiteral("Cinghia"), QStringLiteral("Freni")};
}

void TestSdkFixedSql::valuePickers() {
    QFETCH(QString, sql);
    QFETCH(QStringList, values);
    qint32 righe = 0;
    const Recordset rs = f->db->OpenQuery(sql, QStringLiteral("UserControl_GenericSense.ElencaItems"), righe);
    QCOMPARE(righe, values.size());
    QStringList got;
    for (const Recordset::Row& row : rs)
        got.append(row.value(0).toString());
    QCOMPARE(got, values);
}

void TestSdkFixedSql::odometerChart() {
    const QString sql = QStringLiteral("select * from RilevamentiKM WHERE IDVeicolo = ") +
                        QString::number(f->sdk->GetIDVeicolo(kPlate)) + QStringLiteral(" order by data , KMRilevati");
    Recordset rs = f->sdk->OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), 5);
    QList<int> km;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QVERIFY(rs.field(QStringLiteral("Data")).typeId() == QMetaType::QDate);
        km.append(rs.field(QStringLiteral("KmRilevati")).toInt());
    }
    QCOMPARE(km, (QList<int>{1000, 2000, 3000, 4000, 5000}));
}

void TestSdkFixedSql::costTypeOfDescription_data() {
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<int>("count");
    QTest::newRow("with apostrophe") << QStringLiteral("L'olio") << 1;
    QTest::newRow("plain") << QStringLiteral("Gomme") << 1;
    QTest::newRow("unknown") << QStringLiteral("Bollo") << 0;
}

void TestSdkFixedSql::costTypeOfDescription() {
    QFETCH(QString, descrizione);
    QFETCH(int, count);
    const QString sql = QStringLiteral("SELECT TOP 1 TipoCosto FROM [Costi] WHERE IDVeicolo = ") +
                        QString::number(f->sdk->GetIDVeicolo(kPlate)) + QStringLiteral(" and Descrizione = '") +
                        f->db->QuoteSql(descrizione) + QStringLiteral("'");
    const Recordset rs = f->sdk->OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), count);
    if (count)
        QCOMPARE(rs.at(0, QStringLiteral("TipoCosto")).toString(), QStringLiteral("Ricambi"));
}

void TestSdkFixedSql::vehicleSheetRow() {
    const QString sql = QStringLiteral("select * from Veicoli where Targa = '") + f->db->QuoteSql(kPlate) + "'";
    const Recordset rs = SDKDatabase::openReportRecordset(f->sdk->GetConnectionStringReport(0), sql);
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.at(0, QStringLiteral("Targa")).toString(), kPlate);
    QCOMPARE(rs.at(0, QStringLiteral("Informazioni_attuale_ proprietario")).toString(), QStringLiteral("Via Verdi 2"));
    QCOMPARE(rs.at(0, QStringLiteral("Data_Possesso")), QVariant(QDate(2023, 1, 1)));
    for (const char* field :
         {"Marca", "Modello", "Classe", "Matricola", "Descrizione_modello", "PotenzaKW", "PotenzaFiscale", "Cilindrata",
          "Alimentazione", "Descrizione_motore", "Data_Costruzione", "Data_Immatricolazione", "Data_Acquisto",
          "Località_Immatricolazione", "Località_Acquisto", "Attuale_Proprietario", "Ultimo_Proprietario",
          "Informazioni_ultimo_proprietario"})
        QVERIFY2(rs.hasField(QString::fromUtf8(field)), field);
}

void TestSdkFixedSql::sheetSections_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QList<int>>("km"); // the rows' km, in the printed order
    QTest::newRow("costs") << 0 << false << QList<int>{5000, 4000, 3000, 2000, 1000};
    QTest::newRow("costs of January") << 0 << true << QList<int>{4000, 3000, 2000};
    QTest::newRow("fuel") << 1 << false << QList<int>{5000, 4000, 3000, 2000, 1000};
    QTest::newRow("fuel of January") << 1 << true << QList<int>{4000, 3000, 2000};
    QTest::newRow("readings") << 2 << false << QList<int>{5000, 4000, 3000, 2000, 1000};
    QTest::newRow("readings of January") << 2 << true << QList<int>{4000, 3000, 2000};
}

void TestSdkFixedSql::sheetSections() {
    QFETCH(int, section);
    QFETCH(bool, filtered);
    QFETCH(QList<int>, km);
    FiltroDataRec filtro{.Attivo = filtered,
                         .DataInizio = values::fromQDate(QDate(2024, 1, 1)),
                         .DataFine = values::fromQDate(QDate(2024, 1, 31))};
    const Recordset rs = SDKDatabase::openReportRecordset(f->sdk->GetConnectionStringReport(0),
                                                          sectionSql(*f->db, section, filtro, kPlate));
    QList<int> got;
    for (const Recordset::Row& row : rs) {
        got.append(row.field(section == 2 ? QStringLiteral("KMRilevati") : QStringLiteral("Km")).toInt());
        QCOMPARE(row.field(QStringLiteral("Targa")).toString(), kPlate);
    }
    QCOMPARE(got, km);
    if (section == 0) {
        QCOMPARE(rs.at(0, QStringLiteral("Importo")).toDouble(), km.first() / 100.0); // amounts, not ten-thousandths
        QVERIFY(rs.at(0, QStringLiteral("Note")).toString().isEmpty());
    }
    if (section == 1)
        QCOMPARE(rs.at(0, QStringLiteral("PrezzoUnitario")).toDouble(), 1.8);
}

void TestSdkFixedSql::savedDeadlineQuery() {
    const Recordset rs = f->sdk->OpenRecordset(QStringLiteral("SELECT * FROM Attivita_Programmate_Scadenze_Date"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.fieldNames(),
             (QStringList{QStringLiteral("Attivita"), QStringLiteral("Tipo"), QStringLiteral("Importo"),
                          QStringLiteral("DataScadenza"), QStringLiteral("Controllata")}));
    QCOMPARE(rs.at(0, QStringLiteral("Controllata")), QVariant(false));
}

void TestSdkFixedSql::batchPrintVehicles() {
    const Recordset rs = f->sdk->OpenRecordset(QStringLiteral("SELECT * FROM [Veicoli] Order by Targa"));
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.at(0, QStringLiteral("Targa")).toString(), kPlate);
    QCOMPARE(rs.at(2, QStringLiteral("Targa")).toString(), QStringLiteral("ZZ999ZZ"));
}

QTEST_GUILESS_MAIN(TestSdkFixedSql)
#include "test_sdk_fixedsql.moc"
