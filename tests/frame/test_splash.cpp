// The start of the program on the real start-up code: setup switch, one instance, database
// check, settings step, splash control and the hand-over to the main window.

#include "admin/PannelloDiControllo.h"
#include "frame/AppEnd.h"
#include "frame/FunzioniShared.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/MainHook.h"
#include "frame/PrevInstance.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/Splash.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"
#include "platform/SplashControl.h"
#include "support/ValuePrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestSplash : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    dialogs::ScriptedDialogs m_dialogs;
    QPointer<Splash> m_splash;
    QMainWindow* m_main = nullptr;
    int m_mainShown = 0;
    int m_ended = 0;
    const QDateTime m_now{QDate(2026, 4, 1), QTime(8, 15, 0)};

    QString path(const QString& name) const { return m_tmp.path() + QLatin1Char('/') + name; }
    QString settingsFile() const { return sharedSettingsStore().filePath(); }
    ImpostazioniRec stored() const { return SettingsStore(path(QStringLiteral("config"))).ReadImpostazioni(true); }
    void store(qint16 runs) {
        ImpostazioniRec rec;
        rec.NumeroAvvii = runs;
        rec.Lingua = QStringLiteral("Italiano");
        SettingsStore(path(QStringLiteral("config"))).WriteImpostazioni(rec, false);
    }
    void databaseUnreachable() {
        const QString bad = path(QStringLiteral("not_a_database.db"));
        QFile::remove(bad);
        QVERIFY(QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/frame/not_a_database.db"), bad));
        useSharedDatabaseFile(bad);
    }
    Splash* start(const QString& commandLine) {
        m_splash = Splash::Start(commandLine);
        return m_splash;
    }
    QList<dialogs::ScriptedDialogs::Call> boxes() const { return m_dialogs.callsOf(QStringLiteral("message")); }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        for (const char* sub : {"config", "dbconfig", "data", "run", "exe"})
            QVERIFY(QDir().mkpath(path(QLatin1String(sub))));
        SettingsStore::setFolder(path(QStringLiteral("config")));
        DatabaseConfig::setConfigFolder(path(QStringLiteral("dbconfig")));
        setInstanceLockPath(path(QStringLiteral("run/Veltranova.lock")));
        setExecutableFolder(path(QStringLiteral("exe")));
        setEndProgramHandler([this](int) { ++m_ended; });
        m_main = new QMainWindow;
        m_main->setObjectName(QStringLiteral("Main"));
        m_main->menuBar()->addMenu(QStringLiteral("&Navigazione"));
        setMainWindowFactory([this] {
            ++m_mainShown;
            return m_main;
        });
        // The control panel comes as the program brings it.
        setControlPanelFactory([] { return &PannelloDiControllo::instance(); });
        sharedAppUtility().setWaitFunction([](qint32) {});
        dialogs::setCurrent(&m_dialogs);
        QCOMPARE(sharedSettingsStore().folder(), path(QStringLiteral("config")));
    }
    void cleanupTestCase() {
        dialogs::setCurrent(nullptr);
        setEndProgramHandler({});
        setMainWindowFactory({});
        setControlPanelFactory({});
        sharedAppUtility().setWaitFunction({});
        delete m_main;
    }
    void init() {
        releaseInstanceLock();
        PannelloDiControllo::unload();
        QFile::remove(settingsFile());
        Impostazioni() = ImpostazioniRec{};
        VersioneBeta = false;
        NumeroBeta = 0;
        appclock::setNow(m_now);
        m_dialogs.clearCalls();
        SharedForm::instance().clearCalls();
        sharedAppUtility().clearWaits();
        m_main->hide();
        m_mainShown = 0;
        m_ended = 0;
        useSharedDatabaseFile(path(QStringLiteral("data/Veltranova.db")));
    }
    void cleanup() {
        delete m_splash.data();
        PannelloDiControllo::unload();
        releaseInstanceLock();
        appclock::setNow(QDateTime());
    }

    void commandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("setup");
        QTest::newRow("-SETUP between blanks") << "   -SETUP   " << true;
        QTest::newRow("-setupfoo after another word") << "apri -setupfoo" << true;
        QTest::newRow("-setup") << "-setup" << true;
        QTest::newRow("mixed case inside") << "x -SeTuP y" << true;
        QTest::newRow("/setup") << "/setup" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("setup without the dash") << "setup" << false;
        QTest::newRow("split switch") << "-set up" << false;
        QTest::newRow("anything else") << "--foo \"bar\" ';' $(rm) \\\\ ä" << false;
    }
    // With the database unreachable a normal start stops at its critical box, so the box tells
    // which way the start went.
    void commandLine() {
        QFETCH(QString, commandLine);
        QFETCH(bool, setup);
        databaseUnreachable();
        store(7);
        const QByteArray before = [&] {
            QFile f(settingsFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        start(commandLine);
        if (setup) {
            QVERIFY(PannelloDiControllo::isLoaded());
            PannelloDiControllo& panel = PannelloDiControllo::instance();
            QVERIFY(panel.OnlySetUp);
            QVERIFY(panel.isVisible());
            QCOMPARE(panel.objectName(), QStringLiteral("PannelloDiControllo"));
            // The panel loaded the record itself and stamped the version; nothing was saved.
            QCOMPARE(Impostazioni().NumeroAvvii, qint16(7));
            QCOMPARE(Impostazioni().Versione, VersionText());
            QVERIFY(boxes().isEmpty());
            QVERIFY(m_splash.isNull() || m_splash->isUnloaded());
            QCOMPARE(m_ended, 0);
        } else {
            QVERIFY(!PannelloDiControllo::isLoaded());
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(m_ended, 1);
        }
        QCOMPARE(m_mainShown, 0);
        QFile f(settingsFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void secondInstance() {
        QLockFile other(InstanceLockPath());
        QVERIFY(other.tryLock(0));
        start(QString());
        const auto& calls = SharedForm::instance().calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].message, QStringLiteral("Il software è già attivo su questo computer!"));
        QCOMPARE(calls[0].secs, qint16(10));
        QCOMPARE(calls[0].kind, 0);
        QVERIFY(sharedAppUtility().waits().contains(5000));
        QCOMPARE(m_ended, 1);
        // Nothing else of the start ran: no database check, no settings, no splash, no main.
        QVERIFY(boxes().isEmpty());
        QVERIFY(!QFileInfo::exists(settingsFile()));
        QVERIFY(!PannelloDiControllo::isLoaded());
        QVERIFY(m_splash.isNull() || !m_splash->isVisible());
        QCOMPARE(m_mainShown, 0);
    }

    void secondStartInSetupModeIsNotRefused() {
        QLockFile other(InstanceLockPath());
        QVERIFY(other.tryLock(0));
        start(QStringLiteral("-setup"));
        QVERIFY(PannelloDiControllo::isLoaded());
        QVERIFY(PannelloDiControllo::instance().isVisible());
        QVERIFY(SharedForm::instance().calls().isEmpty());
        QCOMPARE(m_ended, 0);
    }

    // The start-up knows the panel only through the factory the program installs.
    void panelComesThroughTheFactory() {
        setControlPanelFactory({});
        start(QStringLiteral("-setup"));
        QVERIFY(!PannelloDiControllo::isLoaded());
        QVERIFY(m_splash.isNull() || m_splash->isUnloaded());
        QCOMPARE(m_ended, 0);

        int asked = 0;
        setControlPanelFactory([&asked] {
            ++asked;
            return &PannelloDiControllo::instance();
        });
        releaseInstanceLock();
        start(QString()); // a first run saves the record through the panel
        QCOMPARE(asked, 1);
        QVERIFY(PannelloDiControllo::isLoaded());
        setControlPanelFactory([] { return &PannelloDiControllo::instance(); });
    }

    // A setup-mode instance is a running instance for a normal start.
    void normalStartWhileSetupModeRuns() {
        start(QStringLiteral("-setup"));
        QVERIFY(AppPrevInstance() == false); // this process holds the lock
        QLockFile probe(InstanceLockPath());
        QVERIFY(!probe.tryLock(0));
    }

    // Closing the panel saves the settings record; setup mode then ends, a normal start gets its
    // main window back.
    void closingThePanel_data() {
        QTest::addColumn<bool>("setup");
        QTest::newRow("setup mode") << true;
        QTest::newRow("from the main window") << false;
    }
    void closingThePanel() {
        QFETCH(bool, setup);
        store(4);
        if (setup) {
            start(QStringLiteral("-setup"));
        } else {
            Impostazioni() = stored();
            PannelloDiControllo::instance().show();
        }
        QPointer<PannelloDiControllo> panel = &PannelloDiControllo::instance();
        Impostazioni().Lingua = QStringLiteral("English");
        QVERIFY(panel->close());
        QCOMPARE(stored().Lingua, QStringLiteral("English"));
        QCOMPARE(stored().NumeroAvvii, qint16(4));
        QCOMPARE(m_ended, setup ? 1 : 0);
        QCOMPARE(m_mainShown, setup ? 0 : 1);
        QTRY_VERIFY(panel.isNull());
    }

    void runCounter_data() {
        QTest::addColumn<int>("storedRuns"); // -1000 = no record stored
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("no record") << -1000 << 1 << true;
        QTest::newRow("counter 0") << 0 << 1 << true;
        QTest::newRow("counter below zero") << -5 << -4 << true;
        QTest::newRow("second run") << 1 << 2 << false;
        QTest::newRow("later run") << 41 << 42 << false;
        QTest::newRow("one below the ceiling") << 32766 << 32767 << false;
        QTest::newRow("at the ceiling it stays") << 32767 << 32767 << false;
    }
    void runCounter() {
        QFETCH(int, storedRuns);
        QFETCH(int, runs);
        QFETCH(bool, firstRun);
        if (storedRuns != -1000)
            store(qint16(storedRuns));
        start(QString());
        QVERIFY(m_splash);
        QVERIFY(boxes().isEmpty());
        // ScriviReportInfo is the panel's: it is loaded (not shown) only on a first run.
        QCOMPARE(PannelloDiControllo::isLoaded(), firstRun);
        if (firstRun)
            QVERIFY(!PannelloDiControllo::instance().isVisible());
        const ImpostazioniRec rec = stored();
        QCOMPARE(rec.NumeroAvvii, qint16(runs));
        QCOMPARE(rec.Versione, VersionText());
        QCOMPARE(rec.UltimoAvvio, values::fromQDateTime(m_now));
        QCOMPARE(Impostazioni(), rec);
        if (storedRuns != -1000)
            QCOMPARE(rec.Lingua, QStringLiteral("Italiano"));
    }

    void damagedSettingsFileStartsAsAFirstRun() {
        QVERIFY(QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/frame/damaged.settings.json"), settingsFile()));
        start(QString());
        QVERIFY(m_splash && m_splash->isVisible());
        QVERIFY(PannelloDiControllo::isLoaded());
        QCOMPARE(stored().NumeroAvvii, qint16(1));
    }

    // A settings file that cannot be written (a folder stands in its place): the start goes on
    // with the stamped record in memory.
    void unwritableSettingsStartAllTheSame() {
        QVERIFY(QDir().mkpath(settingsFile()));
        start(QString());
        const bool visible = m_splash && m_splash->isVisible();
        const bool running = m_splash && m_splash->KX_Splash_1->isRunning();
        QDir(settingsFile()).removeRecursively();
        QVERIFY(visible);
        QVERIFY(running);
        QVERIFY(boxes().isEmpty());
        QCOMPARE(m_ended, 0);
        QCOMPARE(Impostazioni().NumeroAvvii, qint16(1));
        QCOMPARE(Impostazioni().Versione, VersionText());
        QTest::mouseClick(m_splash->KX_Splash_1, Qt::LeftButton);
        QCOMPARE(m_mainShown, 1);
    }

    void versionText() {
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(VersionText()).hasMatch());
    }

    void splashControlIsSetUp() {
        start(QString());
        QVERIFY(m_splash);
        QVERIFY(m_splash->isVisible());
        QCOMPARE(m_splash->windowTitle(), QStringLiteral("Veltranova"));
        SplashControl* control = m_splash->KX_Splash_1;
        QCOMPARE(control->productName(), QStringLiteral("Veltranova"));
        QCOMPARE(control->description(), QStringLiteral("Gestione veicoli"));
        QCOMPARE(control->version(), VersionText());
        QCOMPARE(control->pictureStyle(), 1);
        QVERIFY(!control->beta());
        QVERIFY(control->isRunning());
        QVERIFY(!VersioneBeta);
        QCOMPARE(NumeroBeta, qint16(1));
        QCOMPARE(m_mainShown, 0); // only when the control has finished
    }

    // The splash is the active window, so a key goes to its control without a click first.
    void splashIsActiveAndCentred() {
        start(QString());
        QVERIFY(m_splash);
        // The splash stays while the main window is built behind it; here it is never ready.
        QObject::disconnect(m_splash->KX_Splash_1, &SplashControl::onScreen, m_splash.data(), nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), m_splash.data());
        const QRect area = m_splash->screen()->availableGeometry();
        QVERIFY(qAbs(m_splash->frameGeometry().center().x() - area.center().x()) <= 8);
        QVERIFY(qAbs(m_splash->frameGeometry().center().y() - area.center().y()) <= 8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_ended, 1);
    }

    void aClickHandsOverToMain() {
        start(QString());
        QVERIFY(m_splash);
        QTest::mouseClick(m_splash->KX_Splash_1, Qt::LeftButton);
        QCOMPARE(m_mainShown, 1);
        QVERIFY(m_main->isVisible());
        QCOMPARE(sharedAppUtility().registeredName(), QStringLiteral("Veltranova"));
        QCOMPARE(sharedAppUtility().registeredVersion(), VersionText());
        QVERIFY(m_splash.isNull() || m_splash->isUnloaded());
        QTRY_VERIFY(m_splash.isNull());
        // No beta build: no beta notice.
        QVERIFY(SharedForm::instance().calls().isEmpty());
        QCOMPARE(m_ended, 0);
    }

    // The main window is built while the splash shows, and the splash ends as soon as it is.
    void finishesWhenTheMainWindowIsReady() {
        m_main->hide();
        const int before = m_mainShown;
        start(QString());
        QVERIFY(m_splash);
        QSignalSpy onScreen(m_splash->KX_Splash_1, &SplashControl::onScreen);
        QSignalSpy finished(m_splash->KX_Splash_1, &SplashControl::finished);
        QVERIFY(!m_main->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(onScreen.size(), 1, 5000);
        QCOMPARE(m_mainShown, before + 1); // built behind the splash
        QCOMPARE(finished.size(), 1);
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_mainShown, before + 1); // and not built again to be shown
    }

    void escapeEndsTheProgram() {
        start(QString());
        QVERIFY(m_splash);
        QTest::keyClick(m_splash->KX_Splash_1, Qt::Key_Escape);
        QCOMPARE(m_ended, 1);
        QCOMPARE(m_mainShown, 0);
        // A click after the abort does not hand over any more.
        QTest::mouseClick(m_splash->KX_Splash_1, Qt::LeftButton);
        QCOMPARE(m_mainShown, 0);
    }

    void betaBuild() {
        start(QString());
        QVERIFY(m_splash);
        m_splash->KX_Splash_1->setBeta(true);
        VersioneBeta = true;
        NumeroBeta = 3;
        QTest::mouseClick(m_splash->KX_Splash_1, Qt::LeftButton);
        QCOMPARE(sharedAppUtility().registeredVersion(), VersionText() + QStringLiteral(" Beta3"));
        const auto& calls = SharedForm::instance().calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].message,
                 QStringLiteral("Questa è una versione in lavorazione (Beta) di Veltranova: controlla "
                                "fra qualche giorno, l'esistenza di una nuova versione: ") +
                     appconfig::withoutScheme(appconfig::web().download));
        QCOMPARE(calls[0].kind, 2);
        QCOMPARE(calls[0].displayTime, 30000);
    }

    void databaseUnreachableStopsTheStart_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a database") << "" << QStringLiteral("non è un database di Veltranova");
        QTest::newRow("folder missing") << "missing/folder/Veltranova.db" << QStringLiteral("non esiste");
        QTest::newRow("read-only file") << "readonly.db" << QStringLiteral("sola lettura");
    }
    void databaseUnreachableStopsTheStart() {
        QFETCH(QString, file);
        QFETCH(QString, why);
        if (file.isEmpty()) {
            databaseUnreachable();
        } else {
            useSharedDatabaseFile(path(file));
            if (file == QLatin1String("readonly.db")) {
                QVERIFY(sharedSDKDatabase().CheckConnessione());
                sharedSDKDatabase().close();
                QVERIFY(QFile::setPermissions(path(file), QFileDevice::ReadOwner));
            }
        }
        QFile::remove(ErrorLogPath());
        store(5);
        start(QString());
        QCOMPARE(boxes().size(), 1);
        // The fixed notice, then why the file was refused; the reason is in the error log too.
        const QString notice = QStringLiteral("Problemi con la connessione al database.\r\n");
        QVERIFY2(boxes()[0].text.startsWith(notice) && boxes()[0].text.contains(why), qPrintable(boxes()[0].text));
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("Error.Description: ") + boxes()[0].text.mid(notice.size())),
                 qPrintable(logged));
        QVERIFY(logged.contains(QStringLiteral("Procedure: Splash.CheckDatabase")));
        QCOMPARE(boxes()[0].title, QStringLiteral("Problema critico di collegamento al database!"));
        QCOMPARE(boxes()[0].icon, dialogs::Icon::Critical);
        QCOMPARE(boxes()[0].buttons, dialogs::Buttons::Ok);
        QCOMPARE(m_ended, 1);
        // Before the splash control was set up; no settings read or written.
        QVERIFY(m_splash.isNull() || !m_splash->isVisible());
        if (m_splash)
            QVERIFY(m_splash->KX_Splash_1->productName().isEmpty());
        QCOMPARE(stored().NumeroAvvii, qint16(5));
        QCOMPARE(Impostazioni().NumeroAvvii, qint16(0));
        QCOMPARE(m_mainShown, 0);
        if (file.contains(QLatin1String("missing")))
            QVERIFY(!QFileInfo::exists(path(file)));
    }

    void emptyDate() {
        QCOMPARE(GetEmptyDate(), values::kEmptyDate);
        QCOMPARE(values::formatDate(GetEmptyDate(), QStringLiteral("dd/mm/yyyy")), QStringLiteral("30/12/1899"));
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
