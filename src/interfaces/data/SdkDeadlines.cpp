// The facade's km, statistics and due deadlines.

#include "interfaces/data/VeltranovaSDK.h"

#include "interfaces/data/RecordStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tables;

namespace {

const QString& kSource = storeSource();

// The vehicle's current km: its latest reading (latest day, then highest km), else the km it
// started with.
const QString kKmAttuali =
    QStringLiteral("COALESCE((SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo "
                   "ORDER BY r.Data DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1), v.KmIniziali)");

// The km a vehicle had reached on a day (readings up to that day), for the period reports.
QString kmAlGiorno(const QString& comparison, const QString& day) {
    return QStringLiteral("COALESCE((SELECT r.KMRilevati FROM RilevamentiKM r WHERE r.IDVeicolo = v.IDVeicolo "
                          "AND r.Data %1 %2 ORDER BY r.Data DESC, r.KMRilevati DESC, r.IDRilevamento DESC LIMIT 1), "
                          "v.KmIniziali)")
        .arg(comparison, day);
}

NamedValues period(const FiltroDataRec& filtro) {
    return {{QStringLiteral(":DataInizio"), storedDay(values::dayOf(filtro.DataInizio))},
            {QStringLiteral(":DataFine"), storedDay(values::dayOf(filtro.DataFine))}};
}

// What the deadline lists and sections read: every described column of the activity with its
// catalogue entry, and the vehicle's plate, make and model.
const QString& scadenzeColumns() {
    static const QString sql = [] {
        const Table<AttivitaRec>& a = attivita();
        QStringList list{selectList(a, a.alias)};
        for (const ColumnName* c :
             {&columnOf<&VeicoloRec::Targa>(), &columnOf<&VeicoloRec::Marca>(), &columnOf<&VeicoloRec::Modello>()})
            list.append(quoted(c->name, QStringLiteral("v")));
        return QStringLiteral("SELECT ") + list.join(QStringLiteral(", "));
    }();
    return sql;
}

const QString& scadenzeFrom() {
    static const QString sql = QStringLiteral(" FROM [Attivita Programmate] a JOIN Veicoli v ON v.IDVeicolo = "
                                              "a.IDVeicolo") +
                               attivita().joins;
    return sql;
}

} // namespace

// ---- Km and statistics -----------------------------------------------------------------------------

RilevamentoKMRec VeltranovaSDK::GetUltimoRilevamentoKM(const QString& targa) {
    const qint32 id = GetIDVeicolo(targa);
    static const QString sql = rilevamentiKM().sql.select + QStringLiteral(" WHERE IDVeicolo = :IDVeicolo ORDER BY "
                                                                           "Data DESC, KMRilevati DESC, IDRilevamento "
                                                                           "DESC LIMIT 1");
    QList<RilevamentoKMRec> latest;
    open(m_db, rilevamentiKM(), sql, {{QStringLiteral(":IDVeicolo"), id}}, latest);
    if (latest.isEmpty()) {
        RilevamentoKMRec none;
        none.IDVeicolo = id;
        return none;
    }
    return latest.first();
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
                       "FROM Veicoli v WHERE v.Targa = :Targa"),
        {{QStringLiteral(":Targa"), textValue(targa)}}, kSource);
    if (v.RecordCount() == 0)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    const qint32 kmIniziali = int32Value(v.at(0, 1), QStringLiteral("KmIniziali"));
    const qint32 kmMese = int32Value(v.at(0, 2), QStringLiteral("KmPrevistiMese"));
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
        const qint32 firstKm = int32Value(v.at(0, 6), QStringLiteral("KMRilevati"));
        const qint32 lastKm = int32Value(v.at(0, 8), QStringLiteral("KMRilevati"));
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
                                        QStringLiteral(" FROM Veicoli v WHERE v.Targa = :Targa"),
                                    {{QStringLiteral(":Targa"), textValue(targa)}}, kSource);
    if (v.RecordCount() == 0)
        throw notFound(QStringLiteral("Nessun veicolo con targa %1").arg(targa));
    StatisticheRec s;
    const values::Date possesso = schema::dateValue(v.at(0, 1));
    if (possesso != values::kEmptyDate)
        s.GiorniPossesso = qint32(std::max<qint64>(0, values::toQDate(possesso).daysTo(appclock::today())));
    const qint64 percorsi = qint64(int32Value(v.at(0, 2), QStringLiteral("KMRilevati"))) -
                            int32Value(v.at(0, 0), QStringLiteral("KmIniziali"));
    s.KmPercorsi = qint32(std::clamp<qint64>(percorsi, 0, std::numeric_limits<qint32>::max()));
    if (s.GiorniPossesso > 0)
        s.KmMediAnnui = qint32(std::floor(double(s.KmPercorsi) * 365.0 / double(s.GiorniPossesso)));
    return s;
}

