#include "platform/ReportGrid.h"

#include "platform/FieldChooser.h"
#include "platform/GridSettings.h"
#include "platform/ReportPreview.h"
#include "platform/RowsView.h"
#include "reportengine/PagePainter.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

namespace {

// No column is made narrower than this many pixels by the sharing of the width.
constexpr int kMinColumnPixels = 24;
// The rows measured for a column's need: enough to see short codes (a CAP, a prefix) whole without
// measuring thousands of rows on every fill.
constexpr int kMeasuredRows = 64;

Qt::Alignment qtAlignment(int alignment) {
    switch (alignment) {
    case ReportGrid::AlignCentre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ReportGrid::AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The rows' view, which writes the empty-grid text over its area while there are no rows.
class GridView : public QTreeView {
public:
    using QTreeView::QTreeView;
    QString emptyText;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        if (!model() || model()->rowCount() > 0 || emptyText.isEmpty())
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         emptyText);
    }
};

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ReportGrid::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= ReportGrid::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= ReportGrid::AltMask;
    return shift;
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return ReportGrid::LeftButton;
    case Qt::RightButton:
        return ReportGrid::RightButton;
    case Qt::MiddleButton:
        return ReportGrid::MiddleButton;
    default:
        return 0;
    }
}

// One visible column for the sharing of a width: its units and the least it needs.
struct Share {
    int units = 0;
    int floor = 0;
};

// Each column its share of `room` by its units, but not less than its floor; what the needy
// columns take beyond their share comes off the columns that have room to spare. The screen
// shares pixels, a printed page hundredths of a point.
std::vector<int> shareWidth(const std::vector<Share>& columns, int room) {
    qint64 units = 0;
    for (const Share& c : columns)
        units += c.units;
    std::vector<int> size(columns.size(), 0);
    if (units <= 0 || room <= 0)
        return size;
    int total = 0, spare = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        size[c] = std::max(columns[c].floor, int(qint64(columns[c].units) * room / units));
        total += size[c];
        spare += size[c] - columns[c].floor;
    }
    const int excess = std::min(total - room, spare);
    if (excess > 0)
        for (size_t c = 0; c < columns.size(); ++c) // rounded up: nothing left over
            size[c] -= int((qint64(size[c] - columns[c].floor) * excess + spare - 1) / spare);
    return size;
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

ReportGrid::ReportGrid(QWidget* parent) : QWidget(parent) {
    m_model = new RowsModel(this);
    auto* view = new GridView(this);
    m_view = view;
    setUpRowsView(this, m_view, m_model, QAbstractItemView::ExtendedSelection);
    m_view->setAlternatingRowColors(true);
    m_view->viewport()->installEventFilter(this);
    QHeaderView* header = m_view->header();

    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { sortByColumn(column, column == m_sortColumn && !m_sortDescending); });
    connect(header, &QHeaderView::sectionMoved, this, &ReportGrid::columnsChanged);
    // A width the user drags becomes the column's units at the scale of the sharing in force;
    // the sizes the grid gives its sections itself are not the user's.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        if (m_ownResize || !validColumn(column) || !m_looks[size_t(column)].visible)
            return;
        const qint64 units = visibleUnits();
        const int pixels = m_view->viewport()->width();
        if (units > 0 && pixels > 0)
            m_looks[size_t(column)].width =
                int(std::clamp(std::round(double(newSize) * double(units) / pixels), 1.0, double(INT_MAX)));
    });
}

ReportGrid::~ReportGrid() {
    if (m_chooser)
        m_chooser->setGrid(nullptr);
}

bool ReportGrid::validColumn(int column) const {
    return column >= 0 && column < int(m_looks.size());
}

int ReportGrid::columnCount() const {
    return int(m_looks.size());
}

