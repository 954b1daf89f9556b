#include "interfaces/data/Recordset.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/RecordTables.h"
#include "interfaces/data/Schema.h"
#include "interfaces/values/Values.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <bit>
#include <optional>

namespace {

const QString kSource = QStringLiteral("Recordset");

QVariant convertCell(Recordset::Kind kind, QVariant v) {
    if (v.isNull())
        return QVariant();
    switch (kind) {
    case Recordset::Kind::Date:
        if (v.typeId() == QMetaType::QString) {
            const QDate d = schema::dateFromStored(v.toString());
            if (d.isValid())
                return d;
        }
        return v;
    case Recordset::Kind::Boolean:
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return v.toLongLong() != 0;
        return v;
    case Recordset::Kind::Plain:
        break;
    }
    return v;
}

} // namespace

struct Recordset::Data {
    std::shared_ptr<const Layout> layout;
    // One of the two, row after row: values given as such, or cells as the engine gave them.
    QList<QVariant> values;
    std::optional<EngineCells> engine;
    qint32 rows = 0;
};

QVariant Recordset::EngineCells::value(qsizetype cell, Recordset::Kind kind, bool plainLayout) const {
    const Cell& c = m_cells[std::size_t(cell)];
    switch (c.type) {
    case Type::Null:
        // As QtSql gives a null; a layout with columns to convert hands nulls out untyped.
        return plainLayout ? QVariant(QMetaType::fromType<QString>()) : QVariant();
    case Type::Integer:
        if (kind == Recordset::Kind::Boolean)
            return c.integer != 0;
        return qlonglong(c.integer);
    case Type::Real:
        return c.real;
    case Type::Text: {
        const char* text = bytesOf(c);
        // A stored day straight to its date, without a text in between.
        if (kind == Recordset::Kind::Date) {
            const QDate d = values::dayFromStored(text, c.size);
            if (d.isValid())
                return d;
        }
        return QString::fromUtf8(text, c.size);
    }
    case Type::Blob:
        return QByteArray(bytesOf(c), c.size);
    }
    return QVariant();
}

bool Recordset::EngineCells::same(qsizetype cell, qsizetype other) const {
    const Cell& a = m_cells[std::size_t(cell)];
    const Cell& b = m_cells[std::size_t(other)];
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case Type::Null:
        return true;
    case Type::Integer:
        return a.integer == b.integer;
    case Type::Real:
        return std::bit_cast<quint64>(a.real) == std::bit_cast<quint64>(b.real); // -0 is not 0 in a text
    case Type::Text:
    case Type::Blob:
        return QByteArrayView(bytesOf(a), a.size) == QByteArrayView(bytesOf(b), b.size);
    }
    return false;
}

std::size_t Recordset::EngineCells::hash(const Cell& c) const {
    // The bits of the value (FNV-1a over a text's bytes), mixed so that the low bits vary.
    quint64 h = quint64(c.type);
    switch (c.type) {
    case Type::Null:
        break;
    case Type::Integer:
        h ^= quint64(c.integer);
        break;
    case Type::Real:
        h ^= std::bit_cast<quint64>(c.real);
        break;
    case Type::Text:
    case Type::Blob: {
        h = 0xCBF29CE484222325ULL ^ quint64(c.type);
        const auto* b = reinterpret_cast<const unsigned char*>(bytesOf(c));
        for (qint32 i = 0; i < c.size; ++i)
            h = (h ^ b[i]) * 0x100000001B3ULL;
        break;
    }
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return std::size_t(h);
}

std::vector<qint32> Recordset::EngineCells::groups(qsizetype first, qsizetype stride, qint32 rows,
                                                   qint32& count) const {
    std::vector<qint32> out(std::size_t(std::max<qint32>(rows, 0)));
    count = 0;
    // Open addressing over the numbers given so far, at least twice as many places as rows.
    std::size_t places = 16;
    while (places < 2 * out.size())
        places *= 2;
    std::vector<qint32> numberAt(places, -1);
    std::vector<qsizetype> firstCell;
    for (qint32 r = 0; r < rows; ++r) {
        const qsizetype cell = first + qsizetype(r) * stride;
        // A sorted column repeats the cell above: no look-up.
        if (r > 0 && same(cell, cell - stride)) {
            out[std::size_t(r)] = out[std::size_t(r) - 1];
            continue;
        }
        std::size_t at = hash(m_cells[std::size_t(cell)]) & (places - 1);
        while (numberAt[at] >= 0 && !same(cell, firstCell[std::size_t(numberAt[at])]))
            at = (at + 1) & (places - 1);
        if (numberAt[at] < 0) {
            numberAt[at] = count++;
            firstCell.push_back(cell);
        }
        out[std::size_t(r)] = numberAt[at];
    }
    return out;
}

Recordset::Recordset() = default;

std::shared_ptr<const Recordset::Layout> Recordset::makeLayout(const QStringList& fields) {
    auto layout = std::make_shared<Layout>();
    layout->fields = fields;
    layout->kinds.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        layout->index.insert(fields.at(i).toLower(), i);
        layout->kinds.append(tables::cellKind(fields.at(i)));
        layout->plain = layout->plain && layout->kinds.last() == Recordset::Kind::Plain;
    }
    return layout;
}

