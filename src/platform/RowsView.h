#pragma once

// What the record list and the reference grid share of their rows' view: its set-up over the rows
// model, the column order of its header, and what a column needs to show its texts whole.

#include <QAbstractItemView>
#include <QList>
#include <QString>

#include <functional>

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

// The widest of a column's caption and the texts of its first `rows` rows (every row when `rows` is
// negative), each as `width` measures it (its second argument says whether the text is the
// caption). A long list repeats its texts (plates, makes, dates): each is measured once.
int columnTextWidth(const RowsModel& model, int column, int rows,
                    const std::function<int(const QString& text, bool caption)>& width);

// What the column `column` of `view` needs to show its caption and the texts of the rows measured
// whole: the caption as the header lays it out, bold, with its margins and room for the sort mark;
// the texts with the cell's margins.
int columnTextPixels(const QTreeView& view, const RowsModel& model, int column, int rows = -1);
