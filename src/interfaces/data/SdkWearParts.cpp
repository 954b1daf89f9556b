// The facade's wear parts and their readings.

#include "interfaces/data/VeltranovaSDK.h"

#include "interfaces/data/RecordStore.h"

#include <optional>

using namespace tables;

namespace {

const QString& kSource = storeSource();

const QString kNessunRilevamento = QStringLiteral("Nessun record di %1 con id %2");

QList<ParteUsuraRec> partiOf(SDKDatabase& db, qint32 idVeicolo) {
    static const QString sql =
        partiUsura().sql.select + QStringLiteral(" WHERE IDVeicolo = :IDVeicolo ORDER BY IDParte");
    QList<ParteUsuraRec> parti;
    open(db, partiUsura(), sql, {{QStringLiteral(":IDVeicolo"), idVeicolo}}, parti);
    return parti;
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
    static const QString sql = rilevamentiParteUsura().sql.select +
                               QStringLiteral(" WHERE IDParte = :IDParte ORDER BY Data DESC, IDParteRilevamento DESC");
    QList<RilevamentoParteUsuraRec> rilevamenti;
    open(db, rilevamentiParteUsura(), sql, {{QStringLiteral(":IDParte"), idParte}}, rilevamenti);
    return rilevamenti;
}

qint32 writeRilevamento(SDKDatabase& db, const RilevamentoParteUsuraRec& r,
                        const RilevamentoParteUsuraRec* letto = nullptr) {
    return write(db, rilevamentiParteUsura(), r, kNessunRilevamento.arg(rilevamentiParteUsura().name), letto);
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
        // Looked for under the write lock: another program may be adding the same part.
        SDKDatabase::Transaction t(m_db, kSource);
        if (matchingParte(m_db, idVeicolo, descrizione))
            throw DataError(
                DataError::FuoriIntervallo, kSource,
                QStringLiteral("La parte d'usura \"%1\" esiste già per il veicolo %2").arg(descrizione, targa));
        ParteUsuraRec nuova{.IDVeicolo = idVeicolo, .Descrizione = descrizione, .Attiva = parte.Attiva};
        const qint32 id = write(m_db, partiUsura(), nuova, QString());
        QList<RilevamentoParteUsuraRec> rilevamenti = parte.Rilevamenti;
        for (RilevamentoParteUsuraRec& r : rilevamenti) {
            r.IDParte = id;
            r.IDParteRilevamento = 0; // the part is new: so are its readings
            r.IDParteRilevamento = writeRilevamento(m_db, r);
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
    ParteUsuraRec p = readByKey(m_db, partiUsura(), id, QStringLiteral("Nessuna parte d'usura con id %1").arg(id));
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
    // Every column of the readings, and the part's description and state.
    static const QString sql =
        QStringLiteral("SELECT ") + selectList(rilevamentiParteUsura(), QStringLiteral("r")) + QStringLiteral(", ") +
        quoted(columnOf<&ParteUsuraRec::Descrizione>().name, QStringLiteral("p")) + QStringLiteral(", ") +
        quoted(columnOf<&ParteUsuraRec::Attiva>().name, QStringLiteral("p")) +
        QStringLiteral(" FROM PartiUsuraRilevamenti r JOIN PartiUsura p ON p.IDParte = r.IDParte "
                       "WHERE p.IDVeicolo = :IDVeicolo AND (:IDParte = 0 OR r.IDParte = :IDParte) "
                       "ORDER BY p.Attiva, p.Descrizione COLLATE NOCASE, r.Data DESC, r.IDParteRilevamento DESC");
    return m_db.select(sql, {{QStringLiteral(":IDVeicolo"), idVeicolo}, {QStringLiteral(":IDParte"), idParte}},
                       kSource);
}

RilevamentoParteUsuraRec VeltranovaSDK::ReadRilevamentoParteUsura(qint32 id) {
    return readByKey(m_db, rilevamentiParteUsura(), id,
                     QStringLiteral("Nessun rilevamento di parte d'usura con id %1").arg(id));
}

void VeltranovaSDK::RemoveRilevamentoParteUsura(qint32 id) {
    remove(m_db, rilevamentiParteUsura(), id);
}

bool VeltranovaSDK::WriteRilevamentoParteUsura(RilevamentoParteUsuraRec& r, bool& inserito,
                                               const RilevamentoParteUsuraRec* letto) {
    try {
        const bool insert = r.IDParteRilevamento == 0;
        r.IDParteRilevamento = writeRilevamento(m_db, r, letto);
        inserito = insert;
        return true;
    } catch (const DataError& e) {
        return writeFailed(e);
    }
}
