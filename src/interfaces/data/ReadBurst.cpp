// The read burst: consecutive reads of one event handler share one read transaction.

#include "interfaces/data/SDKDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

// Every database object of the process: a write on one first ends the reads of the others, which
// would otherwise keep it waiting on this same thread.
QList<SDKDatabase*>& SDKDatabase::allDatabases() {
    static QList<SDKDatabase*> list;
    return list;
}

// Open write transactions of the process, over every database object.
int& SDKDatabase::writesOpen() {
    static int count = 0;
    return count;
}

void SDKDatabase::endAllReads() {
    for (SDKDatabase* db : allDatabases())
        db->endRead();
}

// Each statement on its own is a transaction of its own, and in the rollback-journal mode every
// transaction takes and drops the file lock and checks the journal: about 25 us, more than most
// reads themselves. Consecutive reads (the vehicle bar reads every vehicle) therefore share one
// read transaction while an event loop runs: it is renewed every kReadBurstMs and ended when the
// program returns to its event loop or writes. Another program's commit waits for the end of the
// burst (within its busy timeout). Without a running event loop (a tool, a test) nothing would end
// the burst between two calls, so each read then ends its own transaction.
void SDKDatabase::beginRead() {
    if (m_transactionDepth > 0)
        return; // a write transaction is open: reads belong to it
    if (m_reading && m_readingSince.elapsed() < kReadBurstMs)
        return;
    endRead();
    QThread* thread = QThread::currentThread();
    if (!QCoreApplication::instance() || thread->loopLevel() == 0)
        return; // no event loop to end a burst: each read is its own transaction
    if (writesOpen() > 0)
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
