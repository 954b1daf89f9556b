#pragma once

// A small writer of Excel 97-2003 workbooks: the BIFF8 record stream of a few sheets of typed
// cells, and the compound-file container that holds it as its "Workbook" stream.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace biff8 {

enum class Font { Normal, Bold, Italic, Title };
// "#,##0", "#,##0.00", a day as "dd-mmm-yyyy" and a day in its default text, "dd/mm/yyyy".
enum class NumberFormat { General, Integer, Decimal, Date, ShortDate };

struct Cell {
    int row = 0;
    int column = 0;
    // A QString (text) or a double (number; a date is its day count with the Date format).
    QVariant value;
    Font font = Font::Normal;
    NumberFormat format = NumberFormat::General;
};

struct Sheet {
    QString name;
    QList<Cell> cells;
    // Column widths in characters, from the first column; the default for the others.
    QList<int> columnWidths;
};

// The most rows and columns a BIFF8 sheet holds.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// The workbook's record stream; cells beyond the sheet's limits are left out.
QByteArray workbookStream(const QList<Sheet>& sheets);

// A compound file with the one stream; nullopt when the stream is too large for the single-level
// allocation table written here (about 6.8 MiB).
std::optional<QByteArray> compoundFile(const QString& streamName, const QByteArray& stream);

} // namespace biff8
