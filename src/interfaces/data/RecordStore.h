#pragma once

// Storage of the described tables: a record read by its key, written (inserted when its key is
// 0, else replaced) and removed, each write in a transaction of its own (a savepoint inside the
// caller's). Used by the VeltranovaSDK operations.

#include "interfaces/data/DataError.h"
#include "interfaces/data/RecordTables.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/Schema.h"
#include "interfaces/services/Clock.h"

namespace tables {

inline const QString& storeSource() {
    static const QString source = QStringLiteral("VeltranovaSDK");
    return source;
}

inline DataError notFound(const QString& what) {
    return DataError(DataError::NonTrovato, storeSource(), what);
}

// Descriptions and catalogue entries are matched without case and surrounding blanks.
inline QString matchKey(const QString& s) {
    return s.trimmed().toCaseFolded();
}

// A day in its stored form, for comparisons in SQL; DataError for a date out of range.
inline QString storedDay(values::Date d) {
    return schema::dateToStored(d, storeSource());
}

inline QString storedToday() {
    return storedDay(values::fromQDate(appclock::today()));
}

// The records of a SELECT that starts with t.sql.select, and the recordset itself.
template <typename Rec>
Recordset open(SDKDatabase& db, const Table<Rec>& t, const QString& sql, const NamedValues& values,
               QList<Rec>& records) {
    Recordset rs = db.select(sql, values, storeSource());
    records = readRows(t, rs);
    return rs;
}

// The first record of a SELECT that starts with t.sql.select; DataError (NonTrovato, missing) when none.
template <typename Rec>
Rec readOne(SDKDatabase& db, const Table<Rec>& t, const QString& sql, const NamedValues& values,
            const QString& missing) {
    const Recordset rs = db.select(sql, values, storeSource());
    if (rs.RecordCount() == 0)
        throw notFound(missing);
    return readRows(t, rs).first();
}

template <typename Rec> Rec readByKey(SDKDatabase& db, const Table<Rec>& t, qint32 id, const QString& missing) {
    return readOne(db, t, t.sql.byKey, {{placeholder(t.key.name), id}}, missing);
}

// The refusal of a save that would overwrite what another program stored since the record was
// read; `changed` names the columns.
inline DataError changedElsewhere(const QStringList& changed) {
    return DataError(DataError::ModificatoAltrove, storeSource(),
                     changed.isEmpty()
                         ? QStringLiteral("Il record è stato eliminato da un altro programma dopo che è stato letto: "
                                          "modifica non salvata")
                         : QStringLiteral("Il record è stato modificato da un altro programma dopo che è stato letto "
                                          "(%1): modifica non salvata, per non cancellare quella dell'altro programma")
                               .arg(changed.join(QStringLiteral(", "))));
}

// The columns an update of `stored` with `record` would overwrite although another program changed
// them since `asRead` was read: stored differs from what was read, and the update would store
// something else again. Compared in their stored forms.
template <typename Rec> QStringList overwrittenChanges(const Table<Rec>& t, Rec asRead, Rec stored, Rec record) {
    QStringList changed;
    for (const Column<Rec>& c : t.columns) {
        if (!written(c, true))
            continue;
        const QVariant now = toStored(c.kind, c.at(stored), c.name);
        if (now != toStored(c.kind, c.at(asRead), c.name) && now != toStored(c.kind, c.at(record), c.name))
            changed.append(c.name);
    }
    return changed;
}

// Inserts the record (key 0) or replaces the one with its key; the record's key. An update that
// finds no record raises NonTrovato with missing (its %1 is the key). asRead: the record as the
// caller read it (ignored when its key is another); an update that would overwrite another program's change since then,
// or that finds the record deleted, raises ModificatoAltrove and writes nothing.
template <typename Rec>
qint32 write(SDKDatabase& db, const Table<Rec>& t, const Rec& record, const QString& missing,
             const Rec* asRead = nullptr) {
    Rec r = record;
    const qint32 id = *std::get<qint32*>(t.key.at(r));
    SDKDatabase::Transaction transaction(db, storeSource());
    qint32 written = id;
    Rec read = asRead ? *asRead : Rec();
    if (id != 0 && asRead && *std::get<qint32*>(t.key.at(read)) == id) {
        // Read again under the write lock: no other program can change it until the commit.
        const Recordset rs = db.select(t.sql.byKey, {{placeholder(t.key.name), id}}, storeSource());
        if (rs.RecordCount() == 0)
            throw changedElsewhere({});
        const QStringList changed = overwrittenChanges(t, read, readRows(t, rs).first(), r);
        if (!changed.isEmpty())
            throw changedElsewhere(changed);
    }
    if (id == 0) {
        QSqlQuery& q = db.run(t.sql.insert, bindings(t, r, false), storeSource());
        written = qint32(q.lastInsertId().toLongLong());
        q.finish();
    } else {
        QSqlQuery& q = db.run(t.sql.update, bindings(t, r, true), storeSource());
        const int changed = q.numRowsAffected();
        q.finish();
        if (changed == 0)
            throw notFound(missing.arg(id));
    }
    transaction.commit();
    return written;
}

// Removing a record that does not exist does nothing.
template <typename Rec> void remove(SDKDatabase& db, const Table<Rec>& t, qint32 id) {
    SDKDatabase::Transaction transaction(db, storeSource());
    db.run(t.sql.remove, NamedValues{{placeholder(t.key.name), id}}, storeSource()).finish();
    transaction.commit();
}

} // namespace tables
