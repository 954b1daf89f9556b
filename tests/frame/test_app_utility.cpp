// The small outside components and frame services: waiting, registering, the web addresses, the
// instance lock, ending the program, the main-window hook and the splash control.

#include "frame/AppEnd.h"
#include "frame/MainHook.h"
#include "frame/PrevInstance.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "platform/SplashControl.h"

#include "Version.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestAppUtility : public QObject {
    Q_OBJECT

private slots:
    void waitKeepsEventsRunning() {
        AppUtility utility;
        bool ran = false;
        // The timer belongs to this thread, so it can fire during the wait only if Wait lets
        // events be processed. A plain sleep would leave ran false.
        QTimer::singleShot(10, this, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        utility.Wait(150);
        QVERIFY(ran);                    // the timer fired while we waited
        QVERIFY(clock.elapsed() >= 140); // and the wait lasted (timer granularity aside)
        // waits() holds the milliseconds asked for, not the time that passed: 150 here, even if
        // the clock shows a little less or more.
        QCOMPARE(utility.waits(), QList<qint32>{150});
    }

    void waitOfNothing() {
        AppUtility utility;
        bool ran = false;
        // A queued call runs only when events are processed, so ran turns true only if Wait(0)
        // still gives pending events a turn.
        QMetaObject::invokeMethod(
            this, [&] { ran = true; }, Qt::QueuedConnection);
        utility.Wait(0);
        QVERIFY(ran);
        // A negative time must return as well, and it is logged as given (-5), not raised to 0.
        utility.Wait(-5);
        QCOMPARE(utility.waits(), QList<qint32>({0, -5}));
    }

    void waitFunctionReplacesWaiting() {
        AppUtility utility;
        QList<qint32> seen;
        // The function takes the place of the real wait, so the 5000 ms below cost no time. The
        // request is still logged in waits(), so both lists hold 5000.
        utility.setWaitFunction([&](qint32 ms) { seen.append(ms); });
        utility.Wait(5000);
        QCOMPARE(seen, QList<qint32>{5000});
        QCOMPARE(utility.waits(), QList<qint32>{5000});
    }

    void register_() {
        AppUtility utility;
        // Besides keeping the name and version, the call sets the application version of
        // QCoreApplication, which is process-wide and stays after utility is gone.
        utility.RegisterApplicazione(QStringLiteral("Veltranova"), QStringLiteral("2.1.37 Beta1"), QString());
        QCOMPARE(utility.registeredName(), QStringLiteral("Veltranova"));
        QCOMPARE(utility.registeredVersion(), QStringLiteral("2.1.37 Beta1"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.1.37 Beta1"));
    }

    void versions() {
        // Built from the version macros, so a new version number needs no change here. The SDK
        // version must give the same text.
        const QString expected = QStringLiteral("%1.%2.%3")
                                     .arg(VELTRANOVA_VERSION_MAJOR)
                                     .arg(VELTRANOVA_VERSION_MINOR)
                                     .arg(VELTRANOVA_VERSION_REVISION);
        QCOMPARE(programVersionText(), expected);
        QCOMPARE(sharedAppUtility().GetVersioneSDK(), expected);
        // Comparing addresses shows that both calls return the same object, so what one caller
        // sets in it is seen by the others.
        QCOMPARE(&sharedAppUtility(), &sharedAppUtility());
    }

    void withoutScheme_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << "https://forum.veltranova.example/x"
                               << "forum.veltranova.example/x";
        QTest::newRow("http") << "http://www.veltranova.example"
                              << "www.veltranova.example";
        QTest::newRow("mailto") << "mailto:info@veltranova.example"
                                << "info@veltranova.example";
        QTest::newRow("no scheme") << "www.veltranova.example/download"
                                   << "www.veltranova.example/download";
        QTest::newRow("blanks") << "  https://a.example/  "
                                << "a.example/";
    }
    void withoutScheme() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(appconfig::withoutScheme(address), shown);
    }

    void webAddressesHangOffTheHomePage() {
        // The https start and the forum under the home page are properties of the built-in
        // addresses. An address configured on this machine may rightly differ, so the slot is
        // skipped.
        if (qEnvironmentVariableIsSet("VELTRANOVA_URL_HOME") || qEnvironmentVariableIsSet("VELTRANOVA_URL_FORUM"))
            QSKIP("addresses configured in the environment");
        const appconfig::WebAddresses& web = appconfig::web();
        QVERIFY(web.home.startsWith(QStringLiteral("https://")));
        // The other addresses are made by appending "/forum", "/download" or "/buy". A slash at
        // the end of home would double it.
        QVERIFY(!web.home.endsWith(QLatin1Char('/')));
        QCOMPARE(web.forum, web.home + QStringLiteral("/forum"));
        QCOMPARE(web.download, web.home + QStringLiteral("/download"));
        QCOMPARE(web.info, web.home + QStringLiteral("/buy"));
        QVERIFY(web.email.contains(QLatin1Char('@')));
        // The bare address is kept, without the scheme a mail link needs, so it can be shown as it
        // is.
        QVERIFY(!web.email.startsWith(QStringLiteral("mailto:")));
    }

    // Each address can be configured on its own; what is not configured follows the home page.
    void webAddressesFromTheEnvironment_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("forum");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QStringList>("expected"); // home, forum, download, info, email
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << QStringList{"https://www.veltranova.example",
                                                    "https://www.veltranova.example/forum",
                                                    "https://www.veltranova.example/download",
                                                    "https://www.veltranova.example/buy", "info@veltranova.example"};
        QTest::newRow("home only, trailing slashes dropped")
            << "https://flotta.example//"
            << ""
            << ""
            << QStringList{"https://flotta.example", "https://flotta.example/forum", "https://flotta.example/download",
                           "https://flotta.example/buy", "info@veltranova.example"};
        // The forum value loses its outer blanks. Download and info still follow the default home
        // page, since a forum of its own changes nothing but the forum.
        QTest::newRow("forum and mail of their own")
            << ""
            << " https://aiuto.example/f "
            << "posta@flotta.example"
            << QStringList{"https://www.veltranova.example", "https://aiuto.example/f",
                           "https://www.veltranova.example/download", "https://www.veltranova.example/buy",
                           "posta@flotta.example"};
        // These values are not empty, so the test does put them in the environment. It is
        // fromEnvironment that has to treat blanks alone as no value.
        QTest::newRow("blank values count as not set")
            << "   "
            << "  "
            << " "
            << QStringList{"https://www.veltranova.example", "https://www.veltranova.example/forum",
                           "https://www.veltranova.example/download", "https://www.veltranova.example/buy",
                           "info@veltranova.example"};
    }
    void webAddressesFromTheEnvironment() {
        QFETCH(QString, home);
        QFETCH(QString, forum);
        QFETCH(QString, mail);
        QFETCH(QStringList, expected);
        // The list includes the download and info variables, which no row sets: a value already
        // present on the machine would otherwise show up in the result.
        const QList<QByteArray> names{"VELTRANOVA_URL_HOME", "VELTRANOVA_URL_FORUM", "VELTRANOVA_URL_DOWNLOAD",
                                      "VELTRANOVA_URL_INFO", "VELTRANOVA_MAIL"};
        QList<QByteArray> saved;
        for (const QByteArray& n : names) {
            saved << qgetenv(n.constData());
            qunsetenv(n.constData());
        }
        // An empty column leaves the variable unset instead of setting it to an empty text.
        if (!home.isEmpty())
            qputenv("VELTRANOVA_URL_HOME", home.toUtf8());
        if (!forum.isEmpty())
            qputenv("VELTRANOVA_URL_FORUM", forum.toUtf8());
        if (!mail.isEmpty())
            qputenv("VELTRANOVA_MAIL", mail.toUtf8());
        // Read while the row's values are in place. The old environment is restored before the
        // compare, because a failed QCOMPARE leaves the slot at once and would skip the restoring.
        const appconfig::WebAddresses a = appconfig::fromEnvironment();
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A null array means the variable did not exist, while an empty one means it existed
            // without a value. Testing isEmpty() would lose that difference.
            if (saved[i].isNull())
                qunsetenv(names[i].constData());
            else
                qputenv(names[i].constData(), saved[i]);
        }
        QCOMPARE((QStringList{a.home, a.forum, a.download, a.info, a.email}), expected);
    }

    // AppPrevInstance both asks and acts: when the lock is free it takes it and answers false. The
    // checks therefore depend on their order, each starting from the state the one before has
    // left.
    void instanceLock() {
        QTemporaryDir dir;
        const QString lock = dir.path() + QStringLiteral("/Veltranova.lock");
        // A path in a temporary folder keeps a running copy of the program from influencing the
        // answers.
        setInstanceLockPath(lock);
        QVERIFY(!AppPrevInstance()); // free: taken
        QVERIFY(QFile::exists(lock));
        QVERIFY(!AppPrevInstance()); // ours: still no other instance
        QLockFile other(lock);
        // A second QLockFile object is refused even within the same process, so it can play the
        // other instance. The 0 means try once without waiting.
        QVERIFY(!other.tryLock(0)); // held for the life of the program
        releaseInstanceLock();
        QVERIFY(!QFile::exists(lock));
        QVERIFY(other.tryLock(0)); // another instance now
        QVERIFY(AppPrevInstance());
        other.unlock();
        QVERIFY(!AppPrevInstance());
        releaseInstanceLock();
        // Done after the release. An empty path goes back to the default one, as
        // defaultLockIsInTheRuntimeFolder shows.
        setInstanceLockPath(QString());
    }

    // A lock that is old but held by a live process still counts (no stale-by-age takeover).
    void oldLockOfALiveProcessHolds() {
        QTemporaryDir dir;
        const QString lock = dir.path() + QStringLiteral("/Veltranova.lock");
        // Declared after dir, so it is destroyed first and gives up the lock before the folder is
        // removed.
        QLockFile other(lock);
        QVERIFY(other.tryLock(0));
        QFile f(lock);
        // ReadWrite does not truncate, so the owner details in the lock file survive. The file
        // must be open for setFileTime to work.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // QLockFile by default regards a lock as stale after 30 seconds. Three days is far beyond
        // that, so a takeover by age would show here.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        f.close();
        setInstanceLockPath(lock);
        QVERIFY(AppPrevInstance());
        setInstanceLockPath(QString());
    }

    // No place for the lock: the start is not refused.
    void lockThatCannotBeMade() {
        QTemporaryDir dir;
        // A plain file stands where the lock's folder should be, so creating the lock fails
        // whatever rights the user has.
        QFile blocker(dir.path() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setInstanceLockPath(blocker.fileName() + QStringLiteral("/Veltranova.lock"));
        QVERIFY(!AppPrevInstance());
        releaseInstanceLock();
        setInstanceLockPath(QString());
    }

    void defaultLockIsInTheRuntimeFolder() {
        setInstanceLockPath(QString());
        QVERIFY(InstanceLockPath().endsWith(QStringLiteral(".lock")));
        QVERIFY(InstanceLockPath().contains(QStringLiteral("Veltranova")));
    }

    void endProgram() {
        QList<int> codes;
        // With a handler set, EndProgram hands it the exit code and the test goes on running.
        // Called without an argument, it passes 0.
        setEndProgramHandler([&](int code) { codes.append(code); });
        EndProgram(3);
        EndProgram();
        QCOMPARE(codes, QList<int>({3, 0}));
        // The handler refers to the local list codes, so it must be gone before the slot returns.
        // The next slot also needs the state without a handler.
        setEndProgramHandler({});
    }

    // Without a handler the loop ends at its next turn, also when asked before it runs.
    void endProgramBeforeTheLoop() {
        EndProgram(7);
        QEventLoop loop;
        // A way out if the request were lost: the loop would end after five seconds with -1,
        // failing the compare with 7 instead of hanging.
        QTimer::singleShot(5000, &loop, [&] { loop.exit(-1); });
        QCOMPARE(loop.exec(), 7);
    }

    void mainHook() {
        QCOMPARE(showMainWindow(), nullptr); // nothing installed
        QWidget main;
        int made = 0;
        // The factory is called once per showMainWindow, which also makes the window visible. It
        // returns a window on the stack, so it has to be removed before the slot ends.
        setMainWindowFactory([&] {
            ++made;
            return &main;
        });
        QCOMPARE(showMainWindow(), &main);
        QVERIFY(main.isVisible());
        QCOMPARE(made, 1);
        setMainWindowFactory({});
    }

    void splashControlEvents() {
        SplashControl control;
        control.setProductName(QStringLiteral("Veltranova"));
        control.setDescription(QStringLiteral("Gestione veicoli"));
        control.setVersion(QStringLiteral("1.2.3"));
        QSignalSpy finished(&control, &SplashControl::finished);
        QSignalSpy aborted(&control, &SplashControl::aborted);
        QTest::mouseClick(&control, Qt::LeftButton); // not started: nothing
        QCOMPARE(finished.size(), 0);
        control.show();
        control.start();
        // The first click ends the run and emits finished. The second finds the control no longer
        // running and is ignored, as is the Escape that follows.
        QTest::mouseClick(&control, Qt::LeftButton);
        QTest::mouseClick(&control, Qt::LeftButton);
        QCOMPARE(finished.size(), 1); // once per start
        QTest::keyClick(&control, Qt::Key_Escape);
        QCOMPARE(aborted.size(), 0);
        // A new start makes the control react again. Escape now emits aborted alone, so finished
        // stays at 1 from the earlier run.
        control.start();
        QTest::keyClick(&control, Qt::Key_Escape);
        QCOMPARE(aborted.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!control.isRunning());
    }

    // The splash waits for what it stands before, not for a time: it finishes once it has been on
    // screen and is told that is ready, and reports when it is on screen so the work can begin.
    void splashControlFinishesWhenReady() {
        SplashControl control;
        QSignalSpy onScreen(&control, &SplashControl::onScreen);
        QSignalSpy finished(&control, &SplashControl::finished);
        control.start();
        control.setReady();
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0); // hidden: not seen yet
        QCOMPARE(onScreen.size(), 0);
        control.show();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(onScreen.size(), 1);

        // Started again on screen: it tells it is there, and stays until ready.
        control.start();
        QTRY_COMPARE_WITH_TIMEOUT(onScreen.size(), 2, 5000);
        QTest::qWait(300);
        QCOMPARE(finished.size(), 1);
        control.setReady();
        QCOMPARE(finished.size(), 2);
        control.setReady();
        QCOMPARE(finished.size(), 2); // once per start
    }

    void splashControlShowsItsTexts() {
        SplashControl control;
        control.setProductName(QStringLiteral("Veltranova"));
        control.setDescription(QStringLiteral("Gestione veicoli"));
        control.setVersion(QStringLiteral("1.2.3"));
        // The number is only stored here. It appears in the version text once setBeta(true) is
        // called: "v 1.2.3" becomes "v 1.2.3 Beta 2".
        control.setBetaNumber(2);
        // The labels are reached by object name, so the names productName, description and version
        // must stay as they are in the control.
        auto label = [&](const char* name) { return control.findChild<QLabel*>(QLatin1String(name))->text(); };
        QCOMPARE(label("productName"), QStringLiteral("Veltranova"));
        QCOMPARE(label("description"), QStringLiteral("Gestione veicoli"));
        QCOMPARE(label("version"), QStringLiteral("v 1.2.3"));
        control.setBeta(true);
        QCOMPARE(label("version"), QStringLiteral("v 1.2.3 Beta 2"));
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TestAppUtility)
#include "test_app_utility.moc"
