// The main window as a shell: what it shows after loading, its menus, the backup advice, the
// close question and the exit, F5, resizing, the tabs' accordion, the web entries and the
// languages menu.

#include "support/MainFixture.h"

#include "frame/ListViewHandling.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/services/AppConfig.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>

namespace {

// On X11 desktops a line edit binds Ctrl+U itself (delete up to the line start) and claims the
// key before the window's shortcuts see it. The offscreen platform follows another key scheme,
// so a box is given that binding here, as an event filter installed after the window's.
class DeleteToLineStart : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent*>(event)->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_U))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the box claims the key, as a line edit does in its own handler
            return false;
        }
        auto* box = static_cast<QLineEdit*>(watched);
        box->setSelection(0, box->cursorPosition());
        box->del();
        return true;
    }
};

} // namespace

class TestMainShell : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    static QList<ListView*> lists(Main& w) {
        RecordLists& l = w.Lists();
        return {l.ListView_AttivitaProgrammate,  l.ListView_RilevamentiKM, l.ListView_ScadenzeData,
                l.ListView_ScadenzeKM,           l.ListView_Costi,         l.ListView_SchedeCarburante,
                l.ListView_PartiUsuraRilevamenti};
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void loadOnEmptyDatabase() {
        auto w = f->newMain();
        QVERIFY(w->isLoaded());
        QCOMPARE(w->windowTitle(), QStringLiteral("Veltranova v 1.0.0 - www.veltranova.example"));
        QCOMPARE(w->SmartTab_Main->count(), Main::kTabCount);
        QCOMPARE(w->SmartTab_Main->selectedTab(), 0);
        QCOMPARE(w->TargaCorrente(), QString());

        // Command section first, complete; the vehicle section closed and counting 0.
        ExplorerBar* bar = w->vbalExplorerBarCtl_Main;
        QCOMPARE(bar->sectionCount(), 2);
        QCOMPARE(bar->sectionAt(0)->key(), QStringLiteral("GestioneVeicoli"));
        QCOMPARE(bar->sectionAt(0)->title(), GetText("402"));
        QCOMPARE(bar->sectionAt(1)->key(), QStringLiteral("Veicoli"));
        QCOMPARE(bar->sectionAt(1)->title(), QStringLiteral("Veicoli: 0"));
        QCOMPARE(bar->sectionAt(1)->state(), int(ExplorerBarSection::Closed));
        QCOMPARE(bar->sectionAt(1)->entryCount(), 0);
        QStringList keys;
        for (const ExplorerBarEntry* e : bar->sectionAt(0)->entries())
            keys << e->key() + QLatin1Char('=') + e->text();
        QCOMPARE(keys, (QStringList{QStringLiteral("NuovoVeicolo=") + GetText("405"),
                                    QStringLiteral("SalvaVeicolo=") + GetText("408"),
                                    QStringLiteral("EliminaVeicolo=") + GetText("414"),
                                    QStringLiteral("DuplicaVeicolo=") + GetText("411")}));
        QCOMPARE(bar->sectionAt(0)->entryAt(0)->iconIndex(), 0);
        QCOMPARE(bar->sectionAt(0)->entryAt(2)->iconIndex(), 3);
        QCOMPARE(bar->sectionAt(0)->entryAt(0)->tooltip(), GetText("406"));

        // The seven lists have their columns and no rows.
        const QList<int> columns{6, 3, 7, 7, 5, 7, 4};
        const QList<ListView*> l = lists(*w);
        for (int i = 0; i < l.size(); ++i) {
            QCOMPARE(l[i]->columnCount(), columns[i]);
            QCOMPARE(l[i]->itemCount(), 0);
        }
        // First start: the reminder date is only stamped, no advice.
        QVERIFY(MainFixture::popups().isEmpty());
        QVERIFY(!values::isEmptyDate(Impostazioni().DataPromemoriaBackup));
        // The vehicle tab carries the editor, each record tab its list.
        QVERIFY(w->TabPage(0)->isAncestorOf(w->Text_Veicolo[7]));
        QVERIFY(w->TabPage(3)->isAncestorOf(w->Lists().ListView_ScadenzeKM));
        QVERIFY(w->TabPage(6)->isAncestorOf(w->Lists().ListView_PartiUsuraRilevamenti));
    }

