/*
 * Builds a small main window and checks how language files reach it: captions, tooltips, tabs,
 * messages and the language menu. A set-up loads a file into the shared language manager, chooses
 * the language, translates the window, then builds the menu and checks the current entry. The
 * manager outlives each test, so each one loads the texts it needs before looking at results.
 * Captions are found by object name, which ties the names given here to the keys in the files.
 * Where a language lacks a text, the file's first language supplies it.
 */
#include "frame/KX_Language_shared.h"
#include "frame/ReportsControl.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The macro must be a string literal, because it is joined with "/lang/" when compiling.
QString fixture(const QString& name) {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/lang/") + name;
}

// A control of our own kind: a caption property and tabs of its own.
class CaptionBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int count READ count)
public:
    using QWidget::QWidget;
    QString caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }
    // The count comes from tabs, so it stays in step with the list that setTabText writes to.
    int count() const { return int(tabs.size()); }
    // Q_INVOKABLE makes the method callable by name through the meta-object, so it can be used
    // without knowing this class. The index is not checked here: only 0 and 1 exist.
    Q_INVOKABLE void setTabText(int i, const QString& t) { tabs[i] = t; }
    Q_INVOKABLE void setTabToolTip(int i, const QString& t) { tips[i] = t; }
    QStringList tabs{QStringLiteral("a"), QStringLiteral("b")};
    // Must have as many elements as tabs, since a tooltip is written by the same index.
    QStringList tips{QString(), QString()};

private:
    QString m_caption;
};

// A window laid out like the main window, in small: the names are those of the fixtures.
struct Form {
    // Owns, through Qt's parent relation, the menus, actions and controls created in the
    // constructor. The pointers below are only for access and are valid as long as the form lives.
    QMainWindow window;
    QMenu* menuBase = nullptr;
    QMenu* menuLanguages = nullptr;
    QAction* uscita = nullptr;
    // Starts with the one entry made in the constructor. BuildLanguageMenu adds an entry for each
    // further language, and the position here is the index that the menu functions take.
    QList<QAction*> languages; // menu_kx_languages
    QLabel* titolo = nullptr;
    QCheckBox* used = nullptr;
    QCheckBox* active = nullptr;
    QGroupBox* cornice = nullptr;
    QPushButton* pulsante = nullptr;
    QLineEdit* testo = nullptr;
    QTabWidget* schede = nullptr;
    CaptionBox* own = nullptr;

    // The name is the first part of the keys looked up for this window, as in "Form.Proprio".
    explicit Form(const QString& name = QStringLiteral("Form")) {
        window.setObjectName(name);
        menuBase = window.menuBar()->addMenu(QStringLiteral("base"));
        menuBase->setObjectName(QStringLiteral("menu_base"));
        menuLanguages = menuBase->addMenu(QStringLiteral("&Lingua"));
        menuLanguages->setObjectName(QStringLiteral("menu_languages"));
        QAction* def = menuLanguages->addAction(QStringLiteral("Default"));
        def->setObjectName(QStringLiteral("menu_kx_languages_0"));
        def->setCheckable(true);
        def->setChecked(true);
        languages << def;
        uscita = menuBase->addAction(QStringLiteral("quit"));
        uscita->setObjectName(QStringLiteral("menu_uscita"));

        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        titolo = add<QLabel>(layout, QStringLiteral("Label_Titolo"));
        // This box and the next write their index in two ways, Check1_0 and Check1[1], to show
        // that both reach the file's form with round brackets.
        used = add<QCheckBox>(layout, QStringLiteral("Check1_0"));
        active = add<QCheckBox>(layout, QStringLiteral("Check1[1]"));
        cornice = add<QGroupBox>(layout, QStringLiteral("Cornice"));
        pulsante = add<QPushButton>(layout, QStringLiteral("Pulsante"));
        testo = add<QLineEdit>(layout, QStringLiteral("Testo"));
        // Stands for user input, which a translation must not overwrite.
        testo->setText(QStringLiteral("typed by the user"));
        schede = add<QTabWidget>(layout, QStringLiteral("Schede"));
        schede->addTab(new QWidget, QStringLiteral("t0"));
        schede->addTab(new QWidget, QStringLiteral("t1"));
        own = add<CaptionBox>(layout, QStringLiteral("Proprio"));
        window.setCentralWidget(central);
    }