Recordset::Recordset(const QStringList& fields, QList<QVariant> cells) {
    auto data = std::make_shared<Data>();
    data->layout = makeLayout(fields);
    data->rows = fields.isEmpty() ? 0 : qint32(cells.size() / fields.size());
    data->values = std::move(cells);
    m_data = std::move(data);
    m_open = true;
}

Recordset Recordset::fromQuery(QSqlQuery& query) {
    std::shared_ptr<const Layout> layout;
    return fromQuery(query, layout);
}

Recordset Recordset::fromQuery(QSqlQuery& query, std::shared_ptr<const Layout>& layout) {
    if (!layout) {
        const QSqlRecord record = query.record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i)
            fields.append(record.fieldName(i));
        layout = makeLayout(fields);
    }
    const int columns = int(layout->fields.size());
    auto data = std::make_shared<Data>();
    data->layout = layout;
    QList<QVariant>& cells = data->values;
    while (query.next()) {
        if (layout->plain) {
            for (int i = 0; i < columns; ++i)
                cells.append(query.value(i));
        } else {
            for (int i = 0; i < columns; ++i)
                cells.append(convertCell(layout->kinds.at(i), query.value(i)));
        }
        ++data->rows;
    }
    Recordset rs;
    rs.m_data = std::move(data);
    rs.m_open = true;
    return rs;
}

Recordset Recordset::fromEngine(std::shared_ptr<const Layout> layout, EngineCells cells, qint32 rows) {
    auto data = std::make_shared<Data>();
    data->layout = std::move(layout);
    data->engine = std::move(cells);
    data->rows = rows;
    Recordset rs;
    rs.m_data = std::move(data);
    rs.m_open = true;
    return rs;
}

void Recordset::Close() {
    m_data.reset();
    m_pos = 0;
    m_open = false;
}

std::shared_ptr<const Recordset::Layout> Recordset::layout() const {
    return m_data ? m_data->layout : nullptr;
}

qint32 Recordset::RecordCount() const {
    return m_data ? m_data->rows : 0;
}

qint32 Recordset::FieldCount() const {
    return m_data ? qint32(m_data->layout->fields.size()) : 0;
}

QStringList Recordset::fieldNames() const {
    return m_data ? m_data->layout->fields : QStringList();
}

int Recordset::fieldIndex(const QString& name) const {
    if (!m_data)
        return -1;
    return m_data->layout->index.value(name.toLower(), -1);
}

bool Recordset::Eof() const {
    return m_pos >= RecordCount();
}

bool Recordset::Bof() const {
    return m_pos < 0 || RecordCount() == 0;
}

void Recordset::MoveFirst() {
    m_pos = 0;
}

void Recordset::MoveLast() {
    m_pos = RecordCount() > 0 ? RecordCount() - 1 : 0;
}

void Recordset::MoveNext() {
    if (m_pos < RecordCount())
        ++m_pos;
}

void Recordset::MovePrevious() {
    if (m_pos >= 0)
        --m_pos;
}

QVariant Recordset::field(const QString& name) const {
    return at(m_pos, name);
}

QVariant Recordset::value(int column) const {
    return at(m_pos, column);
}

QVariant Recordset::at(qint32 row, const QString& name) const {
    return at(row, requireField(name));
}

QVariant Recordset::at(qint32 row, int column) const {
    requireRow(row);
    if (column < 0 || column >= FieldCount())
        throw DataError(DataError::CampoMancante, kSource, QStringLiteral("Colonna %1 inesistente").arg(column));
    const Layout& layout = *m_data->layout;
    const qsizetype cell = qsizetype(row) * layout.fields.size() + column;
    if (m_data->engine)
        return m_data->engine->value(cell, layout.kinds.at(column), layout.plain);
    return m_data->values.at(cell);
}

bool Recordset::sameCell(qint32 row, qint32 otherRow, int column) const {
    requireRow(row);
    requireRow(otherRow);
    if (column < 0 || column >= FieldCount())
        throw DataError(DataError::CampoMancante, kSource, QStringLiteral("Colonna %1 inesistente").arg(column));
    const qsizetype columns = m_data->layout->fields.size();
    const qsizetype a = qsizetype(row) * columns + column, b = qsizetype(otherRow) * columns + column;
    if (m_data->engine)
        return m_data->engine->same(a, b);
    const QVariant& x = m_data->values.at(a);
    const QVariant& y = m_data->values.at(b);
    return x.typeId() == y.typeId() && x == y;
}

std::vector<qint32> Recordset::cellGroups(int column, qint32& count) const {
    if (column < 0 || column >= FieldCount())
        throw DataError(DataError::CampoMancante, kSource, QStringLiteral("Colonna %1 inesistente").arg(column));
    const qint32 rows = RecordCount();
    const qsizetype columns = m_data->layout->fields.size();
    if (m_data->engine)
        return m_data->engine->groups(column, columns, rows, count);
    std::vector<qint32> out(static_cast<std::size_t>(rows));
    count = 0;
    for (qint32 r = 0; r < rows; ++r)
        out[std::size_t(r)] = r > 0 && sameCell(r, r - 1, column) ? out[std::size_t(r) - 1] : count++;
    return out;
}

int Recordset::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(DataError::CampoMancante, kSource, QStringLiteral("Campo \"%1\" inesistente").arg(name));
    return i;
}

void Recordset::requireRow(qint32 row) const {
    if (row < 0 || row >= RecordCount())
        throw DataError(DataError::NonTrovato, kSource, QStringLiteral("Nessun record corrente"));
}
