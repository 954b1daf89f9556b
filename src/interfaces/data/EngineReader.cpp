// The component's own reads stepped on the engine's statements (sqlite3_stmt), without QtSql's
// conversions.

#include "interfaces/data/SDKDatabase.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/Schema.h"
#include "interfaces/data/SqlErrors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVarLengthArray>

#include <sqlite3.h>

SDKDatabase::Statement::~Statement() {
    if (raw)
        sqlite3_finalize(raw);
}

namespace {

// The engine's handle under a Qt connection, when the driver runs the same engine library as this
// program links (Debian's driver links the system one); null otherwise, and the reads go through QtSql.
sqlite3* engineHandle(QSqlDatabase& db) {
    static const bool sameEngine = [&db] {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next() &&
               q.value(0).toString() == QString::fromLatin1(sqlite3_sourceid());
    }();
    const QVariant v = db.driver()->handle();
    if (sameEngine && v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

DataError engineError(sqlite3* h, const QString& source) {
    return sqlerrors::toDataError(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                                            QString::number(sqlite3_extended_errcode(h))),
                                  source);
}

void bindValue(sqlite3_stmt* s, int i, const QVariant& v) {
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Resets a statement whatever way its reading ends, so no read stays open on it.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

} // namespace

Recordset SDKDatabase::select(const QString& sql, const NamedValues& values, const QString& source) {
    QSqlDatabase& db = openDatabase();
    beginRead();
    Statement& st = statement(sql);
    sqlite3* h = engineHandle(db);
    if (!h) {
        QSqlQuery& q = run(sql, values, source);
        Recordset rs = Recordset::fromQuery(q, st.layout);
        q.finish();
        endReadIfDue();
        return rs;
    }
    // The component's own reads go to the engine straight: QtSql would have every text converted
    // to UTF-16 by the engine and cached once more per row, which costs as much as the query itself
    // on the long lists.
    if (!st.raw) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st.raw, nullptr) !=
            SQLITE_OK)
            throw engineError(h, source);
    }
    sqlite3_stmt* s = st.raw;
    const ResetOnExit reset{s};
    for (int i = 0; i < values.size(); ++i) {
        const QString& name = values.at(i).first;
        const int at = name.isEmpty() ? i + 1 : sqlite3_bind_parameter_index(s, name.toUtf8().constData());
        if (at == 0)
            throw DataError(DataError::CampoMancante, source, QStringLiteral("Parametro %1 mancante").arg(name));
        bindValue(s, at, values.at(i).second);
    }
    const int columns = sqlite3_column_count(s);
    QStringList fields;
    if (!st.layout) {
        for (int c = 0; c < columns; ++c)
            fields.append(QString::fromUtf8(sqlite3_column_name(s, c)).remove(QLatin1Char('"')));
    }
    // Which columns hold stored days, once the statement's layout is known.
    QVarLengthArray<bool, 32> dateColumns;
    if (st.layout) {
        for (int c = 0; c < columns; ++c)
            dateColumns.append(st.layout->kinds.value(c) == Recordset::Kind::Date);
    }
    const bool* dates = dateColumns.isEmpty() ? nullptr : dateColumns.constData();
    QList<QVariant> cells;
    qint32 rows = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                cells.append(QVariant(qlonglong(sqlite3_column_int64(s, c))));
                break;
            case SQLITE_FLOAT:
                cells.append(QVariant(sqlite3_column_double(s, c)));
                break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                const int n = sqlite3_column_bytes(s, c);
                // A stored day straight to its date, without a text in between.
                if (dates && dates[c]) {
                    const QDate d = values::dayFromStored(t, n);
                    if (d.isValid()) {
                        cells.append(QVariant(d));
                        break;
                    }
                }
                cells.append(QVariant(QString::fromUtf8(t, n)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* b = static_cast<const char*>(sqlite3_column_blob(s, c));
                cells.append(QVariant(QByteArray(b, sqlite3_column_bytes(s, c))));
                break;
            }
            default:
                cells.append(QVariant(QMetaType::fromType<QString>())); // a null, typed as QtSql types it
                break;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE)
        throw engineError(h, source);
    Recordset rs = Recordset::fromCells(st.layout, fields, std::move(cells), rows);
    endReadIfDue();
    return rs;
}