    // The control is created without a parent. Adding it to the layout makes it a child of the
    // central widget, which then deletes it.
    template <typename W> W* add(QVBoxLayout* layout, const QString& name) {
        auto* w = new W;
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }

    // The main window's language set-up, in its order.
    void setUp(const QString& file, const QString& lingua) {
        // The file has to be loaded before a language can be chosen from it, and the menu must be
        // filled before CheckLanguageMenu can mark an entry.
        InitLanguage(file);
        sharedLanguageManager().SetLanguage(lingua);
        TranslateForm(QStringLiteral("Veltranova"), &window, lingua);
        BuildLanguageMenu(menuLanguages, languages);
        CheckLanguageMenu(languages, lingua);
    }

    QStringList captions() const {
        QStringList out;
        for (QAction* a : languages)
            out << a->text();
        return out;
    }
    QStringList tags() const {
        QStringList out;
        // The tag is the plain language name behind an entry, such as "English" for the caption
        // "&English".
        for (int i = 0; i < languages.size(); ++i)
            out << LanguageMenuTag(languages, i);
        return out;
    }
    QList<bool> checks() const {
        QList<bool> out;
        for (QAction* a : languages)
            out << a->isChecked();
        return out;
    }
};

} // namespace

class TestLanguageMenu : public QObject {
    Q_OBJECT
private slots:
    void menuFollowsTheFile_data();
    void menuFollowsTheFile();
    void captionsAreReplacedByControlName();
    void missingCaptionsComeFromTheFirstLanguage();
    void clickTranslatesStoresAndChecks();
    void clickOnTheCheckedLanguageTranslatesAgain();
    void controlsOfOurOwnKind();
    void unloadableFileLeavesTheWindowAsDefined();
    void shippedFileTranslatesTheMainWindow_data();
    void shippedFileTranslatesTheMainWindow();
    void languageFileIsInTheProgramFolder();
};

// The current language comes first and the others follow in file order. Since three.lan holds
// Italiano, English and Deutsch, choosing Deutsch gives Deutsch, Italiano, English.
void TestLanguageMenu::menuFollowsTheFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("checks");
    QTest::newRow("one language, stored") << "one.lan"
                                          << "Italiano" << QStringList{"&Italiano"} << QList<bool>{true};
    // On a first run no language is stored. The entry is listed but not marked, because its tag
    // "Italiano" differs from the empty name.
    QTest::newRow("one language, first run") << "one.lan"
                                             << "" << QStringList{"&Italiano"} << QList<bool>{false};
    QTest::newRow("three, the second current")
        << "three.lan"
        << "English" << QStringList{"&English", "&Italiano", "&Deutsch"} << QList<bool>{true, false, false};
    QTest::newRow("three, the third current")
        << "three.lan"
        << "Deutsch" << QStringList{"&Deutsch", "&Italiano", "&English"} << QList<bool>{true, false, false};
    QTest::newRow("three, first run") << "three.lan"
                                      << "" << QStringList{"&Italiano", "&English", "&Deutsch"}
                                      << QList<bool>{false, false, false};
    // An unknown name changes nothing in the order and marks no entry, the same result as a first
    // run.
    QTest::newRow("stored language not in the file")
        << "three.lan"
        << "Klingon" << QStringList{"&Italiano", "&English", "&Deutsch"} << QList<bool>{false, false, false};
    // Damage does not discard the whole file: two languages can still be read, and the current one
    // is placed first as usual.
    QTest::newRow("damaged file") << "damaged.lan"
                                  << "English" << QStringList{"&English", "&Italiano"} << QList<bool>{true, false};
    // Without a file the single entry has an empty tag. The stored name is empty too, so the two
    // match and the entry is marked.
    QTest::newRow("no file, first run") << "no-such-file.lan"
                                        << "" << QStringList{"&"} << QList<bool>{true};
}

