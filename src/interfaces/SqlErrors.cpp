#include "interfaces/SqlErrors.h"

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
