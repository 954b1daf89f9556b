#include "interfaces/SDKDatabase.h"

#include "interfaces/DataError.h"
#include "interfaces/DatabaseConfig.h"
#include "interfaces/Schema.h"
#include "interfaces/SqlErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <QVarLengthArray>
#include <QtEndian>

#include <atomic>

#include <sqlite3.h>

namespace {

const QString kSource = QStringLiteral("SDKDatabase");

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("veltranova-%1").arg(++counter);
}

// What the file's first bytes say about it, before SQLite is let near it.
struct HeaderCheck {
    bool ok = false;
    QString problem;
};

HeaderCheck checkHeader(const QString& path) {
    HeaderCheck result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("Il file %1 non si può leggere").arg(path);
        return result;
    }
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic)) {
        result.problem = QStringLiteral("Il file %1 non è un database di Veltranova").arg(path);
        return result;
    }
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    quint32 pageSize = qFromBigEndian<quint16>(h + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changeCounter = qFromBigEndian<quint32>(h + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(h + 28);
    const quint32 validFor = qFromBigEndian<quint32>(h + 92);
    const bool sizeKnown = changeCounter == validFor && pageCount > 0;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 ||
        (sizeKnown && size < qint64(pageSize) * qint64(pageCount))) {
        result.problem = QStringLiteral("Il database %1 è danneggiato (file incompleto)").arg(path);
        return result;
    }
    result.ok = true;
    return result;
}

bool writableByMode(const QFileInfo& fi) {
    // The write bits, not access(): a file marked read-only stays so for an administrator too.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return fi.isWritable() && (fi.permissions() & anyWrite);
}

void execOrThrow(QSqlDatabase& db, const QString& sql, const QString& source) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw sqlerrors::toDataError(q.lastError(), source);
}

int pragmaInt(QSqlDatabase& db, const QString& pragma) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA ") + pragma) || !q.next())
        throw sqlerrors::toDataError(q.lastError(), kSource);
    return q.value(0).toInt();
}

// Reads all rows of a pragma that reports problems one per row.
QStringList pragmaRows(QSqlDatabase& db, const QString& pragma) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA ") + pragma))
        throw sqlerrors::toDataError(q.lastError(), kSource);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells.append(q.value(i).toString());
        rows.append(cells.join(QStringLiteral(" ")));
    }
    return rows;
}

// A statement that only reads: query_only refuses any write for its duration.
class QueryOnlyGuard {
public:
    explicit QueryOnlyGuard(QSqlDatabase& db) : m_db(db) {
        execOrThrow(m_db, QStringLiteral("PRAGMA query_only = 1"), kSource);
    }
    ~QueryOnlyGuard() {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA query_only = 0"));
    }

private:
    QSqlDatabase& m_db;
};

} // namespace

namespace {
// Every database object of the process: a write on one first ends the reads of the others, which
// would otherwise keep it waiting on this same thread.
QList<SDKDatabase*>& allDatabases() {
    static QList<SDKDatabase*> list;
    return list;
}

// Open write transactions of the process, over every database object.
int& writesOpen() {
    static int count = 0;
    return count;
}

bool anyWriteOpen() {
    return writesOpen() > 0;
}

void endAllReads() {
    for (SDKDatabase* db : allDatabases())
        db->endRead();
}
} // namespace

SDKDatabase::SDKDatabase(QObject* parent) : QObject(parent), m_connectionName(newConnectionName()) {
    allDatabases().append(this);
}

SDKDatabase::~SDKDatabase() {
    allDatabases().removeOne(this);
    closeConnection();
}

// Each statement on its own is a transaction of its own, and in the rollback-journal mode every
// transaction takes and drops the file lock and checks the journal: about 25 us, more than most
// reads themselves. Consecutive reads (the vehicle bar reads every vehicle) therefore share one
// read transaction while an event loop runs: it is renewed every kReadBurstMs and ended when the
// program returns to its event loop or writes. Another program's commit waits for the end of the
// burst (within its busy timeout). Without a running event loop (a tool, a test) nothing would end
// the burst between two calls, so each read then ends its own transaction.
namespace {
bool anyWriteOpen();
} // namespace

void SDKDatabase::beginRead() {
    if (m_transactionDepth > 0)
        return; // a write transaction is open: reads belong to it
    if (m_reading && m_readingSince.elapsed() < kReadBurstMs)
        return;
    endRead();
    QThread* thread = QThread::currentThread();
    if (!QCoreApplication::instance() || thread->loopLevel() == 0)
        return; // no event loop to end a burst: each read is its own transaction
    if (anyWriteOpen())
        return; // a read lock here would keep that write from committing
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN")))
        return; // reads then run each in its own transaction
    m_reading = true;
    m_readingSince.start();
    QTimer::singleShot(0, this, &SDKDatabase::endRead);
}

