// Records of the data component: every record kind written, read back field by field, listed,
// updated and removed; vehicles by plate; the catalogue; wear parts; the recordset.

#include "interfaces/data/DataError.h"
#include "interfaces/data/Recordset.h"
#include "support/ConcurrentWriter.h"
#include "support/DatabaseFixture.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Two programs on one record: B reads it, A changes one field and saves, B changes another field
// from its older view and saves with the record as it read it. B's save is refused and A's change
// stays; read again, B's change goes in beside A's.
template <typename Rec>
void rivalsOnOneRecord(VeltranovaSDK& a, VeltranovaSDK& b, const std::function<Rec(VeltranovaSDK&)>& read,
                       const std::function<void(VeltranovaSDK&, Rec&, const Rec*)>& write,
                       const std::function<void(Rec&)>& changeOfA, const std::function<void(Rec&)>& changeOfB) {
    const Rec bView = read(b);
    const Rec aView = read(a);
    Rec aRec = aView;
    changeOfA(aRec);
    write(a, aRec, &aView);
    const Rec afterA = read(a);
    QVERIFY(!(afterA == bView));

    Rec bRec = bView;
    changeOfB(bRec);
    try {
        write(b, bRec, &bView);
        QFAIL("the older view overwrote the other program's change");
    } catch (const DataError& e) {
        QCOMPARE(e.number(), int(DataError::ModificatoAltrove));
        QVERIFY2(e.description().contains(QStringLiteral("modificato da un altro programma")),
                 qPrintable(e.description()));
    }
    QVERIFY(read(a) == afterA);

    const Rec again = read(b);
    Rec both = again;
    changeOfB(both);
    write(b, both, &again);
    Rec expected = afterA;
    changeOfB(expected);
    QVERIFY(read(a) == expected);

    // A write without the record as read replaces as it always did.
    Rec stale = bView;
    write(b, stale, nullptr);
    QVERIFY(read(a) == bView);
}

} // namespace

class TestSdkRecords : public QObject {
    Q_OBJECT
private slots:
    void init() { appclock::setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 30))); }
    void cleanup() { appclock::setNow(QDateTime()); }

    void vehicleRoundTripKeepsEveryField();
    void writeVehicleUpdatesByPlateOrInserts();
    void writeVehicleFailureIsFalseWithError_data();
    void writeVehicleFailureIsFalseWithError();
    void readVehicleFillsArraysOnlyWhenAsked();
    void removeVehicleDeletesItsRecordsAndNothingElse();
    void plateWithApostropheWorksEverywhere();
    void vehicleToShowAfterDeletion();
    void platesAndCount();

    void activityRoundTripAndDoneFlag();
    void activityUpdateKeepsDoneFlag();
    void activityListFilters();
    void catalogueMatchesWithoutCaseAndBlanks_data();
    void catalogueMatchesWithoutCaseAndBlanks();
    void catalogueNotAddedWhenAskedNotTo();
    void catalogueEntryAddedMeanwhileByAnotherProgram();

    void readingFuelCostRoundTrips();
    void recordOfMissingIdIsNotFound();
    void writesRefuseValuesBeyondRange_data();
    void writesRefuseValuesBeyondRange();
    void costTypesAndDescriptions();

    void wearPartsMatchDescription();
    void wearPartReadingsList();
    void wearPartAddedMeanwhileByAnotherProgram();
    void changeOfAnotherProgramIsNeverOverwritten_data();
    void changeOfAnotherProgramIsNeverOverwritten();
    void vehicleDeletedMeanwhileIsNotWrittenBack();

    void recordsetFieldsWhateverTheCase();
    void componentReadsTypeValuesAsQtSql_data();
    void componentReadsTypeValuesAsQtSql();
    void recordsetKeepsNulls();
    void recordsetNavigation();
    void cellGroupsNumberEqualCellsAlike_data();
    void cellGroupsNumberEqualCellsAlike();
};

