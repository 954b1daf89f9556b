#include "platform/ListView.h"

#include "platform/RowsModel.h"
#include "platform/RowsView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

Qt::Alignment qtAlignment(int alignment) {
    switch (alignment) {
    case ListView::AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::AlignCentre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A grid line on the right and bottom of every cell.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(208, 208, 208));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

ListView::ListView(QWidget* parent) : QWidget(parent) {
    m_model = new RowsModel(this);
    m_view = new QTreeView(this);
    setUpRowsView(this, m_view, m_model, QAbstractItemView::SingleSelection);
    m_view->setItemDelegate(new GridDelegate(m_view));
    QHeaderView* header = m_view->header();

    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { emit columnClick(logical); });
    // A width the user drags is kept in twips and holds from then on.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (m_ownResize || !validColumn(logical))
            return;
        auto& look = m_looks[size_t(logical)];
        look.userWidth = true;
        if (qRound(look.widthTwips / twipsPerPixel()) != newSize)
            look.widthTwips = newSize * twipsPerPixel();
    });
    connect(m_view, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit itemClick(index.row());
    });
}

ListView::~ListView() = default;

bool ListView::validColumn(int column) const {
    return m_model->validColumn(column);
}

double ListView::twipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int ListView::columnCount() const {
    return m_model->columnCount();
}

int ListView::addColumn(const QString& key, const QString& text, double widthTwips) {
    ColumnLook look;
    look.widthTwips = widthTwips;
    m_looks.push_back(look);
    RowsModel::Column col;
    col.key = key;
    col.text = text;
    col.alignment = qtAlignment(AlignLeft);
    m_ownResize = true;
    const int index = m_model->appendColumn(col);
    m_ownResize = false;
    applyColumnLook(index);
    textsChanged();
    return index;
}

void ListView::clearColumns() {
    m_model->clearColumns();
    m_model->keepFirstCells();
    m_looks.clear();
    m_view->header()->setSortIndicatorShown(false);
    textsChanged();
}

int ListView::columnIndex(const QString& key) const {
    for (int i = 0; i < columnCount(); ++i)
        if (m_model->column(i).key == key)
            return i;
    return -1;
}

QString ListView::columnKey(int column) const {
    return validColumn(column) ? m_model->column(column).key : QString();
}

QString ListView::columnText(int column) const {
    return validColumn(column) ? m_model->column(column).text : QString();
}

void ListView::setColumnText(int column, const QString& text) {
    if (!validColumn(column))
        return;
    m_model->setColumnText(column, text);
    textsChanged();
}

double ListView::columnWidth(int column) const {
    return validColumn(column) ? m_looks[size_t(column)].widthTwips : 0.0;
}

void ListView::setColumnWidth(int column, double widthTwips) {
    setWidth(column, widthTwips, false);
}

void ListView::setColumnUserWidth(int column, double widthTwips) {
    setWidth(column, widthTwips, true);
}

void ListView::setWidth(int column, double widthTwips, bool user) {
    if (!validColumn(column) || !std::isfinite(widthTwips))
        return;
    auto& look = m_looks[size_t(column)];
    look.widthTwips = std::max(0.0, widthTwips);
    look.userWidth = user;
    applyColumnLook(column);
}

bool ListView::columnUserWidth(int column) const {
    return validColumn(column) && m_looks[size_t(column)].userWidth;
}

int ListView::columnPixels(int column) {
    if (!validColumn(column))
        return 0;
    if (!m_fitted)
        fitColumns();
    return m_view->header()->sectionSize(column);
}

int ListView::columnAlignment(int column) const {
    return validColumn(column) ? m_looks[size_t(column)].alignment : AlignLeft;
}

void ListView::setColumnAlignment(int column, int alignment) {
    if (!validColumn(column))
        return;
    if (alignment != AlignRight && alignment != AlignCentre)
        alignment = AlignLeft;
    m_looks[size_t(column)].alignment = alignment;
    m_model->setColumnAlignment(column, qtAlignment(alignment));
}

ListView::SortType ListView::columnSortType(int column) const {
    return validColumn(column) ? SortType(m_model->column(column).sortType) : SortText;
}

void ListView::setColumnSortType(int column, SortType type) {
    if (validColumn(column))
        m_model->setColumnSortType(column, RowsModel::SortType(type));
}

ListView::SortOrder ListView::columnSortOrder(int column) const {
    return validColumn(column) ? m_looks[size_t(column)].sortOrder : SortNone;
}

void ListView::setColumnSortOrder(int column, SortOrder order) {
    if (validColumn(column))
        m_looks[size_t(column)].sortOrder = order;
}

