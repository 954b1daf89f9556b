// The error reporter: the error record, the log file, the clipboard and the forum question.

#include "frame/DesktopOpener.h"
#include "frame/FunzioniShared.h"
#include "frame/ReportsControl.h"
#include "frame/Splash.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/services/InstanceInfo.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kDashes = QString(64, QLatin1Char('-'));
const QString kEquals = QString(80, QLatin1Char('='));

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestReportError : public QObject {
    Q_OBJECT

    QTemporaryDir m_exe;

    void report(const QString& description = QStringLiteral("Indice non compreso nell'intervallo")) {
        ReportError(QStringLiteral("Banche"), QStringLiteral("populate"), 9, QStringLiteral("KX_Archivetta"),
                    description, QString(), QString(), true, QString());
    }

private slots:
    void init() {
        QVERIFY(m_exe.isValid());
        setExecutableFolder(m_exe.path());
        QFile::remove(ErrorLogPath());
        Impostazioni().Versione = QStringLiteral("2.1.37");
        VersioneBeta = false;
        NumeroBeta = 0;
        appclock::setNow(QDateTime(QDate(2026, 2, 14), QTime(16, 5, 9)));
    }
    void cleanup() {
        setExecutableFolder(QString());
        appclock::setNow(QDateTime());
        VersioneBeta = false;
    }

    void record_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<bool>("instance");
        QTest::addColumn<bool>("beta");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QStringList>("middle"); // the lines after the description, up to the SDK line
        QTest::addColumn<bool>("stackBlock");
        const QString version = QStringLiteral("Veltranova.version: 2.1.37");
        QTest::newRow("as the reference windows call it") << ""
                                                          << "" << true << false << "" << QStringList{version} << false;
        QTest::newRow("database and additional texts")
            << "Veltranova.db"
            << "filtro: ABI=03069" << false << false << ""
            << QStringList{QStringLiteral("DB Used: Veltranova.db"),
                           QStringLiteral("AdditionalInformation: filtro: ABI=03069"), version}
            << false;
        QTest::newRow("pre-release build")
            << ""
            << "" << false << true << "" << QStringList{version, QStringLiteral("Veltranova.Beta.version: 4")} << false;
        QTest::newRow("stack of blanks only") << ""
                                              << "" << false << false << "   \t " << QStringList{version} << false;
        QTest::newRow("errors stack") << ""
                                      << "" << false << false << "  populate <- Form_Load  " << QStringList{version}
                                      << true;
    }
    void record() {
        QFETCH(QString, database);
        QFETCH(QString, additional);
        QFETCH(bool, instance);
        QFETCH(bool, beta);
        QFETCH(QString, stack);
        QFETCH(QStringList, middle);
        QFETCH(bool, stackBlock);
        VersioneBeta = beta;
        NumeroBeta = 4;
        const QString record = BuildErrorRecord(
            QStringLiteral("Codici Postali Località"), QStringLiteral("populateLocalita"), -2147217900,
            QStringLiteral("Archivetta"), QStringLiteral("Sintassi errata"), database, additional, instance, stack);
        QVERIFY(record.endsWith(QStringLiteral("\r\n")));
        QStringList expected{kDashes, QStringLiteral("Procedure: Codici Postali Località.populateLocalita"),
                             QStringLiteral("Error.Source: Archivetta"), QStringLiteral("Error.Number: -2147217900"),
                             QStringLiteral("Error.Description: Sintassi errata")};
        expected += middle;
        expected += QStringLiteral("Veltranova.SDK v.: ") + sharedAppUtility().GetVersioneSDK();
        if (instance)
            expected += QStringLiteral("Veltranova.Instance: ") + sharedInstanceInfo().GetIstanza();
        expected += kDashes;
        if (stackBlock)
            expected +=
                QStringList{kEquals, QStringLiteral("Errors stack:"), QStringLiteral("populate <- Form_Load"), kEquals};
        QStringList lines = record.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString()); // after the last CR LF
        QCOMPARE(lines, expected);
        QVERIFY(!record.contains(QStringLiteral("DB Used: ")) || !database.isEmpty());
    }

    void instanceTextNamesThisProcess() {
        const QString text = sharedInstanceInfo().GetIstanza();
        QVERIFY(text.contains(QString::number(QCoreApplication::applicationPid())));
        QVERIFY(text.contains(QCoreApplication::applicationFilePath()));
    }

    void logClipboardAndQuestion() {
        dialogs::ScriptedDialogs scripted;
        dialogs::ScopedSeam seam(&scripted);
        RecordingUrlOpener opener;
        ScopedUrlOpener scopedOpener(&opener);
        scripted.queueAnswer(dialogs::Answer::No);
        report();

        const QString record = BuildErrorRecord(
            QStringLiteral("Banche"), QStringLiteral("populate"), 9, QStringLiteral("KX_Archivetta"),
            QStringLiteral("Indice non compreso nell'intervallo"), QString(), QString(), true, QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), record);

        QCOMPARE(ErrorLogPath(), m_exe.path() + QLatin1Char('/') +
                                     QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                     QStringLiteral(".log"));
        const QString when = values::dateToText(values::fromQDateTime(appclock::now()));
        QCOMPARE(readAll(ErrorLogPath()), when + QStringLiteral("  ") + record + QStringLiteral("\r\n"));

        const auto boxes = scripted.callsOf(QStringLiteral("message"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Errore: consigliato il collegamento con il forum"));
        QCOMPARE(boxes[0].buttons, dialogs::Buttons::YesNo);
        QCOMPARE(boxes[0].icon, dialogs::Icon::Exclamation);
        const QString forum = appconfig::withoutScheme(appconfig::web().forum);
        QCOMPARE(boxes[0].text, QStringLiteral("Si è verificato un errore.\r\nQuesto messaggio è disponibile adesso "
                                               "negli appunti, se desideri supporto, incollalo sul forum di "
                                               "supporto: ") +
                                    forum + QStringLiteral("\r\nDesideri collegarti al forum di supporto adesso?\r\n") +
                                    record);
        QVERIFY(opener.opened().isEmpty()); // No: nothing opened
    }

    void yesOpensTheForum() {
        dialogs::ScriptedDialogs scripted;
        dialogs::ScopedSeam seam(&scripted);
        RecordingUrlOpener opener;
        ScopedUrlOpener scopedOpener(&opener);
        scripted.queueAnswer(dialogs::Answer::Yes);
        report();
        QCOMPARE(opener.opened(), QList<QString>{appconfig::web().forum});
        QVERIFY(appconfig::web().forum.startsWith(QStringLiteral("https://")));
    }

    void twoReportsTwoEntries() {
        dialogs::ScriptedDialogs scripted;
        dialogs::ScopedSeam seam(&scripted);
        report(QStringLiteral("primo"));
        appclock::setNow(appclock::now().addSecs(75));
        report(QStringLiteral("secondo"));
        const QString log = readAll(ErrorLogPath());
        const QString first = values::dateToText(values::fromQDateTime(appclock::now().addSecs(-75)));
        const QString second = values::dateToText(values::fromQDateTime(appclock::now()));
        QVERIFY(first != second);
        const QStringList entries = log.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[0].startsWith(first + QStringLiteral("  ") + kDashes));
        QVERIFY(entries[0].contains(QStringLiteral("Error.Description: primo")));
        QVERIFY(entries[1].startsWith(second + QStringLiteral("  ") + kDashes));
        QVERIFY(entries[1].contains(QStringLiteral("Error.Description: secondo")));
    }

    // A log in the program folder that cannot be written (here a folder stands where the file
    // should be) sends the entry to the user's folder; when neither can be written, the clipboard
    // is still filled and the question asked.
    void unwritableLog_data() {
        QTest::addColumn<bool>("userLogBlocked");
        QTest::newRow("the user's log takes it") << false;
        QTest::newRow("no log can be written") << true;
    }
    void unwritableLog() {
        QFETCH(bool, userLogBlocked);
        QTemporaryDir user;
        setUserProgramFolder(user.path());
        QVERIFY(QDir().mkpath(ErrorLogPath()));
        QCOMPARE(UserErrorLogPath(), user.path() + QLatin1Char('/') + QFileInfo(ErrorLogPath()).fileName());
        if (userLogBlocked)
            QVERIFY(QDir().mkpath(UserErrorLogPath()));
        dialogs::ScriptedDialogs scripted;
        dialogs::ScopedSeam seam(&scripted);
        QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
        report(QStringLiteral("log bloccato"));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Error.Description: log bloccato")));
        QCOMPARE(scripted.callsOf(QStringLiteral("message")).size(), 1);
        QVERIFY(QFileInfo(ErrorLogPath()).isDir());
        if (!userLogBlocked)
            QVERIFY(readAll(UserErrorLogPath()).contains(QStringLiteral("Error.Description: log bloccato")));
        QDir(ErrorLogPath()).removeRecursively();
        setUserProgramFolder(QString());
    }

    // An installed copy whose folder cannot be written logs into the user's folder instead.
    void logOfAnInstalledCopy() {
        QTemporaryDir user;
        QFile blocker(m_exe.path() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setExecutableFolder(blocker.fileName() + QStringLiteral("/program"));
        setUserProgramFolder(user.path());
        dialogs::ScriptedDialogs scripted;
        dialogs::ScopedSeam seam(&scripted);
        report(QStringLiteral("installato"));
        setUserProgramFolder(QString());
        const QString log = user.path() + QLatin1Char('/') +
                            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                            QStringLiteral(".log");
        QVERIFY(readAll(log).contains(QStringLiteral("Error.Description: installato")));
    }
};

QTEST_MAIN(TestReportError)
#include "test_report_error.moc"
