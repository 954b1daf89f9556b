#pragma once

// The CSV files of the reference data (folder "refdata"): UTF-8 text, a header line naming the
// columns, fields split at commas, double quotes around a field allowed (a doubled quote inside
// stands for one), CRLF or LF line ends, blank lines left out, a byte-order mark skipped.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace csv {

// Rows of a CSV text.
QList<QStringList> parse(QStringView text);

// A CSV file read whole, with its columns by header name (lower case).
struct Table {
    QHash<QString, int> columns;
    QList<QStringList> rows;
    int width() const { return int(columns.size()); }

    int column(const QString& name) const { return columns.value(name, -1); }
    // The trimmed cell of `row` in column `col`, "" when the row has no such cell.
    QString cell(const QStringList& row, int col) const {
        return col >= 0 && col < row.size() ? row[col].trimmed() : QString();
    }
    // The columns missing among `names`, joined by ", "; "" when all are there.
    QString missingColumns(const QStringList& names) const;
};

// The file at `path`, or nullopt with the reason (absent, unreadable, not UTF-8 text) added to
// `errors`; `what` names the file for the user ("dei comuni").
std::optional<Table> read(const QString& path, const QString& what, QStringList& errors);

// As read(), and the columns `required` must be there: otherwise nullopt with the reason added.
std::optional<Table> readWith(const QString& path, const QString& what, const QStringList& required,
                              QStringList& errors);

// A decimal code of digits only that fits 32 bits ("058091" -> 58091); nullopt otherwise.
std::optional<qint32> readCode(const QString& text);

} // namespace csv
