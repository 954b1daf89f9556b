#pragma once

// The item model of the record lists and the reference grids: columns with a header text, an
// alignment and a sort type, rows with a key and their cell texts. Each column shows one cell of
// the row (its item index), so a grid can show its items in any column order. SortRole gives a
// typed value (text, number or day) for sorting; KeyRole gives the row's key.
//
// The views keep their own column widths and visibility; the model holds what every view shares.
//
// Rows may take their key and cells from a source instead of holding them: a list of 20,000 rows
// filled from a recordset keeps what it was filled from and makes a text only when it is shown,
// sorted, measured or asked for. What a caller reads is the same either way; a cell written to such
// a row first makes the row's own key and cells.

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class RowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { SortRole = Qt::UserRole + 1, KeyRole };
    enum SortType { SortText = 0, SortNumeric = 2, SortDate = 3 };

    struct Column {
        QString key;
        QString text;
        // The cell of the row this column shows; -1: the cell of the column's own position.
        int item = -1;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        SortType sortType = SortText;
    };
    struct Row {
        QString key;
        std::vector<QString> cells;
        // The row of the source it shows (key and cells); -1: its own.
        qint32 source = -1;
    };

    // Where rows that show a source row take their key and texts from. Rows whose cells share a
    // group (0 to groups(item) - 1) show the same text in that cell: each is measured and sorted
    // once.
    class Source {
    public:
        virtual ~Source() = default;
        // Cells of each row (cell 0 is the row's own text).
        virtual int items() const = 0;
        virtual QString key(int row) const = 0;
        virtual QString text(int row, int item) const = 0;
        virtual int groups(int item) const = 0;
        virtual int group(int row, int item) const = 0;
    };

    explicit RowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- columns ---
    const Column& column(int c) const { return m_columns[size_t(c)]; }
    bool validColumn(int c) const { return c >= 0 && c < int(m_columns.size()); }
    int appendColumn(const Column& column);
    void clearColumns();
    void setColumnText(int c, const QString& text);
    void setColumnAlignment(int c, Qt::Alignment alignment);
    void setColumnSortType(int c, SortType type);

    // --- rows ---
    // As they are held: a row that shows a source row has no key or cells of its own.
    const std::vector<Row>& rows() const { return m_rows; }
    bool validRow(int r) const { return r >= 0 && r < int(m_rows.size()); }
    int appendRow(Row row);
    // Replaces every row at once (one reset, however many rows); rows with a source row show
    // `source`'s.
    void setRows(std::vector<Row> rows, std::shared_ptr<const Source> source = nullptr);
    void clearRows();
    // Drops every cell after the first of each row.
    void keepFirstCells();
    // The first row with that key (exact); -1 when none.
    int findRow(const QString& key) const;
    QString rowKey(int r) const;
    // The text a column shows for a row; "" outside the model.
    QString text(int r, int c) const;
    // The raw cell of a row; "" when the row has no such cell.
    QString cell(int r, int item) const;
    // Writes a raw cell, growing the row as needed; false outside the rows or for a negative item.
    bool setCell(int r, int item, const QString& text);
    // Each distinct text of a column in the first `rows` rows (every row when negative), empty
    // texts left out, each once.
    void forEachText(int c, int rows, const std::function<void(const QString&)>& take) const;

    // Sorts the rows by a column's sort values; rows with equal values keep their relative order.
    // Persistent indexes (the views' selection and current row) follow their rows.
    void sortBy(int c, bool descending);

    // A column's sort value of a text: the text folded to lower case, or a number or a day as a
    // double (empty and unreadable texts sort before every number and day).
    static QVariant sortValue(const QString& text, SortType type);

private:
    int itemOf(int c) const;
    // The row holds its own key and cells from now on.
    void makeOwn(Row& row) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::shared_ptr<const Source> m_source;
    // The first row of each key, made when first looked in.
    mutable QHash<QString, int> m_rowByKey;
    mutable bool m_indexed = false;
};
