// The real executable, started twice: the one-instance rule across processes, and the lock of
// an instance that crashed. Settings, data and the lock live in a temporary home.

#include "interfaces/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestStartupProcess : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QList<QProcess*> m_started;

    QString path(const QString& sub) const { return m_home->path() + QLatin1Char('/') + sub; }
    QString settingsFolder() const { return path(QStringLiteral("config/Veltranova")); }
    qint16 runs() const { return SettingsStore(settingsFolder()).ReadImpostazioni(true).NumeroAvvii; }
    QByteArray settingsBytes() const {
        QFile f(settingsFolder() + QLatin1Char('/') + SettingsStore::fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList lockFiles() const {
        return QDir(path(QStringLiteral("run"))).entryList({QStringLiteral("*.lock")}, QDir::Files);
    }

    QProcess* launch(const QStringList& arguments = {}) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.remove(QStringLiteral("VELTRANOVA_CONFIG_DIR"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELTRANOVA_PROGRAM_DIR "/Veltranova"), arguments);
        m_started.append(p);
        return p;
    }

private slots:
    void init() {
        QVERIFY2(QFileInfo(QStringLiteral(VELTRANOVA_PROGRAM_DIR "/Veltranova")).isExecutable(),
                 "the program must be built first");
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        for (const char* sub : {"home", "config", "data", "run"})
            QVERIFY(QDir().mkpath(path(QLatin1String(sub))));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void cleanup() {
        for (QProcess* p : m_started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
            delete p;
        }
        m_started.clear();
        m_home.reset();
    }

    void secondInstanceEnds() {
        QProcess* first = launch();
        QVERIFY(first->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(runs(), qint16(1), 30000);
        const QByteArray settings = settingsBytes();

        QProcess* second = launch();
        QVERIFY(second->waitForStarted(10000));
        // It shows its notice, waits and ends by itself; the first one goes on.
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(settingsBytes(), settings);
        QCOMPARE(runs(), qint16(1));
    }

    // Whatever the command line holds, the program starts: Qt's own switches are not read from it.
    void anyCommandLineStarts_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("setupMode");
        QTest::newRow("platform switch") << QStringList{QStringLiteral("-platform"), QStringLiteral("nonsense")}
                                         << false;
        QTest::newRow("style and display") << QStringList{QStringLiteral("-style"), QStringLiteral("x"),
                                                          QStringLiteral("-display"), QStringLiteral(":9999")}
                                           << false;
        QTest::newRow("odd words") << QStringList{QStringLiteral("/setup"), QStringLiteral("\u00e8\u00e0 \"x\""),
                                                  QString(300, QLatin1Char('z'))}
                                   << false;
        QTest::newRow("setup after a platform switch")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("nonsense"), QStringLiteral("-SETUP")} << true;
    }
    void anyCommandLineStarts() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, setupMode);
        QProcess* p = launch(arguments);
        QVERIFY(p->waitForStarted(10000));
        if (setupMode) {
            // Setup mode takes the lock but runs no settings step: it stays up with nothing written.
            QTRY_COMPARE_WITH_TIMEOUT(lockFiles().size(), 1, 30000);
            QCOMPARE(p->state(), QProcess::Running);
            QVERIFY(settingsBytes().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(runs(), qint16(1), 30000);
            QCOMPARE(p->state(), QProcess::Running);
        }
    }

    void crashedInstanceLeavesNoLock() {
        QProcess* crashed = launch();
        QVERIFY(crashed->waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(runs(), qint16(1), 30000);
        QCOMPARE(lockFiles().size(), 1);
        crashed->kill();
        QVERIFY(crashed->waitForFinished(10000));
        QCOMPARE(lockFiles().size(), 1); // left behind

        QProcess* next = launch();
        QVERIFY(next->waitForStarted(10000));
        // The stale lock is taken over: the start runs its settings step.
        QTRY_COMPARE_WITH_TIMEOUT(runs(), qint16(2), 30000);
        QCOMPARE(next->state(), QProcess::Running);
    }
};

QTEST_MAIN(TestStartupProcess)
#include "test_startup_process.moc"
