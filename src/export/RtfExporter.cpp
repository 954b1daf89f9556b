#include "export/RtfExporter.h"

#include "export/DocumentParts.h"
#include "reportengine/PagePainter.h"

#include <QIODevice>

namespace report {

namespace {

int twips(qreal points) {
    return qRound(points * 20);
}

// The cells of a row: where each ends, in twips from the left margin.
using CellEdges = QList<int>;

struct BlockWriter {
    QByteArray& out;
    // The text width between the margins, in twips.
    int width;
    // The registry blocks' grid: pairs across a row, and a caption cell's width.
    int pairs;
    int captionWidth;

    // One table row; each cell's text is already RTF.
    void row(const QList<QByteArray>& cells, const CellEdges& edges, const QList<bool>& right,
             const QByteArray& style) const {
        if (cells.isEmpty())
            return;
        out += "\\trowd\\trgaph70\\trleft0";
        for (int edge : edges)
            out += "\\cellx" + QByteArray::number(edge);
        out += '\n';
        for (int c = 0; c < cells.size(); ++c) {
            out += "\\pard\\intbl";
            out += right.value(c) ? "\\qr " : "\\ql ";
            out += '{' + style + ' ' + cells.at(c) + "}\\cell\n";
        }
        out += "\\row\n";
    }

    // A row of equal cells.
    void row(const QList<QByteArray>& cells, const QList<bool>& right, const QByteArray& style) const {
        CellEdges edges;
        const int w = width / int(qMax<qsizetype>(1, cells.size()));
        for (int c = 1; c <= cells.size(); ++c)
            edges << w * c;
        row(cells, edges, right, style);
    }

    void heading(const QString& text) const {
        out += "\\pard\\plain\\f0\\fs22\\sb160\\sa60\\brdrb\\brdrs\\brdrw10\\brsp20 {\\b " + RtfExporter::escape(text) +
               "}\\par\n";
    }

    // Caption and value in cells of their own, on the same grid in every row: the i-th caption
    // starts at the i-th of the row's equal slots, and the last value runs to the right margin.
    void operator()(const FieldBlock& block) const {
        heading(block.heading);
        const int slot = width / qMax(1, pairs);
        for (const QList<Field>& fields : block.rows) {
            QList<QByteArray> cells;
            CellEdges edges;
            for (int i = 0; i < fields.size(); ++i) {
                cells << "{\\cf1 " + RtfExporter::escape(fields.at(i).caption) + '}'
                      << RtfExporter::escape(fields.at(i).shown);
                edges << i * slot + captionWidth << (i + 1 == fields.size() ? width : (i + 1) * slot);
            }
            row(cells, edges, {}, "\\fs18");
        }
        out += "\\pard\\plain\\f0\\fs18\\par\n";
    }

    void operator()(const Table& table) const {
        heading(table.title);
        QList<QByteArray> captions;
        QList<bool> right;
        for (const Column& column : table.columns) {
            captions << RtfExporter::escape(column.caption);
            right << alignedRight(column);
        }
        row(captions, right, "\\b\\fs18");
        for (const TableRow& r : table.rows) {
            QList<QByteArray> cells;
            for (int c = 0; c < table.columns.size(); ++c)
                cells << RtfExporter::escape(r.shown.value(c));
            row(cells, right, r.italic ? "\\i\\fs18" : "\\fs18");
        }
        if (!table.totals.isEmpty()) {
            QList<QByteArray> cells(qMax(table.columns.size(), table.totals.size()));
            for (int i = 0; i < table.totals.size(); ++i)
                cells[totalColumn(table, i)] = RtfExporter::escape(table.totals.at(i));
            row(cells, QList<bool>(cells.size(), true), "\\b\\fs18");
        }
        out += "\\pard\\plain\\f0\\fs18\\par\n";
    }
};

// The Windows-1252 byte of a character beyond ASCII, 0 when the code page has none: the fallback
// that readers ignoring Unicode escapes show.
uchar cp1252(char16_t u) {
    if (u >= 0xA0 && u <= 0xFF)
        return uchar(u);
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i) {
        if (high[i] == u)
            return uchar(0x80 + i);
    }
    return 0;
}

} // namespace