    void tabs_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        const char* rows[][2] = {{"Veicolo", "Informazioni generiche del mezzo"},
                                 {"Attività", "Inserisci qui le azioni manutentive del tuo mezzo"},
                                 {"Rilevamenti", "Inserisci qui i rilevamenti periodici"},
                                 {"Scadenze", "Elenco delle scadenze relative al mezzo selezionato"},
                                 {"Costi", "Insrisci qui i costi relativi al mezzo selezionato"},
                                 {"Schede carburante", "Inserisci qui i rifornimenti"},
                                 {"Usura", "Inserisci qui le parti ad usura ed il loro utilizzo"}};
        for (int t = 0; t < 7; ++t)
            QTest::addRow("tab %d", t) << t << QString::fromUtf8(rows[t][0]) << QString::fromUtf8(rows[t][1]);
    }
    void tabs() {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        // Before loading: the window's own design; after loading: the Italian language file.
        Main design;
        QCOMPARE(design.SmartTab_Main->tabCaption(tab), caption);
        QCOMPARE(design.SmartTab_Main->tabTooltip(tab), tooltip);
        auto w = f->newMain();
        QCOMPARE(w->SmartTab_Main->tabCaption(tab), caption);
        QCOMPARE(w->SmartTab_Main->tabTooltip(tab), tooltip);
    }

    void menus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char* menu, const char* name, const char* caption, bool enabled) {
            QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                                << enabled;
        };
        row("Main_menu_base", "menu_uscita", "Uscita", true);
        row("Main_menu_base", "menu_PannelloDiControllo", "Pannello di controllo", false);
        row("menu_scadenze", "menu_scadenze_visualizza", "Visualizza", true);
        row("menu_scadenze", "menu_scadenze_visualizza_tutte", "Visualizza tutte", true);
        row("menu_report", "menu_report_stampa_corrente", "Stampa veicolo corrente", true);
        row("menu_report", "menu_report_stampa_tutti", "Stampa tutti i veicoli", true);
        row("menu_report_opzioni", "menu_report_stampa_opzioni_filtraData", "Filtra per data", true);
        row("menu_report_opzioni", "menu_report_stampa_opzioni_costi", "Stampa costi", true);
        row("menu_report_opzioni", "menu_report_stampa_schedeCarburante", "Stampa schede carburanti", true);
        row("menu_report_opzioni", "menu_report_stampa_opzioni_Scadenze", "Stampa scadenze", true);
        row("menu_report_opzioni", "menu_report_stampa_opzioni_rilevazioni", "Stampa rilevazioni", true);
        row("menu_report_opzioni", "menu_report_stampa_opzioni_partiUsura", "Stampa parti ad usura", true);
        row("menu_export", "menu_export_Excel", "Esporta in Excel", true);
        row("menu_export", "menu_export_HTML", "Esporta in HTML", true);
        row("menu_export", "menu_export_PDF", "Esporta in PDF", true);
        row("menu_export", "menu_export_TIFF", "Esporta in TIFF", true);
        row("menu_export", "menu_export_Word", "Esporta in Word", true);
        row("menu_export", "menu_export_tutti", "Esporta tutti i veicoli", true);
        row("menu_archivetta", "menu_archivetta_banche", "Banche", true);
        row("menu_archivetta", "menu_archivetta_codici_postali", "Codici postali", true);
        row("menu_archivetta", "menu_archivetta_codici_catastali", "Codici catastali", true);
        row("menu_archivetta", "menu_archivetta_prefissi_telefonici_nazionali", "Prefissi telefonici nazionali", true);
        row("menu_archivetta", "menu_archivetta_prefissi_telefonici_internazionali",
            "Prefissi telefonici internazionali", true);
        row("menu_archivetta", "menu_archivetta_codice_fiscale", "Codice fiscale", true);
        row("menu_archivetta", "menu_archivetta_data_aggiornamento", "Data aggiornamento", true);
        row("menu_help", "menu_guida", "Guida", true);
        row("menu_help", "menu_supporto", "Supporto tecnico on line", true);
        row("menu_help", "menu_update", "Aggiornamenti", true);
        row("menu_help", "menu_info", "Info commerciali", true);
        row("menu_help", "menu_email", "Manda una email", true);
        row("menu_help", "menu_website", "Sito web", true);
    }
    void menus() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        auto w = f->newMain();
        auto* m = w->findChild<QMenu*>(menu);
        QVERIFY(m);
        QAction* a = nullptr;
        for (QAction* candidate : m->actions())
            if (candidate->objectName() == name)
                a = candidate;
        QVERIFY2(a, "the entry is not in its menu");
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void menuBarOrderAndShortcuts() {
        auto w = f->newMain();
        QStringList titles;
        for (QAction* a : w->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("&Navigazione"), QStringLiteral("&Scadenze"), QStringLiteral("&Report"),
                              QStringLiteral("E&xport"), QStringLiteral("&Archivetta"), QStringLiteral("&Help")}));
        QCOMPARE(w->menu_uscita->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
        QCOMPARE(w->menu_report_stampa_corrente->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // The print options start with every section on and the date filter off.
        QVERIFY(!w->menu_report_stampa_opzioni_filtraData->isChecked());
        for (QAction* a : {w->menu_report_stampa_opzioni_costi, w->menu_report_stampa_schedeCarburante,
                           w->menu_report_stampa_opzioni_Scadenze, w->menu_report_stampa_opzioni_rilevazioni,
                           w->menu_report_stampa_opzioni_partiUsura})
            QVERIFY(a->isChecked());
    }

    void backupAdviceAfterTenDays_data() {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("shown");
        QTest::newRow("10 days") << 10 << false;
        QTest::newRow("11 days") << 11 << true;
    }
    void backupAdviceAfterTenDays() {
        QFETCH(int, daysAgo);
        QFETCH(bool, shown);
        Impostazioni().DataPromemoriaBackup = values::fromQDateTime(appclock::now().addDays(-daysAgo));
        auto w = f->newMain();
        const QString advice =
            QStringLiteral("Veltranova ti consiglia di effettuare una copia di sicurezza dei tuoi dati!");
        QCOMPARE(MainFixture::popupTexts(2).contains(advice), shown);
        if (shown) {
            QCOMPARE(MainFixture::popups().first().secs, qint16(10));
            QCOMPARE(MainFixture::popups().first().displayTime, 30000);
        }
        // The next activation finds the stamp fresh; eleven days later it advises again, as a notice.
        MainFixture::clearPopups();
        w->Form_Activate();
        QVERIFY(MainFixture::popups().isEmpty());
        appclock::setNow(appclock::now().addDays(11));
        w->Form_Activate();
        QCOMPARE(MainFixture::popupTexts(0), QStringList{advice});
        appclock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }

    void closeAsksAndStays_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void closeAsksAndStays() {
        QFETCH(bool, yes);
        auto w = f->newMain();
        Impostazioni().Lingua = QStringLiteral("Italiano");
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(MainFixture::popupTexts(0), QStringList{GetText("391")});
        const auto asked = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, GetText("392"));
        QCOMPARE(asked[0].title, GetText("393"));
        QCOMPARE(asked[0].buttons, dialogs::Buttons::YesNo);
        QCOMPARE(asked[0].icon, dialogs::Icon::Question);
        QCOMPARE(f->endCodes, yes ? QList<int>{0} : QList<int>{});
        // Yes saved the settings record and the layouts; No saved nothing.
        QCOMPARE(sharedSettingsStore().ReadImpostazioni().Lingua, yes ? QStringLiteral("Italiano") : QString());
        QCOMPARE(sharedSettingsStore().GetKeyStore().ReadValue(sharedSettingsStore().GetRootKey(),
                                                               QStringLiteral("SmartTab_Main.ListView_Costi"),
                                                               QStringLiteral("ColumnsCount")),
                 yes ? QStringLiteral("5") : QString());
    }

    void exitEntryEndsWithoutQuestion() {
        auto w = f->newMain();
        Impostazioni().Lingua = QStringLiteral("Italiano");
        const int writes = sharedSettingsStore().fileWrites();
        w->menu_uscita->trigger();
        QCOMPARE(f->endCodes, QList<int>{0});
        // The record and the seven layouts reach the file in one write.
        QCOMPARE(sharedSettingsStore().fileWrites(), writes + 1);
        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(MainFixture::popups().isEmpty());
        QCOMPARE(sharedSettingsStore().ReadImpostazioni().Lingua, QStringLiteral("Italiano"));
        // All seven layouts are stored.
        for (ListView* list : lists(*w))
            QCOMPARE(sharedSettingsStore().GetKeyStore().ReadValue(
                         sharedSettingsStore().GetRootKey(), QStringLiteral("SmartTab_Main.") + list->objectName(),
                         QStringLiteral("ColumnsCount")),
                     QString::number(list->columnCount()));
    }

    void layoutsSurviveARestart() {
        {
            auto w = f->newMain();
            ListView* costi = w->Lists().ListView_Costi;
            costi->setColumnWidth(1, 4500);
            QVERIFY(costi->setColumnOrder({4, 3, 2, 1, 0}));
            w->Uscita();
        }
        auto w = f->newMain();
        ListView* costi = w->Lists().ListView_Costi;
        QCOMPARE(costi->columnWidth(1), 4500.0);
        QCOMPARE(costi->columnOrder(), (QList<int>{4, 3, 2, 1, 0}));
    }

    void f5ReloadsTheCurrentVehicle() {
        auto w = f->newMain();
        // Keys reach only the active window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // No vehicle: nothing to reload, nothing shown.
        QTest::keyClick(w->Text_Veicolo[0], Qt::Key_F5);
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 0);
        QVERIFY(MainFixture::popups().isEmpty());

        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        w->LoadVeicolo();
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 0);
        f->addReading(id, QDate(2024, 3, 1), 1500);
        QTest::keyClick(w->Text_Veicolo[3], Qt::Key_F5);
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 1);
        // The key went to the window, not into the box.
        QCOMPARE(w->Text_Veicolo[3]->text(), QString());
    }

    void shortcutsWinOverTheBoxes_data() {
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("ends");    // Uscita ran
        QTest::addColumn<bool>("reloads"); // the current vehicle's records were read again
        QTest::newRow("Uscita, Ctrl+U") << QKeySequence(Qt::CTRL | Qt::Key_U) << true << false;
        QTest::newRow("Stampa veicolo corrente, Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << false << false;
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << false << true;
        QTest::newRow("Shift+F5") << QKeySequence(Qt::SHIFT | Qt::Key_F5) << false << true;
    }
    void shortcutsWinOverTheBoxes() {
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, ends);
        QFETCH(bool, reloads);
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        f->addReading(id, QDate(2024, 3, 1), 1500);
        QLineEdit* box = w->Text_Veicolo[2];
        QVERIFY(box->isVisible());
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->end(false);
        QCOMPARE(box->text(), QStringLiteral("Panda"));
        DeleteToLineStart binding;
        box->installEventFilter(&binding);
        const QKeyCombination key = shortcut[0];
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        QCOMPARE(box->text(), QStringLiteral("Panda"));
        QCOMPARE(f->endCodes, ends ? QList<int>{0} : QList<int>{});
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), reloads ? 1 : 0);
        // The table holds every shortcut of the window.
        QSet<QKeySequence> all;
        for (const QAction* a : w->findChildren<QAction*>())
            if (!a->shortcut().isEmpty())
                all.insert(a->shortcut());
        QCOMPARE(all, (QSet<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_P),
                                          QKeySequence(Qt::Key_F5)}));
    }

    void sharedDatabaseErrorsReachThePopup() {
        auto w = f->newMain();
        MainFixture::clearPopups();
        // The console's statement, reporting its failure.
        const EsitoQueryRec esito =
            sharedSDKDatabase().ExecuteSql(QStringLiteral("SELECT Nulla FROM TabellaCheNonEsiste"),
                                           QStringLiteral("PannelloDiControllo.SqlContainer"), true, 1);
        QVERIFY(esito.Stato != 0);
        const QStringList shown = MainFixture::popupTexts(1);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(QLatin1String("PannelloDiControllo.SqlContainer: ")), qPrintable(shown[0]));
        QCOMPARE(MainFixture::popups().size(), 1);
        // Once the window is gone nobody shows it any more.
        w.reset();
        MainFixture::clearPopups();
        emit sharedSDKDatabase().Error(QStringLiteral("dopo"));
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void clickIntoAVehicleBoxSelectsItsText() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        w->Text_Veicolo[7]->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->Text_Veicolo[7]);
        QLineEdit* box = w->Text_Veicolo[2];
        const QPoint inside(6, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, inside);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("Panda"));
        // A second click in the same box places the caret.
        QCoreApplication::processEvents();
        QTest::mouseClick(box, Qt::LeftButton, {}, inside);
        QVERIFY(!box->hasSelectedText());
        QCOMPARE(box->cursorPosition(), box->cursorPositionAt(inside));
    }

    void resizeKeepsContainerBesideBar() {
        auto w = f->newMain();
        const int bar = w->vbalExplorerBarCtl_Main->width();
        w->resize(900, 600);
        QCOMPARE(w->Picture_Container->width(), (900 - bar) * 98 / 100);
        const int before = w->Picture_Container->width();
        w->resize(bar / 2, 600);
        if (w->width() >= bar)
            QSKIP("the window system keeps the window wider than the bar");
        QCOMPARE(w->Picture_Container->width(), before);
    }

    void tabChangeDrivesTheAccordion() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        ExplorerBarSection* gestione = w->barSection(QStringLiteral("GestioneVeicoli"));
        ExplorerBarSection* veicoli = w->barSection(QStringLiteral("Veicoli"));
        QVERIFY(gestione->isOpen());
        QVERIFY(veicoli->isOpen());
        w->SmartTab_Main->selectTab(3);
        QCOMPARE(w->SezioneEspansa, GetText("397"));
        QVERIFY(veicoli->isOpen());
        w->SmartTab_Main->selectTab(0);
        QCOMPARE(w->SezioneEspansa, QStringLiteral("GestioneVeicoli"));
        QVERIFY(gestione->isOpen());
        QVERIFY(!veicoli->isOpen());
        w->SmartTab_Main->selectTab(5);
        QVERIFY(veicoli->isOpen());
        QVERIFY(!gestione->isOpen());
        // With scrolling locked the accordion does nothing.
        Impostazioni().BloccaScrolling = true;
        w->SmartTab_Main->selectTab(0);
        QVERIFY(veicoli->isOpen());
        QVERIFY(!gestione->isOpen());
        Impostazioni().BloccaScrolling = false;
    }

    void sectionStateIsStored() {
        {
            auto w = f->newMain();
            ExplorerBarSection* gestione = w->barSection(QStringLiteral("GestioneVeicoli"));
            QVERIFY(gestione->isOpen());
            gestione->clickHeader();
            QVERIFY(!gestione->isOpen());
            QCOMPARE(sharedSettingsStore().GetIntValue(QStringLiteral("GestioneVeicoli")), qint16(0));
            w->barSection(QStringLiteral("Veicoli"))->clickHeader();
            QCOMPARE(sharedSettingsStore().GetIntValue(QStringLiteral("Veicoli")), qint16(1));
        }
        auto w = f->newMain();
        QVERIFY(!w->barSection(QStringLiteral("GestioneVeicoli"))->isOpen());
        // Only the command section's state is read back: with no vehicle the list stays closed.
        QVERIFY(!w->barSection(QStringLiteral("Veicoli"))->isOpen());
    }

    void webEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        const appconfig::WebAddresses& web = appconfig::web();
        QTest::newRow("supporto") << QStringLiteral("menu_supporto") << web.forum;
        QTest::newRow("update") << QStringLiteral("menu_update") << web.download;
        QTest::newRow("info") << QStringLiteral("menu_info") << web.info;
        QTest::newRow("website") << QStringLiteral("menu_website") << web.home;
        // The mail program, not a web page named after the address.
        QTest::newRow("email") << QStringLiteral("menu_email") << QStringLiteral("mailto:") + web.email;
    }
    void webEntries() {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        auto w = f->newMain();
        w->findChild<QAction*>(entry)->trigger();
        QCOMPARE(f->opener.opened(), QList<QString>{target});
        // A page that cannot be opened is passed over in silence.
        f->opener.clear();
        f->opener.result = false;
        w->findChild<QAction*>(entry)->trigger();
        f->opener.result = true;
        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void helpEntryOpensTheHelpPage() {
        const QString help = f->programFolder() + QStringLiteral("Help/");
        QDir().mkpath(help);
        QFile page(help + QStringLiteral("Veltranova_help.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        auto w = f->newMain();
        w->menu_guida->trigger();
        QCOMPARE(f->opener.opened().size(), 1);
        QVERIFY(f->opener.opened().first().endsWith(QLatin1String("Help/Veltranova_help.htm")));
    }

    void languageMenuSwitchesAndIsRemembered() {
        {
            auto w = f->newMain();
            QStringList items;
            for (QAction* a : w->menu_kx_languages)
                items << a->text() + QLatin1Char('/') + a->data().toString() + (a->isChecked() ? "*" : "");
            // First run: no language stored, so none is checked.
            QCOMPARE(items, (QStringList{QStringLiteral("&Italiano/Italiano"), QStringLiteral("&English/English")}));
            w->menu_kx_languages[1]->trigger();
            QCOMPARE(w->SmartTab_Main->tabCaption(0), QStringLiteral("Vehicle"));
            QCOMPARE(w->menu_uscita->text(), QStringLiteral("Exit"));
            QCOMPARE(Impostazioni().Lingua, QStringLiteral("English"));
            QVERIFY(w->menu_kx_languages[1]->isChecked());
            QVERIFY(!w->menu_kx_languages[0]->isChecked());
            w->Uscita();
        }
        // The next start opens in the chosen language, listed first and checked.
        Impostazioni() = sharedSettingsStore().ReadImpostazioni();
        auto w = f->newMain();
        QCOMPARE(w->menu_kx_languages[0]->data().toString(), QStringLiteral("English"));
        QVERIFY(w->menu_kx_languages[0]->isChecked());
        QCOMPARE(w->SmartTab_Main->tabCaption(0), QStringLiteral("Vehicle"));
        QCOMPARE(w->barSection(QStringLiteral("Veicoli"))->title(), QStringLiteral("Vehicles: 0"));
    }

    void controlPanelEntry() {
        QWidget panel;
        panel.resize(520, 360);
        {
            auto w = f->newMain();
            QVERIFY(!w->menu_PannelloDiControllo->isEnabled());
        }
        auto w = std::make_unique<Main>();
        w->hooks.PannelloDiControllo = [&panel] { return &panel; };
        w->show();
        QVERIFY(w->menu_PannelloDiControllo->isEnabled());
        // The window at the top left: the panel opens in the middle of the screen all the same.
        w->move(0, 0);
        w->menu_PannelloDiControllo->trigger();
        QVERIFY(panel.isVisible());
        QVERIFY(!w->isVisible());
        const QPoint middle = panel.screen()->availableGeometry().center();
        QVERIFY2((panel.frameGeometry().center() - middle).manhattanLength() <= 40,
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(panel.frameGeometry().center().x())
                                .arg(panel.frameGeometry().center().y())));
    }
};

QTEST_MAIN(TestMainShell)
#include "test_main_shell.moc"
