#include "interfaces/VeltranovaSDK.h"

#include "interfaces/Clock.h"
#include "interfaces/DataError.h"
#include "interfaces/SDKDatabase.h"
#include "interfaces/Schema.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kSource = QStringLiteral("VeltranovaSDK");

// ---- Values between records and columns -------------------------------------------------------

QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QVariant flag(bool b) {
    return QVariant(int(schema::boolToStored(b)));
}

QVariant day(values::Date d) {
    return schema::dateToStored(d, kSource);
}

QVariant money(values::Currency c, const QString& field) {
    const double v = values::currencyToDouble(c);
    if (!(std::fabs(v) <= schema::kMaxImporto))
        throw DataError(DataError::FuoriIntervallo, kSource,
                        QStringLiteral("Importo fuori dall'intervallo ammesso nel campo %1").arg(field));
    return v;
}

// A Single is stored as the double of its shortest decimal text, so 12.3f reads back as 12.3.
QVariant single(float f, const QString& field) {
    if (!std::isfinite(f))
        throw DataError(DataError::FuoriIntervallo, kSource,
                        QStringLiteral("Numero fuori dall'intervallo ammesso nel campo %1").arg(field));
    return values::shortestDecimal(f);
}

qint32 int32Of(const QVariant& v, const QString& field) {
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw DataError(DataError::FuoriIntervallo, kSource,
                        QStringLiteral("Valore fuori dall'intervallo del campo %1").arg(field));
    return qint32(n);
}

values::Currency moneyOf(const QVariant& v, const QString& field) {
    if (v.isNull())
        return 0;
    const auto c = values::currencyFromDouble(v.toDouble());
    if (!c)
        throw DataError(DataError::FuoriIntervallo, kSource,
                        QStringLiteral("Importo fuori dall'intervallo nel campo %1").arg(field));
    return *c;
}

float singleOf(const QVariant& v) {
    return v.isNull() ? 0.0f : float(v.toDouble());
}

