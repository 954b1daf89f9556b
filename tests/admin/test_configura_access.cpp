#include "admin/ConfiguraAccess.h"

#include "frame/ReportsControl.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/SDKDatabase.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestConfiguraAccess : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    dialogs::ScriptedDialogs m_script;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;
    std::unique_ptr<DatabaseConfig> m_config;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A database of this program, made the way a normal start makes it.
    QString goodDatabase() {
        const QString file = path(QStringLiteral("buono.db"));
        if (!QFile::exists(file)) {
            SDKDatabase db;
            db.SetFileDatabase(file);
            if (!db.CheckConnessione())
                qFatal("cannot make the test database: %s", qPrintable(db.lastError()));
        }
        return file;
    }

    // Runs the connection test on the text typed and gives the message shown.
    dialogs::ScriptedDialogs::Call testConnection(const QString& typed) {
        ConfiguraAccess dlg(*m_config);
        dlg.Text_hostname->setText(typed);
        m_script.clearCalls();
        dlg.ButtonPlus_verifica->click();
        const auto calls = m_script.callsOf(QStringLiteral("message"));
        if (calls.size() != 1)
            qFatal("expected one message, got %d", int(calls.size()));
        return calls.first();
    }

private slots:
    void initTestCase() { DatabaseConfig::setConfigFolder(m_dir.filePath(QStringLiteral("config"))); }
    void cleanupTestCase() { DatabaseConfig::setConfigFolder(QString()); }

    void init() {
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        m_script = dialogs::ScriptedDialogs();
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_script);
        m_config = std::make_unique<DatabaseConfig>();
    }
    void cleanup() {
        m_seam.reset();
        m_config.reset();
        QFile::remove(DatabaseConfig::configFile());
    }

    void opensWithTheConfiguredPath() {
        m_config->SetPercorsoDatabase(QStringLiteral("/dati/flotta.db"));
        ConfiguraAccess dlg(*m_config);
        QCOMPARE(dlg.Text_hostname->text(), QStringLiteral("/dati/flotta.db"));
        QCOMPARE(dlg.ButtonPlus_verifica->text(), QStringLiteral("Verifica connessione"));
        QCOMPARE(dlg.ButtonPlus_Conferma->toolTip(), QStringLiteral("Conferma i dati inseriti"));
        QCOMPARE(dlg.ButtonPlus_Browse->toolTip(), QStringLiteral("Seleziona il file database"));
    }

    void connectionTest_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("reason"); // a part of the reason a failure gives
        QTest::newRow("good file") << "good" << true << "";
        // Typed paths are tested as they stand: a trailing blank names another (missing) file,
        // a leading blank a relative path into a folder that does not exist.
        QTest::newRow("good file with a trailing blank") << "good trailing" << false << "non esiste";
        QTest::newRow("good file with a leading blank") << "good leading" << false << "non esiste";
        // The next start would make a new, empty database there: a typing mistake must not pass.
        QTest::newRow("missing file in a writable folder") << "missing file" << false
                                                           << "non esiste: all'avvio Veltranova lo creerebbe come "
                                                              "nuovo database vuoto";
        QTest::newRow("empty file") << "empty file" << false << "è vuoto";
        QTest::newRow("missing folder") << "missing folder" << false << "non esiste";
        QTest::newRow("foreign file") << "foreign" << false << "non è un database di Veltranova";
        QTest::newRow("read-only file") << "read-only" << false << "sola lettura";
        QTest::newRow("empty path") << "" << false << "Nessun file";
    }
    void connectionTest() {
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QFETCH(QString, reason);
        QString typed;
        if (kind == QLatin1String("good")) {
            typed = goodDatabase();
        } else if (kind == QLatin1String("good trailing")) {
            typed = goodDatabase() + QLatin1Char(' ');
        } else if (kind == QLatin1String("good leading")) {
            typed = QLatin1Char(' ') + goodDatabase();
        } else if (kind == QLatin1String("missing file")) {
            typed = path(QStringLiteral("nuovo.db"));
        } else if (kind == QLatin1String("empty file")) {
            typed = path(QStringLiteral("vuoto.db"));
            QFile empty(typed);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("missing folder")) {
            typed = path(QStringLiteral("manca/Veltranova.db"));
        } else if (kind == QLatin1String("foreign")) {
            typed = path(QStringLiteral("estraneo.db"));
            QFile::remove(typed);
            QVERIFY(QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/db/not_a_database.db"), typed));
            QFile::setPermissions(typed, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (kind == QLatin1String("read-only")) {
            typed = path(QStringLiteral("solalettura.db"));
            if (!QFile::exists(typed))
                QVERIFY(QFile::copy(goodDatabase(), typed));
            QFile::setPermissions(typed, QFileDevice::ReadOwner);
        }
        const bool existed = QFile::exists(typed);
        const QByteArray before = existed ? [&] {
            QFile f(typed);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                       : QByteArray();
        m_config->SetPercorsoDatabase(QStringLiteral("/configurato.db"));

        const auto call = testConnection(typed);
        QCOMPARE(call.title, QStringLiteral("Verifica connessione con il database"));
        QCOMPARE(call.buttons, dialogs::Buttons::Ok);
        if (valid)
            QCOMPARE(call.text, QStringLiteral("Connessione con il database valida"));
        else
            QVERIFY2(call.text.startsWith(QStringLiteral("Connessione con il database fallita!\n\n")) &&
                         call.text.contains(reason),
                     qPrintable(call.text));
        QCOMPARE(call.icon, valid ? dialogs::Icon::Information : dialogs::Icon::Critical);
        // The test only looks: no file made or changed, the stored path kept.
        QCOMPARE(QFile::exists(typed), existed);
        if (existed) {
            QFile f(typed);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        QVERIFY(!QDir(path(QStringLiteral("manca"))).exists());
        QCOMPARE(m_config->GetPercorsoDatabase(), QStringLiteral("/configurato.db"));
    }

    // What a start refuses the test refuses, for the reason the start gives.
    void connectionTestRefusesWhatAStartRefuses_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("writable file in a folder the user cannot write") << "locked folder";
        QTest::newRow("read-only file") << "read-only";
        QTest::newRow("foreign file") << "foreign";
        QTest::newRow("missing folder") << "missing folder";
    }
    void connectionTestRefusesWhatAStartRefuses() {
        QFETCH(QString, kind);
        QString typed;
        const QString locked = path(QStringLiteral("bloccata"));
        if (kind == QLatin1String("locked folder")) {
            if (geteuid() == 0)
                QSKIP("an administrator may write into a read-only folder");
            QVERIFY(QDir().mkpath(locked));
            typed = locked + QStringLiteral("/flotta.db");
            if (!QFile::exists(typed))
                QVERIFY(QFile::copy(goodDatabase(), typed));
            QVERIFY(QFile::setPermissions(typed, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (kind == QLatin1String("read-only")) {
            typed = path(QStringLiteral("solalettura2.db"));
            if (!QFile::exists(typed))
                QVERIFY(QFile::copy(goodDatabase(), typed));
            QFile::setPermissions(typed, QFileDevice::ReadOwner);
        } else if (kind == QLatin1String("foreign")) {
            typed = path(QStringLiteral("estraneo2.db"));
            QFile::remove(typed);
            QVERIFY(QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/db/not_a_database.db"), typed));
            QFile::setPermissions(typed, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            typed = path(QStringLiteral("manca/Veltranova.db"));
        }
        SDKDatabase start; // as a normal start opens the file
        start.SetFileDatabase(typed);
        const bool started = start.CheckConnessione();
        const QString why = start.lastError();
        start.close();
        const auto call = testConnection(typed);
        if (kind == QLatin1String("locked folder"))
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!started);
        QVERIFY(!why.isEmpty());
        QCOMPARE(call.text, QStringLiteral("Connessione con il database fallita!\n\n") + why + QLatin1Char('.'));
        QCOMPARE(call.icon, dialogs::Icon::Critical);
    }

    // With no file configured the box names the one in use, the default file; confirmed as it
    // stands, it stays the default.
    void opensWithTheFileInUse() {
        m_config->SetPercorsoDatabase(QString());
        ConfiguraAccess dlg(*m_config);
        QCOMPARE(dlg.Text_hostname->text(), DatabaseConfig::defaultDatabasePath());
        QVERIFY(!dlg.Text_hostname->text().isEmpty());
        dlg.ButtonPlus_Conferma->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(m_script.callsOf(QStringLiteral("message")).isEmpty());
        QCOMPARE(m_config->GetPercorsoDatabase(), QString());
        QCOMPARE(m_config->percorsoEffettivo(), DatabaseConfig::defaultDatabasePath());
    }

    // A path that names no file is stored only when the user says so.
    void confirmOfAMissingFileAsks_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("missing, No") << false << int(dialogs::Answer::No) << false;
        QTest::newRow("missing, Yes") << false << int(dialogs::Answer::Yes) << true;
        QTest::newRow("existing file: no question") << true << int(dialogs::Answer::No) << true;
    }
    void confirmOfAMissingFileAsks() {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        const QString typed = exists ? goodDatabase() : path(QStringLiteral("flota.db"));
        ConfiguraAccess dlg(*m_config);
        dlg.show();
        dlg.Text_hostname->setText(typed);
        m_script.queueAnswer(dialogs::Answer(answer));
        dlg.ButtonPlus_Conferma->click();
        const auto questions = m_script.callsOf(QStringLiteral("message"));
        QCOMPARE(questions.size(), exists ? 0 : 1);
        if (!exists) {
            QCOMPARE(questions[0].buttons, dialogs::Buttons::YesNo);
            QVERIFY(questions[0].text.contains(typed));
            QVERIFY(questions[0].text.contains(QStringLiteral("nuovo database vuoto")));
        }
        QCOMPARE(dlg.isVisible(), !stored);
        QCOMPARE(m_config->GetPercorsoDatabase(), stored ? typed : QStringLiteral("/vecchio.db"));
        QVERIFY(!QFile::exists(path(QStringLiteral("flota.db"))));
    }

    // A configuration that cannot be written is told; the dialog stays open and nothing changes.
    void confirmWhenTheConfigurationCannotBeWritten() {
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        const QString typed = goodDatabase();
        // A file where the configuration's folder should be.
        const QString blocked = path(QStringLiteral("config-bloccata"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseConfig::setConfigFolder(blocked + QStringLiteral("/Veltranova"));
        ConfiguraAccess dlg(*m_config);
        dlg.show();
        dlg.Text_hostname->setText(typed);
        dlg.ButtonPlus_Conferma->click();
        DatabaseConfig::setConfigFolder(m_dir.filePath(QStringLiteral("config")));
        const auto boxes = m_script.callsOf(QStringLiteral("message"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, dialogs::Icon::Critical);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("Impossibile scrivere la configurazione")),
                 qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.contains(QStringLiteral("non è stato memorizzato")));
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_config->GetPercorsoDatabase(), QStringLiteral("/vecchio.db"));
        // Once it can be written, Confirm stores and closes.
        dlg.ButtonPlus_Conferma->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_config->GetPercorsoDatabase(), typed);
    }

    void browseShowsTheChosenFile() {
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        ConfiguraAccess dlg(*m_config);
        m_script.queueFile(QStringLiteral("/dati/flotta.db"));
        dlg.ButtonPlus_Browse->click();
        const auto calls = m_script.callsOf(QStringLiteral("open"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].title, QStringLiteral("Locazione base dati Veltranova"));
        QCOMPARE(calls[0].text, GetCartella(5));
        QCOMPARE(calls[0].defaultText, QStringLiteral("Veltranova.db"));
        QCOMPARE(calls[0].filter, QStringLiteral("Base dati Veltranova (*.db)"));
        QCOMPARE(dlg.Text_hostname->text(), QStringLiteral("/dati/flotta.db"));
        QCOMPARE(m_config->GetPercorsoDatabase(), QStringLiteral("/vecchio.db"));
    }

    void browseCancelledLeavesThePath() {
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        ConfiguraAccess dlg(*m_config);
        m_script.queueFile(QString());
        dlg.ButtonPlus_Browse->click();
        QCOMPARE(m_script.callsOf(QStringLiteral("open")).size(), 1);
        QCOMPARE(dlg.Text_hostname->text(), QStringLiteral("/vecchio.db"));
        QVERIFY(m_script.callsOf(QStringLiteral("message")).isEmpty());
    }

    void browseToAPathTooLongChangesNothing() {
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        ConfiguraAccess dlg(*m_config);
        m_script.queueFile(QLatin1Char('/') + QString(200, QLatin1Char('a')) + QStringLiteral(".db"));
        dlg.ButtonPlus_Browse->click();
        QCOMPARE(dlg.Text_hostname->text(), QStringLiteral("/vecchio.db"));
    }

    void confirmStoresTheTrimmedPath_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around") << "  /dati/flotta.db  "
                                       << "/dati/flotta.db";
        QTest::newRow("as it stands") << "/dati/flotta.db"
                                      << "/dati/flotta.db";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void confirmStoresTheTrimmedPath() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        m_config->SetPercorsoDatabase(QStringLiteral("/vecchio.db"));
        ConfiguraAccess dlg(*m_config);
        dlg.Text_hostname->setText(typed);
        m_script.queueAnswer(dialogs::Answer::Yes); // the file does not exist: store it all the same
        dlg.ButtonPlus_Conferma->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_config->GetPercorsoDatabase(), stored);
        // Kept for the next start.
        DatabaseConfig next;
        QCOMPARE(next.GetPercorsoDatabase(), stored);
    }

    void confirmWithoutChangesStoresThePathAgain() {
        m_config->SetPercorsoDatabase(QStringLiteral(" /dati/flotta.db "));
        ConfiguraAccess dlg(*m_config);
        m_script.queueAnswer(dialogs::Answer::Yes);
        dlg.ButtonPlus_Conferma->click();
        QCOMPARE(m_config->GetPercorsoDatabase(), QStringLiteral("/dati/flotta.db"));
    }

    void escapeDoesNotCloseTheDialog() {
        ConfiguraAccess dlg(*m_config);
        dlg.show();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        dlg.ButtonPlus_Conferma->click();
        QVERIFY(!dlg.isVisible());
    }
};

QTEST_MAIN(TestConfiguraAccess)
#include "test_configura_access.moc"