void TestSdkRecords::vehicleRoundTripKeepsEveryField() {
    SdkFixture f;
    VeicoloRec v;
    v.Classe = QStringLiteral("Autoveicolo");
    v.Marca = QStringLiteral("Alfa Romeo");
    v.Modello = QStringLiteral("Giulia");
    v.Descrizione_modello = QStringLiteral("2.2 Turbo");
    v.Cilindrata = QStringLiteral("2143");
    v.PotenzaFiscale = QStringLiteral("22");
    v.PotenzaKW = QStringLiteral("132");
    v.Alimentazione = QStringLiteral("Gasolio");
    v.Descrizione_motore = QStringLiteral("JTDm");
    v.Targa = QStringLiteral(" GA123LA ");
    v.Matricola = QStringLiteral("ZAR95200");
    v.Usato = true;
    v.Attuale_Proprietario = QStringLiteral("Rossi S.p.A.");
    v.Informazioni_attuale_proprietario = QStringLiteral("Via Po 3, Torino");
    v.Ultimo_Proprietario = QStringLiteral("Bianchi");
    v.Informazioni_ultimo_proprietario = QStringLiteral("Milano");
    v.Data_Costruzione = SdkFixture::date(2019, 11, 30);
    v.Data_Immatricolazione = SdkFixture::date(2020, 1, 15);
    v.Località_Immatricolazione = QStringLiteral("Torino (TO)");
    v.Data_Acquisto = SdkFixture::date(2021, 2, 28);
    v.Data_Possesso = SdkFixture::date(2021, 3, 1);
    v.Località_Acquisto = QStringLiteral("Forlì (FC)");
    v.CostoAcquisto = values::Currency(2345678901); // 234 567,8901
    v.ModalitaAcquisto = QStringLiteral("Leasing");
    v.KmIniziali = 45000;
    v.Attivo = true;
    v.KmPrevistiMese = 1500;
    v.ConsumoMedio = 16.3f;
    v.PossessorePrincipale = QStringLiteral("Ufficio");
    v.PossessoreSecondario = QStringLiteral("Magazzino");
    v.Aziendale = true;
    v.ProspettivaVitaKm = 300000;
    v.Note = QStringLiteral("Note con l'apostrofo e \"virgolette\"");
    v.UnitaDistanza = QStringLiteral("mi");
    v.UnitaCapacita = QStringLiteral("gal");
    QVERIFY(f.sdk->WriteVeicolo(v));
    QVERIFY(v.IDVeicolo > 0);

    const VeicoloRec read = f.sdk->ReadVeicolo(QStringLiteral(" GA123LA "));
    QCOMPARE(read, v);
    // The column with the blank in its name holds the owner's notes.
    QSqlQuery q(f.db->connection());
    QVERIFY(q.exec(QStringLiteral("SELECT [Informazioni_attuale_ proprietario] FROM Veicoli")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Via Po 3, Torino"));
}

void TestSdkRecords::writeVehicleUpdatesByPlateOrInserts() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    f.addReading(id, SdkFixture::date(2024, 1, 1), 1000);

    // Id 0 with an existing plate: the same vehicle is updated and keeps its records.
    VeicoloRec edited = f.vehicle(QStringLiteral("AA111AA"));
    edited.Modello = QStringLiteral("Tipo");
    QVERIFY(f.sdk->WriteVeicolo(edited));
    QCOMPARE(edited.IDVeicolo, id);
    QCOMPARE(f.sdk->CountVeicoli(), 1);
    QCOMPARE(f.sdk->ReadVeicolo(QStringLiteral("AA111AA")).Modello, QStringLiteral("Tipo"));
    QCOMPARE(f.sdk->GetUltimoRilevamentoKM(QStringLiteral("AA111AA")).KMRilevati, 1000);

    // A new plate: a second vehicle (the duplicate command relies on it).
    VeicoloRec copy = f.sdk->ReadVeicolo(QStringLiteral("AA111AA"));
    copy.IDVeicolo = 0;
    copy.Targa = QStringLiteral("BB222BB");
    QVERIFY(f.sdk->WriteVeicolo(copy));
    QVERIFY(copy.IDVeicolo != id);
    QCOMPARE(f.sdk->CountVeicoli(), 2);

    // A known id replaces that vehicle, plate included.
    copy.Targa = QStringLiteral("CC333CC");
    QVERIFY(f.sdk->WriteVeicolo(copy));
    QVERIFY(!f.sdk->ExistsVeicolo(QStringLiteral("BB222BB")));
    QCOMPARE(f.sdk->GetIDVeicolo(QStringLiteral("CC333CC")), copy.IDVeicolo);
    QVERIFY(f.errors.isEmpty());
}

void TestSdkRecords::writeVehicleFailureIsFalseWithError_data() {
    QTest::addColumn<QString>("targa");
    QTest::addColumn<qint32>("id");
    QTest::addColumn<values::Currency>("costo");
    QTest::newRow("empty plate") << QString() << 0 << values::Currency(0);
    QTest::newRow("blank plate") << QStringLiteral("   ") << 0 << values::Currency(0);
    QTest::newRow("plate of another vehicle") << QStringLiteral("AA111AA") << -2 << values::Currency(0);
    QTest::newRow("unknown id") << QStringLiteral("ZZ999ZZ") << 999 << values::Currency(0);
    QTest::newRow("amount beyond range") << QStringLiteral("ZZ999ZZ") << 0 << values::Currency(9000000000000000000LL);
}

void TestSdkRecords::writeVehicleFailureIsFalseWithError() {
    QFETCH(QString, targa);
    QFETCH(qint32, id);
    QFETCH(values::Currency, costo);
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    const qint32 other = f.addVehicle(QStringLiteral("BB222BB"));
    VeicoloRec v = f.vehicle(targa);
    v.IDVeicolo = id == -2 ? other : id;
    v.CostoAcquisto = costo;
    QVERIFY(!f.sdk->WriteVeicolo(v));
    QCOMPARE(f.errors.size(), 1);
    // Nothing changed.
    QCOMPARE(f.sdk->GetTarghe(), (QStringList{QStringLiteral("AA111AA"), QStringLiteral("BB222BB")}));
}

void TestSdkRecords::readVehicleFillsArraysOnlyWhenAsked() {
    SdkFixture f;
    f.addOneOfEach(f.addVehicle(QStringLiteral("AA111AA")), QStringLiteral("AA111AA"));

    const VeicoloRec bare = f.sdk->ReadVeicolo(QStringLiteral("AA111AA"));
    QVERIFY(bare.AttivitaProgrammate.isEmpty() && bare.RilevamentiKM.isEmpty() && bare.Costi.isEmpty() &&
            bare.SchedeCarburante.isEmpty() && bare.PartiUsura.isEmpty());
    const VeicoloRec full = f.sdk->ReadVeicolo(QStringLiteral("AA111AA"), true, true, true, true, true);
    QCOMPARE(full.AttivitaProgrammate.size(), 1);
    QCOMPARE(full.RilevamentiKM.size(), 1);
    QCOMPARE(full.Costi.size(), 1);
    QCOMPARE(full.SchedeCarburante.size(), 1);
    QCOMPARE(full.PartiUsura.size(), 1);
    QCOMPARE(full.PartiUsura.first().Rilevamenti.size(), 1);
    QCOMPARE(full.PartiUsura.first().Rilevamenti.first().KMFine, 20);

    // Writing the vehicle does not touch its records, whatever its arrays hold.
    VeicoloRec edited = bare;
    QVERIFY(f.sdk->WriteVeicolo(edited));
    QCOMPARE(f.sdk->ReadVeicolo(QStringLiteral("AA111AA"), true, true, true, true, true).Costi.size(), 1);
}

void TestSdkRecords::removeVehicleDeletesItsRecordsAndNothingElse() {
    SdkFixture f;
    const qint32 gone = f.addVehicle(QStringLiteral("AA111AA"));
    const qint32 kept = f.addVehicle(QStringLiteral("BB222BB"));
    f.addOneOfEach(gone, QStringLiteral("AA111AA"));
    f.addOneOfEach(kept, QStringLiteral("BB222BB"));
    f.sdk->RemoveVeicolo(QStringLiteral("AA111AA"));
    QVERIFY(!f.sdk->ExistsVeicolo(QStringLiteral("AA111AA")));

    QSqlQuery q(f.db->connection());
    const QStringList tables = {QStringLiteral("[Attivita Programmate]"), QStringLiteral("RilevamentiKM"),
                                QStringLiteral("SchedeCarburante"), QStringLiteral("Costi"),
                                QStringLiteral("PartiUsura")};
    for (const QString& t : tables) {
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), sum(IDVeicolo = %1) FROM %2").arg(gone).arg(t)) && q.next());
        QCOMPARE(q.value(0).toInt(), 1); // the other vehicle's record stays
        QCOMPARE(q.value(1).toInt(), 0);
    }
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM PartiUsuraRilevamenti")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // The catalogue is shared by all vehicles and stays whole.
    QCOMPARE(f.sdk->GetTipiAttivita().size(), 1);
    QCOMPARE(f.sdk->ReadVeicolo(QStringLiteral("BB222BB"), true, true, true, true, true).PartiUsura.size(), 1);
}

