#pragma once

// The reference grid: columns that each show one item of a record, records with a tag and their
// item texts, and the rows the grid shows, rebuilt from the records by populate() (records added
// or removed are not shown until then, so a fill draws once however many records it adds).
//
// Column widths are in the grid's own units: the visible columns share the width of the grid in
// proportion to their units (a column of 1500 is seven and a half times one of 200), as the
// reference windows size them. Alignment 1 is centred, 2 right, anything else left.
//
// A column chooser (FieldChooser) connected with setFieldChooser lists the columns so the user
// can show and hide them. A layout saved as a settings section (GridSettings) can be applied over
// the defined columns.
//
// Clicking a header sorts the rows by that column's text (again: the other way round).

#include "platform/ReportPreview.h"
#include "platform/RowsModel.h"
#include "reportengine/PageModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class FieldChooser;
class QTreeView;
struct SettingsNode;

class ReportGrid : public QWidget {
    Q_OBJECT

public:
    enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
    // What mouseButton reports in its button and shift arguments.
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum Shift { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    explicit ReportGrid(QWidget* parent = nullptr);
    ~ReportGrid() override;

    // --- columns (index = place in the column collection, from 0) ---
    int columnCount() const;
    // Appends a column that shows the record's item `itemIndex`; returns its index. `resizable`
    // says whether the user may drag its width.
    int addColumn(int itemIndex, const QString& caption, int width, bool resizable = true);
    // The first column showing that item; -1 when none.
    int findColumn(int itemIndex) const;
    int columnItemIndex(int column) const;
    QString columnCaption(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    bool columnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    int columnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    // Element i = index of the column shown at place i (hidden ones too).
    QList<int> columnOrder() const;
    // False (and nothing changed) unless `order` is a permutation of 0..columnCount()-1.
    bool setColumnOrder(const QList<int>& order);
    // The width in pixels a column has on screen now (0 while hidden).
    int columnPixels(int column) const;

    // --- records ---
    int recordCount() const;
    void removeAllRecords();
    // Appends a record with no items; returns its index.
    int addRecord(const QString& tag = QString());
    QString recordTag(int record) const;
    // Appends one item to a record; returns its item index (-1 for no such record).
    int addItem(int record, const QString& text);
    QString recordItem(int record, int item) const;

    // Rebuilds the rows from the records, in record order.
    void populate();

    // --- rows (what the grid shows) ---
    int rowCount() const;
    QString rowTag(int row) const;
    // The text a row shows in a column.
    QString rowText(int row, int column) const;

    // The text shown over the grid while it has no rows.
    QString noItemsText() const { return m_noItemsText; }
    void setNoItemsText(const QString& text);

    // The selected rows, in row order, and their count.
    QList<int> selectedRows() const;
    int selectedRowCount() const;
    // Selects one row (adding to the selection when `add`); an invalid row clears the selection.
    void selectRow(int row, bool add = false);
    // The focused row: -1 when none.
    int focusedRow() const;
    void setFocusedRow(int row);
    // The record the focused row shows (its index in the records); -1 when none.
    int focusedRecord() const;

    // Sorts the rows by a column's text (what a header click does).
    void sortByColumn(int column, bool descending);

    // --- the column chooser ---
    void setFieldChooser(FieldChooser* chooser);
    FieldChooser* fieldChooser() const;

    // --- layout ---
    // Applies a layout section (see GridSettings.h for its elements). All or nothing: a section
    // with an unreadable value changes nothing and gives false.
    bool applyLayout(const SettingsNode& section);

    // --- print ---
    // The rows as they are shown (visible columns, in their order) laid out on pages.
    report::PageModel printPages() const;
    // Prints the rows. 0: shows them in a print preview owned by the grid's window, from which
    // the user prints; any other value prints on the default printer straight away (false when
    // there is none).
    bool printReport(int mode);
    // The preview the last printReport(0) opened (nullptr once it is closed).
    report::ReportPreview* preview() const { return m_preview; }

    // The inner view (tests, look settings).
    QTreeView* view() const { return m_view; }
    RowsModel* model() const { return m_model; }

signals:
    // A mouse button released over the rows: button 1 left, 2 right, 4 middle; shift 1 Shift,
    // 2 Ctrl, 4 Alt; x and y in pixels from the grid's top left corner (mapToGlobal of the grid
    // places a context menu there). Raised on release, so the row under the mouse is already
    // selected and focused when it arrives.
    void mouseButton(int button, int shift, int x, int y);
    // The columns changed: added, shown, hidden, moved or laid out anew.
    void columnsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ColumnLook {
        int width = 100;
        bool resizable = true;
        bool visible = true;
        int alignment = AlignLeft;
        // Pixels its caption and the texts of the first rows need; the sharing of the width
        // does not make the column narrower than that (up to half the grid).
        int fitPixels = 0;
    };

    bool validColumn(int column) const;
    qint64 visibleUnits() const;
    void showSection(int column, bool visible);
    // Shares the rows' width among the visible columns by their units, none narrower than it
    // needs (the printed pages share theirs the same way).
    void fitColumns();
    // What each column's caption and the texts of the first rows need (fitPixels).
    void measureColumns();
    // The most that the column's caption and its texts in the first `rows` rows need, each
    // measured by `width` (text, whether it is the caption).
    int columnNeed(int column, int rows, const std::function<int(const QString&, bool)>& width) const;

    QTreeView* m_view = nullptr;
    RowsModel* m_model = nullptr;
    std::vector<ColumnLook> m_looks;
    // The records: tag and items, the same shape as the rows they become.
    std::vector<RowsModel::Row> m_records;
    QString m_noItemsText;
    QPointer<FieldChooser> m_chooser;
    QPointer<report::ReportPreview> m_preview;
    bool m_ownResize = false;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
};