bool flagOf(const QVariant& v) {
    return !v.isNull() && v.toBool();
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Descriptions and catalogue entries are matched without case and surrounding blanks.
QString matchKey(const QString& s) {
    return s.trimmed().toCaseFolded();
}

// Today in the stored form of a day, for comparisons in SQL.
QString today() {
    return schema::dateToStored(values::fromQDate(appclock::today()), kSource);
}

DataError notFound(const QString& what) {
    return DataError(DataError::NonTrovato, kSource, what);
}

// ---- SQL of the component ---------------------------------------------------------------------

const QString kVeicoloColumns = QStringLiteral(
    "IDVeicolo, Classe, Marca, Modello, Descrizione_modello, Cilindrata, PotenzaFiscale, PotenzaKW, Alimentazione, "
    "Descrizione_motore, Targa, Matricola, Usato, Attuale_Proprietario, [Informazioni_attuale_ proprietario], "
    "Ultimo_Proprietario, Informazioni_ultimo_proprietario, Data_Costruzione, Data_Immatricolazione, "
    "[Località_Immatricolazione], Data_Acquisto, Data_Possesso, [Località_Acquisto], CostoAcquisto, ModalitaAcquisto, "
    "KmIniziali, Attivo, KmPrevistiMese, ConsumoMedio, PossessorePrincipale, PossessoreSecondario, Aziendale, "
    "ProspettivaVitaKm, Note, UnitaDistanza, UnitaCapacita");

// The vehicle's current km: its latest reading (latest day, then highest km), else the km it
// started with.
const QString kKmAttuali =
    QStringLiteral("COALESCE((SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo "
                   "ORDER BY r.Data DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1), v.KmIniziali)");

// The km a vehicle had reached on a day (readings up to that day), for the period reports.
QString kmAlGiorno(const QString& comparison) {
    return QStringLiteral("COALESCE((SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo "
                          "AND r.Data %1 ? ORDER BY r.Data DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1), "
                          "v.KmIniziali)")
        .arg(comparison);
}

const QString kAttivitaColumns = QStringLiteral(
    "a.IDAttivitaProgrammata, a.IDVeicolo, a.IDTipoAttivita, t.Attivita, t.Tipo, a.Importo, a.DataScadenza, "
    "a.KMScadenza, a.Note, a.Periodica, a.OgniKm, a.OgniMesi, a.UsaData, a.UsaKm, a.PreavvisoKm, a.PreavvisoGiorni, "
    "a.Controllata, a.Driver");
const QString kAttivitaFrom =
    QStringLiteral(" FROM [Attivita Programmate] a JOIN TipiAttivita t ON t.ID = a.IDTipoAttivita");

const QString kScadenzeColumns = QStringLiteral(
    "SELECT a.IDAttivitaProgrammata, a.IDVeicolo, v.Targa, v.Marca, v.Modello, t.Attivita, t.Tipo, a.DataScadenza, "
    "a.KMScadenza, a.Importo, a.Controllata");
const QString kScadenzeFrom = QStringLiteral(" FROM [Attivita Programmate] a JOIN Veicoli v ON v.IDVeicolo = "
                                             "a.IDVeicolo JOIN TipiAttivita t ON t.ID = a.IDTipoAttivita");

const QString kRilevamentoColumns = QStringLiteral("IDRilevamento, IDVeicolo, Data, KMRilevati, Driver");
const QString kSchedaColumns = QStringLiteral(
    "IDRifornimento, IDVeicolo, Carburante, DataRifornimento, Quantita, PrezzoUnitario, Totale, Km, Driver, Supplier");
const QString kCostoColumns = QStringLiteral("IDCosto, IDVeicolo, Data, Km, Importo, Descrizione, TipoCosto, Note");
const QString kRilevamentoParteColumns = QStringLiteral("IDParteRilevamento, IDParte, KMInizio, KMFine, Data");

// ---- Rows to records ---------------------------------------------------------------------------

VeicoloRec veicoloFrom(const Recordset::Row& r) {
    VeicoloRec v;
    int i = 0;
    v.IDVeicolo = int32Of(r.value(i++), QStringLiteral("IDVeicolo"));
    v.Classe = textOf(r.value(i++));
    v.Marca = textOf(r.value(i++));
    v.Modello = textOf(r.value(i++));
    v.Descrizione_modello = textOf(r.value(i++));
    v.Cilindrata = textOf(r.value(i++));
    v.PotenzaFiscale = textOf(r.value(i++));
    v.PotenzaKW = textOf(r.value(i++));
    v.Alimentazione = textOf(r.value(i++));
    v.Descrizione_motore = textOf(r.value(i++));
    v.Targa = textOf(r.value(i++));
    v.Matricola = textOf(r.value(i++));
    v.Usato = flagOf(r.value(i++));
    v.Attuale_Proprietario = textOf(r.value(i++));
    v.Informazioni_attuale_proprietario = textOf(r.value(i++));
    v.Ultimo_Proprietario = textOf(r.value(i++));
    v.Informazioni_ultimo_proprietario = textOf(r.value(i++));
    v.Data_Costruzione = schema::dateValue(r.value(i++));
    v.Data_Immatricolazione = schema::dateValue(r.value(i++));
    v.Località_Immatricolazione = textOf(r.value(i++));
    v.Data_Acquisto = schema::dateValue(r.value(i++));
    v.Data_Possesso = schema::dateValue(r.value(i++));
    v.Località_Acquisto = textOf(r.value(i++));
    v.CostoAcquisto = moneyOf(r.value(i++), QStringLiteral("CostoAcquisto"));
    v.ModalitaAcquisto = textOf(r.value(i++));
    v.KmIniziali = int32Of(r.value(i++), QStringLiteral("KmIniziali"));
    v.Attivo = flagOf(r.value(i++));
    v.KmPrevistiMese = int32Of(r.value(i++), QStringLiteral("KmPrevistiMese"));
    v.ConsumoMedio = singleOf(r.value(i++));
    v.PossessorePrincipale = textOf(r.value(i++));
    v.PossessoreSecondario = textOf(r.value(i++));
    v.Aziendale = flagOf(r.value(i++));
    v.ProspettivaVitaKm = int32Of(r.value(i++), QStringLiteral("ProspettivaVitaKm"));
    v.Note = textOf(r.value(i++));
    v.UnitaDistanza = textOf(r.value(i++));
    v.UnitaCapacita = textOf(r.value(i++));
    return v;
}

QVariantList veicoloValues(const VeicoloRec& v) {
    return {text(v.Classe),
            text(v.Marca),
            text(v.Modello),
            text(v.Descrizione_modello),
            text(v.Cilindrata),
            text(v.PotenzaFiscale),
            text(v.PotenzaKW),
            text(v.Alimentazione),
            text(v.Descrizione_motore),
            text(v.Targa),
            text(v.Matricola),
            flag(v.Usato),
            text(v.Attuale_Proprietario),
            text(v.Informazioni_attuale_proprietario),
            text(v.Ultimo_Proprietario),
            text(v.Informazioni_ultimo_proprietario),
            day(v.Data_Costruzione),
            day(v.Data_Immatricolazione),
            text(v.Località_Immatricolazione),
            day(v.Data_Acquisto),
            day(v.Data_Possesso),
            text(v.Località_Acquisto),
            money(v.CostoAcquisto, QStringLiteral("CostoAcquisto")),
            text(v.ModalitaAcquisto),
            v.KmIniziali,
            flag(v.Attivo),
            v.KmPrevistiMese,
            single(v.ConsumoMedio, QStringLiteral("ConsumoMedio")),
            text(v.PossessorePrincipale),
            text(v.PossessoreSecondario),
            flag(v.Aziendale),
            v.ProspettivaVitaKm,
            text(v.Note),
            text(v.UnitaDistanza),
            text(v.UnitaCapacita)};
}

AttivitaRec attivitaFrom(const Recordset::Row& r) {
    AttivitaRec a;
    a.IDAttivitaProgrammata = int32Of(r.value(0), QStringLiteral("IDAttivitaProgrammata"));
    a.IDVeicolo = int32Of(r.value(1), QStringLiteral("IDVeicolo"));
    a.TipoAttivita.ID = int32Of(r.value(2), QStringLiteral("IDTipoAttivita"));
    a.TipoAttivita.Attivita = textOf(r.value(3));
    a.TipoAttivita.Tipo = textOf(r.value(4));
    a.Importo = moneyOf(r.value(5), QStringLiteral("Importo"));
    a.DataScadenza = schema::dateValue(r.value(6));
    a.KMScadenza = int32Of(r.value(7), QStringLiteral("KMScadenza"));
    a.Note = textOf(r.value(8));
    a.Periodica = flagOf(r.value(9));
    a.OgniKm = int32Of(r.value(10), QStringLiteral("OgniKm"));
    a.OgniMesi = int32Of(r.value(11), QStringLiteral("OgniMesi"));
    a.UsaData = flagOf(r.value(12));
    a.UsaKm = flagOf(r.value(13));
    a.PreavvisoKm = int32Of(r.value(14), QStringLiteral("PreavvisoKm"));
    a.PreavvisoGiorni = int32Of(r.value(15), QStringLiteral("PreavvisoGiorni"));
    a.Controllata = flagOf(r.value(16));
    a.Driver = textOf(r.value(17));
    return a;
}

RilevamentoKMRec rilevamentoFrom(const Recordset::Row& r) {
    RilevamentoKMRec k;
    k.IDRilevamento = int32Of(r.value(0), QStringLiteral("IDRilevamento"));
    k.IDVeicolo = int32Of(r.value(1), QStringLiteral("IDVeicolo"));
    k.Data = schema::dateValue(r.value(2));
    k.KMRilevati = int32Of(r.value(3), QStringLiteral("KMRilevati"));
    k.Driver = textOf(r.value(4));
    return k;
}

SchedaCarburanteRec schedaFrom(const Recordset::Row& r) {
    SchedaCarburanteRec s;
    s.IDRifornimento = int32Of(r.value(0), QStringLiteral("IDRifornimento"));
    s.IDVeicolo = int32Of(r.value(1), QStringLiteral("IDVeicolo"));
    s.Carburante = textOf(r.value(2));
    s.DataRifornimento = schema::dateValue(r.value(3));
    s.Quantita = singleOf(r.value(4));
    s.PrezzoUnitario = moneyOf(r.value(5), QStringLiteral("PrezzoUnitario"));
    s.Totale = moneyOf(r.value(6), QStringLiteral("Totale"));
    s.Km = int32Of(r.value(7), QStringLiteral("Km"));
    s.Driver = textOf(r.value(8));
    s.Supplier = textOf(r.value(9));
    return s;
}

CostoRec costoFrom(const Recordset::Row& r) {
    CostoRec c;
    c.IDCosto = int32Of(r.value(0), QStringLiteral("IDCosto"));
    c.IDVeicolo = int32Of(r.value(1), QStringLiteral("IDVeicolo"));
    c.Data = schema::dateValue(r.value(2));
    c.Km = int32Of(r.value(3), QStringLiteral("Km"));
    c.Importo = moneyOf(r.value(4), QStringLiteral("Importo"));
    c.Descrizione = textOf(r.value(5));
    c.TipoCosto = textOf(r.value(6));
    c.Note = textOf(r.value(7));
    return c;
}

RilevamentoParteUsuraRec rilevamentoParteFrom(const Recordset::Row& r) {
    RilevamentoParteUsuraRec p;
    p.IDParteRilevamento = int32Of(r.value(0), QStringLiteral("IDParteRilevamento"));
    p.IDParte = int32Of(r.value(1), QStringLiteral("IDParte"));
    p.KMInizio = int32Of(r.value(2), QStringLiteral("KMInizio"));
    p.KMFine = int32Of(r.value(3), QStringLiteral("KMFine"));
    p.Data = schema::dateValue(r.value(4));
    return p;
}

template <typename Rec, typename From> QList<Rec> recordsOf(const Recordset& rs, From from) {
    QList<Rec> list;
    list.reserve(rs.RecordCount());
    for (const Recordset::Row& row : rs)
        list.append(from(row));
    return list;
}

template <typename Rec, typename From> Rec oneOf(const Recordset& rs, From from, const QString& missing) {
    if (rs.RecordCount() == 0)
        throw notFound(missing);
    return from(*rs.begin());
}

} // namespace

