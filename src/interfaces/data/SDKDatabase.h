#pragma once

// Database services of the data component over one SQLite file: connection check, schema set-up
// and upgrade, the console's SQL, compaction with an integrity check, SQL quoting and date
// literals, and recordsets for SELECT text. Each object has its own named connection.

#include "interfaces/data/Bindings.h"
#include "interfaces/data/Recordset.h"
#include "interfaces/values/Values.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <memory>

class DatabaseConfig;
struct sqlite3_stmt;

// Outcome of ExecuteSql: Stato 0 is success, otherwise the error number.
struct EsitoQueryRec {
    qint32 Stato = 0;
    QString Descrizione;
    qint32 RigheInteressate = 0;
};

class SDKDatabase : public QObject {
    Q_OBJECT
public:
    // The SQL dialect code of this database (GetTipoSql) and the date form of FormatDataSql.
    static constexpr qint32 kTipoSqlSQLite = 0;
    static constexpr qint32 kFormatoGiorno = 0;
    // How long a statement waits for another program's lock before it gives up.
    static constexpr int kBusyTimeoutMs = 5000;
    // Files up to this size get a full page and index check when they are opened. The check reads
    // the whole file (about 10 ms a MiB), so the limit keeps it under about a tenth of a second at a
    // start; larger files are checked by the compaction.
    static constexpr qint64 kFullCheckBytes = 8 * 1024 * 1024;
    // Reads that follow each other inside one event-loop turn share one read transaction for at
    // most this long (see beginRead); without a running event loop each read is its own.
    static constexpr int kReadBurstMs = 50;

    explicit SDKDatabase(QObject* parent = nullptr);
    ~SDKDatabase() override;

    // True when the database file can be used: opened (created with the current schema when
    // missing and the connection option allows it), recognised as this program's database and
    // upgraded to the current schema. False otherwise; lastError() then says why. A file that is
    // not such a database is never written.
    bool CheckConnessione();
    // Opens the database at a normal start (CheckConnessione's work); DataError on failure.
    void InitSDK();
    // true (the default): the check may create a missing file and upgrade an older one. false:
    // the check only looks and writes nothing (the connection test of the location dialog); it
    // refuses what a start would refuse, with the same reason, and a missing or empty file too.
    void SetOpzioneConnessione(bool modifica);
    // Uses this file instead of the configured one.
    void SetFileDatabase(const QString& percorso);
    // The file this object uses now.
    QString GetFileDatabase() const;

    // Runs the console's statement as typed. segnalaErrori: a failure is also raised as the
    // Error signal ("origine: description"); attesaSecondi: how long it may wait for a lock.
    EsitoQueryRec ExecuteSql(const QString& sql, const QString& origine, bool segnalaErrori, qint32 attesaSecondi);
    // A recordset for SELECT text; righe receives its record count. DataError on failure.
    Recordset OpenQuery(const QString& sql, const QString& origine, qint32& righe);
    // Checks the file's integrity, rebuilds it (VACUUM) when it is sound, and checks again.
    // Each problem found is raised as the Error signal and returned; empty when all went well.
    QStringList CompactDatabase();
    QString GetDescrizioneDatabase();
    // The text made safe inside a single-quoted SQL literal (quotes doubled).
    QString QuoteSql(const QString& text) const;
    qint32 GetTipoSql() const { return kTipoSqlSQLite; }
    // The day of the date as an SQL literal ('yyyy-mm-dd') that compares with stored dates.
    QString FormatDataSql(values::Date data, qint32 tipoSql, qint32 formato) const;

    // A recordset for the reports' own connection: connectionString is what
    // VeltranovaSDK::GetConnectionStringReport gives (the database file).
    static Recordset openReportRecordset(const QString& connectionString, const QString& sql);

    // Why the last CheckConnessione failed ("" when it did not).
    QString lastError() const { return m_lastError; }
    // The configuration this object follows (the shared one unless another was attached).
    void attachConfig(DatabaseConfig* config) { m_config = config; }

    // The open connection (opened on first use; DataError when it cannot be), for SQL run straight
    // on it (tests, tools): it commits each statement at once. Other connections to the same file
    // in this process should not write while this one is reading: use this one.
    QSqlDatabase& connection();
    // Inside the component: cached prepared statements and transactions.
    // A prepared statement for this SQL text, kept for reuse; finish() it after reading.
    QSqlQuery& prepared(const QString& sql);
    // Runs a prepared statement with values bound by name (or in order, see inOrder); DataError
    // on failure.
    QSqlQuery& run(const QString& sql, const NamedValues& values, const QString& source);
    // Rows of a prepared statement with values bound by name (or in order), read whole.
    Recordset select(const QString& sql, const NamedValues& values, const QString& source);
    // Rows of an SQL text run once and not kept prepared (texts made by callers, one statement).
    Recordset selectOnce(const QString& sql, const QString& source);
    // The same with values bound in order (a list of values, not braces: {} means NamedValues).
    template <typename List>
    requires std::same_as<List, QVariantList> Recordset select(const QString& sql, const List& values,
                                                               const QString& source) {
        return select(sql, inOrder(values), source);
    }
    // The translated dialect of the program's own fixed SELECT texts (SELECT TOP n).
    static QString translateDialect(const QString& sql);
    // Closes the connection; the next use opens the file again.
    void close();
    // Ends the shared read transaction of consecutive reads, if one is open.
    void endRead();

    // A write transaction: BEGIN IMMEDIATE (waits for other writers), committed by commit(),
    // rolled back when left without it. A guard inside another one is a savepoint: left without
    // commit() it takes back its own writes only (the outer transaction goes on); committed, its
    // writes stay with the outer transaction.
    class Transaction {
    public:
        Transaction(SDKDatabase& db, const QString& source);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        QString savepointName() const;

        SDKDatabase& m_db;
        QString m_source;
        int m_level = 0; // 1: the outer transaction
        bool m_done = false;
    };

signals:
    void Error(const QString& message);

private:
    bool openChecked(bool allowWrite);
    QSqlDatabase& openDatabase();
    void closeConnection();
    QString resolvedPath() const;

    QString m_connectionName;
    QString m_fileOverride;
    bool m_hasOverride = false;
    bool m_modifica = true;
    bool m_repairing = false; // opened by the compaction, which checks the file itself
    DatabaseConfig* m_config = nullptr;
    QString m_openPath;
    QString m_lastError;
    QSqlDatabase m_db;
    // A statement kept for reuse: the Qt query (writes, statements that hand back an id) and the
    // engine's own prepared form of the same text for the component's reads (see select).
    struct Statement {
        Statement() = default;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();
        QSqlQuery query;
        std::shared_ptr<const Recordset::Layout> layout;
        sqlite3_stmt* raw = nullptr;
        // The cells and text bytes of its last read, reserved for the next one: a long list is read
        // without its buffers growing (and being copied and paged in) step by step.
        Recordset::EngineCells::Sizes sizes;
    };
    Statement& statement(const QString& sql);
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    int m_transactionDepth = 0;
    // The process's database objects and open write transactions: a write first ends every read.
    static QList<SDKDatabase*>& allDatabases();
    static int& writesOpen();
    static void endAllReads();
    void beginRead();
    void endReadIfDue();
    bool m_reading = false;
    QElapsedTimer m_readingSince;
};

// The shared database object, created on first use and following the shared configuration.
SDKDatabase& sharedSDKDatabase();
// Points the shared database object at this file (tests, tools): the shared configuration is
// left as it is.
void useSharedDatabaseFile(const QString& percorso);
