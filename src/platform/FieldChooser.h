#pragma once

// The column chooser of a grid: every column of the grid in a list, checked while it is shown.
// Checking or unchecking a column shows or hides it; a double click on an unchecked column shows
// it again. The list follows the grid's columns while it is connected.

#include <QPointer>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class ReportGrid;

class FieldChooser : public QWidget {
    Q_OBJECT

public:
    explicit FieldChooser(QWidget* parent = nullptr);
    ~FieldChooser() override;

    // The grid whose columns the chooser lists (nullptr: none). ReportGrid::setFieldChooser calls
    // this; the grid and the chooser may go in either order.
    void setGrid(ReportGrid* grid);
    ReportGrid* grid() const;

    // Lists the grid's columns anew, in the grid's column order.
    void refresh();

    // What the list holds: one entry per column, with the column's index in the grid.
    int entryCount() const;
    int entryColumn(int entry) const;
    QString entryText(int entry) const;
    bool entryChecked(int entry) const;
    // What the user's check box click and double click do.
    void setEntryChecked(int entry, bool checked);
    void doubleClickEntry(int entry);

    QListWidget* list() const { return m_list; }

private:
    void itemChanged(QListWidgetItem* item);

    QListWidget* m_list = nullptr;
    QPointer<ReportGrid> m_grid;
    bool m_filling = false;
};
