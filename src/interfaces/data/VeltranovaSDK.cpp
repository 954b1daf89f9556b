// The facade's vehicles, odometer readings, fuel records and costs, and the reports' SQL. The
// deadlines and km, the activities and the wear parts have files of their own (Sdk*.cpp).

#include "interfaces/data/VeltranovaSDK.h"

#include "interfaces/data/RecordStore.h"

#include <QFileInfo>

#include <optional>

using namespace tables;

namespace {

const QString& kSource = storeSource();

QStringList textsOf(const Recordset& rs) {
    QStringList list;
    list.reserve(rs.RecordCount());
    for (const Recordset::Row& row : rs)
        list.append(row.value(0).toString());
    return list;
}

// The records of one vehicle, newest first.
template <typename Rec>
Recordset openOfVehicle(VeltranovaSDK& sdk, const Table<Rec>& t, const QString& order, const QString& targa,
                        QList<Rec>& records) {
    const QString sql = t.sql.select + QStringLiteral(" WHERE [IDVeicolo] = :IDVeicolo ORDER BY ") + order;
    return open(sdk.database(), t, sql, {{QStringLiteral(":IDVeicolo"), sdk.GetIDVeicolo(targa)}}, records);
}

const QString kNessunRecord = QStringLiteral("Nessun record di %1 con id %2");

std::optional<qint32> idOfPlate(SDKDatabase& db, const QString& targa) {
    const Recordset rs = db.select(QStringLiteral("SELECT IDVeicolo FROM Veicoli WHERE Targa = :Targa"),
                                   {{QStringLiteral(":Targa"), textValue(targa)}}, kSource);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return int32Value(rs.at(0, 0), QStringLiteral("IDVeicolo"));
}

} // namespace

VeltranovaSDK::VeltranovaSDK(QObject* parent) : VeltranovaSDK(sharedSDKDatabase(), parent) {}

VeltranovaSDK::VeltranovaSDK(SDKDatabase& database, QObject* parent) : QObject(parent), m_db(database) {}

// ---- Vehicles ------------------------------------------------------------------------------------

QStringList VeltranovaSDK::GetTarghe() {
    return textsOf(
        m_db.select(QStringLiteral("SELECT Targa FROM Veicoli ORDER BY Targa COLLATE NOCASE, Targa"), {}, kSource));
}

qint32 VeltranovaSDK::CountVeicoli() {
    const Recordset rs = m_db.select(QStringLiteral("SELECT count(*) FROM Veicoli"), {}, kSource);
    return int32Value(rs.at(0, 0), QStringLiteral("count"));
}

bool VeltranovaSDK::ExistsVeicolo(const QString& targa) {
    return m_db.select(QStringLiteral("SELECT 1 FROM Veicoli WHERE Targa = :Targa"),
                       {{QStringLiteral(":Targa"), textValue(targa)}}, kSource)
               .RecordCount() > 0;
}

qint32 VeltranovaSDK::GetIDVeicolo(const QString& targa) {
    const std::optional<qint32> id = idOfPlate(m_db, targa);
    if (!id)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    return *id;
}

