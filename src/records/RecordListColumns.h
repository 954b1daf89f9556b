#pragma once

// The column sets of the seven record lists and what their header clicks sort by. The keys are
// the same in every language (the fillers find their cells by them); the header texts come from
// the language file when the columns are built.

#include "platform/ListView.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace records {

struct ColumnDef {
    QString key;
    QString header;
    ListView::Alignment alignment;
    double widthTwips;
};

// What a header click sorts by: the keys listed here sort as numbers or dates, every other key
// as text. Keys are compared exactly (case and accents count).
struct SortKeys {
    QStringList numeric;
    QStringList dates;
    ListView::SortType typeOf(const QString& key) const;
};

// The columns of each list, in the order they are added, with the header texts of the current
// language.
std::vector<ColumnDef> columnsAttivitaProgrammate();
std::vector<ColumnDef> columnsRilevamentiKM();
std::vector<ColumnDef> columnsPartiUsuraRilevamenti();
std::vector<ColumnDef> columnsScadenzeData();
std::vector<ColumnDef> columnsScadenzeKM();
std::vector<ColumnDef> columnsCosti();
std::vector<ColumnDef> columnsSchedeCarburante();

const SortKeys& sortKeysAttivitaProgrammate();
const SortKeys& sortKeysRilevamentiKM();
const SortKeys& sortKeysPartiUsuraRilevamenti();
const SortKeys& sortKeysScadenzeData();
const SortKeys& sortKeysScadenzeKM();
const SortKeys& sortKeysCosti();
const SortKeys& sortKeysSchedeCarburante();

// Rebuilds the columns of `list`: clickable headers, then every column removed and the set
// added again. Rows already in the list keep their cells under the same keys, so a rebuild
// after a fill does not blank the list.
void buildColumns(ListView& list, const std::vector<ColumnDef>& columns);

// A header click: the column's sort type from `keys`, the next order of its cycle, then the
// rows sorted by it.
void sortByColumn(ListView& list, int column, const SortKeys& keys);

} // namespace records
