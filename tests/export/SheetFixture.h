#pragma once

// A hand-made vehicle sheet for the exporters: the logical document (a block of caption/value
// pairs, tables of text, numbers and dates with totals and an italic row, a logo, a footer) and
// pages that lay it out plainly, one text item per printed value, a new page when one is full.

#include "interfaces/values/Values.h"
#include "reportengine/PageModel.h"

#include <QDate>
#include <QPainter>

namespace sheetfixture {

using namespace report;

inline QImage logo() {
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    QPainter p(&image);
    p.fillRect(QRect(24, 0, 24, 24), QColor(0, 0, 200));
    return image;
}

inline QString date(const QDate& d) {
    return values::formatDate(d, QStringLiteral("dd-mmm-yyyy"));
}
inline QString integer(double v) {
    return values::formatNumber(v, QStringLiteral("#,##0"));
}
inline QString amount(double v) {
    return values::formatNumber(v, QStringLiteral("#,##0.00"));
}

inline FieldBlock identification() {
    FieldBlock b;
    b.heading = QStringLiteral("Dati identificativi");
    b.rows = {{{QStringLiteral("Classe"), QStringLiteral("Autovettura"), QStringLiteral("Autovettura")},
               {QStringLiteral("Marca"), QStringLiteral("Fiat"), QStringLiteral("Fiat")},
               {QStringLiteral("Modello"), QStringLiteral("Panda"), QStringLiteral("Panda")}},
              {{QStringLiteral("Targa"), QStringLiteral("AB<1>&\"CD"), QStringLiteral("AB<1>&\"CD")},
               {QStringLiteral("Costruz."), QDate(2019, 3, 4), date(QDate(2019, 3, 4)), QStringLiteral("dd-mmm-yyyy")},
               {QStringLiteral("Pot. kW"), 51.0, integer(51)}},
              {{QStringLiteral("Immatr."), QStringLiteral("Località Forlì"), QStringLiteral("Località Forlì")},
               {QStringLiteral("Info"), QStringLiteral("C:\\dati {nota} <b>grassetto</b>"),
                QStringLiteral("C:\\dati {nota} <b>grassetto</b>")}}};
    return b;
}

// The costs: `rows` rows, the first an oil change of 89,50 € on 31/01/2024 at 12.345 km.
inline Table costs(int rows) {
    Table t;
    t.title = QStringLiteral("Costi");
    t.columns = {{QStringLiteral("Descrizione")},
                 {QStringLiteral("Tipo")},
                 {QStringLiteral("Data"), Qt::AlignLeft, QStringLiteral("dd-mmm-yyyy")},
                 {QStringLiteral("Distanza"), Qt::AlignRight},
                 {QStringLiteral("Importo"), Qt::AlignRight}};
    double sum = 0;
    for (int i = 0; i < rows; ++i) {
        const QDate d = QDate(2024, 1, 31).addDays(-7 * i);
        const double km = 12345 - 250 * i;
        const double euro = 89.5 + 10.25 * i;
        sum += euro;
        const QString what =
            i == 0 ? QStringLiteral("Cambio olio & filtro (€)") : QStringLiteral("Tagliando n. %1").arg(i);
        t.rows << TableRow{{what, QStringLiteral("Manutenzione"), d, km, euro},
                           {what, QStringLiteral("Manutenzione"), date(d), integer(km), amount(euro)}};
    }
    t.totals = {QStringLiteral("Totale"), amount(sum)};
    return t;
}

// Deadlines by date: every other row done (italic).
inline Table deadlines(int rows) {
    Table t;
    t.title = QStringLiteral("Scadenze a data");
    t.columns = {{QStringLiteral("Attività")},
                 {QStringLiteral("Tipo")},
                 {QStringLiteral("Data scadenza"), Qt::AlignLeft, QStringLiteral("dd-mmm-yyyy")},
                 {QStringLiteral("Importo"), Qt::AlignRight}};
    for (int i = 0; i < rows; ++i) {
        const QDate d = QDate(2025, 6, 30).addDays(i);
        const QString what = QStringLiteral("Revisione %1").arg(i + 1);
        const double euro = 45 + i;
        t.rows << TableRow{{what, QStringLiteral("Obbligatoria"), d, euro},
                           {what, QStringLiteral("Obbligatoria"), date(d), amount(euro)},
                           i % 2 == 1};
    }
    return t;
}

// Odometer readings: a date and a distance.
inline Table readings(const QString& title, int rows) {
    Table t;
    t.title = title;
    t.columns = {{QStringLiteral("Data"), Qt::AlignLeft, QStringLiteral("dd-mmm-yyyy")},
                 {QStringLiteral("Distanza"), Qt::AlignRight}};
    for (int i = 0; i < rows; ++i) {
        const QDate d = QDate(2024, 5, 1).addDays(-i);
        const double km = 20000 - 37 * i;
        t.rows << TableRow{{d, km}, {date(d), integer(km)}};
    }
    return t;
}

// Lays the document out plainly: enough for the page writers, which draw whatever the pages hold.
struct PlainLayout {
    PageModel& model;
    qreal y = 0;