void TestLanguageMenu::menuFollowsTheFile() {
    QFETCH(QString, file);
    QFETCH(QString, lingua);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, checks);
    Form form;
    form.setUp(fixture(file), lingua);
    QCOMPARE(form.captions(), captions);
    QStringList tags;
    // Removes the leading "&", so the expected tags follow from the captions: "&Deutsch" gives
    // "Deutsch".
    for (const QString& c : captions)
        tags << c.mid(1);
    QCOMPARE(form.tags(), tags);
    QCOMPARE(form.checks(), checks);
    // The entries are in the menu, in the same order, element 0 the window's own.
    QCOMPARE(form.menuLanguages->actions(), form.languages);
    // The window's own first entry must be reused with a new caption. Replacing it would break
    // code that holds on to that action.
    QCOMPARE(form.languages.first()->objectName(), QStringLiteral("menu_kx_languages_0"));
}

// Each kind of control takes its text in its own place: the title of a window, menu or group box,
// the text of a label, button or action, and the text and tooltip of single tabs.
void TestLanguageMenu::captionsAreReplacedByControlName() {
    Form form;
    form.setUp(fixture(QStringLiteral("three.lan")), QStringLiteral("English"));
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Window"));
    QCOMPARE(form.menuBase->title(), QStringLiteral("&Navigation"));
    QCOMPARE(form.uscita->text(), QStringLiteral("Exit"));
    QCOMPARE(form.titolo->text(), QStringLiteral("Title"));
    QCOMPARE(form.titolo->toolTip(), QStringLiteral("Hint"));
    QCOMPARE(form.used->text(), QStringLiteral("Used"));     // objectName Check1_0 -> Check1(0)
    QCOMPARE(form.active->text(), QStringLiteral("Active")); // objectName Check1[1] -> Check1(1)
    QCOMPARE(form.cornice->title(), QStringLiteral("Technical data"));
    QCOMPARE(form.pulsante->text(), QStringLiteral("Save"));
    QCOMPARE(form.schede->tabText(0), QStringLiteral("Vehicle"));
    QCOMPARE(form.schede->tabText(1), QStringLiteral("Costs"));
    QCOMPARE(form.schede->tabToolTip(1), QStringLiteral("Enter the costs here"));
    // A text box keeps what is typed, even when the file names it.
    QCOMPARE(form.testo->text(), QStringLiteral("typed by the user"));
    // The menu's own entries are not captions of the file.
    QCOMPARE(form.languages.first()->text(), QStringLiteral("&English"));
    // The window's language is now the one for messages too.
    QCOMPARE(GetText("392"), QStringLiteral("Do you want to leave?"));
}

void TestLanguageMenu::missingCaptionsComeFromTheFirstLanguage() {
    Form form;
    form.setUp(fixture(QStringLiteral("three.lan")), QStringLiteral("English"));
    // Translates a window that already shows English, so a text lacking in German would stay
    // English if it were merely skipped.
    TranslateForm(QStringLiteral("Veltranova"), &form.window, QStringLiteral("Deutsch"));
    QCOMPARE(form.uscita->text(), QStringLiteral("Beenden"));
    QCOMPARE(form.used->text(), QStringLiteral("Gebraucht"));
    // German has no text of its own: the Italian one, not the English left from before.
    QCOMPARE(form.active->text(), QStringLiteral("Attivo"));
    QCOMPARE(form.schede->tabText(1), QStringLiteral("Costi"));
    QCOMPARE(form.window.windowTitle(), QStringLiteral("Finestra"));
}

