#pragma once

// A record list's column set and what its header clicks sort by. The keys are the same in every
// language (the fillers find their cells by them); the header texts come from the language file
// when the columns are built.

#include "platform/ListView.h"

#include <QString>

#include <vector>

namespace records {

struct ColumnDef {
    QString key;
    const char* headerMessage; // message ID of the header text
    ListView::Alignment alignment;
    double widthTwips;
    ListView::SortType sort; // what a click on its header sorts by
};

// The sort type a header click gives the column keyed `key`: that of the set's column with
// exactly that key (case and accents count), text for any other key.
ListView::SortType sortTypeOf(const std::vector<ColumnDef>& columns, const QString& key);

// Builds the columns of `list`: clickable headers, then every column removed and the set added
// with the header texts of the current language. Rows already in the list keep their cells under
// the same keys, so a rebuild after a fill does not blank the list. A rebuild of the set the list
// already has keeps the user's layout (widths, alignments, column order); sort types and orders
// start afresh.
void buildColumns(ListView& list, const std::vector<ColumnDef>& columns);

// A header click: the column's sort type from the set, the next order of its cycle, then the
// rows sorted by it.
void sortByColumn(ListView& list, int column, const std::vector<ColumnDef>& columns);

} // namespace records