void SDKDatabase::endReadIfDue() {
    if (m_reading && m_readingSince.elapsed() >= kReadBurstMs)
        endRead();
}

void SDKDatabase::endRead() {
    if (!m_reading)
        return;
    m_reading = false;
    for (auto& statement : m_statements)
        statement->query.finish();
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

QString SDKDatabase::resolvedPath() const {
    if (m_hasOverride)
        return m_fileOverride;
    const DatabaseConfig& config = m_config ? *m_config : sharedDatabaseConfig();
    return config.percorsoEffettivo();
}

QString SDKDatabase::GetFileDatabase() const {
    return resolvedPath();
}

void SDKDatabase::SetOpzioneConnessione(bool modifica) {
    if (modifica != m_modifica)
        closeConnection();
    m_modifica = modifica;
}

void SDKDatabase::SetFileDatabase(const QString& percorso) {
    m_fileOverride = percorso;
    m_hasOverride = true;
}

void SDKDatabase::closeConnection() {
    if (m_db.isOpen())
        endRead();
    m_reading = false;
    m_statements.clear();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_openPath.clear();
    m_transactionDepth = 0;
}

void SDKDatabase::close() {
    closeConnection();
}

bool SDKDatabase::openChecked(bool allowWrite) {
    closeConnection();
    const QString path = resolvedPath();
    auto fail = [this](const QString& why) {
        m_lastError = why;
        closeConnection();
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("Nessun file di database indicato"));
    const QFileInfo fi(path);
    if (fi.isDir())
        return fail(QStringLiteral("%1 è una cartella, non un file di database").arg(path));
    const QString folder = fi.absolutePath();
    if (!QDir(folder).exists()) {
        // Only the default location is ours to create; a chosen folder that is missing is reported.
        const bool isDefault =
            QFileInfo(path).absoluteFilePath() == QFileInfo(DatabaseConfig::defaultDatabasePath()).absoluteFilePath();
        if (!isDefault || !allowWrite || !QDir().mkpath(folder))
            return fail(QStringLiteral("La cartella %1 del database non esiste").arg(folder));
    }

    bool create = !fi.exists() || fi.size() == 0;
    if (!create) {
        const HeaderCheck header = checkHeader(path);
        if (!header.ok)
            return fail(header.problem);
    }
    // The folder as this user may use it (access()): the file is created there, and the engine
    // keeps its journal beside the file.
    const bool folderWritable = QFileInfo(folder).isWritable();
    if (allowWrite && !create && !writableByMode(fi))
        return fail(QStringLiteral("Il file %1 è di sola lettura").arg(path));
    if (!folderWritable && (allowWrite || create))
        return fail(QStringLiteral("Nella cartella %1 non si può scrivere").arg(folder));
    if (!allowWrite && create) {
        // Looking only: a missing file in a folder this user can write is created at the next start.
        m_lastError.clear();
        return true;
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (!allowWrite)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open())
        return fail(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, m_db.lastError().databaseText()));

    try {
        execOrThrow(m_db, QStringLiteral("PRAGMA foreign_keys = ON"), kSource);
        // A page cache that holds the lists' and deadlines' pages of a large fleet.
        execOrThrow(m_db, QStringLiteral("PRAGMA cache_size = -65536"), kSource);
        execOrThrow(m_db, QStringLiteral("PRAGMA temp_store = MEMORY"), kSource);
        const int appId = pragmaInt(m_db, QStringLiteral("application_id"));
        int revision = pragmaInt(m_db, QStringLiteral("user_version"));
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            throw sqlerrors::toDataError(q.lastError(), kSource);
        const int objects = q.value(0).toInt();
        q.finish();
        if (appId != schema::kApplicationId) {
            if (objects != 0)
                return fail(QStringLiteral("Il file %1 non è un database di Veltranova").arg(path));
            revision = 0;
        }
        // A revision below 0, or 0 over existing tables, is none this program wrote: refused before
        // anything is applied on top of it.
        if (revision < 0 || (revision == 0 && objects != 0))
            return fail(QStringLiteral("Il database %1 ha una revisione %2 sconosciuta").arg(path).arg(revision));
        // A newer program's file is used as it stands when it says this revision is enough for it.
        if (revision > schema::kCurrentRevision &&
            schema::lowestCompatibleRevision(m_db).value_or(revision) > schema::kCurrentRevision)
            return fail(QStringLiteral("Il database %1 è stato creato da una versione più recente di Veltranova "
                                       "(revisione %2)")
                            .arg(path)
                            .arg(revision));
        // Damage inside the file's pages (the header and schema may still read well). The check
        // reads the whole file: above kFullCheckBytes it is left to the compaction, and a damaged
        // page is then reported when it is read.
        if (QFileInfo(path).size() <= kFullCheckBytes) {
            const QStringList damage = pragmaRows(m_db, QStringLiteral("quick_check"));
            if (damage != QStringList{QStringLiteral("ok")})
                return fail(QStringLiteral("Il database %1 è danneggiato: %2").arg(path, damage.value(0)));
        }
        if (revision < schema::kCurrentRevision && allowWrite) {
            Transaction t(*this, kSource);
            schema::applyRevisions(m_db, revision, schema::kCurrentRevision);
            t.commit();
        }
    } catch (const DataError& e) {
        return fail(QStringLiteral("Database %1 non utilizzabile: %2").arg(path, e.description()));
    }
    m_openPath = path;
    m_lastError.clear();
    return true;
}