void TestLanguageMenu::clickTranslatesStoresAndChecks() {
    Form form;
    form.setUp(fixture(QStringLiteral("three.lan")), QStringLiteral("English"));
    QString lingua = QStringLiteral("English");
    // Looked up by tag, because the position depends on the language that was current when the
    // menu was built. With English first, Italiano is 1 and Deutsch is 2.
    const int deutsch = int(form.tags().indexOf(QStringLiteral("Deutsch")));
    QCOMPARE(deutsch, 2);
    // The last argument is changed by the call: it receives the tag of the chosen entry, which is
    // how the caller learns the new language.
    LanguageMenuClick(&form.window, form.languages, deutsch, lingua);
    QCOMPARE(lingua, QStringLiteral("Deutsch"));
    QCOMPARE(form.checks(), (QList<bool>{false, false, true}));
    QCOMPARE(form.uscita->text(), QStringLiteral("Beenden"));
    // Messages must follow the click as well, not only the captions of the window.
    QCOMPARE(GetText("393"), QStringLiteral("Beenden"));
    QCOMPARE(GetText("236"), QStringLiteral(" km (ultimo rilevamento)")); // German lacks it
    // The menu itself is not rebuilt.
    QCOMPARE(form.captions(), (QStringList{"&English", "&Italiano", "&Deutsch"}));

    // Index 1 is still Italiano, because the click on Deutsch has moved the mark but not the
    // entries.
    LanguageMenuClick(&form.window, form.languages, 1, lingua);
    QCOMPARE(lingua, QStringLiteral("Italiano"));
    QCOMPARE(form.checks(), (QList<bool>{false, true, false}));
    QCOMPARE(form.titolo->text(), QStringLiteral("Titolo"));

    // Out of range: nothing happens.
    LanguageMenuClick(&form.window, form.languages, 7, lingua);
    QCOMPARE(lingua, QStringLiteral("Italiano"));
}

void TestLanguageMenu::clickOnTheCheckedLanguageTranslatesAgain() {
    Form form;
    form.setUp(fixture(QStringLiteral("three.lan")), QStringLiteral("English"));
    QString lingua = QStringLiteral("English");
    // Shows that clicking the current language is not skipped: the file's caption comes back,
    // while the stored name, the mark and the order stay the same.
    form.titolo->setText(QStringLiteral("changed by the program"));
    LanguageMenuClick(&form.window, form.languages, 0, lingua);
    QCOMPARE(form.titolo->text(), QStringLiteral("Title"));
    QCOMPARE(lingua, QStringLiteral("English"));
    QCOMPARE(form.checks(), (QList<bool>{true, false, false}));
    QCOMPARE(form.captions(), (QStringList{"&English", "&Italiano", "&Deutsch"}));
}

void TestLanguageMenu::controlsOfOurOwnKind() {
    // Loads the texts from memory in the file's format: a language in square brackets, then keys
    // made of window, control and an optional part such as Tab(1).
    QVERIFY(sharedLanguageManager().loadFromText(QStringLiteral("[Italiano]\n"
                                                                "Form.Proprio = Didascalia\n"
                                                                "Form.Proprio.Tab(1) = Seconda\n"
                                                                "Form.Proprio.TabToolTip(0) = Prima scheda\n")));
    Form form;
    // Without a section name and a language the window's own object name is used, here "Form", and
    // the texts come from the only language loaded.
    TranslateForm(&form.window);
    QCOMPARE(form.own->caption(), QStringLiteral("Didascalia"));
    // The file names only tab 1, so tab 0 keeps the "a" it was made with.
    QCOMPARE(form.own->tabs, (QStringList{"a", "Seconda"}));
    QCOMPARE(form.own->tips.first(), QStringLiteral("Prima scheda"));
    // A window without a name is looked up by its class name.
    QVERIFY(sharedLanguageManager().loadFromText(QStringLiteral("[Italiano]\nQLabel.Caption = Etichetta\n")));
    QLabel plain;
    TranslateForm(&plain);
    // The caption of the window itself goes to its title, even though this window is a label that
    // has a text of its own.
    QCOMPARE(plain.windowTitle(), QStringLiteral("Etichetta"));
    TranslateForm(nullptr); // no window, no crash
}

void TestLanguageMenu::unloadableFileLeavesTheWindowAsDefined() {
    // Covers a file of the wrong kind, an empty one and one that does not exist. A new form is
    // made for each, so no caption can be left from the round before.
    for (const char* file : {"binary.lan", "empty.lan", "no-such-file.lan"}) {
        Form form;
        form.setUp(fixture(QString::fromLatin1(file)), QStringLiteral("Italiano"));
        QCOMPARE(form.titolo->text(), QString());
        QCOMPARE(form.uscita->text(), QStringLiteral("quit"));
        QCOMPARE(form.schede->tabText(0), QStringLiteral("t0"));
        QCOMPARE(form.captions(), QStringList{"&"});
        // The stored name is "Italiano" and the only entry has an empty tag, so nothing is marked.
        // In the first-run row above both are empty and the entry is marked.
        QCOMPARE(form.checks(), QList<bool>{false});
        // A number without a text is returned as it is, so a message is never blank: "235" gives
        // "235".
        QCOMPARE(GetText("235"), QStringLiteral("235"));
    }
}