void TestSdkRecords::plateWithApostropheWorksEverywhere() {
    SdkFixture f;
    const QString targa = QStringLiteral("AB'12 3");
    const qint32 id = f.addVehicle(targa);
    QVERIFY(f.sdk->ExistsVeicolo(targa));
    QCOMPARE(f.sdk->GetIDVeicolo(targa), id);
    f.addReading(id, SdkFixture::date(2024, 1, 1), 500);
    AttivitaRec a = f.activity(id, QStringLiteral("Bollo"));
    a.UsaData = true;
    a.DataScadenza = SdkFixture::date(2024, 6, 1);
    f.sdk->WriteAttivita(a);
    CostoRec c;
    c.IDVeicolo = id;
    c.Descrizione = QStringLiteral("L'olio");
    c.TipoCosto = QStringLiteral("Manutenzione");
    f.sdk->WriteCosto(c);
    ParteUsuraRec p;
    p.Descrizione = QStringLiteral("Cinghia");
    QVERIFY(f.sdk->AddParteUsura(p, targa));

    QString t = targa;
    QVERIFY(f.sdk->HasScadenze(t));
    FiltroDataRec off;
    QCOMPARE(f.sdk->OpenScadenzeData(false, off, t).RecordCount(), 1);
    QCOMPARE(f.sdk->OpenScadenzeKM(false, off, t).RecordCount(), 0);
    QList<CostoRec> costi;
    QCOMPARE(f.sdk->OpenCosti(targa, costi).RecordCount(), 1);
    QCOMPARE(f.sdk->GetDescrizioniCosto(targa, QStringLiteral("Manutenzione")), QStringList{QStringLiteral("L'olio")});
    QVERIFY(f.sdk->ExistsParteUsura(QStringLiteral("Cinghia"), targa));
    QCOMPARE(f.sdk->GetUltimoRilevamentoKM(targa).KMRilevati, 500);
    QCOMPARE(f.sdk->ReadVeicolo(targa).Targa, targa);

    // The texts the windows build with QuoteSql, as they build them.
    const QString quoted = f.db->QuoteSql(targa);
    QCOMPARE(f.sdk->OpenRecordset(QStringLiteral("select * from Veicoli where Targa = '") + quoted + "'").RecordCount(),
             1);
    const QString cost = QStringLiteral("SELECT TOP 1 TipoCosto FROM [Costi] WHERE IDVeicolo = ") +
                         QString::number(id) + QStringLiteral(" and Descrizione = '") +
                         f.db->QuoteSql(QStringLiteral("L'olio")) + QStringLiteral("'");
    QCOMPARE(f.sdk->OpenRecordset(cost).at(0, QStringLiteral("TipoCosto")).toString(), QStringLiteral("Manutenzione"));

    f.sdk->RemoveVeicolo(targa);
    QVERIFY(!f.sdk->ExistsVeicolo(targa));
    QVERIFY(f.errors.isEmpty());
}

void TestSdkRecords::vehicleToShowAfterDeletion() {
    SdkFixture f;
    QVERIFY(f.sdk->GetVeicoloPredefinito().Targa.isEmpty());
    f.addVehicle(QStringLiteral("AA111AA")); // not active
    QCOMPARE(f.sdk->GetVeicoloPredefinito().Targa, QStringLiteral("AA111AA"));
    VeicoloRec attivo = f.vehicle(QStringLiteral("ZZ999ZZ"));
    attivo.Attivo = true;
    QVERIFY(f.sdk->WriteVeicolo(attivo));
    QCOMPARE(f.sdk->GetVeicoloPredefinito().Targa, QStringLiteral("ZZ999ZZ"));
    f.sdk->RemoveVeicolo(QStringLiteral("ZZ999ZZ"));
    QCOMPARE(f.sdk->GetVeicoloPredefinito().Targa, QStringLiteral("AA111AA"));
    f.sdk->RemoveVeicolo(QStringLiteral("AA111AA"));
    const VeicoloRec none = f.sdk->GetVeicoloPredefinito();
    QCOMPARE(none.IDVeicolo, 0);
    QVERIFY(none.Targa.isEmpty());
}

void TestSdkRecords::platesAndCount() {
    SdkFixture f;
    QVERIFY(f.sdk->GetTarghe().isEmpty());
    QCOMPARE(f.sdk->CountVeicoli(), 0);
    for (const QString& t : {QStringLiteral("ZA000AA"), QStringLiteral("ab123cd"), QStringLiteral("AC999ZZ")})
        f.addVehicle(t);
    QCOMPARE(f.sdk->GetTarghe(),
             (QStringList{QStringLiteral("ab123cd"), QStringLiteral("AC999ZZ"), QStringLiteral("ZA000AA")}));
    QCOMPARE(f.sdk->CountVeicoli(), 3);
    QVERIFY(!f.sdk->ExistsVeicolo(QStringLiteral("AB123CD"))); // plates are exact texts
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->GetIDVeicolo(QStringLiteral("XX")));
    QCOMPARE(f.sdk->GetUnitaDistanzaDefault(), QStringLiteral("Km"));
    QCOMPARE(f.sdk->GetUnitaCapacitaDefault(), QStringLiteral("l"));
}

void TestSdkRecords::activityRoundTripAndDoneFlag() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    AttivitaRec a = f.activity(id, QStringLiteral("Tagliando"));
    a.Importo = values::Currency(2505000);
    a.DataScadenza = SdkFixture::date(2025, 1, 31);
    a.KMScadenza = 30000;
    a.Note = QStringLiteral("olio");
    a.Periodica = true;
    a.OgniKm = 15000;
    a.OgniMesi = 12;
    a.UsaData = true;
    a.UsaKm = true;
    a.PreavvisoKm = 100;
    a.PreavvisoGiorni = 7;
    a.Driver = QStringLiteral("Mario");
    f.sdk->WriteAttivita(a);
    QVERIFY(a.IDAttivitaProgrammata > 0);
    QVERIFY(a.TipoAttivita.ID > 0);
    QCOMPARE(f.sdk->ReadAttivita(a.IDAttivitaProgrammata), a);

    f.sdk->MarkAttivitaSvolta(a.IDAttivitaProgrammata);
    QVERIFY(f.sdk->ReadAttivita(a.IDAttivitaProgrammata).Controllata);
    f.sdk->MarkAttivitaNonSvolta(a.IDAttivitaProgrammata);
    QVERIFY(!f.sdk->ReadAttivita(a.IDAttivitaProgrammata).Controllata);
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->MarkAttivitaSvolta(9999));

    f.sdk->RemoveAttivita(a.IDAttivitaProgrammata);
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadAttivita(a.IDAttivitaProgrammata));
}

void TestSdkRecords::activityUpdateKeepsDoneFlag() {
    // The editor has no control for the done flag and always sends false: an edit of a done
    // activity must not make it pending again.
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    AttivitaRec a = f.activity(id, QStringLiteral("Tagliando"));
    f.sdk->WriteAttivita(a);
    f.sdk->MarkAttivitaSvolta(a.IDAttivitaProgrammata);
    AttivitaRec edit = a;
    edit.Controllata = false;
    edit.Note = QStringLiteral("cambiata");
    f.sdk->WriteAttivita(edit);
    const AttivitaRec read = f.sdk->ReadAttivita(a.IDAttivitaProgrammata);
    QCOMPARE(read.Note, QStringLiteral("cambiata"));
    QVERIFY(read.Controllata);
}