QList<int> ListView::columnOrder() const {
    return headerOrder(*m_view->header());
}

bool ListView::setColumnOrder(const QList<int>& order) {
    return setHeaderOrder(*m_view->header(), order);
}

void ListView::setHeaderClickable(bool clickable) {
    m_view->header()->setSectionsClickable(clickable);
}

bool ListView::headerClickable() const {
    return m_view->header()->sectionsClickable();
}

void ListView::applyColumnLook(int column) {
    const ColumnLook& look = m_looks[size_t(column)];
    int pixels = qRound(std::min(look.widthTwips / twipsPerPixel(), double(INT_MAX / 2)));
    if (!look.userWidth)
        pixels = std::max(pixels, look.needPixels);
    m_ownResize = true;
    m_view->header()->resizeSection(column, pixels);
    m_ownResize = false;
}

void ListView::textsChanged() {
    m_fitted = false;
    // Measured once the list shows, however many texts a fill changes: a hidden list costs nothing.
    if (m_fitPosted || !isVisible())
        return;
    m_fitPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPosted = false;
            if (!m_fitted)
                fitColumns();
        },
        Qt::QueuedConnection);
}

void ListView::fitColumns() {
    m_fitted = true;
    for (int c = 0; c < columnCount(); ++c) {
        m_looks[size_t(c)].needPixels = columnTextPixels(*m_view, *m_model, c);
        applyColumnLook(c);
    }
}

void ListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_fitted)
        fitColumns();
}

int ListView::itemCount() const {
    return m_model->rowCount();
}

int ListView::addItem(const QString& key, const QString& text) {
    if (m_model->findRow(key) >= 0)
        return -1;
    const int row = m_model->appendRow({key, {text}});
    textsChanged();
    return row;
}

void ListView::setItems(std::vector<RowsModel::Row> rows, std::shared_ptr<const RowsModel::Source> source) {
    m_model->setRows(std::move(rows), std::move(source));
    textsChanged();
}

void ListView::clearItems() {
    m_model->clearRows();
    textsChanged();
}

int ListView::findItem(const QString& key) const {
    return m_model->findRow(key);
}

QString ListView::itemKey(int row) const {
    return m_model->rowKey(row);
}

QString ListView::itemText(int row, int column) const {
    if (row < 0 || row >= itemCount() || column < 0)
        return {};
    return m_model->cell(row, column);
}

bool ListView::setItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= itemCount())
        return false;
    // Column 0 is the row's own text and exists even before any column is added.
    if (column != 0 && !validColumn(column))
        return false;
    if (!m_model->setCell(row, column, text))
        return false;
    textsChanged();
    return true;
}

bool ListView::setSubItem(int row, const QString& columnKey, const QString& text) {
    const int column = columnIndex(columnKey);
    return column >= 0 && setItemText(row, column, text);
}

QString ListView::subItem(int row, const QString& columnKey) const {
    const int column = columnIndex(columnKey);
    return column >= 0 ? itemText(row, column) : QString();
}

void ListView::sortItems(int column) {
    if (!validColumn(column))
        return;
    const auto& col = m_looks[size_t(column)];
    if (col.sortOrder != SortAscending && col.sortOrder != SortDescending)
        return;
    m_model->sortBy(column, col.sortOrder == SortDescending);
    QHeaderView* header = m_view->header();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, col.sortOrder == SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int ListView::selectedRow() const {
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString ListView::selectedKey() const {
    return itemKey(selectedRow());
}

void ListView::selectRow(int row) {
    if (row < 0 || row >= itemCount()) {
        m_view->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex idx = m_model->index(row, 0);
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::clickItem(int row) {
    if (row < 0 || row >= itemCount())
        return;
    selectRow(row);
    emit itemClick(row);
}

void ListView::clickColumn(int column) {
    if (validColumn(column) && headerClickable())
        emit columnClick(column);
}

void ListView::setRedraw(bool on) {
    m_redraw = on;
    m_view->setUpdatesEnabled(on);
    if (on)
        m_view->viewport()->update();
}

QString ListView::containerName() const {
    if (!m_containerName.isEmpty())
        return m_containerName;
    // Qt's own inner widgets (a tab widget's page stack) are not containers of ours.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

void ListView::setContainerName(const QString& name) {
    m_containerName = name;
}

static_assert(int(ListView::SortText) == int(RowsModel::SortText) &&
                  int(ListView::SortNumeric) == int(RowsModel::SortNumeric) &&
                  int(ListView::SortDate) == int(RowsModel::SortDate),
              "the list's sort types are the model's");
