#pragma once

// What a report run produces: every page laid out once, as positioned text, rules and images, plus
// the same content as a logical document (blocks of caption/value pairs and tables of typed rows).
// The preview and the printer draw the pages; the exporters write either the pages (PDF, TIFF) or
// the logical document (RTF, XLS, HTML), so every output shows the same sheet.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <variant>

namespace report {

// Positions and sizes are in points (1/72 inch) from the page's top-left corner.
struct TextItem {
    QRectF rect;
    QString text;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    qreal pointSize = 9.0;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    // The text is cut at the rectangle's edge (no word wrap) unless this is set.
    bool wrap = false;
};

struct LineItem {
    QPointF from;
    QPointF to;
    qreal width = 0.5;
    QColor color = Qt::black;
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

using PageItem = std::variant<TextItem, LineItem, ImageItem>;

struct Page {
    QList<PageItem> items;
};

// The logical document, in reading order.
struct Field {
    QString caption;
    // Text, a number (double or qint64), or a QDate; null for an empty field.
    QVariant value;
    // The value as it is printed on the sheet (format applied).
    QString shown;
    // The output format it is printed with ("dd-mmm-yyyy", "#,##0"); empty: the value's default text.
    QString format = QString();
};

struct FieldBlock {
    QString heading;
    QList<QList<Field>> rows;
};

struct Column {
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The output format of its values; empty: each value's default text.
    QString format = QString();
};

struct TableRow {
    // One value per column: text, number or QDate (null for empty), with its printed form.
    QList<QVariant> values;
    QStringList shown;
    bool italic = false;
};

struct Table {
    QString title;
    QList<Column> columns;
    QList<TableRow> rows;
    // Printed totals under the table (e.g. "Totale" and the sum), empty when none.
    QStringList totals;
};

using Block = std::variant<FieldBlock, Table>;

struct Document {
    QString title;          // e.g. "Fiat Panda - AB123CD"
    QStringList titleLines; // the title label's lines as printed
    QImage logo;            // null when none
    QList<Block> blocks;
    QString footer; // e.g. "Stampato il ..."
    // The page footer shows the page's number and the page count, with this text between them
    // (" di "); a word processor prints them with its own page fields.
    bool pageNumbers = false;
    QString pageNumbersBetween;
};

struct PageModel {
    // Page size in points (A4 portrait by default) and the printable margins used.
    QSizeF pageSize = QSizeF(595.276, 841.89);
    qreal marginLeft = 36, marginRight = 36, marginTop = 36, marginBottom = 36;
    QList<Page> pages;
    Document document;
};

} // namespace report
