#pragma once

// The item model of the record lists and the reference grids: columns with a header text, an
// alignment and a sort type, rows with a key and their cell texts. Each column shows one cell of
// the row (its item index), so a grid can show its items in any column order. SortRole gives a
// typed value (text, number or day) for sorting; KeyRole gives the row's key.
//
// The views keep their own column widths and visibility; the model holds what every view shares.

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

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
    const std::vector<Row>& rows() const { return m_rows; }
    bool validRow(int r) const { return r >= 0 && r < int(m_rows.size()); }
    int appendRow(Row row);
    // Replaces every row at once (one reset, however many rows).
    void setRows(std::vector<Row> rows);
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

    // Sorts the rows by a column's sort values; rows with equal values keep their relative order.
    // Persistent indexes (the views' selection and current row) follow their rows.
    void sortBy(int c, bool descending);

    // A column's sort value of a text: the text folded to lower case, or a number or a day as a
    // double (empty and unreadable texts sort before every number and day).
    static QVariant sortValue(const QString& text, SortType type);

private:
    int itemOf(int c) const;
    void reindex();

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    QHash<QString, int> m_rowByKey;
};
