#pragma once

// Each record kind described once: its table, its key, and for every column its stored form and
// where the record keeps the value. The component's row readers and its INSERT and UPDATE
// statements are made from these descriptions; statements bind by name (:IDVeicolo) and rows are
// read by column name. Namespace tables: these descriptions and their storage (RecordStore.h);
// the editors' field tables are the GUI's namespace records.

#include "interfaces/data/Bindings.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace tables {

// How a column stores its field: text ("" for an empty text), flag -1/0, day 'yyyy-mm-dd',
// money as REAL with four decimals, single as REAL, whole number within 32 bits.
enum class Stored { Text, Flag, Day, Money, Single, Int32 };

// Where a record keeps one column's value; the alternative follows Stored's order.
using FieldRef = std::variant<QString*, bool*, values::Date*, values::Currency*, float*, qint32*>;

// The stored form of a field of type T: it follows from the field's type, so a description cannot
// give a column a form its field does not have.
template <typename T> constexpr Stored storedFormOf() {
    if constexpr (std::is_same_v<T, QString>)
        return Stored::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return Stored::Flag;
    else if constexpr (std::is_same_v<T, values::Date>)
        return Stored::Day;
    else if constexpr (std::is_same_v<T, values::Currency>)
        return Stored::Money;
    else if constexpr (std::is_same_v<T, float>)
        return Stored::Single;
    else {
        static_assert(std::is_same_v<T, qint32>, "a record field of a type no column stores");
        return Stored::Int32;
    }
}
// The alternatives of FieldRef are in Stored's order.
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Stored::Day), FieldRef>, values::Date*>);
static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(Stored::Int32), FieldRef>, qint32*>);

enum class Use {
    ReadWrite,  // read, inserted and updated
    InsertOnly, // read and inserted; an update keeps the stored value
    ReadOnly,   // read only, from the table named by Column::from (a joined table)
};

template <typename Rec> struct Column {
    QString name; // the column's name in the table (as the recordsets give it)
    Stored kind;  // from the field's type (storedFormOf)
    FieldRef (*at)(Rec&);
    Use use = Use::ReadWrite;
    QString from; // the alias of the table it is read from, when not the record's own
    // The schema revision that added the column to its table (1: the first file's). A revision
    // after the written ones (schema.h) is made from the columns that name it.
    int revision = 1;

    // The column as added to its table by schema revision r.
    Column since(int r) const {
        Column c = *this;
        c.revision = r;
        return c;
    }
};

template <typename Rec> struct Table {
    QString name;
    Column<Rec> key; // the id, given by the database on insert
    QList<Column<Rec>> columns;
    QString alias; // the table's alias when its reads join other tables
    QString joins; // the joined tables of its reads
    // The statements made from the description (see described()).
    struct Statements {
        QString select; // every column, for a WHERE and ORDER BY to follow
        QString byKey;  // the record with the key :<key>
        QString insert;
        QString update; // by the key :<key>
        QString remove; // by the key :<key>
    } sql;
    // Where the last statement read placed the columns (the component runs on one thread).
    struct Found {
        std::weak_ptr<const Recordset::Layout> layout;
        QList<int> index; // key first, then columns
    };
    mutable Found found;
};

// A text bound as the text columns store it ("" for an empty text).
QVariant textValue(const QString& s);
// A stored whole number as a 32-bit one (0 for null); DataError when it does not fit.
qint32 int32Value(const QVariant& v, const QString& column);

// The value in its stored form; DataError (FuoriIntervallo) when it cannot be stored.
QVariant toStored(Stored kind, const FieldRef& field, const QString& column);
// The stored value into the record's field; DataError when it is out of the field's range.
void fromStored(Stored kind, const FieldRef& field, const QVariant& value, const QString& column);
// The named placeholder of a column (":" and the name with every other character than a letter,
// digit or '_' made '_').
QString placeholder(const QString& column);
// The recordset's column of this name; DataError (CampoMancante) when it has none.
int requireField(const Recordset& rs, const QString& column);
// A column as SQL, bracket-quoted, with its table alias when given.
QString quoted(const QString& column, const QString& alias = QString());

// The SELECT list of the table's columns, key first, the own columns with this alias.
template <typename Rec> QString selectList(const Table<Rec>& t, const QString& alias = QString()) {
    QStringList list{quoted(t.key.name, alias)};
    for (const Column<Rec>& c : t.columns)
        list.append(quoted(c.name, c.from.isEmpty() ? alias : c.from));
    return list.join(QStringLiteral(", "));
}

// "SELECT <every column> FROM <table and its joins>", for a WHERE and ORDER BY to follow.
template <typename Rec> QString selectSql(const Table<Rec>& t) {
    QString from = quoted(t.name);
    if (!t.alias.isEmpty())
        from += QLatin1Char(' ') + t.alias;
    return QStringLiteral("SELECT ") + selectList(t, t.alias) + QStringLiteral(" FROM ") + from + t.joins;
}

template <typename Rec> bool written(const Column<Rec>& c, bool update) {
    return c.use == Use::ReadWrite || (c.use == Use::InsertOnly && !update);
}

