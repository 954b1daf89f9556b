#include "records/RecordListColumns.h"

#include "frame/ListViewHandling.h"
#include "interfaces/language/LanguageManager.h"

#include <QHash>
#include <QList>

namespace records {

namespace {

bool sameKeys(const ListView& list, const std::vector<ColumnDef>& columns) {
    if (list.columnCount() != int(columns.size()))
        return false;
    for (int c = 0; c < list.columnCount(); ++c)
        if (list.columnKey(c) != columns[size_t(c)].key)
            return false;
    return true;
}

// The cells of the rows already listed, by column key (removing the columns drops every cell but
// the row's own text).
QList<QHash<QString, QString>> cellsByKey(const ListView& list) {
    QList<QHash<QString, QString>> cells;
    cells.reserve(list.itemCount());
    for (int r = 0; r < list.itemCount(); ++r) {
        QHash<QString, QString> row;
        for (int c = 1; c < list.columnCount(); ++c) {
            const QString key = list.columnKey(c);
            if (!row.contains(key))
                row.insert(key, list.itemText(r, c));
        }
        cells.append(row);
    }
    return cells;
}

} // namespace

ListView::SortType sortTypeOf(const std::vector<ColumnDef>& columns, const QString& key) {
    for (const ColumnDef& def : columns)
        if (def.key == key)
            return def.sort;
    return ListView::SortText;
}

void buildColumns(ListView& list, const std::vector<ColumnDef>& columns) {
    list.setHeaderClickable(true);

    const QList<QHash<QString, QString>> cells = cellsByKey(list);
    // Only a rebuild of the same set keeps the layout: another set's widths mean nothing here.
    const bool keepLayout = sameKeys(list, columns);
    const ListViewLayoutRec layout = keepLayout ? ReadLayout(list) : ListViewLayoutRec();

    list.clearColumns();
    for (const ColumnDef& def : columns) {
        const int c = list.addColumn(def.key, GetText(QString::fromLatin1(def.headerMessage)), 1440);
        list.setColumnAlignment(c, def.alignment);
        list.setColumnWidth(c, def.widthTwips);
    }
    if (keepLayout)
        ApplyLayout(list, layout);

    for (int r = 0; r < cells.size(); ++r) {
        for (auto it = cells[r].cbegin(); it != cells[r].cend(); ++it) {
            if (!it.value().isEmpty())
                list.setSubItem(r, it.key(), it.value());
        }
    }
}

void sortByColumn(ListView& list, int column, const std::vector<ColumnDef>& columns) {
    if (column < 0 || column >= list.columnCount())
        return;
    list.setColumnSortType(column, sortTypeOf(columns, list.columnKey(column)));
    list.setColumnSortOrder(column, static_cast<ListView::SortOrder>(GetNextSortOrder(list.columnSortOrder(column))));
    list.sortItems(column);
}

} // namespace records