int ReportGrid::addColumn(int itemIndex, const QString& caption, int width, bool resizable) {
    ColumnLook look;
    look.width = std::max(0, width);
    m_looks.push_back(look);
    RowsModel::Column col;
    col.key = QString::number(itemIndex);
    col.text = caption;
    col.item = std::max(0, itemIndex);
    col.alignment = qtAlignment(AlignLeft);
    const int column = m_model->appendColumn(col);
    m_view->header()->setSectionResizeMode(column, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    measureColumns();
    fitColumns();
    emit columnsChanged();
    return column;
}

int ReportGrid::findColumn(int itemIndex) const {
    for (int c = 0; c < columnCount(); ++c)
        if (m_model->column(c).item == itemIndex)
            return c;
    return -1;
}

int ReportGrid::columnItemIndex(int column) const {
    return validColumn(column) ? m_model->column(column).item : -1;
}

QString ReportGrid::columnCaption(int column) const {
    return validColumn(column) ? m_model->column(column).text : QString();
}

int ReportGrid::columnWidth(int column) const {
    return validColumn(column) ? m_looks[size_t(column)].width : 0;
}

void ReportGrid::setColumnWidth(int column, int width) {
    if (!validColumn(column))
        return;
    m_looks[size_t(column)].width = std::max(0, width);
    fitColumns();
}

bool ReportGrid::columnVisible(int column) const {
    return validColumn(column) && m_looks[size_t(column)].visible;
}

void ReportGrid::setColumnVisible(int column, bool visible) {
    if (!validColumn(column) || m_looks[size_t(column)].visible == visible)
        return;
    m_looks[size_t(column)].visible = visible;
    showSection(column, visible);
    fitColumns();
    emit columnsChanged();
}

int ReportGrid::columnAlignment(int column) const {
    return validColumn(column) ? m_looks[size_t(column)].alignment : AlignLeft;
}

void ReportGrid::setColumnAlignment(int column, int alignment) {
    if (!validColumn(column))
        return;
    if (alignment != AlignCentre && alignment != AlignRight)
        alignment = AlignLeft;
    m_looks[size_t(column)].alignment = alignment;
    m_model->setColumnAlignment(column, qtAlignment(alignment));
}

QList<int> ReportGrid::columnOrder() const {
    return headerOrder(*m_view->header());
}

bool ReportGrid::setColumnOrder(const QList<int>& order) {
    QHeaderView* header = m_view->header();
    const QSignalBlocker block(header);
    if (!setHeaderOrder(*header, order))
        return false;
    emit columnsChanged();
    return true;
}

int ReportGrid::columnPixels(int column) const {
    return columnVisible(column) ? m_view->header()->sectionSize(column) : 0;
}

void ReportGrid::showSection(int column, bool visible) {
    // A section shown again gets a size of its own, which is not the user's.
    m_ownResize = true;
    m_view->header()->setSectionHidden(column, !visible);
    m_ownResize = false;
}

qint64 ReportGrid::visibleUnits() const {
    // Widths up to INT_MAX each: their sum needs 64 bits.
    qint64 units = 0;
    for (const auto& look : m_looks)
        if (look.visible)
            units += look.width;
    return units;
}

void ReportGrid::fitColumns() {
    const int pixels = m_view->viewport()->width();
    std::vector<Share> shares;
    std::vector<int> columns;
    for (size_t c = 0; c < m_looks.size(); ++c) {
        const auto& look = m_looks[c];
        if (!look.visible)
            continue;
        shares.push_back({look.width, std::max(kMinColumnPixels, std::min(look.fitPixels, pixels / 2))});
        columns.push_back(int(c));
    }
    if (visibleUnits() <= 0 || pixels <= 0)
        return;
    const std::vector<int> size = shareWidth(shares, pixels);
    m_ownResize = true;
    QHeaderView* header = m_view->header();
    for (size_t i = 0; i < columns.size(); ++i)
        header->resizeSection(columns[i], size[i]);
    m_ownResize = false;
}

int ReportGrid::recordCount() const {
    return int(m_records.size());
}

void ReportGrid::removeAllRecords() {
    m_records.clear();
}

int ReportGrid::addRecord(const QString& tag) {
    m_records.push_back({tag, {}});
    return int(m_records.size()) - 1;
}

QString ReportGrid::recordTag(int record) const {
    return record >= 0 && record < recordCount() ? m_records[size_t(record)].key : QString();
}

int ReportGrid::addItem(int record, const QString& text) {
    if (record < 0 || record >= recordCount())
        return -1;
    auto& items = m_records[size_t(record)].cells;
    items.push_back(text);
    return int(items.size()) - 1;
}

QString ReportGrid::recordItem(int record, int item) const {
    if (record < 0 || record >= recordCount() || item < 0)
        return {};
    const auto& items = m_records[size_t(record)].cells;
    return size_t(item) < items.size() ? items[size_t(item)] : QString();
}

void ReportGrid::populate() {
    m_model->setRows(m_records);
    m_sortColumn = -1;
    m_view->header()->setSortIndicatorShown(false);
    measureColumns();
    fitColumns();
}

int ReportGrid::columnNeed(int column, int rows, const std::function<int(const QString&, bool)>& width) const {
    return columnTextWidth(*m_model, column, rows, width);
}

void ReportGrid::measureColumns() {
    for (int c = 0; c < columnCount(); ++c)
        m_looks[size_t(c)].fitPixels = columnTextPixels(*m_view, *m_model, c, kMeasuredRows);
}

int ReportGrid::rowCount() const {
    return m_model->rowCount();
}

QString ReportGrid::rowTag(int row) const {
    return m_model->rowKey(row);
}

QString ReportGrid::rowText(int row, int column) const {
    return m_model->text(row, column);
}

void ReportGrid::setNoItemsText(const QString& text) {
    m_noItemsText = text;
    static_cast<GridView*>(m_view)->emptyText = text;
    m_view->viewport()->update();
}

QList<int> ReportGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ReportGrid::selectedRowCount() const {
    return int(m_view->selectionModel()->selectedRows().size());
}

void ReportGrid::selectRow(int row, bool add) {
    QItemSelectionModel* selection = m_view->selectionModel();
    if (!m_model->validRow(row)) {
        selection->clearSelection();
        return;
    }
    const auto flags =
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selection->setCurrentIndex(m_model->index(row, 0), flags);
}

int ReportGrid::focusedRow() const {
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ReportGrid::setFocusedRow(int row) {
    m_view->selectionModel()->setCurrentIndex(m_model->validRow(row) ? m_model->index(row, 0) : QModelIndex(),
                                              QItemSelectionModel::NoUpdate);
}

int ReportGrid::focusedRecord() const {
    const int row = focusedRow();
    // The rows are the records in the order they were shown; records changed since then are
    // not what the row shows.
    if (row < 0 || row >= recordCount() || m_records[size_t(row)].key != m_model->rowKey(row))
        return -1;
    return row;
}

void ReportGrid::sortByColumn(int column, bool descending) {
    if (!validColumn(column))
        return;
    m_model->sortBy(column, descending);
    // The records follow the rows, so that the focused row's record stays the one it shows.
    if (m_records.size() == m_model->rows().size())
        m_records = m_model->rows();
    m_sortColumn = column;
    m_sortDescending = descending;
    QHeaderView* header = m_view->header();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

FieldChooser* ReportGrid::fieldChooser() const {
    return m_chooser;
}

void ReportGrid::setFieldChooser(FieldChooser* chooser) {
    if (m_chooser == chooser)
        return;
    FieldChooser* old = m_chooser;
    m_chooser = chooser;
    if (old && old->grid() == this)
        old->setGrid(nullptr);
    if (chooser && chooser->grid() != this)
        chooser->setGrid(this);
}

bool ReportGrid::applyLayout(const SettingsNode& section) {
    struct Change {
        int column;
        std::optional<int> visible, width, order, alignment;
    };
    std::vector<Change> changes;
    for (const SettingsNode& node : section.children) {
        if (node.name != QLatin1String("Column"))
            continue;
        const auto item = wholeNumber(node.attributes.value(QStringLiteral("ItemIndex")));
        if (!item)
            return false;
        Change change{findColumn(*item), {}, {}, {}, {}};
        const std::pair<const char*, std::optional<int>*> fields[] = {{"Visible", &change.visible},
                                                                      {"Width", &change.width},
                                                                      {"Order", &change.order},
                                                                      {"Alignment", &change.alignment}};
        for (const auto& [name, value] : fields) {
            const QString attribute = QString::fromLatin1(name);
            if (!node.attributes.contains(attribute))
                continue;
            *value = wholeNumber(node.attributes.value(attribute));
            if (!*value)
                return false;
        }
        if ((change.visible && *change.visible != 0 && *change.visible != 1) || (change.width && *change.width < 0))
            return false;
        if (change.column >= 0)
            changes.push_back(change);
    }
    // Columns with an Order first, by rising Order, then the others in the order they have.
    std::multimap<int, int> ordered;
    for (const Change& c : changes)
        if (c.order)
            ordered.emplace(*c.order, c.column);
    QList<int> order;
    for (const auto& [place, column] : ordered)
        if (!order.contains(column))
            order.append(column);
    for (int column : columnOrder())
        if (!order.contains(column))
            order.append(column);

    for (const Change& c : changes) {
        auto& look = m_looks[size_t(c.column)];
        if (c.width)
            look.width = *c.width;
        if (c.visible) {
            look.visible = *c.visible == 1;
            showSection(c.column, look.visible);
        }
        if (c.alignment)
            setColumnAlignment(c.column, *c.alignment);
    }
    {
        // One notice of the change, below.
        const QSignalBlocker block(m_view->header());
        setHeaderOrder(*m_view->header(), order);
    }
    fitColumns();
    emit columnsChanged();
    return true;
}

report::PageModel ReportGrid::printPages() const {
    report::PageModel pages;
    const qreal left = pages.marginLeft;
    const qreal width = pages.pageSize.width() - pages.marginLeft - pages.marginRight;
    const qreal bottom = pages.pageSize.height() - pages.marginBottom;
    constexpr qreal kRowHeight = 14;
    constexpr qreal kPad = 2;
    // Widths are shared in hundredths of a point.
    constexpr int kCents = 100;

    report::TextItem rowStyle;
    rowStyle.pointSize = 8;
    report::TextItem captionStyle = rowStyle;
    captionStyle.bold = true;

    // The visible columns in their order, each as wide as its caption and its widest text need
    // (as on screen, but over every printed row), up to half the page, then their share.
    QList<int> columns;
    std::vector<Share> shares;
    const int room = qFloor(width * kCents);
    const auto need = [&](const QString& text, bool caption) {
        return qCeil(report::oneLineWidth(caption ? captionStyle : rowStyle, text) * kCents);
    };
    for (int c : columnOrder()) {
        if (!columnVisible(c))
            continue;
        columns.append(c);
        const int floor = columnNeed(c, rowCount(), need) + qCeil(2 * kPad * kCents);
        shares.push_back({std::max(1, columnWidth(c)), std::min(floor, room / 2)});
    }
    // A page has no scroll bar: when the needs together pass the page's width, the widest give
    // way (their texts wrap) until they fit.
    for (qint64 sum = 0;; sum = 0) {
        Share* widest = nullptr;
        for (Share& share : shares) {
            sum += share.floor;
            if (!widest || share.floor > widest->floor)
                widest = &share;
        }
        if (sum <= room || !widest || widest->floor <= 0)
            break;
        widest->floor -= int(std::min<qint64>(sum - room, widest->floor / 8 + 1));
    }
    const std::vector<int> cents = shareWidth(shares, room);

    report::Table table;
    for (int c : columns)
        table.columns.append({columnCaption(c), qtAlignment(columnAlignment(c))});

    // One row of texts across the page, each in its column; a text wider than its column wraps
    // and the row grows.
    struct Row {
        QList<report::TextItem> items;
        qreal height = kRowHeight;
    };
    auto layoutRow = [&](qreal y, const QStringList& texts, bool bold) {
        const report::TextItem& style = bold ? captionStyle : rowStyle;
        Row row;
        qreal x = left;
        for (int i = 0; i < columns.size(); ++i) {
            const qreal w = qreal(cents[size_t(i)]) / kCents;
            report::TextItem item = style;
            item.rect = QRectF(x + kPad, y, w - 2 * kPad, kRowHeight);
            const QStringList lines = report::breakLines(style, texts.value(i), item.rect.width());
            item.text = lines.join(QLatin1Char('\n'));
            item.alignment = qtAlignment(columnAlignment(columns[i]));
            if (lines.size() > 1)
                item.rect.setHeight(lines.size() * report::lineSpacing(style) + kPad);
            row.height = std::max(row.height, item.rect.height());
            row.items.append(item);
            x += w;
        }
        return row;
    };
    QStringList captions;
    for (int c : columns)
        captions.append(columnCaption(c));
    auto newPage = [&]() -> qreal {
        pages.pages.append(report::Page());
        report::Page& page = pages.pages.last();
        const qreal top = pages.marginTop;
        const Row header = layoutRow(top, captions, true);
        for (const report::TextItem& item : header.items)
            page.items.append(item);
        const qreal rule = top + header.height;
        page.items.append(report::LineItem{QPointF(left, rule), QPointF(left + width, rule)});
        return rule + kPad;
    };

    qreal y = newPage();
    for (int r = 0; r < rowCount(); ++r) {
        QStringList texts;
        for (int c : columns)
            texts.append(rowText(r, c));
        Row row = layoutRow(y, texts, false);
        if (y + row.height > bottom) {
            const qreal top = newPage();
            for (report::TextItem& item : row.items)
                item.rect.translate(0, top - y);
            y = top;
        }
        for (const report::TextItem& item : row.items)
            pages.pages.last().items.append(item);
        y += row.height;
        report::TableRow tableRow;
        for (const QString& t : texts)
            tableRow.values.append(t);
        tableRow.shown = texts;
        table.rows.append(tableRow);
    }
    pages.document.blocks.append(table);
    return pages;
}

bool ReportGrid::printReport(int mode) {
    if (mode != 0)
        return report::printReport(printPages(), nullptr);
    delete m_preview;
    m_preview = new report::ReportPreview(printPages(), window());
    m_preview->setWindowFlag(Qt::Window);
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview->setWindowTitle(window()->windowTitle());
    m_preview->show();
    return true;
}

bool ReportGrid::eventFilter(QObject* watched, QEvent* event) {
    // The columns share the rows' area, which changes with the grid and with its scroll bar.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = m_view->viewport()->mapTo(this, mouse->position().toPoint());
        emit mouseButton(buttonCode(mouse->button()), shiftState(mouse->modifiers()), at.x(), at.y());
    }
    return QWidget::eventFilter(watched, event);
}
