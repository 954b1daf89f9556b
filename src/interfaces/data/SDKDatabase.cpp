#include "interfaces/data/SDKDatabase.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/Schema.h"
#include "interfaces/data/SqlErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

using sqlerrors::execOrThrow;

const QString kSource = QStringLiteral("SDKDatabase");

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("veltranova-%1").arg(++counter);
}

// What the file's first bytes say about it. judgeSize: the header's page count is held against
// the file's size (not while an unfinished save's journal may explain the difference).
struct HeaderCheck {
    bool ok = false;
    QString problem;
};

// The size and first bytes of a file, read through the engine's own file layer. A file of the
// process closed by hand (QFile) would end every lock the process holds on the file, those of its
// open connections too (a record lock belongs to the process, and any close of the file drops it),
// and another program could then commit while a connection that believes it holds the file reads
// it: the open's integrity check read half of one save and half of another and called a sound file
// damaged. The engine's layer (the one the Qt driver runs too: Debian's links the system engine)
// keeps the file open until the connections of the process have let go of their locks.
struct FileStart {
    bool opened = false;
    qint64 size = 0;
    QByteArray bytes;
};

FileStart readFileStart(const QString& path, int count) {
    FileStart result;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return result;
    // A file name as the engine hands it to its file layer (it may look up parameters after it).
    const char* name = sqlite3_create_filename(path.toUtf8().constData(), "", "", 0, nullptr);
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (name && file) {
        std::memset(file, 0, size_t(vfs->szOsFile));
        int flags = 0;
        if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags) == SQLITE_OK) {
            sqlite3_int64 size = 0;
            QByteArray bytes(count, '\0');
            if (file->pMethods->xFileSize(file, &size) == SQLITE_OK) {
                result.opened = true;
                result.size = size;
                // A file shorter than count: what it holds (the rest reads as zeros).
                const int rc = file->pMethods->xRead(file, bytes.data(), count, 0);
                if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
                    result.bytes = bytes.left(int(qMin<qint64>(size, count)));
                else
                    result.opened = false;
            }
        }
        if (file->pMethods) // set by the open, also when it failed
            file->pMethods->xClose(file);
    }
    sqlite3_free(file);
    sqlite3_free_filename(name);
    return result;
}

HeaderCheck checkHeader(const QString& path, bool judgeSize) {
    HeaderCheck result;
    const FileStart start = readFileStart(path, 100);
    if (!start.opened) {
        result.problem = QStringLiteral("Il file %1 non si può leggere").arg(path);
        return result;
    }
    const qint64 size = start.size;
    const QByteArray& header = start.bytes;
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
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        result.problem =
            QStringLiteral("Il database %1 è danneggiato (dimensione di pagina %2 non valida)").arg(path).arg(pageSize);
        return result;
    }
    if (judgeSize && sizeKnown && size < qint64(pageSize) * qint64(pageCount)) {
        result.problem = QStringLiteral("Il database %1 è danneggiato (file incompleto: %2 byte invece di %3)")
                             .arg(path)
                             .arg(size)
                             .arg(qint64(pageSize) * qint64(pageCount));
        return result;
    }
    result.ok = true;
    return result;
}

