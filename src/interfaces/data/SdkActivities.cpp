// The facade's scheduled activities and the activity catalogue.

#include "interfaces/data/VeltranovaSDK.h"

#include "interfaces/data/RecordStore.h"

#include <optional>

using namespace tables;

namespace {

const QString& kSource = storeSource();

const QString kNessunaAttivita = QStringLiteral("Nessuna attività con id %1");

void markAttivita(SDKDatabase& db, qint32 id, bool svolta) {
    SDKDatabase::Transaction t(db, kSource);
    QSqlQuery& q = db.run(QStringLiteral("UPDATE [Attivita Programmate] SET Controllata = :Controllata WHERE "
                                         "IDAttivitaProgrammata = :IDAttivitaProgrammata"),
                          {{QStringLiteral(":Controllata"), int(schema::boolToStored(svolta))},
                           {QStringLiteral(":IDAttivitaProgrammata"), id}},
                          kSource);
    const int changed = q.numRowsAffected();
    q.finish();
    if (changed == 0)
        throw notFound(kNessunaAttivita.arg(id));
    t.commit();
}

// The whole catalogue in the order of entry.
QList<TipoAttivitaRec> catalogue(SDKDatabase& db) {
    static const QString sql = tipiAttivita().sql.select + QStringLiteral(" ORDER BY ID");
    QList<TipoAttivitaRec> voci;
    open(db, tipiAttivita(), sql, {}, voci);
    return voci;
}

} // namespace

Recordset VeltranovaSDK::OpenAttivitaProgrammate(const QString& targa, QList<AttivitaRec>& lista, bool soloNonSvolte,
                                                 bool perScadenza) {
    QString sql = attivita().sql.select + QStringLiteral(" WHERE a.IDVeicolo = :IDVeicolo");
    if (soloNonSvolte)
        sql += QStringLiteral(" AND a.Controllata = 0");
    sql += perScadenza ? QStringLiteral(" ORDER BY a.DataScadenza, a.KMScadenza, a.IDAttivitaProgrammata")
                       : QStringLiteral(" ORDER BY a.IDAttivitaProgrammata");
    return open(m_db, attivita(), sql, {{QStringLiteral(":IDVeicolo"), GetIDVeicolo(targa)}}, lista);
}

AttivitaRec VeltranovaSDK::ReadAttivita(qint32 id) {
    return readByKey(m_db, attivita(), id, kNessunaAttivita.arg(id));
}

void VeltranovaSDK::RemoveAttivita(qint32 id) {
    remove(m_db, attivita(), id);
}

void VeltranovaSDK::WriteAttivita(AttivitaRec& a, const AttivitaRec* letto) {
    SDKDatabase::Transaction t(m_db, kSource);
    TipoAttivitaRec voce = a.TipoAttivita;
    qint32 aggiungi = -1;
    // The catalogue entry by its key when it has one, else by its texts (added when missing).
    if (voce.ID == 0 || m_db.select(QStringLiteral("SELECT 1 FROM TipiAttivita WHERE ID = :ID"),
                                    {{QStringLiteral(":ID"), voce.ID}}, kSource)
                                .RecordCount() == 0) {
        voce.ID = 0;
        GetIDTipoAttivita(voce, aggiungi);
    } else {
        voce = ReadTipoAttivita(voce.ID);
    }
    AttivitaRec record = a;
    record.TipoAttivita = voce;
    const qint32 id = write(m_db, attivita(), record, kNessunaAttivita, letto);
    t.commit();
    a.IDAttivitaProgrammata = id;
    a.TipoAttivita = voce;
}

void VeltranovaSDK::MarkAttivitaSvolta(qint32 id) {
    markAttivita(m_db, id, true);
}

void VeltranovaSDK::MarkAttivitaNonSvolta(qint32 id) {
    markAttivita(m_db, id, false);
}

// ---- Activity catalogue -------------------------------------------------------------------------

QList<TipoAttivitaRec> VeltranovaSDK::GetTipiAttivita() {
    static const QString sql =
        tipiAttivita().sql.select + QStringLiteral(" ORDER BY Tipo COLLATE NOCASE, Attivita COLLATE NOCASE, ID");
    QList<TipoAttivitaRec> voci;
    open(m_db, tipiAttivita(), sql, {}, voci);
    return voci;
}

TipoAttivitaRec VeltranovaSDK::ReadTipoAttivita(qint32 id) {
    return readByKey(m_db, tipiAttivita(), id, QStringLiteral("Nessuna voce del catalogo attività con id %1").arg(id));
}

qint32 VeltranovaSDK::GetIDTipoAttivita(TipoAttivitaRec& voce, qint32& aggiungi) {
    const bool add = aggiungi != 0;
    aggiungi = 0;
    const QString attivitaKey = matchKey(voce.Attivita);
    const QString tipoKey = matchKey(voce.Tipo);
    auto find = [&]() -> std::optional<TipoAttivitaRec> {
        for (const TipoAttivitaRec& stored : catalogue(m_db)) {
            if (matchKey(stored.Attivita) == attivitaKey && matchKey(stored.Tipo) == tipoKey)
                return stored;
        }
        return std::nullopt;
    };
    std::optional<TipoAttivitaRec> found = find();
    if (!found && add) {
        // Another program may be adding the same entry: looked for again under the write lock.
        SDKDatabase::Transaction t(m_db, kSource);
        found = find();
        if (!found) {
            TipoAttivitaRec nuova{.Attivita = voce.Attivita.trimmed(), .Tipo = voce.Tipo.trimmed()};
            nuova.ID = write(m_db, tipiAttivita(), nuova, QString());
            aggiungi = -1;
            found = nuova;
        }
        t.commit();
    }
    if (!found)
        return 0;
    voce = *found;
    return voce.ID;
}

QString VeltranovaSDK::FindTipoAttivita(const QString& nome) {
    const QString key = matchKey(nome);
    for (const TipoAttivitaRec& voce : catalogue(m_db)) {
        if (matchKey(voce.Attivita) == key)
            return voce.Tipo;
    }
    return QString();
}