VeicoloRec VeltranovaSDK::ReadVeicolo(const QString& targa, bool attivita, bool rilevamentiKM, bool costi,
                                      bool schedeCarburante, bool partiUsura) {
    static const QString sql = veicoli().sql.select + QStringLiteral(" WHERE [Targa] = :Targa");
    VeicoloRec v = readOne(m_db, veicoli(), sql, {{QStringLiteral(":Targa"), textValue(targa)}},
                           QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    if (attivita)
        OpenAttivitaProgrammate(targa, v.AttivitaProgrammate, false, false);
    if (rilevamentiKM)
        OpenRilevamentiKM(targa, v.RilevamentiKM);
    if (costi)
        OpenCosti(targa, v.Costi);
    if (schedeCarburante)
        OpenSchedeCarburante(targa, v.SchedeCarburante);
    if (partiUsura) {
        bool conRilevamenti = true;
        OpenPartiUsuraRilevamenti(targa, v.PartiUsura, QString(), conRilevamenti);
    }
    return v;
}

bool VeltranovaSDK::WriteVeicolo(VeicoloRec& veicolo, const VeicoloRec* letto) {
    try {
        if (veicolo.Targa.trimmed().isEmpty())
            throw DataError(DataError::FuoriIntervallo, kSource, QStringLiteral("Targa mancante"));
        SDKDatabase::Transaction t(m_db, kSource);
        VeicoloRec record = veicolo;
        if (record.IDVeicolo == 0) // the vehicle with this plate, if there is one, is replaced
            record.IDVeicolo = idOfPlate(m_db, record.Targa).value_or(0);
        // The vehicle read under this plate is gone, or another vehicle has its plate now.
        const bool sameVehicle = letto && letto->IDVeicolo != 0 && letto->Targa == record.Targa;
        if (sameVehicle && record.IDVeicolo != letto->IDVeicolo)
            throw changedElsewhere({});
        const qint32 id =
            write(m_db, veicoli(), record, QStringLiteral("Nessun veicolo con id %1"), sameVehicle ? letto : nullptr);
        t.commit();
        veicolo.IDVeicolo = id;
        return true;
    } catch (const DataError& e) {
        return writeFailed(e);
    }
}

bool VeltranovaSDK::writeFailed(const DataError& e) {
    if (e.number() == DataError::ModificatoAltrove)
        throw;
    emit Error(e.description());
    return false;
}

void VeltranovaSDK::RemoveVeicolo(const QString& targa) {
    SDKDatabase::Transaction t(m_db, kSource);
    m_db.run(QStringLiteral("DELETE FROM Veicoli WHERE Targa = :Targa"), {{QStringLiteral(":Targa"), textValue(targa)}},
             kSource)
        .finish();
    t.commit();
}

VeicoloRec VeltranovaSDK::GetVeicoloPredefinito() {
    const Recordset rs = m_db.select(
        QStringLiteral("SELECT Targa FROM Veicoli ORDER BY (Attivo <> 0) DESC, Targa COLLATE NOCASE, Targa LIMIT 1"),
        {}, kSource);
    if (rs.RecordCount() == 0)
        return VeicoloRec{};
    return ReadVeicolo(rs.at(0, 0).toString());
}

QString VeltranovaSDK::GetUnitaDistanzaDefault() {
    return QStringLiteral("Km");
}

QString VeltranovaSDK::GetUnitaCapacitaDefault() {
    return QStringLiteral("l");
}

// ---- Odometer readings, fuel records, costs ---------------------------------------------------------

Recordset VeltranovaSDK::OpenRilevamentiKM(const QString& targa, QList<RilevamentoKMRec>& rilevamenti) {
    return openOfVehicle(*this, rilevamentiKM(), QStringLiteral("Data DESC, KMRilevati DESC, IDRilevamento DESC"),
                         targa, rilevamenti);
}

RilevamentoKMRec VeltranovaSDK::ReadRilevamentoKM(qint32 id) {
    return readByKey(m_db, rilevamentiKM(), id, QStringLiteral("Nessun rilevamento km con id %1").arg(id));
}

void VeltranovaSDK::RemoveRilevamentoKM(qint32 id) {
    remove(m_db, rilevamentiKM(), id);
}

void VeltranovaSDK::WriteRilevamentoKM(RilevamentoKMRec& r, const RilevamentoKMRec* letto) {
    r.IDRilevamento = write(m_db, rilevamentiKM(), r, kNessunRecord.arg(rilevamentiKM().name), letto);
}

Recordset VeltranovaSDK::OpenSchedeCarburante(const QString& targa, QList<SchedaCarburanteRec>& schede) {
    return openOfVehicle(*this, schedeCarburante(), QStringLiteral("DataRifornimento DESC, IDRifornimento DESC"), targa,
                         schede);
}

SchedaCarburanteRec VeltranovaSDK::ReadSchedaCarburante(qint32 id) {
    return readByKey(m_db, schedeCarburante(), id, QStringLiteral("Nessuna scheda carburante con id %1").arg(id));
}

void VeltranovaSDK::RemoveSchedaCarburante(qint32 id) {
    remove(m_db, schedeCarburante(), id);
}

void VeltranovaSDK::WriteSchedaCarburante(SchedaCarburanteRec& s, const SchedaCarburanteRec* letto) {
    s.IDRifornimento = write(m_db, schedeCarburante(), s, kNessunRecord.arg(schedeCarburante().name), letto);
}

Recordset VeltranovaSDK::OpenCosti(const QString& targa, QList<CostoRec>& lista) {
    return openOfVehicle(*this, costi(), QStringLiteral("Data DESC, IDCosto DESC"), targa, lista);
}

CostoRec VeltranovaSDK::ReadCosto(qint32 id) {
    return readByKey(m_db, costi(), id, QStringLiteral("Nessun costo con id %1").arg(id));
}

void VeltranovaSDK::RemoveCosto(qint32 id) {
    remove(m_db, costi(), id);
}

void VeltranovaSDK::WriteCosto(CostoRec& c, const CostoRec* letto) {
    c.IDCosto = write(m_db, costi(), c, kNessunRecord.arg(costi().name), letto);
}

QStringList VeltranovaSDK::GetTipiCosto(const QString& targa) {
    return textsOf(m_db.select(QStringLiteral("SELECT DISTINCT TipoCosto FROM Costi WHERE IDVeicolo = :IDVeicolo AND "
                                              "TipoCosto IS NOT NULL ORDER BY TipoCosto COLLATE NOCASE, TipoCosto"),
                               {{QStringLiteral(":IDVeicolo"), GetIDVeicolo(targa)}}, kSource));
}

QStringList VeltranovaSDK::GetDescrizioniCosto(const QString& targa, const QString& tipo) {
    return textsOf(m_db.select(
        QStringLiteral("SELECT DISTINCT Descrizione FROM Costi WHERE IDVeicolo = :IDVeicolo AND TipoCosto = :TipoCosto "
                       "AND Descrizione IS NOT NULL ORDER BY Descrizione COLLATE NOCASE, Descrizione"),
        {{QStringLiteral(":IDVeicolo"), GetIDVeicolo(targa)}, {QStringLiteral(":TipoCosto"), textValue(tipo)}},
        kSource));
}

// ---- Reports and free SELECT text -------------------------------------------------------------------

QString VeltranovaSDK::GetConnectionStringReport(qint32 tipo) {
    if (tipo != 0)
        throw DataError(DataError::NonGestito, kSource, QStringLiteral("Connessione di tipo %1 non gestita").arg(tipo));
    return QFileInfo(m_db.GetFileDatabase()).absoluteFilePath();
}

Recordset VeltranovaSDK::OpenRecordset(const QString& sql) {
    qint32 righe = 0;
    return m_db.OpenQuery(sql, QStringLiteral("VeltranovaSDK.OpenRecordset"), righe);
}
