#pragma once

// Failures of the database engine as the data component's DataError, with a description the
// user can act on (busy, read-only, damaged, a value out of range, a duplicate).

#include "interfaces/data/DataError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace sqlerrors {

DataError toDataError(const QSqlError& error, const QString& source);
// Runs one statement on the connection; DataError on failure.
void execOrThrow(QSqlDatabase& db, const QString& sql, const QString& source);

} // namespace sqlerrors
