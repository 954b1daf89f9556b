#include "reportengine/Report.h"

#include "interfaces/values/Values.h"
#include "reportengine/PagePainter.h"

#include <algorithm>

namespace report {

QVariant FormatContext::field(const QString& name) const {
    if (!hasRow() || !rows->hasField(name))
        return QVariant();
    return rows->at(row, name);
}

Control& Section::add(Control c) {
    controls.append(std::move(c));
    return controls.last();
}

Control* Section::control(const QString& name) {
    for (Control& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

namespace {

// A control of the given kind and name at its place in the section; the builders below add what
// their kind shows.
Control placedControl(ControlKind kind, const QString& name, const QRectF& rect) {
    Control c;
    c.kind = kind;
    c.name = name;
    c.rect = rect;
    return c;
}

} // namespace

Control labelControl(const QString& name, const QString& caption, const QRectF& rect, bool bold) {
    Control c = placedControl(ControlKind::Label, name, rect);
    c.caption = caption;
    c.bold = bold;
    return c;
}

Control fieldControl(const QString& name, const QString& dataField, const QString& format, const QRectF& rect) {
    Control c = placedControl(ControlKind::Field, name, rect);
    c.dataField = dataField;
    c.outputFormat = format;
    return c;
}

Control ruleControl(qreal y, qreal width) {
    return placedControl(ControlKind::Line, QString(), QRectF(0, y, width, 0));
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    // Without a format of its own a field shows what the lists and the editors show.
    if (format.isEmpty())
        return values::displayText(value);
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return values::formatDate(value.toDate(), format);
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    bool number = false;
    const double v = value.toDouble(&number);
    if (!number)
        return value.toString();
    return values::formatNumber(v, format);
}

namespace {

// Fields whose tops differ by less than this are on the same line of a block.
constexpr qreal kSameLine = 2.0;

// The rows a summary adds up: the current group's, or all of the report's.
struct SumRange {
    const Recordset* rows = nullptr;
    qint32 groupStart = 0, groupEnd = 0;

    QVariant sum(const Control& c) const {
        if (!rows || !rows->hasField(c.dataField))
            return QVariant();
        const bool group = c.summary == Summary::GroupSum;
        const qint32 from = group ? groupStart : 0, to = group ? groupEnd : rows->RecordCount();
        double total = 0;
        for (qint32 i = from; i < to; ++i)
            total += rows->at(i, c.dataField).toDouble();
        return total;
    }
};

QVariant controlValue(const Control& c, const FormatContext& ctx, const SumRange& sums) {
    return c.summary == Summary::None ? ctx.field(c.dataField) : sums.sum(c);
}

TextItem textItem(const Control& c, const QRectF& rect, const QString& text) {
    TextItem t;
    t.rect = rect;
    t.text = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.fontFamily = c.fontFamily;
    t.pointSize = c.pointSize;
    t.bold = c.bold;
    t.italic = c.italic;
    t.alignment = c.alignment;
    return t;
}

bool byPosition(const Control* a, const Control* b) {
    return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
}

QList<const Control*> visibleOf(const Section& s, ControlKind kind) {
    QList<const Control*> out;
    for (const Control& c : s.controls)
        if (c.visible && c.kind == kind)
            out.append(&c);
    std::sort(out.begin(), out.end(), byPosition);
    return out;
}

// The section's visible detail fields from left to right: the columns of its table.
QList<const Control*> columnFields(const Section& detail) {
    QList<const Control*> fields = visibleOf(detail, ControlKind::Field);
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Control* a, const Control* b) { return a->rect.left() < b->rect.left(); });
    return fields;
}

// The label of the header that stands over the field most, if any.
QString columnCaption(const Section& header, const Control& field, const QString& titleControl) {
    QString caption;
    qreal best = 0;
    for (const Control* label : visibleOf(header, ControlKind::Label)) {
        if (label->name == titleControl && !titleControl.isEmpty())
            continue;
        const qreal overlap =
            qMin(label->rect.right(), field.rect.right()) - qMax(label->rect.left(), field.rect.left());
        if (overlap > best) {
            best = overlap;
            caption = label->caption;
        }
    }
    return caption;
}

// Room above and below the lines of a text that grew.
constexpr qreal kTextRoom = 2.0;

void moveDown(TextItem& t, qreal dy) {
    t.rect.translate(0, dy);
}
void moveDown(LineItem& l, qreal dy) {
    l.from.ry() += dy;
    l.to.ry() += dy;
}
void moveDown(ImageItem& i, qreal dy) {
    i.rect.translate(0, dy);
}

// One band's items, placed relative to the band's top.
struct BandItem {
    PageItem item;
    qreal top = 0, bottom = 0;
    bool pageNumber = false, pageCount = false;
};

struct Band {
    QList<BandItem> items;
    qreal height = 0;

    // The lowest line, not below `room`, that runs between the items (through none of them);
    // 0 when there is none.
    qreal cutAtOrAbove(qreal room) const {
        qreal best = 0;
        for (const BandItem& candidate : items) {
            const qreal y = candidate.bottom;
            if (y <= best || y > room + 1e-6)
                continue;
            bool clear = true;
            for (const BandItem& other : items)
                clear = clear && !(other.top < y - 1e-6 && other.bottom > y + 1e-6);
            if (clear)
                best = y;
        }
        return best;
    }

    // The items above the cut, as a band of their own; the rest move up to the cut.
    Band takeAbove(qreal cut) {
        Band above;
        above.height = cut;
        QList<BandItem> rest;
        for (BandItem& b : items) {
            if (b.bottom <= cut + 1e-6) {
                above.items.append(b);
            } else {
                std::visit([cut](auto& i) { moveDown(i, -cut); }, b.item);
                b.top -= cut;
                b.bottom -= cut;
                rest.append(b);
            }
        }
        items = rest;
        height -= cut;
        return above;
    }
};

class Engine {
public:
    Engine(ReportDefinition& top, const PageModel& frame) : m_top(top), m_model(frame) {
        m_model.pages.clear();
        m_model.document = Document();
    }

    PageModel run() {
        if (m_top.onReportStart)
            m_top.onReportStart(m_top);
        startPage();
        runBody(m_top, m_model.marginLeft);
        finishPage();
        const QString count = QString::number(m_model.pages.size());
        for (const auto& [page, item] : m_pageCounts)
            std::get<TextItem>(m_model.pages[page].items[item]).text = count;
        fillDocumentHead();
        return std::move(m_model);
    }

private:
    ReportDefinition& m_top;
    PageModel m_model;
    qreal m_y = 0;
    qreal m_bodyTop = 0, m_bodyBottom = 0;
    QList<std::pair<int, int>> m_pageCounts;

    int pageNumber() const { return int(m_model.pages.size()); }
    Page& page() { return m_model.pages.last(); }

    void startPage() {
        m_model.pages.append(Page());
        const qreal pageBottom = m_model.pageSize.height() - m_model.marginBottom;
        m_bodyBottom = pageBottom - m_top.pageFooter.height;
        m_y = m_model.marginTop;
        FormatContext ctx;
        ctx.page = pageNumber();
        formatAndPlace(m_top.pageHeader, m_model.marginLeft, ctx, SumRange());
        m_bodyTop = m_y;
    }

    void finishPage() {
        FormatContext ctx;
        ctx.page = pageNumber();
        m_y = m_bodyBottom;
        formatAndPlace(m_top.pageFooter, m_model.marginLeft, ctx, SumRange());
    }

    // A band that does not fit under what the page already holds starts a new page.
    void ensureRoom(qreal height) {
        if (m_y + height > m_bodyBottom + 1e-6 && m_y > m_bodyTop + 1e-6) {
            finishPage();
            startPage();
        }
    }

    void formatAndPlace(Section& s, qreal x, const FormatContext& ctx, const SumRange& sums) {
        if (s.onFormat)
            s.onFormat(s, ctx);
        if (!s.visible)
            return;
        // The page bands keep their height: their place at the page's bottom is fixed.
        place(measureBand(s, 0, s.height, x, ctx, sums, true, false));
    }

    // Places the controls whose tops fall in [from, to) of the section as one band: on a new page
    // when it does not fit; a band taller than a page breaks between its lines of controls.
    void placeBodyBand(const Section& s, qreal from, qreal to, qreal x, const FormatContext& ctx, const SumRange& sums,
                       bool last) {
        Band band = measureBand(s, from, to, x, ctx, sums, last, true);
        ensureRoom(band.height);
        while (m_y + band.height > m_bodyBottom + 1e-6) {
            const qreal cut = band.cutAtOrAbove(m_bodyBottom - m_y);
            if (cut <= 0) {
                if (m_y > m_bodyTop + 1e-6) {
                    finishPage();
                    startPage();
                    continue;
                }
                break; // one text taller than a page: it is cut at the page's end
            }
            place(band.takeAbove(cut));
            finishPage();
            startPage();
        }
        place(band);
    }

    // The band's controls with their texts and final places, relative to the band's top; a text
    // that does not fit its box grows it by whole lines, and what lies under it moves down.
    Band measureBand(const Section& s, qreal from, qreal to, qreal x, const FormatContext& ctx, const SumRange& sums,
                     bool last, bool grow) const {
        Band band;
        band.height = qMax<qreal>(0, to - from);
        QList<const Control*> controls;
        for (const Control& c : s.controls) {
            if (!c.visible || c.kind == ControlKind::SubReport)
                continue;
            if (c.rect.top() < from || (!last && c.rect.top() >= to))
                continue;
            controls.append(&c);
        }
        std::stable_sort(controls.begin(), controls.end(),
                         [](const Control* a, const Control* b) { return a->rect.top() < b->rect.top(); });
        // (bottom in the layout, how far what lies under it moves)
        QList<std::pair<qreal, qreal>> pushes;
        qreal deepest = 0;
        for (const Control* c : controls) {
            qreal shift = 0;
            for (const auto& [bottom, push] : pushes)
                if (bottom <= c->rect.top() + kSameLine / 2)
                    shift = qMax(shift, push);
            QRectF rect = c->rect.translated(x, shift - from);
            BandItem item;
            switch (c->kind) {
            case ControlKind::Label:
            case ControlKind::Field: {
                const QString text = c->kind == ControlKind::Label
                                         ? c->caption
                                         : formatValue(controlValue(*c, ctx, sums), c->outputFormat);
                TextItem t = textItem(*c, rect, text);
                if (grow && !t.text.isEmpty()) {
                    const QStringList lines = breakLines(t, t.text, rect.width());
                    const qreal need = lines.size() * lineSpacing(t) + kTextRoom;
                    if (lines.size() > 1 || need > rect.height()) {
                        t.text = lines.join(QLatin1Char('\n'));
                        t.rect.setHeight(qMax(rect.height(), need));
                    }
                }
                rect = t.rect;
                item.item = t;
                break;
            }
            case ControlKind::PageNumber:
                item.item = textItem(*c, rect, QString());
                item.pageNumber = true;
                break;
            case ControlKind::PageCount:
                item.item = textItem(*c, rect, QString());
                item.pageCount = true;
                break;
            case ControlKind::Line:
                item.item = LineItem{rect.topLeft(), rect.topRight()};
                break;
            case ControlKind::Image:
                item.item = ImageItem{rect, c->picture};
                break;
            case ControlKind::SubReport:
                break;
            }
            item.top = rect.top();
            item.bottom = rect.bottom();
            band.items.append(item);
            const qreal growth = rect.height() - c->rect.height();
            pushes.append({c->rect.bottom(), shift + growth});
            deepest = qMax(deepest, shift + growth);
        }
        band.height += deepest;
        return band;
    }

    void place(const Band& band) {
        for (const BandItem& b : band.items) {
            PageItem item = b.item;
            std::visit([this](auto& i) { moveDown(i, m_y); }, item);
            if (b.pageNumber)
                std::get<TextItem>(item).text = QString::number(pageNumber());
            if (b.pageCount)
                m_pageCounts.append({pageNumber() - 1, int(page().items.size())});
            page().items.append(item);
        }
        m_y += band.height;
    }

    // A section with sub-reports is laid out in bands: the controls above each sub-report, the
    // sub-report's own bands (as many as its rows need), and so on; a hidden sub-report takes no room.
    void layoutSection(Section& s, qreal x, const FormatContext& ctx, const SumRange& sums) {
        if (s.onFormat)
            s.onFormat(s, ctx);
        if (!s.visible)
            return;
        QList<Control*> subs;
        for (Control& c : s.controls)
            if (c.kind == ControlKind::SubReport)
                subs.append(&c);
        std::sort(subs.begin(), subs.end(), [](const Control* a, const Control* b) { return byPosition(a, b); });
        qreal from = 0;
        for (Control* sub : subs) {
            placeBodyBand(s, from, sub->rect.top(), x, ctx, sums, false);
            if (sub->visible && sub->subReport) {
                if (sub->subReport->onReportStart)
                    sub->subReport->onReportStart(*sub->subReport);
                runBody(*sub->subReport, x + sub->rect.left());
            }
            from = qMax(from, sub->rect.bottom());
        }
        placeBodyBand(s, from, qMax(from, s.height), x, ctx, sums, true);
    }

    // The height of a section's controls above its first sub-report (all of them when it has none).
    qreal leadHeight(const Section& s, qreal x, const FormatContext& ctx, const SumRange& sums) const {
        if (!s.visible)
            return 0;
        qreal top = s.height;
        bool subs = false;
        for (const Control& c : s.controls)
            if (c.kind == ControlKind::SubReport) {
                top = subs ? qMin(top, c.rect.top()) : c.rect.top();
                subs = true;
            }
        return measureBand(s, 0, top, x, ctx, sums, !subs, true).height;
    }

    // A group's header is not left alone at a page's end: unless its first row fits under it,
    // both start on the next page.
    void keepHeaderWithFirstRow(const ReportDefinition& def, qreal x, FormatContext ctx, const SumRange& sums) {
        const qreal header = leadHeight(def.groupHeader, x, ctx, sums);
        if (header <= 0)
            return;
        ensureRoom(header + leadHeight(def.detail, x, ctx, sums));
    }

    void runBody(ReportDefinition& def, qreal x) {
        const Recordset& rs = def.data;
        const qint32 n = rs.isOpen() ? rs.RecordCount() : 0;
        const bool keyed = !def.groupField.isEmpty() && rs.hasField(def.groupField);
        qint32 start = 0;
        do {
            qint32 end = qMin(start + 1, n);
            while (keyed && end < n && rs.at(end, def.groupField) == rs.at(start, def.groupField))
                ++end;
            if (!keyed)
                end = n;
            const SumRange sums{&rs, start, end};
            FormatContext ctx{&rs, n > 0 ? start : -1, pageNumber()};

            if (end > start)
                keepHeaderWithFirstRow(def, x, ctx, sums);
            layoutSection(def.groupHeader, x, ctx, sums);
            const qsizetype table = startTable(def);
            for (qint32 i = start; i < end; ++i) {
                ctx.row = i;
                ctx.page = pageNumber();
                const qsizetype blocksBefore = m_model.document.blocks.size();
                layoutSection(def.detail, x, ctx, sums);
                if (table >= 0)
                    addTableRow(def.detail, ctx, sums, tableAt(table));
                else if (def.documentKind == DocumentKind::Fields)
                    insertFieldBlocks(def.detail, ctx, sums, blocksBefore);
            }
            ctx.row = end > start ? end - 1 : ctx.row;
            ctx.page = pageNumber();
            layoutSection(def.groupFooter, x, ctx, sums);
            if (table >= 0)
                addTotals(def.groupFooter, ctx, sums, tableAt(table));
            start = end;
        } while (start < n);
    }

    Table& tableAt(qsizetype index) { return std::get<Table>(m_model.document.blocks[index]); }

    // The document's table of a group, its index among the blocks (-1 when the report has none);
    // the tables of sub-reports in its detail rows come after it.
    qsizetype startTable(const ReportDefinition& def) {
        if (def.documentKind != DocumentKind::Table)
            return -1;
        const QList<const Control*> fields = columnFields(def.detail);
        if (fields.isEmpty())
            return -1;
        const Section& header = def.groupHeader.controls.isEmpty() ? def.pageHeader : def.groupHeader;
        Table t;
        for (const Control* f : fields)
            t.columns.append(Column{columnCaption(header, *f, def.titleControl),
                                    f->alignment & Qt::AlignHorizontal_Mask, f->outputFormat});
        for (const Section* s : {&def.groupHeader, &def.pageHeader})
            for (const Control& c : s->controls)
                if (t.title.isEmpty() && !def.titleControl.isEmpty() && c.name == def.titleControl)
                    t.title = c.caption;
        m_model.document.blocks.append(t);
        return m_model.document.blocks.size() - 1;
    }

    void addTableRow(const Section& detail, const FormatContext& ctx, const SumRange& sums, Table& table) {
        TableRow row;
        for (const Control* f : columnFields(detail)) {
            const QVariant v = controlValue(*f, ctx, sums);
            row.values.append(v);
            row.shown.append(formatValue(v, f->outputFormat));
            row.italic = row.italic || f->italic;
        }
        table.rows.append(row);
    }

    void addTotals(const Section& footer, const FormatContext& ctx, const SumRange& sums, Table& table) {
        if (!footer.visible)
            return;
        QList<const Control*> parts = visibleOf(footer, ControlKind::Label) + visibleOf(footer, ControlKind::Field);
        std::sort(parts.begin(), parts.end(), byPosition);
        for (const Control* c : parts)
            table.totals.append(
                c->kind == ControlKind::Label ? c->caption : formatValue(controlValue(*c, ctx, sums), c->outputFormat));
    }

    // The detail's caption/field pairs as blocks, placed before the tables of its sub-reports.
    void insertFieldBlocks(const Section& detail, const FormatContext& ctx, const SumRange& sums, qsizetype at) {
        if (!detail.visible)
            return;
        const QList<const Control*> labels = visibleOf(detail, ControlKind::Label);
        QList<FieldBlock> blocks;
        qreal rowTop = -1;
        for (const Control* f : visibleOf(detail, ControlKind::Field)) {
            const Control* heading = nullptr;
            for (const Control* l : labels)
                if (l->heading && l->rect.top() <= f->rect.top())
                    heading = l;
            const QString title = heading ? heading->caption : QString();
            if (blocks.isEmpty() || blocks.last().heading != title) {
                blocks.append(FieldBlock{title, {}});
                rowTop = -1;
            }
            FieldBlock& block = blocks.last();
            if (block.rows.isEmpty() || qAbs(f->rect.top() - rowTop) >= kSameLine) {
                block.rows.append(QList<Field>());
                rowTop = f->rect.top();
            }
            const Control* caption = nullptr;
            for (const Control* l : labels) {
                const bool sameLine = l->rect.top() < f->rect.bottom() && f->rect.top() < l->rect.bottom();
                if (!l->heading && sameLine && l->rect.right() <= f->rect.left() + 1 &&
                    (!caption || l->rect.right() > caption->rect.right()))
                    caption = l;
            }
            const QVariant v = controlValue(*f, ctx, sums);
            block.rows.last().append(
                Field{caption ? caption->caption : QString(), v, formatValue(v, f->outputFormat), f->outputFormat});
        }
        for (qsizetype i = 0; i < blocks.size(); ++i)
            m_model.document.blocks.insert(at + i, blocks[i]);
    }

    Control* topControl(const QString& name) {
        if (name.isEmpty())
            return nullptr;
        for (Section* s : {&m_top.pageHeader, &m_top.groupHeader, &m_top.detail, &m_top.groupFooter, &m_top.pageFooter})
            if (Control* c = s->control(name))
                return c;
        return nullptr;
    }

    void fillDocumentHead() {
        Document& doc = m_model.document;
        if (const Control* title = topControl(m_top.titleControl)) {
            doc.titleLines = QString(title->caption).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
            doc.title = doc.titleLines.value(0);
        }
        if (const Control* logo = topControl(m_top.logoControl))
            doc.logo = logo->picture;
        if (const Control* footer = topControl(m_top.footerControl))
            doc.footer = footer->caption;
        const QList<const Control*> numbers = visibleOf(m_top.pageFooter, ControlKind::PageNumber);
        const QList<const Control*> counts = visibleOf(m_top.pageFooter, ControlKind::PageCount);
        if (!numbers.isEmpty() && !counts.isEmpty()) {
            doc.pageNumbers = true;
            const qreal from = numbers.first()->rect.left(), to = counts.first()->rect.left();
            for (const Control* label : visibleOf(m_top.pageFooter, ControlKind::Label))
                if (label->rect.left() > from && label->rect.left() < to)
                    doc.pageNumbersBetween += label->caption;
        }
    }
};

} // namespace

PageModel runReport(ReportDefinition& report, const PageModel& frame) {
    return Engine(report, frame).run();
}

} // namespace report
