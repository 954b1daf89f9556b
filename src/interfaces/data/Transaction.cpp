// Write transactions: BEGIN IMMEDIATE for the outer guard, savepoints inside it.

#include "interfaces/data/SDKDatabase.h"

#include "interfaces/data/SqlErrors.h"

#include <QSqlQuery>

using sqlerrors::execOrThrow;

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