bool SDKDatabase::CheckConnessione() {
    if (m_db.isOpen() && m_openPath == resolvedPath() && QFileInfo::exists(m_openPath))
        return true;
    const bool ok = openChecked(m_modifica);
    if (!m_modifica)
        closeConnection(); // a look only: keep nothing open
    return ok;
}

void SDKDatabase::InitSDK() {
    openDatabase();
}

QSqlDatabase& SDKDatabase::connection() {
    QSqlDatabase& db = openDatabase();
    endRead(); // SQL run straight on the connection commits at once, as it would anywhere else
    return db;
}

QSqlDatabase& SDKDatabase::openDatabase() {
    if (m_db.isOpen() && m_openPath == resolvedPath())
        return m_db;
    if (!openChecked(m_modifica) || !m_db.isOpen())
        throw DataError(DataError::DatabaseNonValido, kSource,
                        m_lastError.isEmpty() ? QStringLiteral("Database non disponibile") : m_lastError);
    return m_db;
}

SDKDatabase::Statement& SDKDatabase::statement(const QString& sql) {
    QSqlDatabase& db = openDatabase();
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto st = std::make_shared<Statement>();
        st->query = QSqlQuery(db);
        st->query.setForwardOnly(true);
        if (!st->query.prepare(sql))
            throw sqlerrors::toDataError(st->query.lastError(), kSource);
        it = m_statements.insert(sql, st);
    }
    return *it.value();
}

QSqlQuery& SDKDatabase::prepared(const QString& sql) {
    return statement(sql).query;
}

QSqlQuery& SDKDatabase::run(const QString& sql, const QVariantList& values, const QString& source) {
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw sqlerrors::toDataError(error, source);
    }
    return q;
}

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

