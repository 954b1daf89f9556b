#pragma once

// The rows of one query, read whole when it runs: the record count is known before the first row
// is read and nothing stays locked in the database while a caller walks the rows. Fields are
// found by name whatever its case; a null value stays a null (invalid) QVariant.
//
// Value types: date columns come as QDate, Boolean columns as bool, amounts and other real
// numbers as double, whole numbers as qlonglong, texts as QString.
//
// Walk it as the windows do (MoveFirst, Eof, field, MoveNext) or with a range for:
//     for (const Recordset::Row& row : rs) row.field("Targa");

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlQuery;

class Recordset {
public:
    // How a column is handed out: as read, as a date (a stored day) or as a Boolean (a stored
    // -1/0). Which columns are dates and Booleans the record descriptions say (tables::cellKind).
    enum class Kind { Plain, Date, Boolean };

    class Row {
    public:
        Row(const Recordset* rs, qint32 index) : m_rs(rs), m_index(index) {}
        QVariant field(const QString& name) const { return m_rs->at(m_index, name); }
        QVariant value(int column) const { return m_rs->at(m_index, column); }
        qint32 index() const { return m_index; }

    private:
        const Recordset* m_rs;
        qint32 m_index;
    };

    class const_iterator {
    public:
        const_iterator(const Recordset* rs, qint32 index) : m_rs(rs), m_index(index) {}
        Row operator*() const { return Row(m_rs, m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_index == o.m_index; }
        bool operator!=(const const_iterator& o) const { return m_index != o.m_index; }

    private:
        const Recordset* m_rs;
        qint32 m_index;
    };

    // A closed recordset without fields or rows.
    Recordset();
    // Rows given cell by cell, row after row (fields.size() cells a row).
    Recordset(const QStringList& fields, QList<QVariant> cells);

    // The fields of a query and how each is handed out; one per statement, shared by its recordsets.
    struct Layout;

    // Runs nothing: reads every remaining row of an executed query, converting the columns this
    // program stores in its own forms (dates, Booleans) to their values. A layout kept from an
    // earlier run of the same statement saves working it out again; an empty one is filled.
    static Recordset fromQuery(QSqlQuery& query);
    static Recordset fromQuery(QSqlQuery& query, std::shared_ptr<const Layout>& layout);
    // The same from cells read elsewhere (row after row, as the engine gives them: integers as
    // qlonglong, reals as double, texts as QString, nulls as null QVariants). An empty layout is
    // made from fields.
    static Recordset fromCells(std::shared_ptr<const Layout>& layout, const QStringList& fields, QList<QVariant> cells,
                               qint32 rows);

    bool isOpen() const { return m_open; }
    void Close();

    qint32 RecordCount() const;
    qint32 FieldCount() const;
    QStringList fieldNames() const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // -1 when there is no such field.
    int fieldIndex(const QString& name) const;
    // The fields' layout, shared by the recordsets of one statement (null when closed): whoever
    // looks fields up by name for every recordset of a statement can do it once per layout.
    std::shared_ptr<const Layout> layout() const { return m_data ? m_data->layout : nullptr; }

    // Navigation over the current row.
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    qint32 AbsolutePosition() const { return m_pos; }

    // The current row's value; DataError when there is no current row or no such field.
    QVariant field(const QString& name) const;
    QVariant value(int column) const;

    // Any row's value, without moving.
    QVariant at(qint32 row, const QString& name) const;
    QVariant at(qint32 row, int column) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, RecordCount()); }

private:
    struct Data {
        std::shared_ptr<const Layout> layout;
        QList<QVariant> cells;
        qint32 rows = 0;
    };
    int requireField(const QString& name) const;
    void requireRow(qint32 row) const;

    static std::shared_ptr<const Layout> makeLayout(const QStringList& fields);

    std::shared_ptr<const Data> m_data;
    qint32 m_pos = 0;
    bool m_open = false;
};

struct Recordset::Layout {
    QStringList fields;
    QHash<QString, int> index; // lower-case name -> column
    QList<Recordset::Kind> kinds;
    bool plain = true; // no column needs converting
};
