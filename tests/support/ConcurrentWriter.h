#pragma once

// Another program writing the database file while this one works: a connection of its own that
// holds the write lock (BEGIN IMMEDIATE) and makes its writes visible only when it commits.
// whileWaiting runs the program's step on a thread of its own, with a data component of its own on
// the file, so that the step reads the file as it was, waits for the lock, and then goes on over
// what the other program committed meanwhile.

#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class ConcurrentWriter {
public:
    explicit ConcurrentWriter(const QString& file) : m_file(file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        m_ok = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~ConcurrentWriter() {
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }
    ConcurrentWriter(const ConcurrentWriter&) = delete;
    ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;

    // False when the file could not be opened or locked.
    bool locked() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(kName, false); }

    // Runs step on another thread; once it has had time to read and to start waiting for the
    // lock, runs meanwhile on this connection and commits. False when the commit failed or the
    // step did not end.
    bool whileWaiting(const std::function<void(VeltranovaSDK&)>& step,
                      const std::function<void(QSqlDatabase&)>& meanwhile) {
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SDKDatabase database;
            database.SetFileDatabase(m_file);
            VeltranovaSDK sdk(database);
            step(sdk);
        }));
        thread->start();
        QThread::msleep(500);
        QSqlDatabase conn = db();
        meanwhile(conn);
        const bool committed = QSqlQuery(conn).exec(QStringLiteral("COMMIT"));
        return thread->wait(20000) && committed;
    }

private:
    static inline const QString kName = QStringLiteral("concurrent-writer");
    QString m_file;
    bool m_ok = false;
};
