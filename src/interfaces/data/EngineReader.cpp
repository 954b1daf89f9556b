// The component's own reads stepped on the engine's statements (sqlite3_stmt), without QtSql's
// conversions.

#include "interfaces/data/SDKDatabase.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/SqlErrors.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <memory>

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

// Every row of a statement ready to step, its cells kept in the engine's forms: each becomes a value
// only when it is read. An empty layout is made from the statement's columns.
Recordset readRows(sqlite3* h, sqlite3_stmt* s, std::shared_ptr<const Recordset::Layout>& layout, const QString& source,
                   Recordset::EngineCells::Sizes* sizes = nullptr) {
    const int columns = sqlite3_column_count(s);
    if (!layout) {
        QStringList fields;
        for (int c = 0; c < columns; ++c)
            fields.append(QString::fromUtf8(sqlite3_column_name(s, c)).remove(QLatin1Char('"')));
        layout = Recordset::makeLayout(fields);
    }
    Recordset::EngineCells cells;
    if (sizes)
        cells.reserve(*sizes);
    qint32 rows = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                cells.appendInteger(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                cells.appendReal(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT: {
                // The pointer first, then its size (the engine's order).
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                cells.appendText(t, sqlite3_column_bytes(s, c));
                break;
            }
            case SQLITE_BLOB: {
                const auto* b = static_cast<const char*>(sqlite3_column_blob(s, c));
                cells.appendBlob(b, sqlite3_column_bytes(s, c));
                break;
            }
            default:
                cells.appendNull();
                break;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE)
        throw engineError(h, source);
    if (sizes)
        *sizes = cells.sizes();
    return Recordset::fromEngine(layout, std::move(cells), rows);
}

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
    Recordset rs = readRows(h, s, st.layout, source, &st.sizes);
    endReadIfDue();
    return rs;
}

Recordset SDKDatabase::selectOnce(const QString& sql, const QString& source) {
    QSqlDatabase& db = openDatabase();
    beginRead();
    sqlite3* h = engineHandle(db);
    if (!h) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw sqlerrors::toDataError(q.lastError(), source);
        Recordset rs = Recordset::fromQuery(q);
        q.finish();
        endReadIfDue();
        return rs;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &s, &tail) != SQLITE_OK)
        throw engineError(h, source);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalize(s, sqlite3_finalize);
    if (!s)
        throw DataError(DataError::NonGestito, source, QStringLiteral("Il testo SQL non contiene istruzioni"));
    // One statement a call, as QtSql runs them: what follows the first is refused, not left out.
    if (!QByteArray(tail).trimmed().isEmpty())
        throw DataError(DataError::NonGestito, source,
                        QStringLiteral("Il testo SQL contiene più di un'istruzione: se ne esegue una per volta"));
    std::shared_ptr<const Recordset::Layout> layout;
    Recordset rs = readRows(h, s, layout, source);
    endReadIfDue();
    return rs;
}
