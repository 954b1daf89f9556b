#pragma once

// The record list: a details view with keyed columns and rows keyed by record key. Each column
// keeps its header text, width (in twips, as the column builders give it), alignment, sort type
// and sort order; the user can resize the columns and drag them into another order, and the
// order can be read and set as an array (element i = index of the column shown at place i).
// On screen a column is never narrower than its caption and the widest text of its rows need,
// unless the user chose its width (dragged it, or a saved layout brought it back): the width set
// is where it starts, and what columnWidth reports.
// Rows live in the shared rows model (RowsModel) so that thousands of them fill quickly.
//
// Indexes of columns and rows count from 0. Column 0 holds each row's own text.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTreeView;
#include "platform/RowsModel.h"

class ListView : public QWidget {
    Q_OBJECT

public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
    enum SortType { SortText = 0, SortNumeric = 2, SortDate = 3 };
    // The cycle of a header click: 0 unsorted, 1 ascending, 2 descending.
    enum SortOrder { SortNone = 0, SortAscending = 1, SortDescending = 2 };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // --- columns ---
    int columnCount() const;
    // Appends a column; returns its index. Keys need not be unique (lookups take the first).
    int addColumn(const QString& key, const QString& text, double widthTwips = 1440);
    // Removes every column. The rows stay with their own text; their other cells are dropped.
    void clearColumns();
    // Index of the first column whose key equals `key` exactly; -1 when none.
    int columnIndex(const QString& key) const;
    QString columnKey(int column) const;
    QString columnText(int column) const;
    void setColumnText(int column, const QString& text);
    double columnWidth(int column) const;
    // The width the program gives the column: widened on screen as far as its texts need.
    void setColumnWidth(int column, double widthTwips);
    // A width the user chose: it holds on screen even where the column's texts need more.
    void setColumnUserWidth(int column, double widthTwips);
    bool columnUserWidth(int column) const;
    // The width in pixels the column has on screen.
    int columnPixels(int column);
    int columnAlignment(int column) const;
    // An unknown code is taken as left.
    void setColumnAlignment(int column, int alignment);
    SortType columnSortType(int column) const;
    void setColumnSortType(int column, SortType type);
    SortOrder columnSortOrder(int column) const;
    void setColumnSortOrder(int column, SortOrder order);

    // Element i = index of the column shown at place i.
    QList<int> columnOrder() const;
    // False (and nothing changed) unless `order` is a permutation of 0..columnCount()-1.
    bool setColumnOrder(const QList<int>& order);

    // Whether clicking a header reports columnClick.
    void setHeaderClickable(bool clickable);
    bool headerClickable() const;

    // Twips per pixel of this screen (15 at 96 dots per inch).
    double twipsPerPixel() const;

    // --- rows ---
    int itemCount() const;
    // Appends a row with its record key and own text; returns its index, or -1 when a row
    // with that key already exists (nothing is added then).
    int addItem(const QString& key, const QString& text);
    // Replaces every row at once: each row's key and its cells (cell 0 is the row's own text, cell
    // n the text of column n), or the source row whose key and cells it shows. The keys must differ;
    // cells past the columns are not shown.
    void setItems(std::vector<RowsModel::Row> rows, std::shared_ptr<const RowsModel::Source> source = nullptr);
    void clearItems();
    // Row of the key (exact), -1 when none.
    int findItem(const QString& key) const;
    QString itemKey(int row) const;
    // Text of a cell; column 0 is the row's own text. "" outside the list.
    QString itemText(int row, int column = 0) const;
    // False when the row or the column does not exist.
    bool setItemText(int row, int column, const QString& text);
    // The cell of the first column with that key (exact); false when there is none.
    bool setSubItem(int row, const QString& columnKey, const QString& text);
    QString subItem(int row, const QString& columnKey) const;

    // Sorts the rows by a column, with that column's sort type and order; an order of "none"
    // leaves the rows as they are. Rows with equal values keep their relative order.
    void sortItems(int column);

    // --- selection ---
    int selectedRow() const;
    QString selectedKey() const;
    void selectRow(int row);

    // What a user's click on a row does: selects it and reports itemClick.
    void clickItem(int row);
    // What a user's click on a header does (when headers are clickable): reports columnClick.
    void clickColumn(int column);

    // --- redraw ---
    // Off freezes painting while the list is filled; on repaints once.
    void setRedraw(bool on);
    bool redraw() const { return m_redraw; }

    // Name of the control that holds the list: the one given by setContainerName, else the
    // object name of the nearest named parent widget.
    QString containerName() const;
    void setContainerName(const QString& name);

    // The inner view, for look settings (font, size policy) and for tests that need the header.
    QTreeView* view() const { return m_view; }
    RowsModel* model() const { return m_model; }

signals:
    void columnClick(int column);
    void itemClick(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyColumnLook(int column);
    void setWidth(int column, double widthTwips, bool user);
    bool validColumn(int column) const;
    // The texts changed: the columns are measured again once the list is shown.
    void textsChanged();
    // Measures what every column's texts need and sizes the columns to it.
    void fitColumns();

    // What the list keeps of a column beside the model: width, alignment code and sort order.
    struct ColumnLook {
        double widthTwips = 1440;
        bool userWidth = false;
        int alignment = AlignLeft;
        SortOrder sortOrder = SortNone;
        // Pixels its caption and the texts of its rows need, as last measured.
        int needPixels = 0;
    };

    QTreeView* m_view = nullptr;
    RowsModel* m_model = nullptr;
    std::vector<ColumnLook> m_looks;
    QString m_containerName;
    bool m_redraw = true;
    bool m_ownResize = false;
    // The columns' needs match the texts; a measuring is already posted.
    bool m_fitted = true;
    bool m_fitPosted = false;
};
