#pragma once

// The vehicle database's schema: numbered revisions and the stored forms of dates and Booleans
// (which columns hold them the record descriptions say, RecordTables.h). Revision n is applied on
// top of revision n-1 inside the caller's transaction; the revision reached is kept in the file
// (PRAGMA user_version) beside the mark that the file belongs to this program (PRAGMA
// application_id). From revision 3 the file also records the lowest revision a program must know
// to use it (table Compatibilita): a file of a newer program whose later revisions only add
// indexes or columns stays usable by this one. Revisions 1 to kLastWrittenRevision are written out
// here; every later one adds the columns whose description names it (RecordTables.h, since), each
// with the default of its stored form.

#include "interfaces/values/Values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tables {
enum class Stored;
}

namespace schema {

// The last revision whose statements are written out; the ones after it come from the descriptions.
constexpr int kLastWrittenRevision = 4;
// The revision this program makes and upgrades files to: the highest a described column names,
// and at least the last written one.
int currentRevision();
// The first revision whose files record their lowest compatible revision.
constexpr int kFirstCompatibilityRevision = 3;
constexpr qint32 kApplicationId = 0x56544E56; // "VTNV"

// Range of the amounts: what a REAL keeps exactly with four decimals.
constexpr double kMaxImporto = 900000000000.0;

// The statements of one revision (1 .. currentRevision()).
QStringList revisionStatements(int revision);
// The statement that adds a column of this stored form to a table of the file: the column's
// declared type, a default that reads back as the empty value of its field (none for a day: the
// empty date) and the checks of the first revision's columns of that form.
QString addColumnSql(const QString& table, const QString& column, tables::Stored kind);
// Revision 1's statements as one text, as the first files were made.
QString revisionOneText();
// The lowest revision a program must know to use a file of this revision.
int lowestCompatibleOf(int revision);
// The lowest compatible revision recorded in the file; nullopt when it records none.
std::optional<int> lowestCompatibleRevision(QSqlDatabase& db);
// Applies revisions from+1 .. to and stores the revision reached; DataError on failure (the
// caller's transaction then rolls everything back).
void applyRevisions(QSqlDatabase& db, int from, int to);

// Dates are stored as their day, 'yyyy-mm-dd' text: it sorts and compares as the date does.
QString dateToStored(values::Date d, const QString& source);
QDate dateFromStored(const QString& text);
// A stored date back to the program's value; null or unreadable gives the empty date.
values::Date dateValue(const QVariant& stored);

// Booleans are stored as -1 / 0.
inline qint16 boolToStored(bool b) {
    return values::toStored(b);
}

} // namespace schema