VeltranovaSDK::VeltranovaSDK(QObject* parent) : VeltranovaSDK(sharedSDKDatabase(), parent) {}

VeltranovaSDK::VeltranovaSDK(SDKDatabase& database, QObject* parent) : QObject(parent), m_db(database) {}

// ---- Vehicles ------------------------------------------------------------------------------------

QStringList VeltranovaSDK::GetTarghe() {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT Targa FROM Veicoli ORDER BY Targa COLLATE NOCASE, Targa"), {}, kSource);
    QStringList targhe;
    targhe.reserve(rs.RecordCount());
    for (const Recordset::Row& row : rs)
        targhe.append(row.value(0).toString());
    return targhe;
}

qint32 VeltranovaSDK::CountVeicoli() {
    const Recordset rs = m_db.select(QStringLiteral("SELECT count(*) FROM Veicoli"), {}, kSource);
    return int32Of(rs.at(0, 0), QStringLiteral("count"));
}

bool VeltranovaSDK::ExistsVeicolo(const QString& targa) {
    const Recordset rs = m_db.select(QStringLiteral("SELECT 1 FROM Veicoli WHERE Targa = ?"), {text(targa)}, kSource);
    return rs.RecordCount() > 0;
}

qint32 VeltranovaSDK::GetIDVeicolo(const QString& targa) {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT IDVeicolo FROM Veicoli WHERE Targa = ?"), {text(targa)}, kSource);
    if (rs.RecordCount() == 0)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    return int32Of(rs.at(0, 0), QStringLiteral("IDVeicolo"));
}

