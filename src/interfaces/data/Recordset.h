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

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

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
    // The layout of a statement's fields, to be shared by its recordsets.
    static std::shared_ptr<const Layout> makeLayout(const QStringList& fields);

    // Cells read straight from the engine, row after row, kept as the engine gives them (whole
    // numbers, reals, UTF-8 texts and blobs in one buffer) until a caller reads them: a long
    // list's cells cost one small entry each, and only those read become values.
    class EngineCells;
    static Recordset fromEngine(std::shared_ptr<const Layout> layout, EngineCells cells, qint32 rows);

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
    std::shared_ptr<const Layout> layout() const;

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

    // Whether a cell holds what the same column of another row holds (the same type and value),
    // found without making a value of either.
    bool sameCell(qint32 row, qint32 otherRow, int column) const;
    // Numbers the distinct cells of a column, found without making values: rows given the same
    // number hold the same cell (sameCell), numbers count from 0 in the order they first come and
    // `count` is set to how many there are. Equal cells read from the engine always share a number;
    // given values share one with an equal cell of the row above.
    std::vector<qint32> cellGroups(int column, qint32& count) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, RecordCount()); }

private:
    struct Data;
    int requireField(const QString& name) const;
    void requireRow(qint32 row) const;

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

class Recordset::EngineCells {
public:
    void reserve(qsizetype cells) { m_cells.reserve(std::size_t(cells)); }
    struct Sizes {
        std::size_t cells = 0;
        std::size_t bytes = 0;
    };
    void reserve(Sizes sizes) {
        m_cells.reserve(sizes.cells);
        m_bytes.reserve(sizes.bytes);
    }
    Sizes sizes() const { return {m_cells.size(), m_bytes.size()}; }
    void appendNull() { m_cells.push_back(Cell{Type::Null, 0, {0}}); }
    void appendInteger(qint64 v) { m_cells.push_back(Cell{Type::Integer, 0, {v}}); }
    void appendReal(double v) {
        Cell c{Type::Real, 0, {0}};
        c.real = v;
        m_cells.push_back(c);
    }
    void appendText(const char* text, int size) { appendBytes(Type::Text, text, size); }
    void appendBlob(const char* bytes, int size) { appendBytes(Type::Blob, bytes, size); }

    // The cell as a value in the column's form (see the top of Recordset.h).
    QVariant value(qsizetype cell, Kind kind, bool plainLayout) const;
    // Whether two cells hold the same type and value.
    bool same(qsizetype cell, qsizetype other) const;
    // cellGroups over the cells first, first + stride, ... (`rows` of them).
    std::vector<qint32> groups(qsizetype first, qsizetype stride, qint32 rows, qint32& count) const;

private:
    enum class Type : quint8 { Null, Integer, Real, Text, Blob };
    struct Cell {
        Type type;
        qint32 size; // of a text or blob, in bytes
        union {
            qint64 integer;
            double real;
            qint64 offset; // of a text or blob in m_bytes
        };
    };
    std::size_t hash(const Cell& c) const;
    // A text's or blob's bytes; never null, so that an empty one reads as empty, not null.
    const char* bytesOf(const Cell& c) const { return c.size > 0 ? m_bytes.data() + c.offset : ""; }
    void appendBytes(Type type, const char* bytes, int size) {
        Cell c{type, size, {0}};
        c.offset = qint64(m_bytes.size());
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        m_cells.push_back(c);
    }

    std::vector<Cell> m_cells;
    std::vector<char> m_bytes;
};