Recordset SDKDatabase::select(const QString& sql, const QVariantList& values, const QString& source) {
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
    for (int i = 0; i < values.size(); ++i)
        bindValue(s, i + 1, values.at(i));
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
            dateColumns.append(st.layout->kinds.value(c) == schema::ColumnKind::Date);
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

namespace {

// A scan over the statement's text, word by word; nothing in it looks back.
class DialectScanner {
public:
    explicit DialectScanner(const QString& text) : m_text(text) {}
    qsizetype pos() const { return m_pos; }
    // Skips blanks; true when there was at least one.
    bool blanks() {
        const qsizetype from = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        return m_pos > from;
    }
    // The keyword, any case, followed by a blank.
    bool keyword(QLatin1StringView word) {
        const qsizetype end = m_pos + word.size();
        if (end >= m_text.size() || !m_text.at(end).isSpace() ||
            QStringView(m_text).sliced(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_pos = end;
        return true;
    }
    // A run of digits followed by a blank.
    QStringView number() {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text.at(end) >= QLatin1Char('0') && m_text.at(end) <= QLatin1Char('9'))
            ++end;
        if (end == m_pos || end >= m_text.size() || !m_text.at(end).isSpace())
            return {};
        const QStringView digits = QStringView(m_text).sliced(m_pos, end - m_pos);
        m_pos = end;
        return digits;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Where the statement's closing part starts: trailing blanks around at most one ';'.
qsizetype closingStart(const QString& text, qsizetype from) {
    qsizetype end = text.size();
    while (end > from && text.at(end - 1).isSpace())
        --end;
    if (end > from && text.at(end - 1) == QLatin1Char(';'))
        --end;
    while (end > from && text.at(end - 1).isSpace())
        --end;
    return end;
}

} // namespace

// "SELECT [DISTINCT|ALL] TOP n ..." -> "SELECT [DISTINCT|ALL] ... LIMIT n", the closing ';' and
// blanks kept after the limit.
QString SDKDatabase::translateDialect(const QString& sql) {
    DialectScanner scan(sql);
    scan.blanks();
    if (!scan.keyword(QLatin1StringView("SELECT")))
        return sql;
    scan.blanks();
    if (scan.keyword(QLatin1StringView("DISTINCT")) || scan.keyword(QLatin1StringView("ALL")))
        scan.blanks();
    const qsizetype topAt = scan.pos();
    if (!scan.keyword(QLatin1StringView("TOP")))
        return sql;
    scan.blanks();
    const QStringView limit = scan.number();
    if (limit.isEmpty())
        return sql;
    scan.blanks();
    const qsizetype bodyAt = scan.pos();
    const qsizetype closingAt = closingStart(sql, bodyAt);
    QString translated;
    translated.reserve(sql.size() + 8);
    translated.append(QStringView(sql).first(topAt))
        .append(QStringView(sql).sliced(bodyAt, closingAt - bodyAt))
        .append(QLatin1StringView(" LIMIT "))
        .append(limit)
        .append(QStringView(sql).sliced(closingAt));
    return translated;
}

EsitoQueryRec SDKDatabase::ExecuteSql(const QString& sql, const QString& origine, bool segnalaErrori,
                                      qint32 attesaSecondi) {
    EsitoQueryRec esito;
    try {
        QSqlDatabase& db = connection();
        endRead(); // the statement may be anything, a transaction of its own included
        const int waitMs = attesaSecondi > 0 ? qMin(attesaSecondi, 3600) * 1000 : kBusyTimeoutMs;
        execOrThrow(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs), origine);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool ok = q.exec(translateDialect(sql));
        const QSqlError error = q.lastError();
        esito.RigheInteressate = ok ? q.numRowsAffected() : 0;
        q.finish();
        execOrThrow(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs), origine);
        if (!ok)
            throw sqlerrors::toDataError(error, origine);
    } catch (const DataError& e) {
        esito.Stato = e.number() != 0 ? e.number() : 1;
        esito.Descrizione = e.description();
        if (segnalaErrori)
            emit Error(origine + QStringLiteral(": ") + e.description());
    }
    return esito;
}

Recordset SDKDatabase::OpenQuery(const QString& sql, const QString& origine, qint32& righe) {
    QSqlDatabase& db = openDatabase();
    beginRead();
    QueryOnlyGuard readOnly(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(translateDialect(sql))) {
        const DataError error = sqlerrors::toDataError(q.lastError(), origine);
        if (error.number() == DataError::SolaLettura)
            throw DataError(DataError::NonGestito, origine,
                            QStringLiteral("Un elenco può solo leggere: il testo SQL modificherebbe il database"));
        throw error;
    }
    Recordset rs = Recordset::fromQuery(q);
    q.finish();
    endReadIfDue();
    righe = rs.RecordCount();
    return rs;
}

QStringList SDKDatabase::CompactDatabase() {
    QStringList problems;
    auto report = [&](const QString& text) {
        problems.append(text);
        emit Error(text);
    };
    try {
        QSqlDatabase& db = connection();
        endRead();
        m_statements.clear(); // VACUUM wants no statement of ours pending
        auto integrity = [&] {
            QStringList rows = pragmaRows(db, QStringLiteral("integrity_check"));
            if (rows == QStringList{QStringLiteral("ok")})
                rows.clear();
            for (const QString& row : pragmaRows(db, QStringLiteral("foreign_key_check")))
                rows.append(QStringLiteral("Riferimento mancante: ") + row);
            return rows;
        };
        QStringList found = integrity();
        if (!found.isEmpty()) {
            // Damaged indexes can be rebuilt from their tables; damaged tables cannot.
            execOrThrow(db, QStringLiteral("REINDEX"), kSource);
            const QStringList after = integrity();
            if (!after.isEmpty()) {
                for (const QString& p : after)
                    report(QStringLiteral("Database danneggiato: ") + p);
                report(QStringLiteral("Il database non è stato compattato: ripristinare una copia di sicurezza"));
                return problems;
            }
        }
        execOrThrow(db, QStringLiteral("VACUUM"), kSource);
        for (const QString& p : integrity())
            report(QStringLiteral("Database danneggiato: ") + p);
    } catch (const DataError& e) {
        report(QStringLiteral("Compattazione non riuscita: ") + e.description());
    }
    return problems;
}

QString SDKDatabase::GetDescrizioneDatabase() {
    const QString path = resolvedPath();
    try {
        QSqlDatabase& db = openDatabase();
        QSqlQuery q(db);
        QString version;
        if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
            version = q.value(0).toString();
        q.finish();
        return QStringLiteral("Database SQLite %1: %2 (revisione %3)")
            .arg(version, QDir::toNativeSeparators(path))
            .arg(pragmaInt(db, QStringLiteral("user_version")));
    } catch (const DataError& e) {
        return QStringLiteral("Database SQLite: %1 (non disponibile: %2)")
            .arg(QDir::toNativeSeparators(path), e.description());
    }
}

QString SDKDatabase::QuoteSql(const QString& text) const {
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString SDKDatabase::FormatDataSql(values::Date data, qint32 tipoSql, qint32 formato) const {
    if (tipoSql != kTipoSqlSQLite || formato != kFormatoGiorno)
        throw DataError(DataError::NonGestito, kSource,
                        QStringLiteral("Formato di data %1/%2 non gestito").arg(tipoSql).arg(formato));
    return QLatin1Char('\'') + schema::dateToStored(data, kSource) + QLatin1Char('\'');
}

SDKDatabase::Transaction::Transaction(SDKDatabase& db, const QString& source) : m_db(db), m_source(source) {
    // Open already while the file is being set up (the schema's own transaction).
    QSqlDatabase& conn = m_db.m_db.isOpen() ? m_db.m_db : m_db.openDatabase();
    m_level = m_db.m_transactionDepth + 1;
    if (m_level == 1) {
        endAllReads();
        execOrThrow(conn, QStringLiteral("BEGIN IMMEDIATE"), source);
        ++writesOpen();
    } else {
        // Inside another transaction: a savepoint, so that a failure here takes back this guard's
        // writes alone, also when the caller catches it and commits the outer transaction.
        execOrThrow(conn, QStringLiteral("SAVEPOINT [%1]").arg(savepointName()), source);
    }
    m_db.m_transactionDepth = m_level;
}

QString SDKDatabase::Transaction::savepointName() const {
    return QStringLiteral("livello%1").arg(m_level);
}

SDKDatabase::Transaction::~Transaction() {
    if (m_done)
        return;
    m_db.m_transactionDepth = m_level - 1;
    if (m_level == 1)
        --writesOpen();
    if (!m_db.m_db.isOpen())
        return;
    for (auto& statement : m_db.m_statements)
        statement->query.finish();
    QSqlQuery q(m_db.m_db);
    if (m_level == 1) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO [%1]").arg(savepointName()));
        q.exec(QStringLiteral("RELEASE [%1]").arg(savepointName()));
    }
}

void SDKDatabase::Transaction::commit() {
    if (m_done)
        return;
    for (auto& statement : m_db.m_statements)
        statement->query.finish();
    if (m_level == 1) {
        endAllReads(); // the commit needs every read lock of this process gone
        execOrThrow(m_db.m_db, QStringLiteral("COMMIT"), m_source);
        --writesOpen();
    } else {
        execOrThrow(m_db.m_db, QStringLiteral("RELEASE [%1]").arg(savepointName()), m_source);
    }
    m_db.m_transactionDepth = m_level - 1;
    m_done = true;
}

namespace {
void closeShared() {
    sharedSDKDatabase().close();
}
} // namespace

SDKDatabase& sharedSDKDatabase() {
    // Kept to the end of the program; its connection closes with the application object.
    static SDKDatabase* db = [] {
        auto* created = new SDKDatabase;
        qAddPostRoutine(closeShared);
        return created;
    }();
    return *db;
}

Recordset SDKDatabase::openReportRecordset(const QString& connectionString, const QString& sql) {
    const QString path = QFileInfo(connectionString).absoluteFilePath();
    if (path == QFileInfo(sharedSDKDatabase().GetFileDatabase()).absoluteFilePath()) {
        qint32 righe = 0;
        return sharedSDKDatabase().OpenQuery(sql, QStringLiteral("Report"), righe);
    }
    // Another file: a connection of its own for this read, closed and removed with the object.
    SDKDatabase other;
    other.SetFileDatabase(path);
    qint32 righe = 0;
    return other.OpenQuery(sql, QStringLiteral("Report"), righe);
}

void useSharedDatabaseFile(const QString& percorso) {
    sharedSDKDatabase().close();
    sharedSDKDatabase().SetFileDatabase(percorso);
}
