#include "platform/RowsModel.h"

#include "interfaces/values/Values.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr double kBeforeAll = -std::numeric_limits<double>::infinity();

double numericValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kBeforeAll;
    if (const auto v = values::toDouble(t))
        return *v;
    if (const auto v = values::toDouble(t, QLocale::c()))
        return *v;
    return kBeforeAll;
}

double dateValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kBeforeAll;
    if (const auto d = values::toDate(t))
        return d->days();
    // The lists write dates as day/month/year with whatever separator the locale uses; slashes
    // are read by values::toDate above.
    for (const QString& f : {QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return values::fromQDate(d).days();
    }
    return kBeforeAll;
}

} // namespace

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

int RowsModel::itemOf(int c) const {
    const int item = m_columns[size_t(c)].item;
    return item >= 0 ? item : c;
}

QString RowsModel::cell(int r, int item) const {
    if (!validRow(r) || item < 0)
        return {};
    const Row& row = m_rows[size_t(r)];
    if (row.source >= 0 && m_source)
        return item < m_source->items() ? m_source->text(row.source, item) : QString();
    return size_t(item) < row.cells.size() ? row.cells[size_t(item)] : QString();
}

void RowsModel::makeOwn(Row& row) const {
    if (row.source >= 0 && m_source) {
        row.key = m_source->key(row.source);
        row.cells.resize(size_t(m_source->items()));
        for (int i = 0; i < m_source->items(); ++i)
            row.cells[size_t(i)] = m_source->text(row.source, i);
    }
    row.source = -1;
}

QString RowsModel::text(int r, int c) const {
    return validColumn(c) ? cell(r, itemOf(c)) : QString();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row()) || !validColumn(index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(index.column())].alignment);
    case SortRole:
        return sortValue(text(index.row(), index.column()), m_columns[size_t(index.column())].sortType);
    case KeyRole:
        return rowKey(index.row());
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !validColumn(section))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].text;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[size_t(section)].alignment);
    return {};
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int RowsModel::appendColumn(const Column& column) {
    const int c = int(m_columns.size());
    beginInsertColumns({}, c, c);
    m_columns.push_back(column);
    endInsertColumns();
    return c;
}

void RowsModel::clearColumns() {
    if (m_columns.empty())
        return;
    beginRemoveColumns({}, 0, int(m_columns.size()) - 1);
    m_columns.clear();
    endRemoveColumns();
}

void RowsModel::setColumnText(int c, const QString& text) {
    if (!validColumn(c))
        return;
    m_columns[size_t(c)].text = text;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void RowsModel::setColumnAlignment(int c, Qt::Alignment alignment) {
    if (!validColumn(c))
        return;
    m_columns[size_t(c)].alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, c, c);
    if (!m_rows.empty())
        emit dataChanged(index(0, c), index(int(m_rows.size()) - 1, c), {Qt::TextAlignmentRole});
}

void RowsModel::setColumnSortType(int c, SortType type) {
    if (validColumn(c))
        m_columns[size_t(c)].sortType = type;
}

int RowsModel::appendRow(Row row) {
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    makeOwn(row);
    if (m_indexed && !m_rowByKey.contains(row.key))
        m_rowByKey.insert(row.key, r);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return r;
}

void RowsModel::setRows(std::vector<Row> rows, std::shared_ptr<const Source> source) {
    beginResetModel();
    m_rows = std::move(rows);
    m_source = std::move(source);
    m_rowByKey.clear();
    m_indexed = false;
    endResetModel();
}

void RowsModel::clearRows() {
    setRows({});
}

void RowsModel::keepFirstCells() {
    beginResetModel();
    for (auto& row : m_rows) {
        if (row.source >= 0 && m_source) {
            row.key = m_source->key(row.source);
            row.cells = {m_source->items() > 0 ? m_source->text(row.source, 0) : QString()};
            row.source = -1;
        }
        row.cells.resize(std::min<size_t>(row.cells.size(), 1));
    }
    endResetModel();
}