void TestSdkRecords::activityListFilters() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    const qint32 other = f.addVehicle(QStringLiteral("BB222BB"));
    QList<qint32> ids;
    for (int i = 0; i < 3; ++i) {
        AttivitaRec a = f.activity(id, QStringLiteral("A%1").arg(i));
        a.DataScadenza = SdkFixture::date(2025, 3 - i, 1);
        f.sdk->WriteAttivita(a);
        ids.append(a.IDAttivitaProgrammata);
    }
    AttivitaRec foreign = f.activity(other, QStringLiteral("X"));
    f.sdk->WriteAttivita(foreign);
    f.sdk->MarkAttivitaSvolta(ids[1]);

    QList<AttivitaRec> list;
    Recordset all = f.sdk->OpenAttivitaProgrammate(QStringLiteral("AA111AA"), list, false, false);
    QCOMPARE(all.RecordCount(), 3);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0].IDAttivitaProgrammata, ids[0]);
    for (const char* field : {"IDAttivitaProgrammata", "Tipo", "Attivita", "DataScadenza", "KMScadenza", "Driver",
                              "Controllata", "Importo"})
        QVERIFY2(all.hasField(QString::fromLatin1(field)), field);
    QCOMPARE(all.at(1, QStringLiteral("Controllata")), QVariant(true));

    Recordset pending = f.sdk->OpenAttivitaProgrammate(QStringLiteral("AA111AA"), list, true, true);
    QCOMPARE(pending.RecordCount(), 2);
    // By due date: A2 (January) before A0 (March).
    QCOMPARE(pending.at(0, QStringLiteral("Attivita")).toString(), QStringLiteral("A2"));
    QCOMPARE(pending.at(1, QStringLiteral("Attivita")).toString(), QStringLiteral("A0"));
    QCOMPARE(list.size(), 2);
}

void TestSdkRecords::catalogueMatchesWithoutCaseAndBlanks_data() {
    QTest::addColumn<QString>("attivita");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("same");
    QTest::newRow("identical") << QStringLiteral("Verifica unità") << QStringLiteral("Freni") << true;
    QTest::newRow("case") << QStringLiteral("VERIFICA UNITÀ") << QStringLiteral("freni") << true;
    QTest::newRow("blanks") << QStringLiteral("  Verifica unità ") << QStringLiteral(" Freni") << true;
    QTest::newRow("accent dropped") << QStringLiteral("Verifica unita") << QStringLiteral("Freni") << false;
    QTest::newRow("other group") << QStringLiteral("Verifica unità") << QStringLiteral("Impianto") << false;
    QTest::newRow("other name") << QStringLiteral("Verifica unit") << QStringLiteral("Freni") << false;
}

void TestSdkRecords::catalogueMatchesWithoutCaseAndBlanks() {
    QFETCH(QString, attivita);
    QFETCH(QString, tipo);
    QFETCH(bool, same);
    SdkFixture f;
    TipoAttivitaRec first{.Attivita = QStringLiteral("Verifica unità"), .Tipo = QStringLiteral("Freni")};
    qint32 add = -1;
    const qint32 id = f.sdk->GetIDTipoAttivita(first, add);
    QCOMPARE(add, -1);
    QCOMPARE(first.ID, id);

    TipoAttivitaRec second{.Attivita = attivita, .Tipo = tipo};
    add = -1;
    const qint32 id2 = f.sdk->GetIDTipoAttivita(second, add);
    QCOMPARE(id2 == id, same);
    QCOMPARE(add, same ? 0 : -1);
    QCOMPARE(f.sdk->GetTipiAttivita().size(), same ? 1 : 2);
    if (same)
        QCOMPARE(second, first); // the stored entry comes back
    else
        QCOMPARE(second.Attivita, attivita.trimmed());
    // The group of the first entry with that name: for "other group" the first entry's.
    QCOMPARE(f.sdk->FindTipoAttivita(attivita), QStringLiteral("Freni"));
}

void TestSdkRecords::catalogueNotAddedWhenAskedNotTo() {
    SdkFixture f;
    TipoAttivitaRec entry{.Attivita = QStringLiteral("Lavaggio"), .Tipo = QStringLiteral("Pulizia")};
    qint32 add = 0;
    QCOMPARE(f.sdk->GetIDTipoAttivita(entry, add), 0);
    QVERIFY(f.sdk->GetTipiAttivita().isEmpty());
    QCOMPARE(f.sdk->FindTipoAttivita(QStringLiteral("Lavaggio")), QString());
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadTipoAttivita(1));
}

// Two programs adding the same catalogue entry at once: the one that gets the lock second finds
// the entry the first added, and the catalogue keeps one entry.
void TestSdkRecords::catalogueEntryAddedMeanwhileByAnotherProgram() {
    SdkFixture f;
    QVERIFY(f.db->CheckConnessione());
    f.db->close();
    qint32 id = 0;
    qint32 add = -1;
    {
        ConcurrentWriter other(f.path());
        QVERIFY(other.locked());
        QVERIFY(other.whileWaiting(
            [&](VeltranovaSDK& sdk) {
                TipoAttivitaRec voce{.Attivita = QStringLiteral("Tagliando"), .Tipo = QStringLiteral("Motore")};
                skipOnDataError([&] { id = sdk.GetIDTipoAttivita(voce, add); });
            },
            [](QSqlDatabase& db) {
                QVERIFY(QSqlQuery(db).exec(
                    QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) VALUES ('tagliando ', 'MOTORE')")));
            }));
    }
    const QList<TipoAttivitaRec> voci = f.sdk->GetTipiAttivita();
    QCOMPARE(voci.size(), 1);
    QCOMPARE(id, voci.first().ID);
    QCOMPARE(add, 0); // found, not added
}

void TestSdkRecords::changeOfAnotherProgramIsNeverOverwritten_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"vehicle", "activity", "odometer reading", "fuel record", "cost", "wear-part reading"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestSdkRecords::changeOfAnotherProgramIsNeverOverwritten() {
    QFETCH(QString, kind);
    SdkFixture f;
    const QString targa = QStringLiteral("AA111AA");
    const qint32 idVeicolo = f.addVehicle(targa);
    f.addOneOfEach(idVeicolo, targa);
    // Program B: a connection of its own to the same file.
    SDKDatabase otherDb;
    otherDb.SetFileDatabase(f.path());
    VeltranovaSDK b(otherDb);
    VeltranovaSDK& a = *f.sdk;
    auto idOf = [&](const QString& table, const QString& key) {
        return SdkFixture::scalar(*f.db, QStringLiteral("SELECT max(%1) FROM %2").arg(key, table));
    };

    if (kind == QLatin1String("vehicle")) {
        rivalsOnOneRecord<VeicoloRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadVeicolo(targa); },
            [](VeltranovaSDK& sdk, VeicoloRec& v, const VeicoloRec* letto) {
                VeicoloRec r = v;
                r.IDVeicolo = 0; // as the editor writes it: by its plate
                if (!sdk.WriteVeicolo(r, letto))
                    QFAIL("not written");
            },
            [](VeicoloRec& v) { v.Modello = QStringLiteral("Punto"); },
            [](VeicoloRec& v) { v.Marca = QStringLiteral("Lancia"); });
    } else if (kind == QLatin1String("activity")) {
        const qint32 id = idOf(QStringLiteral("[Attivita Programmate]"), QStringLiteral("IDAttivitaProgrammata"));
        rivalsOnOneRecord<AttivitaRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadAttivita(id); },
            [](VeltranovaSDK& sdk, AttivitaRec& r, const AttivitaRec* letto) { sdk.WriteAttivita(r, letto); },
            [](AttivitaRec& r) { r.KMScadenza = 30000; }, [](AttivitaRec& r) { r.Note = QStringLiteral("B"); });
    } else if (kind == QLatin1String("odometer reading")) {
        const qint32 id = idOf(QStringLiteral("RilevamentiKM"), QStringLiteral("IDRilevamento"));
        rivalsOnOneRecord<RilevamentoKMRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadRilevamentoKM(id); },
            [](VeltranovaSDK& sdk, RilevamentoKMRec& r, const RilevamentoKMRec* letto) {
                sdk.WriteRilevamentoKM(r, letto);
            },
            [](RilevamentoKMRec& r) { r.KMRilevati = 2500; },
            [](RilevamentoKMRec& r) { r.Driver = QStringLiteral("B"); });
    } else if (kind == QLatin1String("fuel record")) {
        const qint32 id = idOf(QStringLiteral("SchedeCarburante"), QStringLiteral("IDRifornimento"));
        rivalsOnOneRecord<SchedaCarburanteRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadSchedaCarburante(id); },
            [](VeltranovaSDK& sdk, SchedaCarburanteRec& r, const SchedaCarburanteRec* letto) {
                sdk.WriteSchedaCarburante(r, letto);
            },
            [](SchedaCarburanteRec& r) { r.Quantita = 41.5f; },
            [](SchedaCarburanteRec& r) { r.Supplier = QStringLiteral("B"); });
    } else if (kind == QLatin1String("cost")) {
        const qint32 id = idOf(QStringLiteral("Costi"), QStringLiteral("IDCosto"));
        rivalsOnOneRecord<CostoRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadCosto(id); },
            [](VeltranovaSDK& sdk, CostoRec& r, const CostoRec* letto) { sdk.WriteCosto(r, letto); },
            [](CostoRec& r) { r.Importo = values::Currency(3000000); },
            [](CostoRec& r) { r.Descrizione = QStringLiteral("B"); });
    } else {
        const qint32 id = idOf(QStringLiteral("PartiUsuraRilevamenti"), QStringLiteral("IDParteRilevamento"));
        rivalsOnOneRecord<RilevamentoParteUsuraRec>(
            a, b, [&](VeltranovaSDK& sdk) { return sdk.ReadRilevamentoParteUsura(id); },
            [](VeltranovaSDK& sdk, RilevamentoParteUsuraRec& r, const RilevamentoParteUsuraRec* letto) {
                bool inserito = true;
                if (!sdk.WriteRilevamentoParteUsura(r, inserito, letto) || inserito)
                    QFAIL("not replaced");
            },
            [](RilevamentoParteUsuraRec& r) { r.KMFine = 900; }, [](RilevamentoParteUsuraRec& r) { r.KMInizio = 5; });
    }
    otherDb.close();
}

