#pragma once

// The error reporter of the reference windows: builds an error record, appends it to the log
// file (<executable name>.log in GetCartella(3)), puts it on the clipboard and offers to open
// the support forum. The error popup's errors go to the same log.

#include <QString>

void ReportError(const QString& module, const QString& procedure, qint32 number, const QString& source,
                 const QString& description, const QString& databaseText, const QString& additionalText,
                 bool showInstance, const QString& errorsStack);

// The error record: lines ending with CR LF.
QString BuildErrorRecord(const QString& module, const QString& procedure, qint32 number, const QString& source,
                         const QString& description, const QString& databaseText, const QString& additionalText,
                         bool showInstance, const QString& errorsStack);
// The log file the reports are appended to: <executable name>.log in the program folder (or in the
// per-user folder when the program folder cannot be written, GetCartella(3)).
QString ErrorLogPath();
// The same log in the per-user folder, where an entry goes when ErrorLogPath() cannot take it.
QString UserErrorLogPath();
// Appends one entry (the date and time, two blanks, the record, a line break) to ErrorLogPath(),
// else to UserErrorLogPath(). False when neither could be written.
bool AppendErrorLog(const QString& record);
// Logs an error told to the user in a notice of its own (the error popup): an error record of
// that description.
void LogErrorNotice(const QString& description);