template <typename Rec> QString insertSql(const Table<Rec>& t) {
    QStringList names, marks;
    for (const Column<Rec>& c : t.columns) {
        if (written(c, false)) {
            names.append(quoted(c.name));
            marks.append(placeholder(c.name));
        }
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(t.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

template <typename Rec> QString updateSql(const Table<Rec>& t) {
    QStringList sets;
    for (const Column<Rec>& c : t.columns) {
        if (written(c, true))
            sets.append(quoted(c.name) + QStringLiteral(" = ") + placeholder(c.name));
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
        .arg(quoted(t.name), sets.join(QStringLiteral(", ")), quoted(t.key.name), placeholder(t.key.name));
}

// The record's values for the INSERT (update false) or the UPDATE (update true, with the key).
template <typename Rec> NamedValues bindings(const Table<Rec>& t, const Rec& record, bool update) {
    Rec r = record; // the fields are only read (a copy shares the record's data)
    NamedValues values;
    values.reserve(t.columns.size() + 1);
    for (const Column<Rec>& c : t.columns) {
        if (written(c, update))
            values.append({placeholder(c.name), toStored(c.kind, c.at(r), c.name)});
    }
    if (update)
        values.append({placeholder(t.key.name), toStored(t.key.kind, t.key.at(r), t.key.name)});
    return values;
}

// Reads the rows of a recordset into records, each column found by its name once per statement.
template <typename Rec> QList<Rec> readRows(const Table<Rec>& t, const Recordset& rs) {
    const std::shared_ptr<const Recordset::Layout> layout = rs.layout();
    auto& found = t.found;
    const bool known =
        layout && !found.layout.owner_before(layout) && !layout.owner_before(found.layout) && !found.layout.expired();
    if (!known) {
        found.index = {requireField(rs, t.key.name)};
        for (const Column<Rec>& c : t.columns)
            found.index.append(requireField(rs, c.name));
        found.layout = layout;
    }
    const QList<int> index = found.index;
    QList<Rec> list;
    list.reserve(rs.RecordCount());
    for (const Recordset::Row& row : rs) {
        Rec r;
        fromStored(t.key.kind, t.key.at(r), row.value(index.at(0)), t.key.name);
        for (qsizetype i = 0; i < t.columns.size(); ++i) {
            const Column<Rec>& c = t.columns.at(i);
            fromStored(c.kind, c.at(r), row.value(index.at(i + 1)), c.name);
        }
        list.append(std::move(r));
    }
    return list;
}

// A description with its statements made, once, when it is first used.
template <typename Rec> Table<Rec> described(Table<Rec> t) {
    const QString key = placeholder(t.key.name);
    t.sql.select = selectSql(t);
    t.sql.byKey = t.sql.select + QStringLiteral(" WHERE ") + quoted(t.key.name, t.alias) + QStringLiteral(" = ") + key;
    t.sql.insert = insertSql(t);
    t.sql.update = updateSql(t);
    t.sql.remove = QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(quoted(t.name), quoted(t.key.name), key);
    return t;
}

// The descriptions.
const Table<VeicoloRec>& veicoli();
const Table<AttivitaRec>& attivita(); // read joined with the catalogue as "t"
const Table<TipoAttivitaRec>& tipiAttivita();
const Table<RilevamentoKMRec>& rilevamentiKM();
const Table<SchedaCarburanteRec>& schedeCarburante();
const Table<CostoRec>& costi();
const Table<ParteUsuraRec>& partiUsura();
const Table<RilevamentoParteUsuraRec>& rilevamentiParteUsura();

// The description of a record kind, for code that names a column by the record's member.
template <typename Rec> const Table<Rec>& descriptionOf();
template <> const Table<VeicoloRec>& descriptionOf<VeicoloRec>();
template <> const Table<AttivitaRec>& descriptionOf<AttivitaRec>();
template <> const Table<TipoAttivitaRec>& descriptionOf<TipoAttivitaRec>();
template <> const Table<RilevamentoKMRec>& descriptionOf<RilevamentoKMRec>();
template <> const Table<SchedaCarburanteRec>& descriptionOf<SchedaCarburanteRec>();
template <> const Table<CostoRec>& descriptionOf<CostoRec>();
template <> const Table<ParteUsuraRec>& descriptionOf<ParteUsuraRec>();
template <> const Table<RilevamentoParteUsuraRec>& descriptionOf<RilevamentoParteUsuraRec>();

template <typename M> struct MemberOf;
template <typename Rec, typename T> struct MemberOf<T Rec::*> {
    using Record = Rec;
    using Type = T;
};

// What the lists and the sheet know of a column: its name in the recordsets and its stored form.
struct ColumnName {
    QString name;
    Stored kind;
};

// The described column of a record's member, key included: `columnOf<&CostoRec::Importo>()`
// is {"Importo", Money}. A member no column keeps stops the program (a fault of the code).
template <auto Member> const ColumnName& columnOf() {
    using Rec = typename MemberOf<decltype(Member)>::Record;
    static const ColumnName found = [] {
        const Table<Rec>& t = descriptionOf<Rec>();
        Rec probe;
        const void* target = &(probe.*Member);
        const auto keeps = [&](const Column<Rec>& c) {
            return std::visit([&](auto* p) { return static_cast<const void*>(p) == target; }, c.at(probe));
        };
        if (keeps(t.key))
            return ColumnName{t.key.name, t.key.kind};
        for (const Column<Rec>& c : t.columns)
            if (keeps(c))
                return ColumnName{c.name, c.kind};
        qFatal("Table %s: no column keeps this member", qPrintable(t.name));
    }();
    return found;
}

// A column of one of the descriptions, as the schema and the recordsets know it.
struct DescribedColumn {
    QString table;
    QString name;
    Stored kind;
    Use use;
    int revision;
};
// Every column of every description, key included, each table's in its order.
const QList<DescribedColumn>& describedColumns();

// How the recordsets hand out a column of this name (case ignored): a date for a column the
// descriptions store as a day, a Boolean for a flag, else as read. Also for the columns the
// database computes from described ones (DataPreavviso).
Recordset::Kind cellKind(const QString& column);

} // namespace tables
