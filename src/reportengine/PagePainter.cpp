#include "reportengine/PagePainter.h"

#include <QPainter>
#include <QPen>

namespace report {

namespace {

struct ItemPainter {
    QPainter& p;
    qreal scale;

    QRectF scaled(const QRectF& r) const {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    }

    void operator()(const TextItem& t) const {
        QFont font(t.fontFamily);
        // Pixel sizes keep the text the same on every device, whatever its own resolution.
        font.setPixelSize(qMax(1, qRound(t.pointSize * scale)));
        font.setBold(t.bold);
        font.setItalic(t.italic);
        // Ligatures would put "ﬁ" glyphs into a PDF's text, where nobody finds "identificativi".
        font.setStyleStrategy(QFont::PreferNoShaping);
        p.setFont(font);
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