    Page& page() { return model.pages.last(); }
    qreal left() const { return model.marginLeft; }
    qreal width() const { return model.pageSize.width() - model.marginLeft - model.marginRight; }

    void advance(qreal height) {
        if (model.pages.isEmpty() || y + height > model.pageSize.height() - model.marginBottom - 20) {
            model.pages << Page{};
            y = model.marginTop;
        }
    }
    void line(const QStringList& texts, bool bold = false, bool italic = false) {
        advance(12);
        const qreal w = width() / qMax(1, int(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            TextItem t;
            t.rect = QRectF(left() + i * w, y, w - 4, 12);
            t.text = texts.at(i);
            t.bold = bold;
            t.italic = italic;
            page().items << t;
        }
        y += 12;
    }
    void rule() {
        page().items << LineItem{QPointF(left(), y), QPointF(left() + width(), y)};
        y += 4;
    }
    void operator()(const FieldBlock& b) {
        line({b.heading}, true);
        rule();
        for (const QList<Field>& row : b.rows) {
            QStringList texts;
            for (const Field& f : row)
                texts << f.caption << f.shown;
            line(texts);
        }
    }
    void operator()(const Table& t) {
        line({t.title}, true);
        rule();
        QStringList captions;
        for (const Column& c : t.columns)
            captions << c.caption;
        line(captions, true);
        for (const TableRow& r : t.rows)
            line(r.shown, false, r.italic);
        if (!t.totals.isEmpty())
            line(t.totals, true);
    }
};

// The sheet with the given tables; its pages come from the plain layout, with a footer on each.
inline PageModel sheet(const QList<Table>& tables) {
    PageModel model;
    Document& doc = model.document;
    doc.title = QStringLiteral("Fiat Panda - AB<1>&\"CD");
    doc.titleLines = {doc.title, QStringLiteral("12.345 km")};
    doc.logo = logo();
    doc.blocks << identification();
    for (const Table& t : tables)
        doc.blocks << t;
    doc.footer = QStringLiteral("Stampato il 15/giu/2024 con Veltranova (www.veltranova.it)");

    PlainLayout layout{model};
    layout.advance(60);
    for (int i = 0; i < doc.titleLines.size(); ++i)
        layout.line({doc.titleLines.at(i)}, true);
    model.pages.last().items << ImageItem{
        QRectF(model.pageSize.width() - model.marginRight - 96, model.marginTop, 96, 48), doc.logo};
    layout.y += 36;
    for (const Block& b : doc.blocks)
        std::visit(layout, b);
    for (Page& p : model.pages) {
        TextItem footer;
        footer.rect = QRectF(layout.left(), model.pageSize.height() - model.marginBottom - 12, layout.width(), 12);
        footer.text = doc.footer;
        footer.pointSize = 7;
        p.items << footer;
    }
    return model;
}

} // namespace sheetfixture
