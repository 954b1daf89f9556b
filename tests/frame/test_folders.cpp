// Folders by number, the per-user fallback, record keys, the backup reminder, typed amounts and
// the window utilities.

#include "frame/FunzioniVeltranova.h"
#include "frame/ReportsControl.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/TabStrip.h"
#include "support/ValuePrinters.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Tries to create a file instead of reading permission bits, which say nothing reliable for root
// or for special file systems. The temporary file is deleted when f goes out of scope, so the
// probe leaves nothing behind.
bool canCreateFileIn(const QString& folder) {
    QTemporaryFile f(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return f.open();
}
} // namespace

class TestFolders : public QObject {
    Q_OBJECT

    QTemporaryDir m_exe;
    // Only the outer folder exists at first. The "Veltranova" folder inside it is not made by
    // init(), so a test that expects it relies on GetCartella creating it.
    QTemporaryDir m_user;

private slots:
    // Runs before each slot and each data row. A failed check here keeps the slot itself from
    // running.
    void init() {
        QVERIFY(m_exe.isValid() && m_user.isValid());
        setExecutableFolder(m_exe.path());
        setUserProgramFolder(m_user.path() + QStringLiteral("/Veltranova"));
    }
    // Runs after each slot and row, also after a failed one, so that a folder or a fixed time does
    // not carry over.
    void cleanup() {
        setExecutableFolder(QString());
        setUserProgramFolder(QString());
        appclock::setNow(QDateTime());
    }

