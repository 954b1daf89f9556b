#include "export/HtmlExporter.h"

#include "export/DocumentParts.h"

#include <QIODevice>

namespace report {

namespace {

// Escaped for element content and double-quoted attributes; line breaks become <br>.
QString esc(const QString& text) {
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

QString cell(const char* tag, const QString& text, bool right, const QString& extra = QString()) {
    QString attrs = extra;
    if (right)
        attrs += QLatin1String(" class=\"num\"");
    return QStringLiteral("<%1%2>%3</%1>").arg(QLatin1String(tag), attrs, esc(text));
}

struct BlockWriter {
    QString& out;

    void operator()(const FieldBlock& block) const {
        out += QStringLiteral("<section class=\"fields\">\n<h2>%1</h2>\n<table>\n").arg(esc(block.heading));
        for (const QList<Field>& row : block.rows) {
            out += QLatin1String("<tr>");
            for (const Field& field : row)
                out += cell("th", field.caption, false) + cell("td", field.shown, false);
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</table>\n</section>\n");
    }

    void operator()(const Table& table) const {
        out += QStringLiteral("<section class=\"table\">\n<h2>%1</h2>\n<table>\n<thead><tr>").arg(esc(table.title));
        for (const Column& column : table.columns)
            out += cell("th", column.caption, alignedRight(column));
        out += QLatin1String("</tr></thead>\n<tbody>\n");
        for (const TableRow& row : table.rows) {
            out += row.italic ? QLatin1String("<tr class=\"italic\">") : QLatin1String("<tr>");
            for (int c = 0; c < table.columns.size(); ++c)
                out +=
                    cell("td", c < row.shown.size() ? row.shown.at(c) : QString(), alignedRight(table.columns.at(c)));
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</tbody>\n");
        if (!table.totals.isEmpty()) {
            out += QLatin1String("<tfoot><tr>");
            const int first = totalColumn(table, 0);
            if (first > 0)
                out += QStringLiteral("<td colspan=\"%1\"></td>").arg(first);
            for (int i = 0; i < table.totals.size(); ++i)
                out += cell("td", table.totals.at(i), true);
            out += QLatin1String("</tr></tfoot>\n");
        }
        out += QLatin1String("</table>\n</section>\n");
    }
};

const char* const kStyle = "body{font-family:'DejaVu Sans',Arial,sans-serif;font-size:10pt;margin:2em}"
                           "header{display:flex;justify-content:space-between;align-items:flex-start}"
                           "h1{font-size:14pt}h2{font-size:11pt;border-bottom:1px solid #000;margin-bottom:4px}"
                           "table{border-collapse:collapse;width:100%}th,td{padding:1px 6px;text-align:left}"
                           "section.fields th{font-weight:normal;color:#444;width:1%;white-space:nowrap}"
                           ".num{text-align:right}tr.italic td{font-style:italic}tfoot td{font-weight:bold}"
                           "footer{border-top:1px solid #000;margin-top:2em;padding-top:4px;font-size:8pt}";

} // namespace

QByteArray HtmlExporter::toHtml(const Document& document) {
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
               .arg(esc(document.title));
    out += QStringLiteral("<style>%1</style>\n</head>\n<body>\n<header>\n<h1>").arg(QLatin1String(kStyle));
    out += esc(document.titleLines.isEmpty() ? document.title : document.titleLines.join(QLatin1Char('\n')));
    out += QLatin1String("</h1>\n");
    const QByteArray png = logoPng(document);
    if (!png.isEmpty())
        out += QStringLiteral("<img alt=\"logo\" src=\"data:image/png;base64,%1\">\n")
                   .arg(QString::fromLatin1(png.toBase64()));
    out += QLatin1String("</header>\n");
    const BlockWriter writer{out};
    for (const Block& block : document.blocks)
        std::visit(writer, block);
    if (!document.footer.isEmpty())
        out += QStringLiteral("<footer>%1</footer>\n").arg(esc(document.footer));
    out += QLatin1String("</body>\n</html>\n");
    return out.toUtf8();
}

bool HtmlExporter::writeTo(QIODevice& device, const PageModel& model) {
    device.write(toHtml(model.document));
    return true;
}

} // namespace report
