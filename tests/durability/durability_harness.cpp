// Runs durability_writer against one database file and checks the file afterwards:
//   crash <writer> <file> <kills>        kills the writer with SIGKILL at a random moment while it
//                                        writes, again and again: small saves on one file, saves
//                                        of a 200 KB note that make a second file longer, and the
//                                        first set-up of a third, new file
//   concurrent <writer> <file> <seconds> two writers on the same new file at once, while this
//                                        program also holds the file locked until each writer has
//                                        refused a save for the busy error
//   check <file> <log>                   checks one writer's log against the file
// After each run the program's own open must accept the file (rolling back a save cut short, as
// the next start does) before anything else touches it; then the file must pass integrity_check,
// every save reported done must be in it, no save reported failed may be in it, and every failure
// must be the component's busy error with its reason. The figures go to standard output; the exit
// status is 0 only when nothing was wrong.

#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <map>

namespace {

struct Figures {
    int runs = 0;
    int refused = 0;      // files the program's own open refused
    int rolledBack = 0;   // runs that left an unfinished save's journal beside the file
    int damaged = 0;      // files that failed integrity_check
    int done = 0;         // saves reported done
    int lost = 0;         // ... of which missing from the file
    int failed = 0;       // saves reported failed
    int busy = 0;         // ... of which for the component's busy error
    int storedFailed = 0; // ... stored all the same
    int unexplained = 0;  // failures without the busy error and its reason
    int unreadable = 0;   // log lines that say neither
    QStringList problems;

    bool clean() const { return refused + damaged + lost + storedFailed + unexplained + unreadable == 0; }
};

// Where each kind of save keeps its key.
const std::map<QString, QString>& keyColumns() {
    static const std::map<QString, QString> columns = {
        {QStringLiteral("vehicle"), QStringLiteral("SELECT Targa FROM Veicoli")},
        {QStringLiteral("activity"), QStringLiteral("SELECT Note FROM [Attivita Programmate]")},
        {QStringLiteral("fuel"), QStringLiteral("SELECT Driver FROM SchedeCarburante")},
        {QStringLiteral("reading"), QStringLiteral("SELECT Driver FROM RilevamentiKM")},
        {QStringLiteral("cost"), QStringLiteral("SELECT Note FROM Costi")},
        {QStringLiteral("part"), QStringLiteral("SELECT Descrizione FROM PartiUsura")},
    };
    return columns;
}

// A connection of its own to the file, as another program would open it after the crash.
class Inspector {
public:
    explicit Inspector(const QString& path) : m_name(QStringLiteral("inspector-%1").arg(++counter())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SDKDatabase::kBusyTimeoutMs));
        db.open();
    }
    ~Inspector() {
        { QSqlDatabase::database(m_name).close(); }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    QString integrity() const {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
            return q.lastError().text();
        QStringList rows;
        while (q.next())
            rows.append(q.value(0).toString());
        return rows.join(QLatin1Char(';'));
    }

    // How many records of the kind hold the key; -1 when the table cannot be read. The keys of a
    // kind are read once (the key columns have no index, and the file is not to be changed).
    int count(const QString& kind, const QString& key) {
        auto it = m_keys.find(kind);
        if (it == m_keys.end()) {
            QHash<QString, int> keys;
            QSqlQuery q(db());
            q.setForwardOnly(true);
            if (!q.exec(keyColumns().at(kind)))
                return -1;
            while (q.next())
                ++keys[q.value(0).toString()];
            it = m_keys.insert(kind, keys);
        }
        return it->value(key);
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    QString m_name;
    QHash<QString, QHash<QString, int>> m_keys;
};

// The busy error as the writer prints it: the component's number, or for the vehicle's save
// (which answers false) its description.
bool isBusy(const QString& why) {
    static const QString number = QString::number(DataError::Occupato) + QLatin1Char(' ');
    static const QString text = QStringLiteral("- Il database è occupato da un altro utente");
    return why.startsWith(number) || why.startsWith(text);
}

// The program's own open of the file, as the next start makes it: an unfinished save is rolled
// back, and the file must then be accepted.
void openAsTheProgram(const QString& path, Figures& f) {
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
        ++f.rolledBack;
    SDKDatabase program;
    program.SetFileDatabase(path);
    if (!program.CheckConnessione()) {
        ++f.refused;
        f.problems.append(QStringLiteral("refused by the program: ") + program.lastError());
    }
    program.close();
}

// Checks one writer's output against the file; an unfinished last line (killed while printing)
// says nothing.
void checkLog(const QString& path, const QByteArray& log, Figures& f) {
    openAsTheProgram(path, f);
    Inspector inspector(path);
    const QString integrity = inspector.integrity();
    ++f.runs;
    if (integrity != QLatin1String("ok")) {
        ++f.damaged;
        f.problems.append(QStringLiteral("damaged file: ") + integrity);
    }
    const QList<QByteArray> lines = log.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3 || !keyColumns().count(parts.at(1)) ||
            (parts.at(0) != QLatin1String("DONE") && parts.at(0) != QLatin1String("FAILED"))) {
            ++f.unreadable;
            f.problems.append(QStringLiteral("unreadable line: ") + line);
            continue;
        }
        const int stored = inspector.count(parts.at(1), parts.at(2));
        if (parts.at(0) == QLatin1String("DONE")) {
            ++f.done;
            if (stored != 1) {
                ++f.lost;
                f.problems.append(QStringLiteral("saved but found %1 times: %2").arg(stored).arg(line));
            }
            continue;
        }
        ++f.failed;
        const QString why = parts.mid(3).join(QLatin1Char(' '));
        if (stored != 0) {
            ++f.storedFailed;
            f.problems.append(QStringLiteral("refused but stored: ") + line);
        }
        if (isBusy(why) && why.size() > 40) {
            ++f.busy;
        } else {
            ++f.unexplained;
            f.problems.append(QStringLiteral("failure other than busy: ") + line);
        }
    }
}