    // Numbers without a subfolder of their own, negative ones included, give the program folder
    // itself. An empty sub therefore expects just the folder and its slash.
    void getCartellaByNumber_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sub");
        QTest::newRow("0 Report") << 0 << "Report/";
        QTest::newRow("1 Export") << 1 << "Export/";
        QTest::newRow("2 Temp") << 2 << "Temp/";
        QTest::newRow("3 program folder") << 3 << "";
        QTest::newRow("4 Foto Articoli") << 4 << "Foto Articoli/";
        QTest::newRow("5 program folder") << 5 << "";
        QTest::newRow("6 Help") << 6 << "Help/";
        QTest::newRow("7 Sound") << 7 << "Sound/";
        QTest::newRow("8 program folder") << 8 << "";
        QTest::newRow("9 program folder") << 9 << "";
        QTest::newRow("-1 program folder") << -1 << "";
    }
    void getCartellaByNumber() {
        QFETCH(int, n);
        QFETCH(QString, sub);
        const QString expected = m_exe.path() + QLatin1Char('/') + sub;
        const QString got = GetCartella(n);
        QCOMPARE(got, expected);
        QVERIFY(got.endsWith(QLatin1Char('/')));
        // Nothing in the test creates these subfolders, so finding them shows that GetCartella
        // makes what is lacking.
        QVERIFY(QFileInfo(got).isDir());
    }

    void freshInstallationMakesReport() {
        const QString report = m_exe.path() + QStringLiteral("/Report");
        // The folder may be left from an earlier row, because m_exe is shared. It has to be gone
        // for the creation to be seen.
        QDir(report).removeRecursively();
        QVERIFY(!QFileInfo::exists(report));
        QCOMPARE(GetCartella(0), report + QLatin1Char('/'));
        QVERIFY(QFileInfo(report).isDir());
        // A second call finds it and gives the same path.
        QCOMPARE(GetCartella(0), report + QLatin1Char('/'));
    }

    void createCartella() {
        const QString fresh = m_exe.path() + QStringLiteral("/nuova");
        // True means that the folder was made by this call. One that exists already gives false,
        // so false alone does not mean that the folder is lacking.
        QVERIFY(CreateCartella(fresh));
        QVERIFY(QFileInfo(fresh).isDir());
        QVERIFY(!CreateCartella(fresh));                                 // already there
        // Only the last level is created: with "a" missing, "a/b" fails, and "a" must not be left
        // behind half done.
        QVERIFY(!CreateCartella(m_exe.path() + QStringLiteral("/a/b"))); // parent missing
        QVERIFY(!QFileInfo::exists(m_exe.path() + QStringLiteral("/a")));
    }

    // A program folder that does not exist and cannot be made: everything goes to the user's.
    void programFolderThatCannotBeMade() {
        // A plain file as the parent makes creating the folder impossible for every user, root
        // included, where permission bits would not be enough.
        QFile blocker(m_exe.path() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setExecutableFolder(blocker.fileName() + QStringLiteral("/program"));
        const QString user = m_user.path() + QStringLiteral("/Veltranova/");
        // Help (6) and Sound (7) move to the user's folder as well, since here there is no program
        // folder to read them from.
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            const QString got = GetCartella(n);
            // The loop is not driven by data rows, so the message carries the number and path that
            // failed.
            QVERIFY2(got.startsWith(user), qPrintable(QString::number(n) + QStringLiteral(": ") + got));
            QVERIFY(QFileInfo(got).isDir());
        }
        QCOMPARE(GetCartella(0), user + QStringLiteral("Report/"));
        QCOMPARE(GetCartella(3), user);
    }

    // An installed copy: the folder exists with its shipped Help and Sound, but cannot be
    // written. Written folders come from the user's folder, read folders stay put.
    void programFolderThatCannotBeWritten() {
        QString exe = m_exe.path() + QStringLiteral("/installed");
        QVERIFY(QDir().mkpath(exe + QStringLiteral("/Help")));
        QVERIFY(QDir().mkpath(exe + QStringLiteral("/Sound")));
        // Write permission is taken away, while execute stays so that the subfolders can still be
        // entered.
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        // Root can write in spite of the bits, so the result is probed. It also decides below
        // whether Help and Sound can be checked.
        const bool blocked = !canCreateFileIn(exe);
        if (!blocked) {
            // Permission bits do not stop root; /proc takes no new entries from anybody.
            exe = QStringLiteral("/proc");
            if (!QFileInfo(exe).isDir() || canCreateFileIn(exe))
                QSKIP("no folder here that refuses writing");
        }
        setExecutableFolder(exe);
        const QString user = m_user.path() + QStringLiteral("/Veltranova/");
        QCOMPARE(GetCartella(0), user + QStringLiteral("Report/"));
        QCOMPARE(GetCartella(2), user + QStringLiteral("Temp/"));
        // 3 and 5 both mean the program folder in the table above, but they part when it refuses
        // writing: 3 goes to the user's folder, 5 stays with the program.
        QCOMPARE(GetCartella(3), user);
        QCOMPARE(GetCartella(5), exe + QLatin1Char('/'));
        // The Help and Sound folders were made only in the installed copy. The substitute /proc
        // has none, so there is nothing to compare.
        if (blocked) {
            QCOMPARE(GetCartella(6), exe + QStringLiteral("/Help/"));
            QCOMPARE(GetCartella(7), exe + QStringLiteral("/Sound/"));
        }
        // Removing entries from a folder needs write permission on it. Without this step the
        // temporary folder could not be cleared at the end.
        QFile::setPermissions(m_exe.path() + QStringLiteral("/installed"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void makeID_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("17") << 17 << "ID:17";
        QTest::newRow("-1") << -1 << "ID:-1";
        QTest::newRow("0") << 0 << "ID:0";
        QTest::newRow("max") << 2147483647 << "ID:2147483647";
    }
    void makeID() {
        QFETCH(int, id);
        QFETCH(QString, key);
        QCOMPARE(MakeID(id), key);
        // ParseID must undo MakeID over the whole int range, negative numbers and the largest
        // value included.
        QCOMPARE(ParseID(MakeID(id)), id);
    }

    // Text without a usable number gives 0, the same as the valid key "ID:0", so a caller cannot
    // tell the two apart by the result.
    void parseID_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::newRow("ID:17") << "ID:17" << 17;
        QTest::newRow("ID:-1") << "ID:-1" << -1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("lower case prefix") << "id:5" << 0;
        QTest::newRow("fraction rounded down") << "ID:3.9" << 3;
        // Fractions go down, not towards zero: 3.9 gives 3, but -2.5 gives -3.
        QTest::newRow("negative fraction rounded down") << "ID:-2.5" << -3;
        QTest::newRow("every prefix removed") << "ID:ID:4" << 4;
        // Blanks are dropped even between digits, so " 1 2" reads as 12 and not as 1.
        QTest::newRow("blanks skipped") << "ID: 1 2" << 12;
        QTest::newRow("stops at a letter") << "ID:12abc" << 12;
        QTest::newRow("no number") << "ID:abc" << 0;
        // The number does not fit an int. The answer is 0, not a wrapped or clamped value.
        QTest::newRow("beyond 32 bits") << "ID:99999999999" << 0;
        QTest::newRow("comma is not a decimal") << "ID:7,5" << 7;
    }
    void parseID() {
        QFETCH(QString, key);
        QFETCH(int, id);
        QCOMPARE(ParseID(key), id);
    }

    // The column due is the answer of CheckBackup, moved tells whether the stored date becomes
    // now. With nothing stored no advice is given, but the date is set, so that the counting
    // starts.
    void checkBackup_data() {
        QTest::addColumn<QDateTime>("stored"); // invalid = no date stored
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("moved");
        const QDateTime now(QDate(2026, 3, 20), QTime(9, 30));
        QTest::newRow("nothing stored") << QDateTime() << now << false << true;
        QTest::newRow("same day") << now.addSecs(-3600) << now << false << false;
        QTest::newRow("10 days") << now.addDays(-10) << now << false << false;
        QTest::newRow("11 days") << now.addDays(-11) << now << true << true;
        // Calendar days count, not hours: 23:59 to 00:01 eleven boundaries later is due.
        QTest::newRow("11 boundaries, under 11 days") << QDateTime(QDate(2026, 3, 9), QTime(23, 59))
                                                      << QDateTime(QDate(2026, 3, 20), QTime(0, 1)) << true << true;
        // From 10 March 00:01 to 20 March 23:59 almost eleven full days pass, but only ten
        // midnights. Advice needs more than ten, so nothing happens.
        QTest::newRow("10 boundaries, over 10 days") << QDateTime(QDate(2026, 3, 10), QTime(0, 1))
                                                     << QDateTime(QDate(2026, 3, 20), QTime(23, 59)) << false << false;
        // A date ahead of the clock gives no advice and is left alone, not pulled back to today.
        QTest::newRow("date in the future") << now.addDays(30) << now << false << false;
    }
    void checkBackup() {
        QFETCH(QDateTime, stored);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        QFETCH(bool, moved);
        appclock::setNow(now);
        // An invalid QDateTime stands for no stored date and is turned into the settings' own
        // empty value.
        const values::Date before = stored.isValid() ? values::fromQDateTime(stored) : values::kEmptyDate;
        Impostazioni().DataPromemoriaBackup = before;
        QCOMPARE(CheckBackup(), due);
        // If the date is not to move, it must be exactly the one from before: a call that gives no
        // advice must not restart the count.
        QCOMPARE(Impostazioni().DataPromemoriaBackup, moved ? values::fromQDateTime(now) : before);
    }

    void checkBackupAcrossDays() {
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        Impostazioni().DataPromemoriaBackup = values::kEmptyDate;
        appclock::setNow(start);
        QVERIFY(!CheckBackup());
        appclock::setNow(start.addDays(10));
        // The call on day 10 leaves the date at the start. Had it moved the date, day 11 would
        // count as one day and the next check would fail.
        QVERIFY(!CheckBackup());
        appclock::setNow(start.addDays(11));
        QVERIFY(CheckBackup());
        // The reminder moved to day 11: the advice does not come again the next day.
        appclock::setNow(start.addDays(12));
        QVERIFY(!CheckBackup());
    }

    void parseCurrency_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value"); // ten-thousandths; -1 where the text is no amount
        QTest::newRow("point") << "12.50" << qint64(125000);
        QTest::newRow("comma") << "12,50" << qint64(125000);
        QTest::newRow("a single point is a decimal point") << "1.234" << qint64(12340);
        QTest::newRow("whole") << "7" << qint64(70000);
        QTest::newRow("blanks around") << "  3,5 " << qint64(35000);
        QTest::newRow("negative") << "-2.25" << qint64(-22500);
        QTest::newRow("thousands point and decimal comma") << "1.234,5" << qint64(12345000);
        QTest::newRow("two thousands points") << "28.500.000" << qint64(285000000000);
        QTest::newRow("letters: no amount") << "abc" << qint64(-1);
        QTest::newRow("two commas: no amount") << "1,2,3" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void parseCurrency() {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(ParseCurrency(text).value_or(values::Currency(-1)).tenThousandths(), value);
    }

    // At most one window is frozen at any time. A second request is dropped, not queued: after a
    // is released, b has to be locked again to freeze.
    void lockUpdateOneWindowAtATime() {
        QWidget a;
        QWidget b;
        LockUpdate(&a, true);
        QVERIFY(!a.updatesEnabled());
        QCOMPARE(LockedWindow(), &a);
        LockUpdate(&b, true); // refused while a is frozen
        QVERIFY(b.updatesEnabled());
        QCOMPARE(LockedWindow(), &a);
        LockUpdate(&b, false); // a release frees whichever is frozen
        QVERIFY(a.updatesEnabled());
        QCOMPARE(LockedWindow(), nullptr);
        LockUpdate(&b, true);
        QVERIFY(!b.updatesEnabled());
        // The window passed with a release does not matter, so even a null pointer frees b.
        LockUpdate(nullptr, false);
        QVERIFY(b.updatesEnabled());
    }

    void lockUpdateForgetsADestroyedWindow() {
        auto* w = new QWidget;
        LockUpdate(w, true);
        // Deleted while frozen, without a release. If the window were still remembered, the rule
        // of one at a time would refuse every later lock.
        delete w;
        QCOMPARE(LockedWindow(), nullptr);
        QWidget other;
        LockUpdate(&other, true);
        QVERIFY(!other.updatesEnabled());
        LockUpdate(&other, false);
        QVERIFY(other.updatesEnabled());
    }

    void selectAllText_data() {
        QTest::addColumn<bool>("plain");
        QTest::newRow("line edit") << false;
        QTest::newRow("plain text edit") << true;
    }
    void selectAllText() {
        QFETCH(bool, plain);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* line = new QLineEdit(QStringLiteral("AB123CD"), &window);
        auto* multi = new QPlainTextEdit(QStringLiteral("riga uno\nriga due"), &window);
        layout->addWidget(line);
        layout->addWidget(multi);
        window.show();
        // Keyboard focus needs an active window, and SelectAllText works on the control that has
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* target = plain ? static_cast<QWidget*>(multi) : line;
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // Starts from no selection, so that what is found selected afterwards comes from
        // SelectAllText.
        line->deselect();
        SelectAllText();
        if (plain) {
            // QTextCursor gives the paragraph break as U+2029, not as a newline. The other box
            // must stay unselected, since only the focused one is meant.
            QCOMPARE(multi->textCursor().selectedText(), QStringLiteral("riga uno\u2029riga due"));
            QVERIFY(!line->hasSelectedText());
        } else {
            QCOMPARE(line->selectedText(), QStringLiteral("AB123CD"));
            QVERIFY(!multi->textCursor().hasSelection());
        }
    }

    void enteringABoxSelectsItsText_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("selected"); // "" = none, "part" = a part of the text only
        QTest::newRow("Tab") << "tab"
                             << "AB123CD";
        QTest::newRow("click") << "click"
                               << "AB123CD";
        QTest::newRow("click in a box made after the set-up") << "later"
                                                              << "Fiat Panda";
        QTest::newRow("click in a text editor") << "editor"
                                                << "riga uno\u2029riga due";
        QTest::newRow("click in the box that has the focus places the caret") << "again"
                                                                              << "";
        QTest::newRow("a drag keeps its own selection") << "drag"
                                                        << "part";
    }
    // The column how picks the way of entering, and selected is what must be marked afterwards.
    // Tab, click, a later box and the text editor mark the whole text. A click in the focused box
    // and a drag must keep their usual effect.
    void enteringABoxSelectsItsText() {
        QFETCH(QString, how);
        QFETCH(QString, selected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(QStringLiteral("Prima"), &window);
        auto* line = new QLineEdit(QStringLiteral("AB123CD"), &window);
        auto* editor = new QPlainTextEdit(QStringLiteral("riga uno\nriga due"), &window);
        layout->addWidget(first);
        layout->addWidget(line);
        layout->addWidget(editor);
        // Called before the box later exists, so its row passes only if controls added afterwards
        // are covered too.
        PrepareForm(&window, false, true);
        auto* later = new QLineEdit(QStringLiteral("Fiat Panda"), &window);
        layout->addWidget(later);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Another box must hold the focus first, otherwise the click would not count as entering.
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);

        const QPoint inside(8, line->height() / 2);
        QWidget* box = line;
        if (how == QLatin1String("tab")) {
            QTest::keyClick(first, Qt::Key_Tab);
        } else if (how == QLatin1String("click")) {
            QTest::mouseClick(line, Qt::LeftButton, {}, inside);
        } else if (how == QLatin1String("later")) {
            box = later;
            QTest::mouseClick(later, Qt::LeftButton, {}, inside);
        } else if (how == QLatin1String("editor")) {
            box = editor;
            // A text editor receives mouse events through its viewport, while the focus and the
            // selection belong to the editor itself.
            QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, inside);
        } else if (how == QLatin1String("again")) {
            line->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), line);
            QCOMPARE(line->selectedText(), QStringLiteral("AB123CD"));
            // Lets any work still queued from the entering finish, so that the click meets a box
            // that has settled.
            QCoreApplication::processEvents();
            QTest::mouseClick(line, Qt::LeftButton, {}, inside);
            // The caret must be where the click fell. An empty selection alone would not prove
            // that the click was handled.
            QCOMPARE(line->cursorPosition(), line->cursorPositionAt(inside));
        } else {
            // Press, move and release are sent separately, from 8 pixels in to a third of the
            // width, to mark some letters but not all of them.
            QTest::mousePress(line, Qt::LeftButton, {}, inside);
            QTest::mouseMove(line, QPoint(line->width() / 3, inside.y()));
            QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(line->width() / 3, inside.y()));
        }
        QCOMPARE(QApplication::focusWidget(), box);
        const QString got =
            box == editor ? editor->textCursor().selectedText() : qobject_cast<QLineEdit*>(box)->selectedText();
        if (selected == QLatin1String("part")) {
            QVERIFY2(!got.isEmpty() && got != QStringLiteral("AB123CD"), qPrintable(got));
        } else {
            QCOMPARE(got, selected);
        }
    }

    void prepareForm() {
        const QDateTime now(QDate(2026, 5, 4), QTime(10, 20, 30));
        // With the clock fixed, the picker's change from 1 January 2000 to 4 May 2026 can only
        // come from PrepareForm.
        appclock::setNow(now);
        QWidget window;
        auto* picker = new QDateEdit(QDate(2000, 1, 1), &window);
        auto* tabs = new TabStrip(&window);
        tabs->addTab(QStringLiteral("Vari"));
        // A colour unlike the expected one, so that black afterwards shows that PrepareForm has
        // set it, on the strip and on its single tabs.
        tabs->setTextColour(Qt::red);
        PrepareForm(&window, false, true);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(138, 168, 228));
        QVERIFY(window.autoFillBackground());
        QCOMPARE(picker->date(), now.date());
        QCOMPARE(tabs->textColour(), QColor(Qt::black));
        QCOMPARE(tabs->tabBar()->tabTextColor(0), QColor(Qt::black));
    }

    void prepareFormRemovesClose_data() {
        QTest::addColumn<bool>("controls");
        QTest::newRow("empty window") << false;
        QTest::newRow("window with controls") << true;
    }
    void prepareFormRemovesClose() {
        QFETCH(bool, controls);
        QWidget window;
        if (controls)
            (new QVBoxLayout(&window))->addWidget(new QLineEdit(&window));
        // Shown first on purpose: Qt hides a window when its flags change, so it has to be shown
        // again for the visibility check to pass.
        window.show();
        PrepareForm(&window, true, true);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
        // Without this hint Qt may add the default title bar buttons again, the close button among
        // them.
        QVERIFY(window.windowFlags() & Qt::CustomizeWindowHint);
        // The program itself can still close it.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestFolders)
#include "test_folders.moc"
