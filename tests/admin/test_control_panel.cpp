// The control panel offscreen: margins, the scrolling option, the SQL console, compaction, the
// database type and leaving the panel, with scripted dialogs and the program's end recorded.

#include "admin/PannelloDiControllo.h"
#include "support/DatabaseFixture.h"
#include "support/MainFixture.h"

#include "frame/FunzioniVeltranova.h"
#include "platform/ButtonPlus.h"
#include "platform/TabStrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

class TestControlPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> m_fixture;
    QWidget m_mainWindow;
    int m_locationDialogs = 0;

    MainFixture& f() { return *m_fixture; }

    // A freshly loaded panel, in setup mode when asked.
    PannelloDiControllo& panel(bool setup) {
        PannelloDiControllo::unload();
        PannelloDiControllo& p = PannelloDiControllo::instance();
        if (setup)
            p.set_OnlySetUp();
        return p;
    }

    static QList<SharedForm::Call> popupsOf(qint32 kind) {
        QList<SharedForm::Call> found;
        for (const SharedForm::Call& c : SharedForm::instance().calls())
            if (c.kind == kind)
                found.append(c);
        return found;
    }
    static bool popupShown(const QString& text) {
        for (const SharedForm::Call& c : SharedForm::instance().calls())
            if (c.message == text)
                return true;
        return false;
    }
    static bool tableExists(const QString& name) {
        QSqlQuery q(sharedSDKDatabase().connection());
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(name));
        return q.next() && q.value(0).toInt() == 1;
    }
    // Types the statement into the console and presses Enter, answering the question.
    static void runConsole(PannelloDiControllo& p, MainFixture& fx, const QString& sql, dialogs::Answer answer) {
        p.Text_SqlContainer->setPlainText(sql);
        fx.dialogs.queueAnswer(answer);
        QTest::keyClick(p.Text_SqlContainer, Qt::Key_Return);
    }

    // A row for each way the panel runs (column "setup").
    static void bothModes() {
        QTest::addColumn<bool>("setup");
        QTest::newRow("normal") << false;
        QTest::newRow("setup") << true;
    }