int RowsModel::findRow(const QString& key) const {
    if (!m_indexed) {
        m_indexed = true;
        m_rowByKey.reserve(qsizetype(m_rows.size()));
        for (int r = 0; r < int(m_rows.size()); ++r) {
            const QString k = rowKey(r);
            if (!m_rowByKey.contains(k))
                m_rowByKey.insert(k, r);
        }
    }
    return m_rowByKey.value(key, -1);
}

QString RowsModel::rowKey(int r) const {
    if (!validRow(r))
        return {};
    const Row& row = m_rows[size_t(r)];
    return row.source >= 0 && m_source ? m_source->key(row.source) : row.key;
}

bool RowsModel::setCell(int r, int item, const QString& text) {
    if (!validRow(r) || item < 0)
        return false;
    makeOwn(m_rows[size_t(r)]);
    auto& cells = m_rows[size_t(r)].cells;
    if (size_t(item) >= cells.size())
        cells.resize(size_t(item) + 1);
    cells[size_t(item)] = text;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (itemOf(c) == item) {
            const QModelIndex idx = index(r, c);
            emit dataChanged(idx, idx, {Qt::DisplayRole, SortRole});
        }
    }
    return true;
}

void RowsModel::forEachText(int c, int rows, const std::function<void(const QString&)>& take) const {
    if (!validColumn(c))
        return;
    const int item = itemOf(c);
    const int measured = rows < 0 ? int(m_rows.size()) : std::min(int(m_rows.size()), rows);
    const bool sourced = m_source && item < m_source->items();
    // A source's group is one text: it is made once. Two groups may still show the same text
    // (a whole number and a real of the same value), which is then given twice.
    std::vector<bool> given(sourced ? size_t(m_source->groups(item)) : 0);
    QSet<QString> seen;
    for (int r = 0; r < measured; ++r) {
        const Row& row = m_rows[size_t(r)];
        if (row.source >= 0 && m_source) {
            if (!sourced)
                continue;
            const auto g = size_t(m_source->group(row.source, item));
            if (given[g])
                continue;
            given[g] = true;
            const QString text = m_source->text(row.source, item);
            if (!text.isEmpty())
                take(text);
            continue;
        }
        const QString text = cell(r, item);
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        take(text);
    }
}

QVariant RowsModel::sortValue(const QString& text, SortType type) {
    switch (type) {
    case SortNumeric:
        return numericValue(text);
    case SortDate:
        return dateValue(text);
    default:
        return text.toCaseFolded();
    }
}

void RowsModel::sortBy(int c, bool descending) {
    if (!validColumn(c))
        return;
    const SortType type = m_columns[size_t(c)].sortType;
    // The sort values once per row, not once per comparison; once per group of a source's rows.
    std::vector<QString> texts(type == SortText ? m_rows.size() : 0);
    std::vector<double> numbers(type == SortText ? 0 : m_rows.size());
    const int item = itemOf(c);
    const bool sourced = m_source && item < m_source->items();
    std::vector<int> madeAt(sourced ? size_t(m_source->groups(item)) : 0, -1);
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row& row = m_rows[size_t(r)];
        if (sourced && row.source >= 0) {
            int& made = madeAt[size_t(m_source->group(row.source, item))];
            if (made >= 0) {
                if (type == SortText)
                    texts[size_t(r)] = texts[size_t(made)];
                else
                    numbers[size_t(r)] = numbers[size_t(made)];
                continue;
            }
            made = r;
        }
        if (type == SortText)
            texts[size_t(r)] = text(r, c).toCaseFolded();
        else
            numbers[size_t(r)] = sortValue(text(r, c), type).toDouble();
    }
    auto less = [&](int a, int b) {
        return type == SortText ? texts[size_t(a)] < texts[size_t(b)] : numbers[size_t(a)] < numbers[size_t(b)];
    };
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? less(b, a) : less(a, b); });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRowOf[size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    m_rowByKey.clear();
    m_indexed = false;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
        to.append(index(newRowOf[size_t(idx.row())], idx.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