void print(const char* what, const Figures& f, qint64 ms) {
    std::printf("%s: runs %d, unfinished saves rolled back %d, refused files %d, damaged files %d, saves done %d, lost "
                "saves %d, saves failed %d (busy %d), "
                "failed but stored %d, failures other than busy %d, unreadable lines %d, duration %.1f s\n",
                what, f.runs, f.rolledBack, f.refused, f.damaged, f.done, f.lost, f.failed, f.busy, f.storedFailed,
                f.unexplained, f.unreadable, double(ms) / 1000.0);
    for (const QString& p : f.problems.mid(0, 20))
        std::printf("  %s\n", qPrintable(p));
    std::fflush(stdout);
}

// The writer's lines go to a file beside the database, read when it has ended: a pipe this
// program does not drain while it waits would stop the writer at its next line.
QString startWriter(QProcess& p, const QString& writer, const QString& file, const QString& prefix, int seconds,
                    int noteBytes = 0) {
    const QStringList args{file, prefix, QString::number(seconds), QString::number(noteBytes)};
    const QString log = file + QLatin1Char('.') + prefix + QStringLiteral(".log");
    QFile::remove(log);
    p.setStandardOutputFile(log);
    p.start(writer, args);
    if (!p.waitForStarted())
        qFatal("cannot start %s", qPrintable(writer));
    return log;
}