// ---- Deadlines ------------------------------------------------------------------------------------

// A vehicle `v` has deadlines due: a pending one whose notice day has come, or whose notice km
// the vehicle has reached. Two index look-ups each.
static const QString& dueCondition() {
    static const QString sql =
        QStringLiteral("EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE a.IDVeicolo = v.IDVeicolo "
                       "AND a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso <= :Oggi) "
                       "OR EXISTS (SELECT 1 FROM [Attivita Programmate] a WHERE a.IDVeicolo = v.IDVeicolo "
                       "AND a.Controllata = 0 AND a.UsaKm <> 0 AND a.KMPreavviso <= ") +
        kKmAttuali + QStringLiteral(")");
    return sql;
}

bool VeltranovaSDK::HasScadenze(QString& targa) {
    static const QString sql =
        QStringLiteral("SELECT ") + dueCondition() + QStringLiteral(" FROM Veicoli v WHERE v.Targa = :Targa");
    const Recordset rs = m_db.select(
        sql, {{QStringLiteral(":Oggi"), storedToday()}, {QStringLiteral(":Targa"), textValue(targa)}}, kSource);
    return rs.RecordCount() > 0 && rs.at(0, 0).toLongLong() != 0;
}

QSet<QString> VeltranovaSDK::TargheConScadenze() {
    static const QString sql = QStringLiteral("SELECT v.Targa FROM Veicoli v WHERE ") + dueCondition();
    const Recordset rs = m_db.select(sql, {{QStringLiteral(":Oggi"), storedToday()}}, kSource);
    QSet<QString> targhe;
    targhe.reserve(rs.RecordCount());
    for (const Recordset::Row& row : rs)
        targhe.insert(row.value(0).toString());
    return targhe;
}

Recordset VeltranovaSDK::OpenScadenzeData(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa) {
    QString sql = scadenzeColumns() + scadenzeFrom();
    NamedValues values;
    if (filtro.Attivo) {
        // The period's deadlines by date, done or not.
        sql +=
            QStringLiteral(" WHERE a.UsaData <> 0 AND a.DataScadenza >= :DataInizio AND a.DataScadenza <= :DataFine");
        values = period(filtro);
    } else {
        sql += QStringLiteral(" WHERE a.Controllata = 0 AND a.UsaData <> 0 AND a.DataPreavviso <= :Oggi");
        values = {{QStringLiteral(":Oggi"), storedToday()}};
    }
    if (!tuttiVeicoli) {
        sql += QStringLiteral(" AND a.IDVeicolo = :IDVeicolo");
        values.append({QStringLiteral(":IDVeicolo"), GetIDVeicolo(targa)});
    }
    sql += QStringLiteral(" ORDER BY a.DataScadenza, v.Targa, a.IDAttivitaProgrammata");
    return m_db.select(sql, values, kSource);
}

Recordset VeltranovaSDK::OpenScadenzeKM(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa) {
    NamedValues values;
    QString vehicles = QStringLiteral("SELECT v.IDVeicolo, ");
    if (filtro.Attivo) {
        // Deadlines whose due km the vehicle reached within the period, done or not.
        vehicles += kmAlGiorno(QStringLiteral("<"), QStringLiteral(":DataInizio")) + QStringLiteral(" AS KmDa, ") +
                    kmAlGiorno(QStringLiteral("<="), QStringLiteral(":DataFine")) + QStringLiteral(" AS KmA");
        values = period(filtro);
    } else {
        vehicles += kKmAttuali + QStringLiteral(" AS KmA");
    }
    vehicles += QStringLiteral(" FROM Veicoli v");
    if (!tuttiVeicoli) {
        vehicles += QStringLiteral(" WHERE v.IDVeicolo = :IDVeicolo");
        values.append({QStringLiteral(":IDVeicolo"), GetIDVeicolo(targa)});
    }
    QString sql = QStringLiteral("WITH km AS MATERIALIZED (") + vehicles + QStringLiteral(") ") + scadenzeColumns() +
                  scadenzeFrom() + QStringLiteral(" JOIN km ON km.IDVeicolo = a.IDVeicolo");
    if (filtro.Attivo)
        sql += QStringLiteral(" WHERE a.UsaKm <> 0 AND a.KMScadenza > km.KmDa AND a.KMScadenza <= km.KmA");
    else
        sql += QStringLiteral(" WHERE a.Controllata = 0 AND a.UsaKm <> 0 AND a.KMPreavviso <= km.KmA");
    sql += QStringLiteral(" ORDER BY v.Targa, a.KMScadenza, a.IDAttivitaProgrammata");
    return m_db.select(sql, values, kSource);
}
