#pragma once

// The error reporter of the reference windows: builds an error record, appends it to the log
// file (<executable name>.log in GetCartella(3)), puts it on the clipboard and offers to open
// the support forum.

#include <QString>

void ReportError(const QString& module, const QString& procedure, qint32 number, const QString& source,
                 const QString& description, const QString& databaseText, const QString& additionalText,
                 bool showInstance, const QString& errorsStack);

// The error record: lines ending with CR LF.
QString BuildErrorRecord(const QString& module, const QString& procedure, qint32 number, const QString& source,
                         const QString& description, const QString& databaseText, const QString& additionalText,
                         bool showInstance, const QString& errorsStack);
// The log file the reports are appended to.
QString ErrorLogPath();
// Appends one entry (the date and time, two blanks, the record) to the log file; a log that
// cannot be written is passed over.
void AppendErrorLog(const QString& record);