VeicoloRec VeltranovaSDK::ReadVeicolo(const QString& targa, bool attivita, bool rilevamentiKM, bool costi,
                                      bool schedeCarburante, bool partiUsura) {
    static const QString sql =
        QStringLiteral("SELECT ") + kVeicoloColumns + QStringLiteral(" FROM Veicoli WHERE Targa = ?");
    const Recordset rs = m_db.select(sql, {text(targa)}, kSource);
    VeicoloRec v = oneOf<VeicoloRec>(rs, veicoloFrom, QStringLiteral("Nessun veicolo con targa %1").arg(targa));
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

bool VeltranovaSDK::WriteVeicolo(VeicoloRec& veicolo) {
    try {
        if (veicolo.Targa.trimmed().isEmpty())
            throw DataError(DataError::FuoriIntervallo, kSource, QStringLiteral("Targa mancante"));
        const QVariantList values = veicoloValues(veicolo);
        SDKDatabase::Transaction t(m_db, kSource);
        qint32 id = veicolo.IDVeicolo;
        if (id == 0) {
            const Recordset rs = m_db.select(QStringLiteral("SELECT IDVeicolo FROM Veicoli WHERE Targa = ?"),
                                             {text(veicolo.Targa)}, kSource);
            if (rs.RecordCount() > 0)
                id = int32Of(rs.at(0, 0), QStringLiteral("IDVeicolo"));
        }
        const QStringList columns = kVeicoloColumns.split(QStringLiteral(", ")).mid(1);
        if (id == 0) {
            QStringList marks(columns.size(), QStringLiteral("?"));
            QSqlQuery& q =
                m_db.run(QStringLiteral("INSERT INTO Veicoli (") + columns.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                         values, kSource);
            id = qint32(q.lastInsertId().toLongLong());
            q.finish();
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets.append(c + QStringLiteral(" = ?"));
            QSqlQuery& q = m_db.run(QStringLiteral("UPDATE Veicoli SET ") + sets.join(QStringLiteral(", ")) +
                                        QStringLiteral(" WHERE IDVeicolo = ?"),
                                    QVariantList(values) << id, kSource);
            const int changed = q.numRowsAffected();
            q.finish();
            if (changed == 0)
                throw notFound(QStringLiteral("Nessun veicolo con id %1").arg(id));
        }
        t.commit();
        veicolo.IDVeicolo = id;
        return true;
    } catch (const DataError& e) {
        emit Error(e.description());
        return false;
    }
}

void VeltranovaSDK::RemoveVeicolo(const QString& targa) {
    SDKDatabase::Transaction t(m_db, kSource);
    m_db.run(QStringLiteral("DELETE FROM Veicoli WHERE Targa = ?"), {text(targa)}, kSource).finish();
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

// ---- Km and statistics -----------------------------------------------------------------------------

RilevamentoKMRec VeltranovaSDK::GetUltimoRilevamentoKM(const QString& targa) {
    const qint32 id = GetIDVeicolo(targa);
    const Recordset rs = m_db.select(QStringLiteral("SELECT ") + kRilevamentoColumns +
                                         QStringLiteral(" FROM RilevamentiKM WHERE IDVeicolo = ? ORDER BY Data DESC, "
                                                        "KMRilevati DESC, IDRilevamento DESC LIMIT 1"),
                                     {id}, kSource);
    if (rs.RecordCount() == 0) {
        RilevamentoKMRec none;
        none.IDVeicolo = id;
        return none;
    }
    return rilevamentoFrom(*rs.begin());
}

qint32 VeltranovaSDK::GetKmPresunti(const QString& targa) {
    const Recordset v = m_db.select(
        QStringLiteral("SELECT v.IDVeicolo, v.KmIniziali, v.KmPrevistiMese, v.Data_Possesso, "
                       "(SELECT count(*) FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo), "
                       "(SELECT r.Data FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo ORDER BY r.Data, "
                       "r.KMRilevati, r.IDRilevamento LIMIT 1) AS PrimaData, "
                       "(SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo ORDER BY r.Data, "
                       "r.KMRilevati, r.IDRilevamento LIMIT 1), "
                       "(SELECT r.Data FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo ORDER BY r.Data DESC, "
                       "r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1) AS UltimaData, "
                       "(SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo ORDER BY r.Data "
                       "DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1) "
                       "FROM Veicoli v WHERE v.Targa = ?"),
        {text(targa)}, kSource);
    if (v.RecordCount() == 0)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    const qint32 kmIniziali = int32Of(v.at(0, 1), QStringLiteral("KmIniziali"));
    const qint32 kmMese = int32Of(v.at(0, 2), QStringLiteral("KmPrevistiMese"));
    const qint64 letture = v.at(0, 4).toLongLong();
    const QDate oggi = appclock::today();

    double base = kmIniziali;
    QDate baseDate = values::toQDate(schema::dateValue(v.at(0, 3)));
    if (schema::dateValue(v.at(0, 3)) == values::kEmptyDate)
        baseDate = oggi;
    // Km a day: the readings' own trend when they span at least a month, else the expected km a month.
    double perDay = double(kmMese) * 12.0 / 365.0;
    if (letture > 0) {
        const QDate first = values::toQDate(schema::dateValue(v.at(0, 5)));
        const QDate last = values::toQDate(schema::dateValue(v.at(0, 7)));
        const qint32 firstKm = int32Of(v.at(0, 6), QStringLiteral("KMRilevati"));
        const qint32 lastKm = int32Of(v.at(0, 8), QStringLiteral("KMRilevati"));
        base = lastKm;
        baseDate = last;
        const qint64 span = first.daysTo(last);
        if (letture > 1 && span >= 30 && lastKm >= firstKm)
            perDay = double(lastKm - firstKm) / double(span);
    }
    const double days = std::max<qint64>(0, baseDate.daysTo(oggi));
    const double estimate = values::roundHalfEven(base + perDay * days);
    return qint32(
        std::clamp(estimate, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

StatisticheRec VeltranovaSDK::GetStatisticheVeicolo(const QString& targa) {
    const Recordset v = m_db.select(QStringLiteral("SELECT v.KmIniziali, v.Data_Possesso, ") + kKmAttuali +
                                        QStringLiteral(" FROM Veicoli v WHERE v.Targa = ?"),
                                    {text(targa)}, kSource);
    if (v.RecordCount() == 0)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    StatisticheRec s;
    const values::Date possesso = schema::dateValue(v.at(0, 1));
    if (possesso != values::kEmptyDate)
        s.GiorniPossesso = qint32(std::max<qint64>(0, values::toQDate(possesso).daysTo(appclock::today())));
    const qint64 percorsi =
        qint64(int32Of(v.at(0, 2), QStringLiteral("KMRilevati"))) - int32Of(v.at(0, 0), QStringLiteral("KmIniziali"));
    s.KmPercorsi = qint32(std::clamp<qint64>(percorsi, 0, std::numeric_limits<qint32>::max()));
    if (s.GiorniPossesso > 0)
        s.KmMediAnnui = qint32(std::floor(double(s.KmPercorsi) * 365.0 / double(s.GiorniPossesso)));
    return s;
}

// ---- Deadlines ------------------------------------------------------------------------------------

bool VeltranovaSDK::HasScadenze(QString& targa) {
    // Two index look-ups: the vehicle's pending deadlines ordered by the day and by the km they
    // are due from.
    static const QString sql =
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE a.IDVeicolo = v.IDVeicolo "
                       "AND a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso <= ?) "
                       "OR EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE a.IDVeicolo = v.IDVeicolo "
                       "AND a.Controllata = 0 AND a.UsaKm <> 0 AND a.KMPreavviso <= ") +
        kKmAttuali + QStringLiteral(") FROM Veicoli v WHERE v.Targa = ?");
    const Recordset rs = m_db.select(sql, {today(), text(targa)}, kSource);
    return rs.RecordCount() > 0 && rs.at(0, 0).toLongLong() != 0;
}

Recordset VeltranovaSDK::OpenScadenzeData(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa) {
    QString sql = kScadenzeColumns + kScadenzeFrom;
    QVariantList values;
    if (filtro.Attivo) {
        // The period's deadlines by date, done or not.
        sql += QStringLiteral(" WHERE a.UsaData <> 0 AND a.DataScadenza >= ? AND a.DataScadenza <= ?");
        values << day(values::dayOf(filtro.DataInizio)) << day(values::dayOf(filtro.DataFine));
    } else {
        sql += QStringLiteral(" WHERE a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso <= ?");
        values << today();
    }
    if (!tuttiVeicoli) {
        sql += QStringLiteral(" AND a.IDVeicolo = ?");
        values << GetIDVeicolo(targa);
    }
    sql += QStringLiteral(" ORDER BY a.DataScadenza, v.Targa, a.IDAttivitaProgrammata");
    return m_db.select(sql, values, kSource);
}

Recordset VeltranovaSDK::OpenScadenzeKM(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa) {
    QVariantList values;
    QString vehicles = QStringLiteral("SELECT v.IDVeicolo, ");
    if (filtro.Attivo) {
        // Deadlines whose due km the vehicle reached within the period, done or not.
        vehicles += kmAlGiorno(QStringLiteral("<")) + QStringLiteral(" AS KmDa, ") + kmAlGiorno(QStringLiteral("<=")) +
                    QStringLiteral(" AS KmA");
        values << day(values::dayOf(filtro.DataInizio)) << day(values::dayOf(filtro.DataFine));
    } else {
        vehicles += kKmAttuali + QStringLiteral(" AS KmA");
    }
    vehicles += QStringLiteral(" FROM Veicoli v");
    if (!tuttiVeicoli) {
        vehicles += QStringLiteral(" WHERE v.IDVeicolo = ?");
        values << GetIDVeicolo(targa);
    }
    QString sql = QStringLiteral("WITH km AS MATERIALIZED (") + vehicles + QStringLiteral(") ") + kScadenzeColumns +
                  kScadenzeFrom + QStringLiteral(" JOIN km ON km.IDVeicolo = a.IDVeicolo");
    if (filtro.Attivo)
        sql += QStringLiteral(" WHERE a.UsaKm <> 0 AND a.KMScadenza > km.KmDa AND a.KMScadenza <= km.KmA");
    else
        sql += QStringLiteral(" WHERE a.Controllata = 0 AND a.UsaKm <> 0 AND a.KMPreavviso <= km.KmA");
    sql += QStringLiteral(" ORDER BY v.Targa, a.KMScadenza, a.IDAttivitaProgrammata");
    return m_db.select(sql, values, kSource);
}

// ---- Scheduled activities -----------------------------------------------------------------------

Recordset VeltranovaSDK::OpenAttivitaProgrammate(const QString& targa, QList<AttivitaRec>& attivita, bool soloNonSvolte,
                                                 bool perScadenza) {
    QString sql =
        QStringLiteral("SELECT ") + kAttivitaColumns + kAttivitaFrom + QStringLiteral(" WHERE a.IDVeicolo = ?");
    if (soloNonSvolte)
        sql += QStringLiteral(" AND a.Controllata = 0");
    sql += perScadenza ? QStringLiteral(" ORDER BY a.DataScadenza, a.KMScadenza, a.IDAttivitaProgrammata")
                       : QStringLiteral(" ORDER BY a.IDAttivitaProgrammata");
    Recordset rs = m_db.select(sql, {GetIDVeicolo(targa)}, kSource);
    attivita = recordsOf<AttivitaRec>(rs, attivitaFrom);
    return rs;
}

AttivitaRec VeltranovaSDK::ReadAttivita(qint32 id) {
    const Recordset rs = m_db.select(QStringLiteral("SELECT ") + kAttivitaColumns + kAttivitaFrom +
                                         QStringLiteral(" WHERE a.IDAttivitaProgrammata = ?"),
                                     {id}, kSource);
    return oneOf<AttivitaRec>(rs, attivitaFrom, QStringLiteral("Nessuna attività con id %1").arg(id));
}

void VeltranovaSDK::RemoveAttivita(qint32 id) {
    SDKDatabase::Transaction t(m_db, kSource);
    m_db.run(QStringLiteral("DELETE FROM [Attivita Programmate] WHERE IDAttivitaProgrammata = ?"), {id}, kSource)
        .finish();
    t.commit();
}

void VeltranovaSDK::WriteAttivita(AttivitaRec& attivita) {
    SDKDatabase::Transaction t(m_db, kSource);
    TipoAttivitaRec voce = attivita.TipoAttivita;
    qint32 aggiungi = -1;
    // The catalogue entry by its key when it has one, else by its texts (added when missing).
    if (voce.ID == 0 ||
        m_db.select(QStringLiteral("SELECT 1 FROM TipiAttivita WHERE ID = ?"), {voce.ID}, kSource).RecordCount() == 0) {
        voce.ID = 0;
        GetIDTipoAttivita(voce, aggiungi);
    } else {
        voce = ReadTipoAttivita(voce.ID);
    }
    QVariantList values = {attivita.IDVeicolo,
                           voce.ID,
                           money(attivita.Importo, QStringLiteral("Importo")),
                           day(attivita.DataScadenza),
                           attivita.KMScadenza,
                           text(attivita.Note),
                           flag(attivita.Periodica),
                           attivita.OgniKm,
                           attivita.OgniMesi,
                           flag(attivita.UsaData),
                           flag(attivita.UsaKm),
                           attivita.PreavvisoKm,
                           attivita.PreavvisoGiorni,
                           text(attivita.Driver)};
    qint32 id = attivita.IDAttivitaProgrammata;
    if (id == 0) {
        values << flag(attivita.Controllata);
        QSqlQuery& q =
            m_db.run(QStringLiteral(
                         "INSERT INTO [Attivita Programmate] (IDVeicolo, IDTipoAttivita, Importo, DataScadenza, "
                         "KMScadenza, Note, Periodica, OgniKm, OgniMesi, UsaData, UsaKm, PreavvisoKm, "
                         "PreavvisoGiorni, Driver, Controllata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values, kSource);
        id = qint32(q.lastInsertId().toLongLong());
        q.finish();
    } else {
        // The done flag is kept: only marking an activity done or not done changes it.
        values << id;
        QSqlQuery& q = m_db.run(
            QStringLiteral("UPDATE [Attivita Programmate] SET IDVeicolo = ?, IDTipoAttivita = ?, Importo = ?, "
                           "DataScadenza = ?, KMScadenza = ?, Note = ?, Periodica = ?, OgniKm = ?, OgniMesi = ?, "
                           "UsaData = ?, UsaKm = ?, PreavvisoKm = ?, PreavvisoGiorni = ?, Driver = ? "
                           "WHERE IDAttivitaProgrammata = ?"),
            values, kSource);
        const int changed = q.numRowsAffected();
        q.finish();
        if (changed == 0)
            throw notFound(QStringLiteral("Nessuna attività con id %1").arg(id));
    }
    t.commit();
    attivita.IDAttivitaProgrammata = id;
    attivita.TipoAttivita = voce;
}

namespace {
void markAttivita(SDKDatabase& db, qint32 id, bool svolta) {
    SDKDatabase::Transaction t(db, kSource);
    QSqlQuery& q =
        db.run(QStringLiteral("UPDATE [Attivita Programmate] SET Controllata = ? WHERE IDAttivitaProgrammata = ?"),
               {flag(svolta), id}, kSource);
    const int changed = q.numRowsAffected();
    q.finish();
    if (changed == 0)
        throw notFound(QStringLiteral("Nessuna attività con id %1").arg(id));
    t.commit();
}
} // namespace

void VeltranovaSDK::MarkAttivitaSvolta(qint32 id) {
    markAttivita(m_db, id, true);
}

void VeltranovaSDK::MarkAttivitaNonSvolta(qint32 id) {
    markAttivita(m_db, id, false);
}

// ---- Activity catalogue -------------------------------------------------------------------------

namespace {
TipoAttivitaRec tipoFrom(const Recordset::Row& r) {
    return TipoAttivitaRec{int32Of(r.value(0), QStringLiteral("ID")), textOf(r.value(1)), textOf(r.value(2))};
}
} // namespace

QList<TipoAttivitaRec> VeltranovaSDK::GetTipiAttivita() {
    const Recordset rs = m_db.select(QStringLiteral("SELECT ID, Attivita, Tipo FROM TipiAttivita ORDER BY "
                                                    "Tipo COLLATE NOCASE, Attivita COLLATE NOCASE, ID"),
                                     {}, kSource);
    return recordsOf<TipoAttivitaRec>(rs, tipoFrom);
}

TipoAttivitaRec VeltranovaSDK::ReadTipoAttivita(qint32 id) {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT ID, Attivita, Tipo FROM TipiAttivita WHERE ID = ?"), {id}, kSource);
    return oneOf<TipoAttivitaRec>(rs, tipoFrom, QStringLiteral("Nessuna voce del catalogo attività con id %1").arg(id));
}

qint32 VeltranovaSDK::GetIDTipoAttivita(TipoAttivitaRec& voce, qint32& aggiungi) {
    const bool add = aggiungi != 0;
    aggiungi = 0;
    const QString attivita = matchKey(voce.Attivita);
    const QString tipo = matchKey(voce.Tipo);
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT ID, Attivita, Tipo FROM TipiAttivita ORDER BY ID"), {}, kSource);
    for (const Recordset::Row& row : rs) {
        if (matchKey(textOf(row.value(1))) == attivita && matchKey(textOf(row.value(2))) == tipo) {
            voce = tipoFrom(row);
            return voce.ID;
        }
    }
    if (!add)
        return 0;
    SDKDatabase::Transaction t(m_db, kSource);
    QSqlQuery& q = m_db.run(QStringLiteral("INSERT INTO TipiAttivita (Attivita, Tipo) VALUES (?, ?)"),
                            {text(voce.Attivita.trimmed()), text(voce.Tipo.trimmed())}, kSource);
    const qint32 id = qint32(q.lastInsertId().toLongLong());
    q.finish();
    t.commit();
    voce = TipoAttivitaRec{id, voce.Attivita.trimmed(), voce.Tipo.trimmed()};
    aggiungi = -1;
    return id;
}

QString VeltranovaSDK::FindTipoAttivita(const QString& attivita) {
    const QString key = matchKey(attivita);
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT ID, Attivita, Tipo FROM TipiAttivita ORDER BY ID"), {}, kSource);
    for (const Recordset::Row& row : rs) {
        if (matchKey(textOf(row.value(1))) == key)
            return textOf(row.value(2));
    }
    return QString();
}

// ---- Odometer readings, fuel records, costs ---------------------------------------------------------

namespace {

// Inserts (id 0) or replaces one record of a table whose first column is its key.
qint32 writeRecord(SDKDatabase& db, const QString& table, const QString& columns, QVariantList values, qint32 id) {
    QStringList names = columns.split(QStringLiteral(", "));
    const QString key = names.takeFirst();
    SDKDatabase::Transaction t(db, kSource);
    if (id == 0) {
        QStringList marks(names.size(), QStringLiteral("?"));
        QSqlQuery& q = db.run(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                              values, kSource);
        id = qint32(q.lastInsertId().toLongLong());
        q.finish();
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets.append(n + QStringLiteral(" = ?"));
        values << id;
        QSqlQuery& q =
            db.run(QStringLiteral("UPDATE [%1] SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key),
                   values, kSource);
        const int changed = q.numRowsAffected();
        q.finish();
        if (changed == 0)
            throw notFound(QStringLiteral("Nessun record di %1 con id %2").arg(table).arg(id));
    }
    t.commit();
    return id;
}

void removeRecord(SDKDatabase& db, const QString& table, const QString& key, qint32 id) {
    SDKDatabase::Transaction t(db, kSource);
    db.run(QStringLiteral("DELETE FROM [%1] WHERE %2 = ?").arg(table, key), {id}, kSource).finish();
    t.commit();
}

Recordset readRecord(SDKDatabase& db, const QString& table, const QString& columns, qint32 id) {
    const QString key = columns.section(QStringLiteral(", "), 0, 0);
    return db.select(QStringLiteral("SELECT %1 FROM [%2] WHERE %3 = ?").arg(columns, table, key), {id}, kSource);
}

} // namespace

Recordset VeltranovaSDK::OpenRilevamentiKM(const QString& targa, QList<RilevamentoKMRec>& rilevamenti) {
    Recordset rs = m_db.select(QStringLiteral("SELECT ") + kRilevamentoColumns +
                                   QStringLiteral(" FROM RilevamentiKM WHERE IDVeicolo = ? ORDER BY Data DESC, "
                                                  "KMRilevati DESC, IDRilevamento DESC"),
                               {GetIDVeicolo(targa)}, kSource);
    rilevamenti = recordsOf<RilevamentoKMRec>(rs, rilevamentoFrom);
    return rs;
}

RilevamentoKMRec VeltranovaSDK::ReadRilevamentoKM(qint32 id) {
    return oneOf<RilevamentoKMRec>(readRecord(m_db, QStringLiteral("RilevamentiKM"), kRilevamentoColumns, id),
                                   rilevamentoFrom, QStringLiteral("Nessun rilevamento km con id %1").arg(id));
}

void VeltranovaSDK::RemoveRilevamentoKM(qint32 id) {
    removeRecord(m_db, QStringLiteral("RilevamentiKM"), QStringLiteral("IDRilevamento"), id);
}

void VeltranovaSDK::WriteRilevamentoKM(RilevamentoKMRec& r) {
    r.IDRilevamento = writeRecord(m_db, QStringLiteral("RilevamentiKM"), kRilevamentoColumns,
                                  {r.IDVeicolo, day(r.Data), r.KMRilevati, text(r.Driver)}, r.IDRilevamento);
}

Recordset VeltranovaSDK::OpenSchedeCarburante(const QString& targa, QList<SchedaCarburanteRec>& schede) {
    Recordset rs = m_db.select(QStringLiteral("SELECT ") + kSchedaColumns +
                                   QStringLiteral(" FROM SchedeCarburante WHERE IDVeicolo = ? ORDER BY "
                                                  "DataRifornimento DESC, IDRifornimento DESC"),
                               {GetIDVeicolo(targa)}, kSource);
    schede = recordsOf<SchedaCarburanteRec>(rs, schedaFrom);
    return rs;
}

SchedaCarburanteRec VeltranovaSDK::ReadSchedaCarburante(qint32 id) {
    return oneOf<SchedaCarburanteRec>(readRecord(m_db, QStringLiteral("SchedeCarburante"), kSchedaColumns, id),
                                      schedaFrom, QStringLiteral("Nessuna scheda carburante con id %1").arg(id));
}

void VeltranovaSDK::RemoveSchedaCarburante(qint32 id) {
    removeRecord(m_db, QStringLiteral("SchedeCarburante"), QStringLiteral("IDRifornimento"), id);
}

void VeltranovaSDK::WriteSchedaCarburante(SchedaCarburanteRec& s) {
    s.IDRifornimento = writeRecord(m_db, QStringLiteral("SchedeCarburante"), kSchedaColumns,
                                   {s.IDVeicolo, text(s.Carburante), day(s.DataRifornimento),
                                    single(s.Quantita, QStringLiteral("Quantita")),
                                    money(s.PrezzoUnitario, QStringLiteral("PrezzoUnitario")),
                                    money(s.Totale, QStringLiteral("Totale")), s.Km, text(s.Driver), text(s.Supplier)},
                                   s.IDRifornimento);
}

Recordset VeltranovaSDK::OpenCosti(const QString& targa, QList<CostoRec>& costi) {
    Recordset rs = m_db.select(QStringLiteral("SELECT ") + kCostoColumns +
                                   QStringLiteral(" FROM Costi WHERE IDVeicolo = ? ORDER BY Data DESC, IDCosto DESC"),
                               {GetIDVeicolo(targa)}, kSource);
    costi = recordsOf<CostoRec>(rs, costoFrom);
    return rs;
}

CostoRec VeltranovaSDK::ReadCosto(qint32 id) {
    return oneOf<CostoRec>(readRecord(m_db, QStringLiteral("Costi"), kCostoColumns, id), costoFrom,
                           QStringLiteral("Nessun costo con id %1").arg(id));
}

void VeltranovaSDK::RemoveCosto(qint32 id) {
    removeRecord(m_db, QStringLiteral("Costi"), QStringLiteral("IDCosto"), id);
}

void VeltranovaSDK::WriteCosto(CostoRec& c) {
    c.IDCosto = writeRecord(m_db, QStringLiteral("Costi"), kCostoColumns,
                            {c.IDVeicolo, day(c.Data), c.Km, money(c.Importo, QStringLiteral("Importo")),
                             text(c.Descrizione), text(c.TipoCosto), text(c.Note)},
                            c.IDCosto);
}

QStringList VeltranovaSDK::GetTipiCosto(const QString& targa) {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT DISTINCT TipoCosto FROM Costi WHERE IDVeicolo = ? AND "
                                   "TipoCosto IS NOT NULL ORDER BY TipoCosto COLLATE NOCASE, TipoCosto"),
                    {GetIDVeicolo(targa)}, kSource);
    QStringList list;
    for (const Recordset::Row& row : rs)
        list.append(row.value(0).toString());
    return list;
}

QStringList VeltranovaSDK::GetDescrizioniCosto(const QString& targa, const QString& tipo) {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT DISTINCT Descrizione FROM Costi WHERE IDVeicolo = ? AND TipoCosto = ? AND "
                                   "Descrizione IS NOT NULL ORDER BY Descrizione COLLATE NOCASE, Descrizione"),
                    {GetIDVeicolo(targa), text(tipo)}, kSource);
    QStringList list;
    for (const Recordset::Row& row : rs)
        list.append(row.value(0).toString());
    return list;
}

// ---- Wear parts ------------------------------------------------------------------------------------

namespace {

ParteUsuraRec parteFrom(const Recordset::Row& r) {
    ParteUsuraRec p;
    p.IDParte = int32Of(r.value(0), QStringLiteral("IDParte"));
    p.IDVeicolo = int32Of(r.value(1), QStringLiteral("IDVeicolo"));
    p.Descrizione = textOf(r.value(2));
    p.Attiva = flagOf(r.value(3));
    return p;
}

QList<ParteUsuraRec> partiOf(SDKDatabase& db, qint32 idVeicolo) {
    const Recordset rs = db.select(QStringLiteral("SELECT IDParte, IDVeicolo, Descrizione, Attiva FROM PartiUsura "
                                                  "WHERE IDVeicolo = ? ORDER BY IDParte"),
                                   {idVeicolo}, kSource);
    return recordsOf<ParteUsuraRec>(rs, parteFrom);
}

std::optional<ParteUsuraRec> matchingParte(SDKDatabase& db, qint32 idVeicolo, const QString& descrizione) {
    const QString key = matchKey(descrizione);
    for (const ParteUsuraRec& p : partiOf(db, idVeicolo)) {
        if (matchKey(p.Descrizione) == key)
            return p;
    }
    return std::nullopt;
}

QList<RilevamentoParteUsuraRec> rilevamentiParte(SDKDatabase& db, qint32 idParte) {
    const Recordset rs = db.select(QStringLiteral("SELECT ") + kRilevamentoParteColumns +
                                       QStringLiteral(" FROM PartiUsuraRilevamenti WHERE IDParte = ? ORDER BY Data "
                                                      "DESC, IDParteRilevamento DESC"),
                                   {idParte}, kSource);
    return recordsOf<RilevamentoParteUsuraRec>(rs, rilevamentoParteFrom);
}

} // namespace

bool VeltranovaSDK::ExistsParteUsura(const QString& descrizione, const QString& targa) {
    if (!ExistsVeicolo(targa))
        return false;
    return matchingParte(m_db, GetIDVeicolo(targa), descrizione).has_value();
}

bool VeltranovaSDK::AddParteUsura(ParteUsuraRec& parte, const QString& targa) {
    try {
        const qint32 idVeicolo = GetIDVeicolo(targa);
        const QString descrizione = parte.Descrizione.trimmed();
        if (matchingParte(m_db, idVeicolo, descrizione))
            throw DataError(
                DataError::FuoriIntervallo, kSource,
                QStringLiteral("La parte d'usura \"%1\" esiste già per il veicolo %2").arg(descrizione, targa));
        SDKDatabase::Transaction t(m_db, kSource);
        QSqlQuery& q =
            m_db.run(QStringLiteral("INSERT INTO PartiUsura (IDVeicolo, Descrizione, Attiva) VALUES (?, ?, ?)"),
                     {idVeicolo, text(descrizione), flag(parte.Attiva)}, kSource);
        const qint32 id = qint32(q.lastInsertId().toLongLong());
        q.finish();
        QList<RilevamentoParteUsuraRec> rilevamenti = parte.Rilevamenti;
        for (RilevamentoParteUsuraRec& r : rilevamenti) {
            r.IDParte = id;
            r.IDParteRilevamento = writeRecord(m_db, QStringLiteral("PartiUsuraRilevamenti"), kRilevamentoParteColumns,
                                               {id, r.KMInizio, r.KMFine, day(r.Data)}, 0);
        }
        t.commit();
        parte.IDParte = id;
        parte.IDVeicolo = idVeicolo;
        parte.Descrizione = descrizione;
        parte.Rilevamenti = rilevamenti;
        return true;
    } catch (const DataError& e) {
        emit Error(e.description());
        return false;
    }
}

ParteUsuraRec VeltranovaSDK::FindParteUsura(const QString& descrizione, const QString& targa, bool conRilevamenti) {
    auto parte = matchingParte(m_db, GetIDVeicolo(targa), descrizione);
    if (!parte)
        throw notFound(QStringLiteral("Nessuna parte d'usura \"%1\" per il veicolo %2").arg(descrizione, targa));
    if (conRilevamenti)
        parte->Rilevamenti = rilevamentiParte(m_db, parte->IDParte);
    return *parte;
}

ParteUsuraRec VeltranovaSDK::ReadParteUsura(qint32 id, bool conRilevamenti) {
    const Recordset rs =
        m_db.select(QStringLiteral("SELECT IDParte, IDVeicolo, Descrizione, Attiva FROM PartiUsura WHERE IDParte = ?"),
                    {id}, kSource);
    ParteUsuraRec p = oneOf<ParteUsuraRec>(rs, parteFrom, QStringLiteral("Nessuna parte d'usura con id %1").arg(id));
    if (conRilevamenti)
        p.Rilevamenti = rilevamentiParte(m_db, id);
    return p;
}

Recordset VeltranovaSDK::OpenPartiUsuraRilevamenti(const QString& targa, QList<ParteUsuraRec>& parti,
                                                   const QString& descrizione, bool& conRilevamenti) {
    const qint32 idVeicolo = GetIDVeicolo(targa);
    qint32 idParte = 0; // every part
    parti.clear();
    if (descrizione.trimmed().isEmpty()) {
        parti = partiOf(m_db, idVeicolo);
    } else if (auto p = matchingParte(m_db, idVeicolo, descrizione)) {
        idParte = p->IDParte;
        parti.append(*p);
    } else {
        idParte = -1; // a part the vehicle does not have: no readings
    }
    if (conRilevamenti) {
        for (ParteUsuraRec& p : parti)
            p.Rilevamenti = rilevamentiParte(m_db, p.IDParte);
    }
    // Active parts first, then by description, each part's latest reading first.
    return m_db.select(
        QStringLiteral("SELECT r.IDParteRilevamento, r.IDParte, p.Descrizione, r.KMInizio, r.KMFine, r.Data, p.Attiva "
                       "FROM PartiUsuraRilevamenti r JOIN PartiUsura p ON p.IDParte = r.IDParte "
                       "WHERE p.IDVeicolo = ? AND (? = 0 OR r.IDParte = ?) "
                       "ORDER BY p.Attiva, p.Descrizione COLLATE NOCASE, r.Data DESC, r.IDParteRilevamento DESC"),
        {idVeicolo, idParte, idParte}, kSource);
}

RilevamentoParteUsuraRec VeltranovaSDK::ReadRilevamentoParteUsura(qint32 id) {
    return oneOf<RilevamentoParteUsuraRec>(
        readRecord(m_db, QStringLiteral("PartiUsuraRilevamenti"), kRilevamentoParteColumns, id), rilevamentoParteFrom,
        QStringLiteral("Nessun rilevamento di parte d'usura con id %1").arg(id));
}

void VeltranovaSDK::RemoveRilevamentoParteUsura(qint32 id) {
    removeRecord(m_db, QStringLiteral("PartiUsuraRilevamenti"), QStringLiteral("IDParteRilevamento"), id);
}

bool VeltranovaSDK::WriteRilevamentoParteUsura(RilevamentoParteUsuraRec& r, bool& inserito) {
    try {
        const bool insert = r.IDParteRilevamento == 0;
        r.IDParteRilevamento = writeRecord(m_db, QStringLiteral("PartiUsuraRilevamenti"), kRilevamentoParteColumns,
                                           {r.IDParte, r.KMInizio, r.KMFine, day(r.Data)}, r.IDParteRilevamento);
        inserito = insert;
        return true;
    } catch (const DataError& e) {
        emit Error(e.description());
        return false;
    }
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