private slots:
    void initTestCase() {
        m_fixture = std::make_unique<MainFixture>();
        ButtonPlus::setMenuPopupsEnabled(false);
        setMainWindowFactory([this] { return &m_mainWindow; });
        PannelloDiControllo::setConfiguraAccessHook([this] { ++m_locationDialogs; });
    }
    void init() {
        f().reset();
        m_mainWindow.hide();
        m_locationDialogs = 0;
    }
    void cleanupTestCase() {
        PannelloDiControllo::unload();
        PannelloDiControllo::setConfiguraAccessHook({});
        setMainWindowFactory({});
    }

    void windowHasItsControls() {
        PannelloDiControllo& p = panel(false);
        QCOMPARE(p.windowTitle(), QStringLiteral("Veltranova::Pannello di controllo"));
        QCOMPARE(p.SmartTab_Opzioni->count(), 2);
        QCOMPARE(p.SmartTab_Opzioni->tabCaption(0), QStringLiteral("Vari"));
        QCOMPARE(p.SmartTab_Opzioni->tabCaption(1), QStringLiteral("Database"));
        QCOMPARE(p.Texttop->toolTip(), QStringLiteral("Distanza dal margine superiore"));
        QCOMPARE(p.Text_SqlContainer->palette().color(QPalette::Text), QColor(192, 192, 192));
        QVERIFY(p.menu_menu->isVisible());
        QVERIFY(p.menu_uscita->isVisible());
    }

    void marginsAreReadBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("margin");
        QTest::newRow("point rounds up") << "12.6" << 13;
        QTest::newRow("comma stops the number") << "12,6" << 12;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("beyond 16 bits") << "40000" << 0;
        QTest::newRow("half to even down") << "12.5" << 12;
        QTest::newRow("half to even up") << "13.5" << 14;
        QTest::newRow("blanks skipped") << " 1 2 " << 12;
        QTest::newRow("letters after the number") << "7mm" << 7;
        QTest::newRow("negative half") << "-3.5" << -4;
        QTest::newRow("exponent") << "1e2" << 100;
        QTest::newRow("rounds out of range") << "32767.5" << 0;
        QTest::newRow("lowest") << "-32768" << -32768;
        QTest::newRow("empty") << "" << 0;
    }
    void marginsAreReadBack() {
        QFETCH(QString, text);
        QFETCH(int, margin);
        PannelloDiControllo& p = panel(false);
        p.Textsx->setText(text);
        p.Textbottom->setText(QStringLiteral("5"));
        p.SaveImpostazioni();
        QCOMPARE(int(Impostazioni().Margini.Left), margin);
        const ImpostazioniRec stored = sharedSettingsStore().ReadImpostazioni(true);
        QCOMPARE(int(stored.Margini.Left), margin);
        QCOMPARE(int(stored.Margini.Bottom), 5);
        QVERIFY(f().endCodes.isEmpty());
    }

    void setupModeLoadsTheStoredRecord() {
        ImpostazioniRec rec;
        rec.Margini.Top = 42;
        rec.BloccaScrolling = true;
        sharedSettingsStore().WriteImpostazioni(rec, true);
        PannelloDiControllo& p = panel(true);
        QVERIFY(p.OnlySetUp);
        QVERIFY(!p.menu_menu->isVisible());
        QVERIFY(p.menu_uscita->isVisible());
        QCOMPARE(p.Texttop->text(), QStringLiteral("42"));
        QCOMPARE(Impostazioni().Versione, VersionText());
        QVERIFY(p.ButtonPlus_Options->isPressed());
    }

    void scrollingOptionToggles() {
        PannelloDiControllo& p = panel(false);
        const QImage red = p.Image_LedRosso.toImage();
        const QImage green = p.Image_LedVerde.toImage();
        QVERIFY(red != green);
        auto shown = [&] { return p.ButtonPlus_Options->icon().pixmap(16, 16).toImage(); };
        QVERIFY(!p.ButtonPlus_Options->isPressed());
        QCOMPARE(shown(), red);
        p.ButtonPlus_Options->click();
        QVERIFY(Impostazioni().BloccaScrolling);
        QVERIFY(p.ButtonPlus_Options->isPressed());
        QCOMPARE(shown(), green);
        p.ButtonPlus_Options->click();
        QVERIFY(!Impostazioni().BloccaScrolling);
        QVERIFY(!p.ButtonPlus_Options->isPressed());
        QCOMPARE(shown(), red);
    }

    void consoleAnsweredYesRunsNothing() {
        PannelloDiControllo& p = panel(false);
        runConsole(p, f(), QStringLiteral("CREATE TABLE Prova (x)"), dialogs::Answer::Yes);
        QVERIFY(!tableExists(QStringLiteral("Prova")));
        QCOMPARE(f().questions().size(), 1);
        QCOMPARE(f().questions().first().title, QStringLiteral("Query run"));
        QCOMPARE(popupsOf(2).size(), 1);
        QVERIFY(!popupShown(QStringLiteral("Query sql eseguita correttamente")));
    }

    void consoleRunsAGoodStatement() {
        PannelloDiControllo& p = panel(false);
        runConsole(p, f(), QStringLiteral("  CREATE TABLE Prova (x)  "), dialogs::Answer::No);
        QVERIFY(tableExists(QStringLiteral("Prova")));
        QVERIFY(popupShown(QStringLiteral("Query sql eseguita correttamente")));
        QVERIFY(p.Text_SqlContainer->toPlainText().trimmed().isEmpty());
        QCOMPARE(p.Text_SqlContainer->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::WindowText));
    }

    void consoleShowsTheErrorOfABadStatement() {
        PannelloDiControllo& p = panel(true);
        runConsole(p, f(), QStringLiteral("SELEKT 1"), dialogs::Answer::No);
        QVERIFY(!popupShown(QStringLiteral("Query sql eseguita correttamente")));
        const QList<SharedForm::Call> errors = popupsOf(1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().message.startsWith(QStringLiteral("PannelloDiControllo.SqlContainer: ")));
        QCOMPARE(p.Text_SqlContainer->toPlainText().trimmed(), QStringLiteral("SELEKT 1"));
        // Still usable.
        runConsole(p, f(), QStringLiteral("CREATE TABLE Dopo (x)"), dialogs::Answer::No);
        QVERIFY(tableExists(QStringLiteral("Dopo")));
    }

    void consoleInterruptsALongStatement() {
        PannelloDiControllo& p = panel(false);
        p.sqlLimitMs = 200;
        QElapsedTimer timer;
        timer.start();
        runConsole(p, f(),
                   QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                  "SELECT count(*) FROM c"),
                   dialogs::Answer::No);
        QVERIFY(timer.elapsed() < 20000);
        QVERIFY(popupShown(QStringLiteral("Query sql interrotta: superato il tempo massimo di esecuzione")));
        QVERIFY(!popupShown(QStringLiteral("Query sql eseguita correttamente")));
        SharedForm::instance().clearCalls();
        runConsole(p, f(), QStringLiteral("CREATE TABLE Dopo (x)"), dialogs::Answer::No);
        QVERIFY(tableExists(QStringLiteral("Dopo")));
        QVERIFY(popupShown(QStringLiteral("Query sql eseguita correttamente")));
    }

    void compactionOnlyInSetupMode() {
        PannelloDiControllo& p = panel(false);
        p.ButtonPlus_AccessCompactRepair->click();
        QVERIFY(popupShown(QStringLiteral("Questa manutenzione è consentita unicamente avviando Veltranova in "
                                          "modalità Configurazione")));
        QCOMPARE(SharedForm::instance().calls().size(), 1);
        QVERIFY(f().questions().isEmpty());
    }

    void compactionOfASoundDatabase() {
        PannelloDiControllo& p = panel(true);
        f().dialogs.queueAnswer(dialogs::Answer::Yes);
        p.ButtonPlus_AccessCompactRepair->click();
        QCOMPARE(f().questions().size(), 1);
        QCOMPARE(f().questions().first().title, QStringLiteral("Richiesta compressione archivi"));
        QVERIFY(popupShown(QStringLiteral("Scollegare tutte le istanze di Veltranova eccetto la corrente!")));
        QVERIFY(popupShown(QStringLiteral("Operazione ultimata: eventuali problemi sono stati visualizzati")));
        QVERIFY(popupsOf(1).isEmpty());
        QVERIFY(f().endCodes.isEmpty());
    }

    void compactionAnsweredNoDoesNothing() {
        PannelloDiControllo& p = panel(true);
        f().dialogs.queueAnswer(dialogs::Answer::No);
        p.Manutenzione();
        QVERIFY(!popupShown(QStringLiteral("Operazione ultimata: eventuali problemi sono stati visualizzati")));
    }

    void compactionShowsEachProblemOnce() {
        const QString path = f().tmp.filePath(QStringLiteral("damaged.db"));
        QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/db/revision1.db"), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        useSharedDatabaseFile(path);
        QVERIFY(sharedSDKDatabase().CheckConnessione());
        QVERIFY(SdkFixture::damageVehiclesPage(sharedSDKDatabase(), path));

        PannelloDiControllo& p = panel(true);
        SharedForm::instance().clearCalls();
        f().dialogs.queueAnswer(dialogs::Answer::Yes);
        p.Manutenzione();
        QStringList shown;
        for (const SharedForm::Call& c : popupsOf(1))
            shown.append(c.message);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.size(), QSet<QString>(shown.begin(), shown.end()).size()); // no problem twice
        QVERIFY(popupShown(QStringLiteral("Operazione ultimata: eventuali problemi sono stati visualizzati")));
    }

    void choosingTheEmbeddedDatabaseEndsTheProgram_data() { bothModes(); }
    void choosingTheEmbeddedDatabaseEndsTheProgram() {
        QFETCH(bool, setup);
        PannelloDiControllo& p = panel(setup);
        p.ButtonPlus_DB->click();
        QCOMPARE(p.ButtonPlus_DB->menuItemCount(), 1);
        QCOMPARE(p.ButtonPlus_DB->menuItem(0).caption, QStringLiteral("Veltranova.db (SQLite)"));
        QVERIFY(p.ButtonPlus_DB->menuItem(0).checked);
        QVERIFY(p.ButtonPlus_AccessCompactRepair->isEnabled());
        QCOMPARE(p.Image_topright->toolTip(), sharedSDKDatabase().GetDescrizioneDatabase());
        QVERIFY(p.ButtonPlus_DB->chooseMenuItem(0));
        QCOMPARE(m_locationDialogs, 1);
        QCOMPARE(sharedDatabaseConfig().GetTipoDatabase(), DatabaseConfig::kTipoEmbedded);
        QCOMPARE(f().questions().size(), 1);
        QCOMPARE(f().questions().first().text, QStringLiteral("Veltranova adesso si chiuderà: riaprirlo nuovamente!"));
        QCOMPARE(f().questions().first().title, QApplication::applicationName());
        QCOMPARE(f().endCodes, QList<int>{0});
    }

    void closingTheWindow_data() { bothModes(); }
    void closingTheWindow() {
        QFETCH(bool, setup);
        PannelloDiControllo& p = panel(setup);
        p.show();
        p.Textrx->setText(QStringLiteral("9"));
        p.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!PannelloDiControllo::isLoaded());
        QCOMPARE(sharedSettingsStore().ReadImpostazioni(true).Margini.Right, qint16(9));
        QCOMPARE(m_mainWindow.isVisible(), !setup);
        QCOMPARE(f().endCodes, setup ? QList<int>{0} : QList<int>{});
    }

    void consoleSelectsItsTextOnFocus() {
        PannelloDiControllo& p = panel(false);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(p.Text_SqlContainer, &focus);
        QCOMPARE(p.Text_SqlContainer->textCursor().selectedText().size(), p.Text_SqlContainer->toPlainText().size());
        QVERIFY(p.Text_SqlContainer->textCursor().hasSelection());
    }

    void helpOpensTheGuide() {
        QDir().mkpath(GetCartella(6));
        const QString guide = GetCartella(6) + QStringLiteral("Veltranova_help.htm");
        QFile file(guide);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        PannelloDiControllo& p = panel(false);
        p.help_menu->trigger();
        QCOMPARE(f().opener.opened().size(), 1);
        QCOMPARE(QUrl(f().opener.opened().first()).toLocalFile(), guide);
    }

    void menuEntries() {
        PannelloDiControllo& p = panel(false);
        p.Texttop->setText(QStringLiteral("3"));
        p.default_menu->trigger();
        QCOMPARE(sharedSettingsStore().ReadImpostazioni(true).Margini.Top, qint16(3));
        QVERIFY(f().endCodes.isEmpty());
        p.menu_uscita->trigger();
        QCOMPARE(f().endCodes, QList<int>{0});
        f().endCodes.clear();
        PannelloDiControllo& q = panel(false);
        q.menu_menu->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!PannelloDiControllo::isLoaded());
        QVERIFY(m_mainWindow.isVisible());
        QVERIFY(f().endCodes.isEmpty());
    }
};

QTEST_MAIN(TestControlPanel)
#include "test_control_panel.moc"
