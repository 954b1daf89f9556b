#include "export/XlsExporter.h"

#include "export/Biff8.h"
#include "export/DocumentParts.h"
#include "interfaces/values/Values.h"

#include <QDate>
#include <QIODevice>

#include <algorithm>

namespace report {

namespace {

using biff8::Cell;
using biff8::Font;
using biff8::NumberFormat;

// A number keeps the decimals it is printed with.
NumberFormat numberFormat(const QString& shown) {
    return shown.contains(values::programLocale().decimalPoint()) ? NumberFormat::Decimal : NumberFormat::Integer;
}

struct SheetBuilder {
    biff8::Sheet sheet;
    int row = 0;
    // The longest printed text of each column, for its width.
    QList<int> widest;

    void put(int column, const QVariant& value, Font font, NumberFormat format = NumberFormat::General) {
        sheet.cells << Cell{row, column, value, font, format};
    }

    void measure(int column, const QString& shown) {
        if (widest.size() <= column)
            widest.resize(column + 1, 0);
        widest[column] = std::max(widest.at(column), int(shown.size()));
    }

    // A value from the data as a typed cell: an empty printed form stays an empty cell; a date
    // shows as the sheet prints it, in its format or in its default text.
    void value(int column, const QVariant& v, const QString& shown, Font font, const QString& format = QString()) {
        measure(column, shown);
        const NumberFormat day = format.isEmpty() ? NumberFormat::ShortDate : NumberFormat::Date;
        if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
            put(column, values::fromQDate(v.toDate()).days(), font, day);
        else if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
            put(column, values::fromQDateTime(v.toDateTime()).days(), font, day);
        else if (shown.isEmpty())
            return;
        else if (values::isNumber(v))
            put(column, v.toDouble(), font, numberFormat(shown));
        else
            put(column, shown, font);
    }

    void text(int column, const QString& t, Font font) {
        if (!t.isEmpty())
            put(column, t, font);
    }

    void operator()(const FieldBlock& block) {
        text(0, block.heading, Font::Bold);
        ++row;
        for (const QList<Field>& fields : block.rows) {
            for (int i = 0; i < fields.size(); ++i) {
                measure(2 * i, fields.at(i).caption);
                text(2 * i, fields.at(i).caption, Font::Normal);
                value(2 * i + 1, fields.at(i).value, fields.at(i).shown, Font::Normal, fields.at(i).format);
            }
            ++row;
        }
        ++row;
    }

    void operator()(const Table& table) {
        text(0, table.title, Font::Bold);
        ++row;
        for (int c = 0; c < table.columns.size(); ++c) {
            measure(c, table.columns.at(c).caption);
            text(c, table.columns.at(c).caption, Font::Bold);
        }
        ++row;
        for (const TableRow& r : table.rows) {
            const Font font = r.italic ? Font::Italic : Font::Normal;
            for (int c = 0; c < table.columns.size(); ++c)
                value(c, r.values.value(c), r.shown.value(c), font, table.columns.at(c).format);
            ++row;
        }
        for (int i = 0; i < table.totals.size(); ++i) {
            // A printed sum goes back to its number, so the sheet can compute with it.
            const QString& t = table.totals.at(i);
            const std::optional<double> sum = values::toDouble(t);
            if (sum)
                value(totalColumn(table, i), *sum, t, Font::Bold);
            else
                text(totalColumn(table, i), t, Font::Bold);
        }
        if (!table.totals.isEmpty())
            ++row;
        ++row;
    }
};

// A worksheet name: at most 31 characters, none of those Excel refuses.
QString sheetName(const Document& document) {
    QString name = document.title;
    static const QString refused = QStringLiteral("[]:*?/\\");
    for (QChar& ch : name) {
        if (refused.contains(ch))
            ch = QLatin1Char('_');
    }
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Scheda") : name;
}

} // namespace

biff8::Sheet XlsExporter::toSheet(const Document& document) {
    SheetBuilder b;
    b.sheet.name = sheetName(document);
    const QStringList lines = document.titleLines.isEmpty() ? QStringList{document.title} : document.titleLines;
    for (const QString& line : lines) {
        b.text(0, line, Font::Title);
        ++b.row;
    }
    ++b.row;
    for (const Block& block : document.blocks)
        std::visit(b, block);
    b.text(0, document.footer, Font::Normal);
    for (int w : std::as_const(b.widest))
        b.sheet.columnWidths << std::clamp(w + 2, 8, 60);
    return b.sheet;
}

bool XlsExporter::writeTo(QIODevice& device, const PageModel& model) {
    const std::optional<QByteArray> file =
        biff8::compoundFile(QStringLiteral("Workbook"), biff8::workbookStream({toSheet(model.document)}));
    if (!file)
        return fail(QStringLiteral("Il foglio di lavoro è troppo grande"));
    device.write(*file);
    return true;
}

} // namespace report