void TestSdkRecords::vehicleDeletedMeanwhileIsNotWrittenBack() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    const VeicoloRec letto = f.sdk->ReadVeicolo(QStringLiteral("AA111AA"));
    f.sdk->RemoveVeicolo(QStringLiteral("AA111AA"));
    VeicoloRec v = letto;
    v.IDVeicolo = 0;
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->WriteVeicolo(v, &letto));
    QVERIFY(!f.sdk->ExistsVeicolo(QStringLiteral("AA111AA")));
    // Without the record as read the plate is inserted again, as a new vehicle.
    QVERIFY(f.sdk->WriteVeicolo(v));
}

void TestSdkRecords::readingFuelCostRoundTrips() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));

    RilevamentoKMRec r{
        .KMRilevati = 123456, .Data = SdkFixture::date(2024, 2, 29), .IDVeicolo = id, .Driver = QStringLiteral("Anna")};
    f.sdk->WriteRilevamentoKM(r);
    QCOMPARE(f.sdk->ReadRilevamentoKM(r.IDRilevamento), r);
    r.KMRilevati = 123999;
    f.sdk->WriteRilevamentoKM(r);
    QCOMPARE(f.sdk->ReadRilevamentoKM(r.IDRilevamento).KMRilevati, 123999);

    SchedaCarburanteRec s{.IDVeicolo = id,
                          .Carburante = QStringLiteral("Gasolio"),
                          .DataRifornimento = SdkFixture::date(2024, 3, 1),
                          .Quantita = 42.37f,
                          .PrezzoUnitario = values::Currency(17890),
                          .Totale = values::Currency(758000),
                          .Km = 124000,
                          .Driver = QStringLiteral("Anna"),
                          .Supplier = QStringLiteral("Eni Bologna")};
    f.sdk->WriteSchedaCarburante(s);
    QCOMPARE(f.sdk->ReadSchedaCarburante(s.IDRifornimento), s);

    CostoRec c{.IDVeicolo = id,
               .Data = SdkFixture::date(2024, 3, 2),
               .Km = 124100,
               .Importo = values::Currency(1234500),
               .Descrizione = QStringLiteral("Gomme"),
               .TipoCosto = QStringLiteral("Ricambi"),
               .Note = QStringLiteral("invernali")};
    f.sdk->WriteCosto(c);
    QCOMPARE(f.sdk->ReadCosto(c.IDCosto), c);

    QList<RilevamentoKMRec> rl;
    QList<SchedaCarburanteRec> sl;
    QList<CostoRec> cl;
    QCOMPARE(f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), rl).RecordCount(), 1);
    QCOMPARE(f.sdk->OpenSchedeCarburante(QStringLiteral("AA111AA"), sl).RecordCount(), 1);
    const Recordset costi = f.sdk->OpenCosti(QStringLiteral("AA111AA"), cl);
    QCOMPARE(costi.RecordCount(), 1);
    QCOMPARE(cl, QList<CostoRec>{c});
    // Recordsets hand out days as dates and amounts as numbers.
    QCOMPARE(costi.at(0, QStringLiteral("Data")), QVariant(QDate(2024, 3, 2)));
    QCOMPARE(costi.at(0, QStringLiteral("Importo")).toDouble(), 123.45);
    QCOMPARE(f.sdk->OpenSchedeCarburante(QStringLiteral("AA111AA"), sl).at(0, QStringLiteral("Quantita")).toDouble(),
             42.37);

    f.sdk->RemoveRilevamentoKM(r.IDRilevamento);
    f.sdk->RemoveSchedaCarburante(s.IDRifornimento);
    f.sdk->RemoveCosto(c.IDCosto);
    QCOMPARE(f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), rl).RecordCount(), 0);
    QCOMPARE(f.sdk->OpenSchedeCarburante(QStringLiteral("AA111AA"), sl).RecordCount(), 0);
    QCOMPARE(f.sdk->OpenCosti(QStringLiteral("AA111AA"), cl).RecordCount(), 0);
    QVERIFY(rl.isEmpty() && sl.isEmpty() && cl.isEmpty());
}

