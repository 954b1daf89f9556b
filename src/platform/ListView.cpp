#include "platform/ListView.h"

#include "interfaces/Values.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Sort value of a cell: empty and unreadable cells sort before every number or date.
double numericValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -std::numeric_limits<double>::infinity();
    if (const auto v = values::toDouble(t))
        return *v;
    if (const auto v = values::toDouble(t, QLocale::c()))
        return *v;
    return -std::numeric_limits<double>::infinity();
}

double dateValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -std::numeric_limits<double>::infinity();
    if (const auto d = values::toDate(t))
        return *d;
    // The lists write dates as day/month/year with whatever separator the locale uses; slashes
    // are read by values::toDate above.
    for (const QString& f : {QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return values::fromQDate(d);
    }
    return -std::numeric_limits<double>::infinity();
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

class ListViewModel : public QAbstractTableModel {
public:
    struct Column {
        QString key;
        QString text;
        double widthTwips = 1440;
        int alignment = ListView::AlignLeft;
        ListView::SortType sortType = ListView::SortText;
        ListView::SortOrder sortOrder = ListView::SortNone;
    };
    struct Row {
        QString key;
        std::vector<QString> cells; // cells[0] is the row's own text
    };

    std::vector<Column> columns;
    std::vector<Row> rows;
    QHash<QString, int> rowByKey;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QString cell(int row, int column) const {
        const auto& cells = rows[size_t(row)].cells;
        return size_t(column) < cells.size() ? cells[size_t(column)] : QString();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return cell(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(qtAlignment(columns[size_t(index.column())].alignment));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size()))
            return {};
        if (role == Qt::DisplayRole)
            return columns[size_t(section)].text;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(qtAlignment(columns[size_t(section)].alignment));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void reindex() {
        rowByKey.clear();
        rowByKey.reserve(qsizetype(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i)
            rowByKey.insert(rows[size_t(i)].key, i);
    }

    void sortBy(int column, ListView::SortType type, bool descending) {
        std::vector<double> keys;
        std::vector<int> order(rows.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        if (type != ListView::SortText) {
            keys.resize(rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                keys[i] = type == ListView::SortNumeric ? numericValue(cell(int(i), column))
                                                        : dateValue(cell(int(i), column));
        }
        auto less = [&](int a, int b) {
            if (type == ListView::SortText)
                return cell(a, column).compare(cell(b, column), Qt::CaseInsensitive) < 0;
            return keys[size_t(a)] < keys[size_t(b)];
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return descending ? less(b, a) : less(a, b); });

        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        std::vector<int> newRowOf(rows.size());
        for (size_t i = 0; i < order.size(); ++i) {
            newRowOf[size_t(order[i])] = int(i);
            sorted.push_back(std::move(rows[size_t(order[i])]));
        }
        rows = std::move(sorted);
        reindex();
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& idx : from)
            to.append(index(newRowOf[size_t(idx.row())], idx.column()));
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    friend class ::ListView;
};

ListView::ListView(QWidget* parent) : QWidget(parent) {
    m_model = new ListViewModel(this);
    m_view = new QTreeView(this);
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSortingEnabled(false);
    m_view->setItemDelegate(new GridDelegate(m_view));

    // The selection stays visible when the list loses the focus.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_view->setPalette(pal);

    QHeaderView* header = m_view->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { emit columnClick(logical); });
    // A width the user drags is kept in twips; our own resizes already match the stored value.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (!validColumn(logical))
            return;
        auto& col = m_model->columns[size_t(logical)];
        if (qRound(col.widthTwips / twipsPerPixel()) != newSize)
            col.widthTwips = newSize * twipsPerPixel();
    });
    connect(m_view, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit itemClick(index.row());
    });
}

ListView::~ListView() = default;

bool ListView::validColumn(int column) const {
    return column >= 0 && column < int(m_model->columns.size());
}

double ListView::twipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int ListView::columnCount() const {
    return int(m_model->columns.size());
}

int ListView::addColumn(const QString& key, const QString& text, double widthTwips) {
    const int index = int(m_model->columns.size());
    m_model->beginInsertColumns({}, index, index);
    ListViewModel::Column col;
    col.key = key;
    col.text = text;
    col.widthTwips = widthTwips;
    m_model->columns.push_back(col);
    m_model->endInsertColumns();
    applyColumnLook(index);
    return index;
}

void ListView::clearColumns() {
    m_model->beginResetModel();
    m_model->columns.clear();
    for (auto& row : m_model->rows)
        row.cells.resize(1);
    m_model->endResetModel();
    m_view->header()->setSortIndicatorShown(false);
}

