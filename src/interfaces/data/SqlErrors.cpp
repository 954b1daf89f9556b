#include "interfaces/data/SqlErrors.h"

#include <QSqlQuery>

namespace sqlerrors {

namespace {

// SQLite's primary result codes that get a description of their own.
enum : int {
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kConstraint = 19,
    kNotADb = 26,
    // Extended codes of "read-only" that say why.
    kReadOnlyRollback = 8 | (3 << 8),  // a journal to roll back, on a file this program may not write
    kReadOnlyDbMoved = 8 | (4 << 8),   // the file was deleted, moved or renamed while it was open
    kReadOnlyDirectory = 8 | (6 << 8), // the folder cannot be written (the journal goes there)
};

} // namespace

DataError toDataError(const QSqlError& error, const QString& source) {
    bool numeric = false;
    const int native = error.nativeErrorCode().toInt(&numeric);
    const int code = numeric ? native : 1;
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (code & 0xff) {
    case kBusy:
    case kLocked:
        return DataError(
            DataError::Occupato, source,
            QStringLiteral("Il database è occupato da un altro utente: riprovare più tardi (%1)").arg(text));
    case kReadOnly:
        if (code == kReadOnlyDbMoved)
            return DataError(DataError::CartellaMancante, source,
                             QStringLiteral("Il file del database non c'è più (la sua cartella è stata rimossa, "
                                            "spostata o scollegata, o il file è stato eliminato o rinominato): "
                                            "modifica non salvata (%1)")
                                 .arg(text));
        if (code == kReadOnlyDirectory)
            return DataError(
                DataError::SolaLettura, source,
                QStringLiteral("Nella cartella del database non si può scrivere: modifica non salvata (%1)").arg(text));
        if (code == kReadOnlyRollback)
            return DataError(DataError::SolaLettura, source,
                             QStringLiteral("Il database ha un salvataggio interrotto da annullare, ma il file è di "
                                            "sola lettura (%1)")
                                 .arg(text));
        return DataError(DataError::SolaLettura, source,
                         QStringLiteral("Il database è di sola lettura: modifica non salvata (%1)").arg(text));
    case kCorrupt:
    case kNotADb:
        return DataError(DataError::DatabaseNonValido, source,
                         QStringLiteral("Il database è danneggiato o non è un database di Veltranova (%1)").arg(text));
    case kFull:
        return DataError(code, source, QStringLiteral("Spazio su disco esaurito: modifica non salvata (%1)").arg(text));
    case kCantOpen:
        return DataError(code, source, QStringLiteral("Impossibile aprire il file del database (%1)").arg(text));
    case kConstraint:
        if (text.contains(QLatin1String("CHECK constraint")))
            return DataError(DataError::FuoriIntervallo, source,
                             QStringLiteral("Valore non ammesso per il campo: %1").arg(text));
        if (text.contains(QLatin1String("FOREIGN KEY")))
            return DataError(code, source,
                             QStringLiteral("Il record fa riferimento a un record inesistente o è usato da altri "
                                            "record (%1)")
                                 .arg(text));
        if (text.contains(QLatin1String("UNIQUE")))
            return DataError(code, source, QStringLiteral("Esiste già un record con lo stesso valore (%1)").arg(text));
        return DataError(code, source, QStringLiteral("Vincolo del database non rispettato (%1)").arg(text));
    default:
        return DataError(code, source, text);
    }
}

void execOrThrow(QSqlDatabase& db, const QString& sql, const QString& source) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw toDataError(q.lastError(), source);
}

} // namespace sqlerrors