void TestSdkRecords::recordOfMissingIdIsNotFound() {
    SdkFixture f;
    try {
        f.sdk->ReadCosto(42);
        QFAIL("no error");
    } catch (const DataError& e) {
        QCOMPARE(e.number(), int(DataError::NonTrovato));
        QVERIFY(!e.description().isEmpty());
    }
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadRilevamentoKM(42));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadSchedaCarburante(42));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadRilevamentoParteUsura(42));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->ReadParteUsura(42));
    // Updating a record that is not there writes nothing.
    CostoRec c;
    c.IDCosto = 42;
    c.IDVeicolo = f.addVehicle(QStringLiteral("AA111AA"));
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->WriteCosto(c));
    QList<CostoRec> cl;
    QCOMPARE(f.sdk->OpenCosti(QStringLiteral("AA111AA"), cl).RecordCount(), 0);
    // A record of a vehicle that does not exist is refused.
    RilevamentoKMRec r;
    r.IDVeicolo = 777;
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->WriteRilevamentoKM(r));
}

void TestSdkRecords::writesRefuseValuesBeyondRange_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("cost amount") << 0;
    QTest::newRow("fuel quantity infinite") << 1;
    QTest::newRow("fuel total") << 2;
    QTest::newRow("reading date not a number") << 3;
    QTest::newRow("activity date beyond year 9999") << 4;
}

void TestSdkRecords::writesRefuseValuesBeyondRange() {
    QFETCH(int, which);
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    auto write = [&] {
        switch (which) {
        case 0: {
            CostoRec c;
            c.IDVeicolo = id;
            c.Importo = values::Currency(9000000000000001LL); // 900 000 000 000,0001
            f.sdk->WriteCosto(c);
            break;
        }
        case 1: {
            SchedaCarburanteRec s;
            s.IDVeicolo = id;
            s.Quantita = std::numeric_limits<float>::infinity();
            f.sdk->WriteSchedaCarburante(s);
            break;
        }
        case 2: {
            SchedaCarburanteRec s;
            s.IDVeicolo = id;
            s.Totale = values::Currency(std::numeric_limits<qint64>::min());
            f.sdk->WriteSchedaCarburante(s);
            break;
        }
        case 3: {
            RilevamentoKMRec r;
            r.IDVeicolo = id;
            r.Data = values::Date(std::numeric_limits<double>::quiet_NaN());
            f.sdk->WriteRilevamentoKM(r);
            break;
        }
        default: {
            AttivitaRec a = f.activity(id, QStringLiteral("X"));
            a.DataScadenza = values::Date(3000000.0);
            f.sdk->WriteAttivita(a);
            break;
        }
        }
    };
    try {
        write();
        QFAIL("no error");
    } catch (const DataError& e) {
        QCOMPARE(e.number(), int(DataError::FuoriIntervallo));
    }
    QSqlQuery q(f.db->connection());
    QVERIFY(q.exec(QStringLiteral(
                "SELECT (SELECT count(*) FROM Costi) + (SELECT count(*) FROM SchedeCarburante) + "
                "(SELECT count(*) FROM RilevamentiKM) + (SELECT count(*) FROM [Attivita Programmate])")) &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestSdkRecords::costTypesAndDescriptions() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    const qint32 other = f.addVehicle(QStringLiteral("BB222BB"));
    auto cost = [&](qint32 v, const QString& tipo, const QString& descr) {
        CostoRec c;
        c.IDVeicolo = v;
        c.TipoCosto = tipo;
        c.Descrizione = descr;
        f.sdk->WriteCosto(c);
    };
    cost(id, QStringLiteral("Ricambi"), QStringLiteral("Gomme"));
    cost(id, QStringLiteral("Ricambi"), QStringLiteral("Gomme"));
    cost(id, QStringLiteral("Ricambi"), QStringLiteral("Batteria"));
    cost(id, QStringLiteral("assicurazione"), QStringLiteral("RCA"));
    cost(other, QStringLiteral("Bollo"), QStringLiteral("2024"));
    QCOMPARE(f.sdk->GetTipiCosto(QStringLiteral("AA111AA")),
             (QStringList{QStringLiteral("assicurazione"), QStringLiteral("Ricambi")}));
    QCOMPARE(f.sdk->GetDescrizioniCosto(QStringLiteral("AA111AA"), QStringLiteral("Ricambi")),
             (QStringList{QStringLiteral("Batteria"), QStringLiteral("Gomme")}));
    QVERIFY(f.sdk->GetDescrizioniCosto(QStringLiteral("AA111AA"), QStringLiteral("Bollo")).isEmpty());
}

void TestSdkRecords::wearPartsMatchDescription() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    f.addVehicle(QStringLiteral("BB222BB"));
    ParteUsuraRec p;
    p.Descrizione = QStringLiteral(" Pneumatici anteriori ");
    p.Attiva = true;
    QVERIFY(f.sdk->AddParteUsura(p, QStringLiteral("AA111AA")));
    QCOMPARE(p.IDVeicolo, id);
    QCOMPARE(p.Descrizione, QStringLiteral("Pneumatici anteriori"));

    QVERIFY(f.sdk->ExistsParteUsura(QStringLiteral("PNEUMATICI ANTERIORI"), QStringLiteral("AA111AA")));
    QVERIFY(!f.sdk->ExistsParteUsura(QStringLiteral("Pneumatici anteriori"), QStringLiteral("BB222BB")));
    QVERIFY(!f.sdk->ExistsParteUsura(QStringLiteral("Pneumatici anteriori"), QStringLiteral("NONE")));
    const ParteUsuraRec found =
        f.sdk->FindParteUsura(QStringLiteral("pneumatici anteriori"), QStringLiteral("AA111AA"));
    QCOMPARE(found.IDParte, p.IDParte);
    QCOMPARE(found.Descrizione, QStringLiteral("Pneumatici anteriori"));
    QVERIFY(found.Attiva);
    QCOMPARE(f.sdk->ReadParteUsura(p.IDParte), found);

    // A second part with the same description (any case) is refused through the event.
    ParteUsuraRec again;
    again.Descrizione = QStringLiteral("pneumatici ANTERIORI");
    QVERIFY(!f.sdk->AddParteUsura(again, QStringLiteral("AA111AA")));
    QCOMPARE(f.errors.size(), 1);
    QVERIFY_THROWS_EXCEPTION(DataError, f.sdk->FindParteUsura(QStringLiteral("Freni"), QStringLiteral("AA111AA")));
}

// Two programs adding the same wear part of a vehicle at once (in another case): the second is
// refused as a part that exists, and the vehicle keeps one part.
void TestSdkRecords::wearPartAddedMeanwhileByAnotherProgram() {
    SdkFixture f;
    const qint32 idVeicolo = f.addVehicle(QStringLiteral("AA111AA"));
    f.db->close();
    bool added = true;
    QStringList errors;
    {
        ConcurrentWriter other(f.path());
        QVERIFY(other.locked());
        QVERIFY(other.whileWaiting(
            [&](VeltranovaSDK& sdk) {
                QObject::connect(&sdk, &VeltranovaSDK::Error, [&](const QString& m) { errors.append(m); });
                ParteUsuraRec parte;
                parte.Descrizione = QStringLiteral("Freni");
                added = sdk.AddParteUsura(parte, QStringLiteral("AA111AA"));
            },
            [&](QSqlDatabase& db) {
                QSqlQuery q(db);
                QVERIFY(q.prepare(QStringLiteral("INSERT INTO PartiUsura (IDVeicolo, Descrizione, Attiva) "
                                                 "VALUES (?, 'FRENI', -1)")));
                q.addBindValue(idVeicolo);
                QVERIFY(q.exec());
            }));
    }
    QVERIFY(!added);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("esiste già")), qPrintable(errors.first()));
    QList<ParteUsuraRec> parti;
    bool conRilevamenti = false;
    f.sdk->OpenPartiUsuraRilevamenti(QStringLiteral("AA111AA"), parti, QString(), conRilevamenti);
    QCOMPARE(parti.size(), 1);
    QCOMPARE(parti.first().Descrizione, QStringLiteral("FRENI"));
}