// The header judged again while no program writes the file: under the read lock of a connection
// that can write nothing (so that no stray journal is rolled into a file that is not a database),
// instead of a half-made file read while another program sets it up or saves into it. firstLook is
// what the header said without the lock. A file that SQLite cannot read under its own lock either
// keeps the first look's reason; a file kept busy for longer than the wait gives the busy error's.
HeaderCheck checkHeaderUnwritten(const QString& path, const HeaderCheck& firstLook) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("veltranova-look-%1").arg(++counter);
    HeaderCheck result = firstLook;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(SDKDatabase::kBusyTimeoutMs));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("PRAGMA schema_version"))) {
                q.finish();
                // Another program's set-up rolled back leaves the file empty: it is set up anew.
                result = QFileInfo(path).size() == 0 ? HeaderCheck{true, QString()} : checkHeader(path, true);
            } else {
                const DataError error = sqlerrors::toDataError(q.lastError(), kSource);
                if (error.number() == DataError::Occupato)
                    result.problem = error.description();
                else if (error.number() == DataError::SolaLettura)
                    // A journal left by a program that has ended, so none writes the file now: the
                    // open rolls it back into a file that is a database, and then judges its size.
                    result = checkHeader(path, false);
            }
            q.finish();
            q.exec(QStringLiteral("COMMIT"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// How many pages the file had before the save whose journal is beside it (the journal's header:
// magic, record count, nonce, then this count); -1 when the header cannot be read.
qint64 journalStartPages(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = journal.read(20);
    if (header.size() < 20)
        return -1;
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(header.constData()) + 16);
}

// The rollback journal SQLite keeps beside the file during a save; one left by a save that did
// not end is rolled back when the file is next read.
bool hasJournal(const QString& path) {
    return QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

bool writableByMode(const QFileInfo& fi) {
    // The write bits, not access(): a file marked read-only stays so for an administrator too.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return fi.isWritable() && (fi.permissions() & anyWrite);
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

// What the integrity check found, in words: damaged indexes by name (the compaction rebuilds
// them), then the check's own first lines.
QString describeDamage(const QString& path, const QStringList& rows) {
    static const QRegularExpression indexName(QStringLiteral("\\bindex (\\S+)"));
    QStringList indexes;
    for (const QString& row : rows) {
        const QRegularExpressionMatch m = indexName.match(row);
        if (m.hasMatch() && !indexes.contains(m.captured(1)))
            indexes.append(m.captured(1));
    }
    const QString found = rows.mid(0, 3).join(QStringLiteral("; "));
    const bool onlyIndexes =
        std::all_of(rows.cbegin(), rows.cend(), [](const QString& r) { return indexName.match(r).hasMatch(); });
    if (!indexes.isEmpty() && onlyIndexes)
        return QStringLiteral("Il database %1 ha indici danneggiati (%2): \"Compatta e ripara\" nel pannello di "
                              "controllo li ricostruisce (%3)")
            .arg(path, indexes.join(QStringLiteral(", ")), found);
    return QStringLiteral("Il database %1 è danneggiato: %2").arg(path, found);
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

SDKDatabase::SDKDatabase(QObject* parent) : QObject(parent), m_connectionName(newConnectionName()) {
    allDatabases().append(this);
}

SDKDatabase::~SDKDatabase() {
    allDatabases().removeOne(this);
    closeConnection();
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
    // A save cut short while it made the file longer leaves a header that counts pages the file
    // does not hold yet, with its journal beside it: the file is judged by its size only after
    // SQLite has read it and rolled that save back.
    const bool journal = !create && hasJournal(path);
    if (!create) {
        // A first look without any lock: another program may be setting the file up or saving
        // into it at this moment (two starts on a new shared file), so what it refuses is judged
        // again while no program writes the file.
        HeaderCheck header = checkHeader(path, !journal);
        if (!header.ok)
            header = checkHeaderUnwritten(path, header);
        if (!header.ok)
            return fail(header.problem);
        create = QFileInfo(path).size() == 0;
    }
    // The folder as this user may use it (access()): the file is created there, and the engine
    // keeps its journal beside the file.
    const bool folderWritable = QFileInfo(folder).isWritable();
    // Also when only looking: the next start could not write a read-only file, nor keep its
    // journal in a folder it cannot write, and refuses both with these words.
    if (!create && !writableByMode(fi))
        return fail(QStringLiteral("Il file %1 è di sola lettura").arg(path));
    if (!folderWritable)
        return fail(QStringLiteral("Nella cartella %1 non si può scrivere").arg(folder));
    if (!allowWrite && create) {
        // Looking only: the next start would make a new, empty database here, which is not the
        // fleet a mistyped path was meant to reach.
        return fail(fi.exists() ? QStringLiteral("Il file %1 è vuoto: all'avvio Veltranova vi creerebbe un nuovo "
                                                 "database vuoto")
                                      .arg(path)
                                : QStringLiteral("Il file %1 non esiste: all'avvio Veltranova lo creerebbe come nuovo "
                                                 "database vuoto")
                                      .arg(path));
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
        int appId = 0;
        try {
            execOrThrow(m_db, QStringLiteral("PRAGMA foreign_keys = ON"), kSource);
            // A page cache that holds the lists' and deadlines' pages of a large fleet.
            execOrThrow(m_db, QStringLiteral("PRAGMA cache_size = -65536"), kSource);
            // The temporary store stays the engine's default: held in memory, a large sort was
            // slower and kept all of its rows resident.
            // The file is judged in one read transaction: its read lock keeps any other program
            // from writing it meanwhile, so the header, the mark, the revision and the tables are
            // all of one state of the file (another program's set-up is either all there or not
            // yet at all, and then set up again under the write lock below).
            execOrThrow(m_db, QStringLiteral("BEGIN"), kSource);
            appId = pragmaInt(m_db, QStringLiteral("application_id")); // the first read: rolls back
        } catch (const DataError& e) {
            // Looking only, the journal cannot be rolled back here; the next start does it, and
            // finds what the file held before the unfinished save (nothing, when that save was
            // the file's first set-up: the journal's header counts the pages it had).
            if (journal && !allowWrite && e.number() == DataError::SolaLettura) {
                closeConnection();
                if (journalStartPages(path) == 0)
                    return fail(QStringLiteral("Il file %1 non è mai stato completato: all'avvio Veltranova vi "
                                               "creerebbe un nuovo database vuoto")
                                    .arg(path));
                m_lastError.clear();
                return true;
            }
            throw;
        }
        if (QFileInfo(path).size() > 0) {
            const HeaderCheck header = checkHeader(path, true);
            if (!header.ok)
                return fail(header.problem);
        }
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
        auto tooNew = [&] {
            return revision > schema::currentRevision() &&
                   schema::lowestCompatibleRevision(m_db).value_or(revision) > schema::currentRevision();
        };
        auto refuseNewer = [&] {
            return fail(QStringLiteral("Il database %1 è stato creato da una versione più recente di Veltranova "
                                       "(revisione %2)")
                            .arg(path)
                            .arg(revision));
        };
        if (tooNew())
            return refuseNewer();
        // Damage inside the file's pages or its indexes (the header and schema may still read
        // well; a damaged index answers look-ups wrongly and lets a duplicate plate in). The check
        // reads the whole file: above kFullCheckBytes it is left to the compaction, and a damaged
        // page is then reported when it is read.
        if (QFileInfo(path).size() <= kFullCheckBytes && !m_repairing) {
            const QStringList damage = pragmaRows(m_db, QStringLiteral("integrity_check(20)"));
            if (damage != QStringList{QStringLiteral("ok")})
                return fail(describeDamage(path, damage));
        }
        execOrThrow(m_db, QStringLiteral("COMMIT"), kSource);
        if (revision < schema::currentRevision() && allowWrite) {
            Transaction t(*this, kSource);
            // Another program may have set up or upgraded the file since it was read above (two
            // starts on a new shared file): the revision counts as it stands under the write lock.
            revision = pragmaInt(m_db, QStringLiteral("user_version"));
            if (tooNew())
                return refuseNewer();
            if (revision < schema::currentRevision())
                schema::applyRevisions(m_db, revision, schema::currentRevision());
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

QSqlQuery& SDKDatabase::run(const QString& sql, const NamedValues& values, const QString& source) {
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).first.isEmpty())
            q.bindValue(i, values.at(i).second);
        else
            q.bindValue(values.at(i).first, values.at(i).second);
    }
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw sqlerrors::toDataError(error, source);
    }
    return q;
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
    try {
        Recordset rs = selectOnce(translateDialect(sql), origine);
        righe = rs.RecordCount();
        return rs;
    } catch (const DataError& error) {
        if (error.number() == DataError::SolaLettura)
            throw DataError(DataError::NonGestito, origine,
                            QStringLiteral("Un elenco può solo leggere: il testo SQL modificherebbe il database"));
        throw;
    }
}

QStringList SDKDatabase::CompactDatabase() {
    QStringList problems;
    auto report = [&](const QString& text) {
        problems.append(text);
        emit Error(text);
    };
    try {
        // Damaged indexes are what the compaction rebuilds: it opens the file without refusing
        // them, and checks the whole file itself.
        m_repairing = true;
        const auto opened = qScopeGuard([this] { m_repairing = false; });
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