QByteArray RtfExporter::escape(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            // CR LF breaks a line once, at the LF.
        } else if (u < 0x20) {
            // Other control characters have no place in the text.
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A signed 16-bit number, then the one-character fallback for older readers (the code
            // page's byte, or "?"). Characters beyond the first plane go as their two surrogates,
            // as Word writes them.
            out += "\\u" + QByteArray::number(qint16(u));
            const uchar fallback = cp1252(u);
            out += fallback ? "\\'" + QByteArray::number(fallback, 16) : QByteArray("?");
        }
    }
    return out;
}

QByteArray RtfExporter::toRtf(const PageModel& model) {
    const Document& doc = model.document;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n"
                     "{\\colortbl;\\red68\\green68\\blue68;}\n";
    out += "\\paperw" + QByteArray::number(twips(model.pageSize.width())) + "\\paperh" +
           QByteArray::number(twips(model.pageSize.height())) + "\\margl" +
           QByteArray::number(twips(model.marginLeft)) + "\\margr" + QByteArray::number(twips(model.marginRight)) +
           "\\margt" + QByteArray::number(twips(model.marginTop)) + "\\margb" +
           QByteArray::number(twips(model.marginBottom)) + '\n';
    const int width = twips(model.pageSize.width() - model.marginLeft - model.marginRight);
    if (!doc.footer.isEmpty() || doc.pageNumbers) {
        out += "{\\footer\\pard\\plain\\f0\\fs16\\brdrt\\brdrs\\brdrw10\\brsp20\\tqr\\tx" + QByteArray::number(width) +
               ' ' + escape(doc.footer);
        // The word processor numbers the pages it lays out itself.
        if (doc.pageNumbers)
            out += "\\tab {\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}" + escape(doc.pageNumbersBetween) +
                   "{\\field{\\*\\fldinst NUMPAGES }{\\fldrslt 1}}";
        out += "\\par}\n";
    }

    const QByteArray png = logoPng(doc);
    if (!png.isEmpty()) {
        out += "\\pard\\plain\\f0\\qr{\\pict\\pngblip\\picw" + QByteArray::number(doc.logo.width()) + "\\pich" +
               QByteArray::number(doc.logo.height());
        // Shown at 96 dpi, the size the picture has on screen.
        out += "\\picwgoal" + QByteArray::number(doc.logo.width() * 15) + "\\pichgoal" +
               QByteArray::number(doc.logo.height() * 15) + '\n';
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + '\n';
        out += "}\\par\n";
    }
    const QStringList lines = doc.titleLines.isEmpty() ? QStringList{doc.title} : doc.titleLines;
    out += "\\pard\\plain\\f0\\fs28\\sa120{\\b " + escape(lines.join(QLatin1Char('\n'))) + "}\\par\n";

    int pairs = 1;
    qreal caption = 0;
    TextItem captionStyle;
    for (const Block& block : doc.blocks)
        if (const auto* fields = std::get_if<FieldBlock>(&block))
            for (const QList<Field>& r : fields->rows) {
                pairs = qMax(pairs, int(r.size()));
                for (const Field& f : r)
                    caption = qMax(caption, textWidth(captionStyle, f.caption));
            }
    // The cell's own margins (\\trgaph70 on each side) and a little air.
    const BlockWriter writer{out, width, pairs, qMin(width / pairs / 2, twips(caption) + 2 * 70 + 60)};
    for (const Block& block : doc.blocks)
        std::visit(writer, block);
    out += "}\n";
    return out;
}

bool RtfExporter::writeTo(QIODevice& device, const PageModel& model) {
    device.write(toRtf(model));
    return true;
}

} // namespace report
