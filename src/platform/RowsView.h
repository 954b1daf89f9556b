#pragma once

// What the record list and the reference grid share of their rows' view: its set-up over the rows
// model, the column order of its header, and what a column needs to show its texts whole.

#include <QAbstractItemView>
#include <QList>

class QHeaderView;
class QTreeView;
class QWidget;
class RowsModel;

// Shows `model` in `view` as rows (no tree, whole-row selection in `mode`, no editing, movable and
// clickable header sections) that fill `host`; the selection stays visible without the focus.
void setUpRowsView(QWidget* host, QTreeView* view, RowsModel* model, QAbstractItemView::SelectionMode mode);

// Element i = the logical index of the section shown at place i.
QList<int> headerOrder(const QHeaderView& header);
// False (and nothing changed) unless `order` is a permutation of the sections.
bool setHeaderOrder(QHeaderView& header, const QList<int>& order);

// Pixels the column `column` of `view` needs to show its caption and the texts of the rows measured
// whole, with room for the cell's margins and the header's sort mark: the first `rows` rows, or every
// row when `rows` is negative (each distinct text is measured once).
int columnTextPixels(const QTreeView& view, const RowsModel& model, int column, int rows = -1);
