#include "admin/ConfiguraAccess.h"

#include "frame/ReportsControl.h"
#include "interfaces/DatabaseConfig.h"
#include "interfaces/SDKDatabase.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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
        QTest::newRow("good file") << "good" << true;
        // Typed paths are tested as they stand: a trailing blank names another (missing) file,
        // a leading blank a relative path into a folder that does not exist.
        QTest::newRow("good file with a trailing blank") << "good trailing" << true;
        QTest::newRow("good file with a leading blank") << "good leading" << false;
        QTest::newRow("missing file in a writable folder") << "missing file" << true;
        QTest::newRow("missing folder") << "missing folder" << false;
        QTest::newRow("foreign file") << "foreign" << false;
        QTest::newRow("read-only file") << "read-only" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void connectionTest() {
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QString typed;
        if (kind == QLatin1String("good")) {
            typed = goodDatabase();
        } else if (kind == QLatin1String("good trailing")) {
            typed = goodDatabase() + QLatin1Char(' ');
        } else if (kind == QLatin1String("good leading")) {
            typed = QLatin1Char(' ') + goodDatabase();
        } else if (kind == QLatin1String("missing file")) {
            typed = path(QStringLiteral("nuovo.db"));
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
        const QByteArray before = QFile::exists(typed) ? [&] {
            QFile f(typed);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                       : QByteArray();
        m_config->SetPercorsoDatabase(QStringLiteral("/configurato.db"));

        const auto call = testConnection(typed);
        QCOMPARE(call.title, QStringLiteral("Verifica connessione con il database"));
        QCOMPARE(call.buttons, dialogs::Buttons::Ok);
        QCOMPARE(call.text, valid ? QStringLiteral("Connessione con il database valida")
                                  : QStringLiteral("Connessione con il database fallita!"));
        QCOMPARE(call.icon, valid ? dialogs::Icon::Information : dialogs::Icon::Critical);
        // The test only looks: no file made or changed, the stored path kept.
        QCOMPARE(QFile::exists(typed), !before.isNull());
        if (!before.isNull()) {
            QFile f(typed);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        QVERIFY(!QDir(path(QStringLiteral("manca"))).exists());
        QCOMPARE(m_config->GetPercorsoDatabase(), QStringLiteral("/configurato.db"));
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