// The expected texts must equal those in the shipped file letter by letter, so a change of wording
// there has to be repeated here.
void TestLanguageMenu::shippedFileTranslatesTheMainWindow_data() {
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QStringList>("expected"); // menu, exit entry, tab 3, tab tooltip 4, Check1(2), Label_Veicolo(22)
    QTest::newRow("Italiano") << "Italiano"
                              << QStringList{"&Navigazione",      "Uscita",
                                             "Scadenze",          "Insrisci qui i costi relativi al mezzo selezionato",
                                             "Veicolo aziendale", "Consumo medio (Km/l)"};
    QTest::newRow("English") << "English"
                             << QStringList{"&Navigation",     "Exit",
                                            "Deadlines",       "Enter here the costs of the selected vehicle",
                                            "Company vehicle", "Average consumption (Km/l)"};
}

void TestLanguageMenu::shippedFileTranslatesTheMainWindow() {
    QFETCH(QString, lingua);
    QFETCH(QStringList, expected);
    QMainWindow main;
    main.setObjectName(QStringLiteral("Main"));
    QMenu* base = main.menuBar()->addMenu(QStringLiteral("x"));
    base->setObjectName(QStringLiteral("Main_menu_base"));
    QAction* exit = base->addAction(QStringLiteral("x"));
    exit->setObjectName(QStringLiteral("menu_uscita"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SmartTab_Main"));
    // Indexes 3 and 4 are checked below, so at least five tabs must exist. The placeholder "x"
    // differs from each expected text, so an untranslated tab shows up.
    for (int i = 0; i < 7; ++i)
        tabs->addTab(new QWidget, QStringLiteral("x"));
    auto* company = new QCheckBox;
    // Here the object name already has the round brackets of the file's keys, while the label
    // below uses the underscore form for index 22.
    company->setObjectName(QStringLiteral("Check1(2)"));
    auto* consumption = new QLabel;
    consumption->setObjectName(QStringLiteral("Label_Veicolo_22"));
    layout->addWidget(tabs);
    layout->addWidget(company);
    layout->addWidget(consumption);
    main.setCentralWidget(central);

    // Read from the source tree, so the file under test is the one shipped and not a fixture.
    InitLanguage(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Veltranova.lan"));
    // Checked before translating: a line that cannot be read is reported here, instead of as a
    // missing caption later.
    QCOMPARE(sharedLanguageManager().loadErrors(), QStringList());
    sharedLanguageManager().SetLanguage(lingua);
    TranslateForm(QStringLiteral("Veltranova"), &main, lingua);
    QCOMPARE((QStringList{base->title(), exit->text(), tabs->tabText(3), tabs->tabToolTip(4), company->text(),
                          consumption->text()}),
             expected);
}

// The language file is looked for where the program folder is, also when that is not the
// folder of the running executable (a copy of the program, or a test's own folder).
void TestLanguageMenu::languageFileIsInTheProgramFolder() {
    QTemporaryDir program;
    QVERIFY(program.isValid());
    // The language file bears the name of the running executable with ".lan" in place of its
    // ending. The fixture is copied under that name, so that it is the file looked for.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".lan";
    QVERIFY(QFile::copy(fixture(QStringLiteral("three.lan")), program.filePath(name)));
    setExecutableFolder(program.path());
    const QString path = LanguageFilePath();
    // Reset before the compare, because a failed check leaves the slot and would keep the
    // temporary folder set for the whole process.
    setExecutableFolder(QString());
    QCOMPARE(path, program.filePath(name));
    Form form;
    // Loading through the returned path proves that the file can be used from there, not just that
    // the path has the right text.
    form.setUp(path, QStringLiteral("English"));
    QCOMPARE(form.captions(), (QStringList{"&English", "&Italiano", "&Deutsch"}));
}

// CaptionBox and the test class both have Q_OBJECT in this source file, so the moc output is
// included here, after their declarations.
QTEST_MAIN(TestLanguageMenu)
#include "test_language_menu.moc"