void TestSdkRecords::wearPartReadingsList() {
    SdkFixture f;
    f.addVehicle(QStringLiteral("AA111AA"));
    ParteUsuraRec freni{.Descrizione = QStringLiteral("Freni"), .Attiva = false};
    ParteUsuraRec gomme{.Descrizione = QStringLiteral("Gomme"), .Attiva = true};
    QVERIFY(f.sdk->AddParteUsura(freni, QStringLiteral("AA111AA")));
    QVERIFY(f.sdk->AddParteUsura(gomme, QStringLiteral("AA111AA")));
    bool inserted = false;
    RilevamentoParteUsuraRec r1{
        .IDParte = freni.IDParte, .KMInizio = 0, .KMFine = 30000, .Data = SdkFixture::date(2023, 1, 1)};
    QVERIFY(f.sdk->WriteRilevamentoParteUsura(r1, inserted));
    QVERIFY(inserted);
    RilevamentoParteUsuraRec r2{
        .IDParte = gomme.IDParte, .KMInizio = 1000, .KMFine = 41000, .Data = SdkFixture::date(2024, 1, 1)};
    QVERIFY(f.sdk->WriteRilevamentoParteUsura(r2, inserted));
    r2.KMFine = 42000;
    QVERIFY(f.sdk->WriteRilevamentoParteUsura(r2, inserted));
    QVERIFY(!inserted);
    QCOMPARE(f.sdk->ReadRilevamentoParteUsura(r2.IDParteRilevamento), r2);

    QList<ParteUsuraRec> parti;
    bool with = false;
    Recordset all = f.sdk->OpenPartiUsuraRilevamenti(QStringLiteral("AA111AA"), parti, QString(), with);
    QCOMPARE(all.RecordCount(), 2);
    QCOMPARE(parti.size(), 2);
    for (const char* field : {"IDParteRilevamento", "Descrizione", "KMInizio", "KMFine", "Data", "Attiva"})
        QVERIFY2(all.hasField(QString::fromLatin1(field)), field);
    // Active parts first: the report starts a new header where Attiva changes.
    QCOMPARE(all.at(0, QStringLiteral("Descrizione")).toString(), QStringLiteral("Gomme"));
    QCOMPARE(all.at(0, QStringLiteral("Attiva")), QVariant(true));
    QCOMPARE(all.at(1, QStringLiteral("Attiva")), QVariant(false));

    with = true;
    Recordset one = f.sdk->OpenPartiUsuraRilevamenti(QStringLiteral("AA111AA"), parti, QStringLiteral("freni"), with);
    QCOMPARE(one.RecordCount(), 1);
    QCOMPARE(one.at(0, QStringLiteral("KMFine")).toInt(), 30000);
    QCOMPARE(parti.size(), 1);
    QCOMPARE(parti.first().Rilevamenti, QList<RilevamentoParteUsuraRec>{r1});
    QCOMPARE(
        f.sdk->OpenPartiUsuraRilevamenti(QStringLiteral("AA111AA"), parti, QStringLiteral("Nuova"), with).RecordCount(),
        0);

    // A reading for a part that does not exist: false, the event, nothing written.
    RilevamentoParteUsuraRec bad{.IDParte = 999, .KMInizio = 0, .KMFine = 1, .Data = SdkFixture::date(2024, 1, 1)};
    QVERIFY(!f.sdk->WriteRilevamentoParteUsura(bad, inserted));
    QCOMPARE(f.errors.size(), 1);
    f.sdk->RemoveRilevamentoParteUsura(r1.IDParteRilevamento);
    QCOMPARE(f.sdk->OpenPartiUsuraRilevamenti(QStringLiteral("AA111AA"), parti, QString(), with).RecordCount(), 1);
}

void TestSdkRecords::recordsetFieldsWhateverTheCase() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    f.addReading(id, SdkFixture::date(2024, 1, 1), 1500);
    QList<RilevamentoKMRec> list;
    const Recordset rs = f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), list);
    QCOMPARE(rs.at(0, QStringLiteral("KmRilevati")).toInt(), 1500);
    QCOMPARE(rs.at(0, QStringLiteral("kmrilevati")).toInt(), 1500);
    QCOMPARE(rs.at(0, QStringLiteral("KMRILEVATI")).toInt(), 1500);
    QCOMPARE(rs.at(0, QStringLiteral("data")), QVariant(QDate(2024, 1, 1)));
    QVERIFY(!rs.hasField(QStringLiteral("Targa")));
    QVERIFY_THROWS_EXCEPTION(DataError, rs.at(0, QStringLiteral("Targa")));
}

void TestSdkRecords::componentReadsTypeValuesAsQtSql_data() {
    // The component reads its own lists and the callers' SQL texts (OpenQuery) on the engine
    // straight, keeping the cells as the engine gives them until they are read. Both must hand out
    // the same names, types and values as QtSql.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("bound");
    QTest::newRow("integer") << "SELECT 42 AS n" << QVariant();
    QTest::newRow("large integer") << "SELECT 9007199254740993 AS n" << QVariant();
    QTest::newRow("real") << "SELECT 2.5 AS n" << QVariant();
    QTest::newRow("text") << "SELECT 'l''olio è' AS n" << QVariant();
    QTest::newRow("null") << "SELECT NULL AS n" << QVariant();
    QTest::newRow("blob") << "SELECT x'00ff41' AS n" << QVariant();
    QTest::newRow("empty blob") << "SELECT x'' AS n" << QVariant();
    QTest::newRow("empty text") << "SELECT '' AS n" << QVariant();
    QTest::newRow("null day") << "SELECT NULL AS DataScadenza" << QVariant();
    QTest::newRow("null beside a day") << "SELECT NULL AS n, '2024-01-02' AS Data" << QVariant();
    QTest::newRow("text in a Boolean column") << "SELECT 'sì' AS Controllata" << QVariant();
    QTest::newRow("real in a Boolean column") << "SELECT 0.5 AS Controllata" << QVariant();
    QTest::newRow("stored day") << "SELECT '2024-02-29' AS DataScadenza" << QVariant();
    QTest::newRow("not a day") << "SELECT '2024-02-30' AS Data" << QVariant();
    QTest::newRow("null day") << "SELECT NULL AS Data" << QVariant();
    QTest::newRow("Boolean") << "SELECT -1 AS Controllata" << QVariant();
    QTest::newRow("quoted name") << "SELECT 7 AS \"Targa\"" << QVariant();
    QTest::newRow("bound text") << "SELECT ? AS n" << QVariant(QStringLiteral("AB'12 3"));
    QTest::newRow("bound integer") << "SELECT ? AS n" << QVariant(qint32(-2147483647 - 1));
    QTest::newRow("bound real") << "SELECT ? AS n" << QVariant(12.3456);
    QTest::newRow("bound null") << "SELECT ? AS n" << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("bound day") << "SELECT ? AS Data" << QVariant(QStringLiteral("2023-12-31"));
}