int ListView::columnIndex(const QString& key) const {
    for (int i = 0; i < int(m_model->columns.size()); ++i)
        if (m_model->columns[size_t(i)].key == key)
            return i;
    return -1;
}

QString ListView::columnKey(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].key : QString();
}

QString ListView::columnText(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].text : QString();
}

void ListView::setColumnText(int column, const QString& text) {
    if (!validColumn(column))
        return;
    m_model->columns[size_t(column)].text = text;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

double ListView::columnWidth(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].widthTwips : 0.0;
}

void ListView::setColumnWidth(int column, double widthTwips) {
    if (!validColumn(column) || !std::isfinite(widthTwips))
        return;
    m_model->columns[size_t(column)].widthTwips = std::max(0.0, widthTwips);
    applyColumnLook(column);
}

int ListView::columnAlignment(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].alignment : AlignLeft;
}

void ListView::setColumnAlignment(int column, int alignment) {
    if (!validColumn(column))
        return;
    if (alignment != AlignRight && alignment != AlignCentre)
        alignment = AlignLeft;
    m_model->columns[size_t(column)].alignment = alignment;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
    if (!m_model->rows.empty())
        emit m_model->dataChanged(m_model->index(0, column), m_model->index(int(m_model->rows.size()) - 1, column),
                                  {Qt::TextAlignmentRole});
}

ListView::SortType ListView::columnSortType(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].sortType : SortText;
}

void ListView::setColumnSortType(int column, SortType type) {
    if (validColumn(column))
        m_model->columns[size_t(column)].sortType = type;
}

ListView::SortOrder ListView::columnSortOrder(int column) const {
    return validColumn(column) ? m_model->columns[size_t(column)].sortOrder : SortNone;
}

void ListView::setColumnSortOrder(int column, SortOrder order) {
    if (validColumn(column))
        m_model->columns[size_t(column)].sortOrder = order;
}

QList<int> ListView::columnOrder() const {
    QList<int> order;
    const QHeaderView* header = m_view->header();
    for (int visual = 0; visual < columnCount(); ++visual)
        order.append(header->logicalIndex(visual));
    return order;
}

bool ListView::setColumnOrder(const QList<int>& order) {
    const int n = columnCount();
    if (order.size() != n)
        return false;
    std::vector<bool> seen(size_t(n), false);
    for (int c : order) {
        if (c < 0 || c >= n || seen[size_t(c)])
            return false;
        seen[size_t(c)] = true;
    }
    QHeaderView* header = m_view->header();
    for (int visual = 0; visual < n; ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    return true;
}

void ListView::setHeaderClickable(bool clickable) {
    m_view->header()->setSectionsClickable(clickable);
}

bool ListView::headerClickable() const {
    return m_view->header()->sectionsClickable();
}

void ListView::applyColumnLook(int column) {
    const auto& col = m_model->columns[size_t(column)];
    m_view->header()->resizeSection(column, qRound(col.widthTwips / twipsPerPixel()));
}

int ListView::itemCount() const {
    return int(m_model->rows.size());
}

int ListView::addItem(const QString& key, const QString& text) {
    if (m_model->rowByKey.contains(key))
        return -1;
    const int row = int(m_model->rows.size());
    m_model->beginInsertRows({}, row, row);
    m_model->rows.push_back({key, {text}});
    m_model->rowByKey.insert(key, row);
    m_model->endInsertRows();
    return row;
}

void ListView::clearItems() {
    m_model->beginResetModel();
    m_model->rows.clear();
    m_model->rowByKey.clear();
    m_model->endResetModel();
}

int ListView::findItem(const QString& key) const {
    return m_model->rowByKey.value(key, -1);
}

QString ListView::itemKey(int row) const {
    return row >= 0 && row < itemCount() ? m_model->rows[size_t(row)].key : QString();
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
    auto& cells = m_model->rows[size_t(row)].cells;
    if (size_t(column) >= cells.size())
        cells.resize(size_t(column) + 1);
    cells[size_t(column)] = text;
    if (validColumn(column)) {
        const QModelIndex idx = m_model->index(row, column);
        emit m_model->dataChanged(idx, idx, {Qt::DisplayRole});
    }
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
    const auto& col = m_model->columns[size_t(column)];
    if (col.sortOrder != SortAscending && col.sortOrder != SortDescending)
        return;
    m_model->sortBy(column, col.sortType, col.sortOrder == SortDescending);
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