QByteArray readLog(const QString& log) {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The runs of the crash test take turns: small saves on one file; saves of a note this long on a
// second file, each of which makes the file longer (started afresh when it has grown past
// kLargeFileBytes, so it stays small enough for the full check); and the first set-up of a new
// file, killed before or while the writer sets it up.
constexpr int kLargeNoteBytes = 200 * 1024;
constexpr qint64 kLargeFileBytes = SDKDatabase::kFullCheckBytes / 2;
enum class Run { Small, Large, SetUp };

// Kills the writer at a random moment, kills times: in the runs on an existing file after its first
// save, in the set-up runs from its start.
int crash(const QString& writer, const QString& file, int kills) {
    const QString large = file + QStringLiteral(".large.db");
    const QString setUp = file + QStringLiteral(".setup.db");
    for (const QString& f : {file, large, setUp})
        QFile::remove(f);
    QElapsedTimer clock;
    clock.start();
    Figures f;
    QRandomGenerator random{quint32(QCoreApplication::applicationPid())};
    for (int k = 1; k <= kills; ++k) {
        const Run run = Run(k % 3);
        QString target = file;
        if (run == Run::Large) {
            target = large;
            if (QFileInfo(large).size() > kLargeFileBytes)
                QFile::remove(large);
        } else if (run == Run::SetUp) {
            target = setUp;
            QFile::remove(setUp);
        }
        QProcess p;
        const QString log =
            startWriter(p, writer, target, QStringLiteral("K%1").arg(k), 0, run == Run::Large ? kLargeNoteBytes : 0);
        if (run == Run::SetUp) {
            // The writer's start and the set-up take some tens of milliseconds: the moment falls
            // before, during or just after it.
            QThread::usleep(random.bounded(150000));
        } else {
            // The moment falls anywhere in a save: the first save is waited for, then up to 300 ms.
            while (!readLog(log).contains("DONE") && p.state() == QProcess::Running)
                p.waitForFinished(20);
            QThread::usleep(random.bounded(300000));
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        if (p.exitStatus() != QProcess::CrashExit) {
            f.problems.append(QStringLiteral("writer ended before it was killed: ") +
                              QString::fromUtf8(p.readAllStandardError()));
            ++f.unreadable;
        }
        checkLog(target, readLog(log), f);
        QFile::remove(log);
    }
    print("crash", f, clock.elapsed());
    return f.clean() ? 0 : 1;
}

// Whether the part of a writer's log from this offset on holds a save refused with the busy error.
bool refusedBusySince(const QByteArray& log, qsizetype from) {
    const QList<QByteArray> lines = log.mid(from).split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QStringList parts = QString::fromUtf8(lines.at(i)).split(QLatin1Char(' '));
        if (parts.size() > 3 && parts.at(0) == QLatin1String("FAILED") && isBusy(parts.mid(3).join(QLatin1Char(' '))))
            return true;
    }
    return false;
}

// Two writers at once for the given time; meanwhile this program takes the file's write lock
// until each writer has had to refuse a save and say why. The writers write until this program
// tells them to stop (a file beside the database), so that the lock falls inside their run
// however long they took to open the file and this program to get the lock on a loaded machine.
int concurrent(const QString& writer, const QString& file, int seconds) {
    const QString stop = file + QStringLiteral(".stop");
    QFile::remove(file);
    QFile::remove(stop);
    QFile::remove(file + QStringLiteral(".pause"));
    QElapsedTimer clock;
    clock.start();
    // Only a bound for a writer left behind when this program is ended before it says stop.
    const int writerSeconds = seconds * 3 + 60;
    QProcess first, second;
    QProcess* writers[2] = {&first, &second};
    const QString prefixes[2] = {QStringLiteral("P1"), QStringLiteral("P2")};
    const QStringList logs{startWriter(first, writer, file, prefixes[0], writerSeconds),
                           startWriter(second, writer, file, prefixes[1], writerSeconds)};
    // Both writers must be open before the time counts: while one saves back to back the other
    // may wait at its open for longer than the engine's busy timeout and give up (a second
    // program can be starved at its start); such a writer is started again, and counted.
    int startsRefused = 0;
    for (int i = 0; i < 2; ++i) {
        QDeadlineTimer patience(120000);
        while (readLog(logs.at(i)).isEmpty() && !patience.hasExpired()) {
            if (writers[i]->state() == QProcess::Running) {
                writers[i]->waitForFinished(20);
                continue;
            }
            if (writers[i]->exitStatus() != QProcess::NormalExit || writers[i]->exitCode() != 3)
                break; // said below, with its output
            ++startsRefused;
            startWriter(*writers[i], writer, file, prefixes[i], writerSeconds);
        }
    }
    QThread::msleep(seconds * 1000 / 3);
    // Each writer that is still writing must refuse a save within its wait of the lock: the lock
    // is held until both have, or for four times that wait.
    bool refusedWhileLocked[2] = {false, false};
    bool endedWhileLocked[2] = {false, false};
    qint64 heldMs = 0;
    Figures f;
    const QString pause = file + QStringLiteral(".pause");
    bool locked = false;
    {
        Inspector blocker(file);
        QSqlQuery q(blocker.db());
        // The writers commit back to back, and the engine does not queue the programs that wait for
        // the file: this program could wait for its lock in vain for as long as they write, the
        // longer the slower the disk. They wait between two saves while it takes the lock, and go
        // on, and wait for it, once it holds it.
        QFile(pause).open(QIODevice::WriteOnly);
        QDeadlineTimer patience(60000);
        while (!(locked = q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) && !patience.hasExpired()) {
        }
        QFile::remove(pause);
        if (!locked) {
            ++f.unexplained;
            f.problems.append(QStringLiteral("this program could not lock the file in 60 s: ") + q.lastError().text());
        }
        QElapsedTimer held;
        held.start();
        const qsizetype from[2] = {readLog(logs.at(0)).size(), readLog(logs.at(1)).size()};
        while (locked && held.elapsed() < 4 * SDKDatabase::kBusyTimeoutMs) {
            bool allSeen = true;
            for (int i = 0; i < 2; ++i) {
                refusedWhileLocked[i] = refusedWhileLocked[i] || refusedBusySince(readLog(logs.at(i)), from[i]);
                endedWhileLocked[i] = writers[i]->state() != QProcess::Running;
                allSeen = allSeen && (refusedWhileLocked[i] || endedWhileLocked[i]);
            }
            if (allSeen)
                break;
            QThread::msleep(50);
        }
        heldMs = held.elapsed();
        q.exec(QStringLiteral("COMMIT"));
    }
    QThread::msleep(seconds * 1000 * 2 / 3);
    QFile(stop).open(QIODevice::WriteOnly);
    int doneBefore = 0;
    QStringList shares;
    for (QProcess* p : writers) {
        if (!p->waitForFinished(60000))
            p->kill();
        p->waitForFinished();
    }
    QFile::remove(stop);
    for (int i = 0; i < 2; ++i) {
        QProcess* p = writers[i];
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            ++f.unreadable;
            f.problems.append(QStringLiteral("writer did not end well: ") +
                              QString::fromUtf8(p->readAllStandardError()));
        }
        checkLog(file, readLog(logs.at(i)), f);
        shares.append(QStringLiteral("%1 %2").arg(prefixes[i]).arg(f.done - doneBefore));
        doneBefore = f.done;
        // A writer still writing while the file was locked for four times its wait, and no save
        // refused: a save that waited past the busy timeout, or one reported otherwise.
        if (locked && !refusedWhileLocked[i]) {
            ++f.unexplained;
            f.problems.append(
                endedWhileLocked[i]
                    ? QStringLiteral("writer %1 was no longer running while the file was locked").arg(prefixes[i])
                    : QStringLiteral("writer %1 refused no save while the file was locked for %2 ms")
                          .arg(prefixes[i])
                          .arg(heldMs));
        }
    }
    // How the saves were shared between the two, and how often one was starved at its start.
    std::printf("concurrent: saves done by writer: %s; starts refused busy and repeated: %d; file locked by this "
                "program for %.1f s, a save refused by each writer meanwhile: %s\n",
                qPrintable(shares.join(QStringLiteral(", "))), startsRefused, double(heldMs) / 1000.0,
                refusedWhileLocked[0] && refusedWhileLocked[1] ? "yes" : "no");
    print("concurrent", f, clock.elapsed());
    return f.clean() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a.at(1) == QLatin1String("crash"))
        return crash(a.at(2), a.at(3), a.at(4).toInt());
    if (a.size() == 5 && a.at(1) == QLatin1String("concurrent"))
        return concurrent(a.at(2), a.at(3), a.at(4).toInt());
    if (a.size() == 4 && a.at(1) == QLatin1String("check")) {
        QFile log(a.at(3));
        if (!log.open(QIODevice::ReadOnly))
            return 2;
        // Checked on a copy: the program's open may upgrade the file.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("check.db"));
        if (!QFile::copy(a.at(2), copy))
            return 2;
        Figures f;
        checkLog(copy, log.readAll(), f);
        print("check", f, 0);
        return f.clean() ? 0 : 1;
    }
    std::fprintf(stderr, "usage: durability_harness crash <writer> <file> <kills>\n"
                         "       durability_harness concurrent <writer> <file> <seconds>\n"
                         "       durability_harness check <file> <log>\n");
    return 2;
}