void TestSdkRecords::componentReadsTypeValuesAsQtSql() {
    QFETCH(QString, sql);
    QFETCH(QVariant, bound);
    SdkFixture f;
    const QVariantList values = bound.isValid() ? QVariantList{bound} : QVariantList{};
    for (int run = 0; run < 2; ++run) { // the second run reuses the statement and its layout
        const Recordset mine = f.db->select(sql, values, QStringLiteral("test"));
        QSqlQuery q(f.db->connection());
        QVERIFY(q.prepare(sql));
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        QVERIFY(q.exec());
        const Recordset qt = Recordset::fromQuery(q);
        QCOMPARE(mine.RecordCount(), 1);
        QCOMPARE(mine.fieldNames(), qt.fieldNames());
        const QVariant a = mine.at(0, 0), b = qt.at(0, 0);
        QCOMPARE(a.isNull(), b.isNull());
        QCOMPARE(a.typeId(), b.typeId());
        QCOMPARE(a, b);
        if (values.isEmpty()) {
            qint32 rows = 0;
            const Recordset once = f.db->OpenQuery(sql, QStringLiteral("test"), rows);
            QCOMPARE(rows, 1);
            QCOMPARE(once.fieldNames(), qt.fieldNames());
            const QVariant c = once.at(0, 0);
            QCOMPARE(c.isNull(), b.isNull());
            QCOMPARE(c.typeId(), b.typeId());
            QCOMPARE(c, b);
        }
    }
}

void TestSdkRecords::recordsetKeepsNulls() {
    SdkFixture f;
    const qint32 id = f.addVehicle(QStringLiteral("AA111AA"));
    QSqlQuery q(f.db->connection());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO RilevamentiKM (IDVeicolo, Data, KMRilevati, Driver) VALUES (%1, NULL, "
                                  "10, NULL)")
                       .arg(id)));
    QList<RilevamentoKMRec> list;
    const Recordset rs = f.sdk->OpenRilevamentiKM(QStringLiteral("AA111AA"), list);
    QVERIFY(rs.at(0, QStringLiteral("Driver")).isNull());
    QVERIFY(rs.at(0, QStringLiteral("Data")).isNull());
    QVERIFY(!rs.at(0, QStringLiteral("KMRilevati")).isNull());
    // The record gets the empty values.
    QCOMPARE(list.first().Data, values::kEmptyDate);
    QVERIFY(list.first().Driver.isEmpty());
}

void TestSdkRecords::recordsetNavigation() {
    Recordset rs({QStringLiteral("A"), QStringLiteral("B")}, {1, QStringLiteral("x"), 2, QVariant()});
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.FieldCount(), 2);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.field(QStringLiteral("a")).toInt(), 1);
    rs.MoveNext();
    QCOMPARE(rs.field(QStringLiteral("A")).toInt(), 2);
    QVERIFY(rs.field(QStringLiteral("b")).isNull());
    rs.MoveNext();
    QVERIFY(rs.Eof());
    QVERIFY_THROWS_EXCEPTION(DataError, rs.field(QStringLiteral("A")));
    rs.MoveFirst();
    QCOMPARE(rs.value(1).toString(), QStringLiteral("x"));
    int rows = 0;
    for (const Recordset::Row& row : rs)
        rows += row.field(QStringLiteral("A")).toInt();
    QCOMPARE(rows, 3);
    // A copy walks on its own.
    Recordset copy = rs;
    copy.MoveLast();
    QCOMPARE(copy.field(QStringLiteral("A")).toInt(), 2);
    QCOMPARE(rs.field(QStringLiteral("A")).toInt(), 1);

    Recordset empty;
    QVERIFY(empty.Eof());
    QVERIFY(empty.Bof());
    QCOMPARE(empty.RecordCount(), 0);
}

void TestSdkRecords::cellGroupsNumberEqualCellsAlike_data() {
    QTest::addColumn<QString>("rows"); // VALUES rows of one column
    QTest::newRow("sorted repeats") << "(1), (1), (2), (2), (2), (3)";
    QTest::newRow("repeats apart") << "('b'), ('a'), ('b'), (NULL), ('a'), (NULL), ('b')";
    QTest::newRow("equal in value, not in type") << "(1), (1.0), ('1'), (x'31'), (1), ('1'), (1.0), (x'31')";
    QTest::newRow("zero and minus zero") << "(0.0), (-0.0), (0.0), (-0.0), (0)";
    QTest::newRow("empty texts, blobs and nulls") << "(''), (x''), (NULL), (''), (x''), (NULL)";
    QTest::newRow("case and space") << "('Olio'), ('olio'), ('olio '), ('Olio'), ('olio')";
    QTest::newRow("stored days") << "('2024-02-29'), ('2024-03-01'), ('2024-02-29'), ('2024-02-30')";
    QTest::newRow("one row") << "('solo')";
}

void TestSdkRecords::cellGroupsNumberEqualCellsAlike() {
    QFETCH(QString, rows);
    SdkFixture f;
    qint32 count = 0;
    const Recordset engine = f.db->OpenQuery(QStringLiteral("SELECT column1 AS Data FROM (VALUES %1)").arg(rows),
                                             QStringLiteral("test"), count);
    QList<QVariant> cells;
    for (qint32 r = 0; r < engine.RecordCount(); ++r)
        cells << engine.at(r, 0);
    const Recordset given(engine.fieldNames(), cells);
    for (const Recordset* rs : {&engine, &given}) {
        qint32 groups = -1;
        const std::vector<qint32> number = rs->cellGroups(0, groups);
        QCOMPARE(qint32(number.size()), rs->RecordCount());
        qint32 next = 0;
        for (qint32 r = 0; r < rs->RecordCount(); ++r) {
            // Counted from 0 in the order the numbers first come.
            QVERIFY(number[size_t(r)] <= next);
            if (number[size_t(r)] == next)
                ++next;
            for (qint32 o = 0; o < rs->RecordCount(); ++o) {
                const bool same = rs->sameCell(r, o, 0);
                if (number[size_t(r)] == number[size_t(o)])
                    QVERIFY2(same, qPrintable(QStringLiteral("rows %1 and %2").arg(r).arg(o)));
                // From the engine, equal cells always share their number; given, the one above.
                else if (rs == &engine || o == r - 1)
                    QVERIFY2(!same, qPrintable(QStringLiteral("rows %1 and %2").arg(r).arg(o)));
            }
        }
        QCOMPARE(groups, next);
    }
    QVERIFY_THROWS_EXCEPTION(DataError, engine.cellGroups(1, count));
}

QTEST_GUILESS_MAIN(TestSdkRecords)
#include "test_sdk_records.moc"
