#include "reportengine/PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

namespace report {

namespace {

// Texts are measured at this many device units to the point, where rounding no longer matters.
constexpr qreal kMeasureScale = 10;
// Each line is broken this much short of its box.
constexpr qreal kLineSlack = 0.96;

struct ItemPainter {
    QPainter& p;
    qreal scale;

    QRectF scaled(const QRectF& r) const {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    }

    void operator()(const TextItem& t) const {
        p.setFont(itemFont(t, scale));
        p.setPen(t.color);
        int flags = int(t.alignment);
        if (t.wrap)
            flags |= Qt::TextWordWrap;
        p.save();
        const QRectF r = scaled(t.rect);
        p.setClipRect(r);
        p.drawText(r, flags, t.text);
        p.restore();
    }

    void operator()(const LineItem& l) const {
        QPen pen(l.color);
        pen.setWidthF(l.width * scale);
        p.setPen(pen);
        p.drawLine(l.from * scale, l.to * scale);
    }

    void operator()(const ImageItem& i) const {
        if (!i.image.isNull())
            p.drawImage(scaled(i.rect), i.image);
    }
};

} // namespace

QFont itemFont(const TextItem& t, qreal scale) {
    QFont font(t.fontFamily);
    // Pixel sizes keep the text the same on every device, whatever its own resolution.
    font.setPixelSize(qMax(1, qRound(t.pointSize * scale)));
    font.setBold(t.bold);
    font.setItalic(t.italic);
    // Ligatures would put "ﬁ" glyphs into a PDF's text, where nobody finds "identificativi".
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

qreal textWidth(const TextItem& style, const QString& text) {
    return QFontMetricsF(itemFont(style, kMeasureScale)).horizontalAdvance(text) / kMeasureScale;
}

qreal oneLineWidth(const TextItem& style, const QString& text) {
    return textWidth(style, text) / kLineSlack + 0.05;
}

qreal lineSpacing(const TextItem& style) {
    return QFontMetricsF(itemFont(style, kMeasureScale)).lineSpacing() / kMeasureScale;
}

QStringList breakLines(const TextItem& style, const QString& text, qreal width) {
    const QFont font = itemFont(style, kMeasureScale);
    const qreal room = qMax<qreal>(1, width * kLineSlack * kMeasureScale);
    // Most texts fit their box: one measure, no layout.
    if (!text.contains(u'\n') && !text.contains(u'\r') && QFontMetricsF(font).horizontalAdvance(text) <= room)
        return {text.trimmed()};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        const qsizetype before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (lines.size() == before)
            lines << QString();
    }
    return lines;
}

void paintPage(QPainter& painter, const Page& page, qreal scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const ItemPainter draw{painter, scale};
    for (const PageItem& item : page.items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace report
