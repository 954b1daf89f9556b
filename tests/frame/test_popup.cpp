// The shared popup: kinds, display times, sounds, the error line's look and the clipboard.

#include "frame/FunzioniShared.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "platform/PopupAlert.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestPopup : public QObject {
    Q_OBJECT

    QTemporaryDir m_exe;
    PopupAlert* alert() { return SharedForm::instance().Alert; }
    QString sound(const QString& name) { return m_exe.path() + QStringLiteral("/Sound/") + name; }

private slots:
    void initTestCase() {
        QVERIFY(m_exe.isValid());
        setExecutableFolder(m_exe.path());
        // The shipped sounds, as the program folder holds them.
        QVERIFY(QDir().mkpath(m_exe.path() + QStringLiteral("/Sound")));
        for (const char* name : {"alert.wav", "message.wav", "alarm.wav"})
            QVERIFY(QFile::copy(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Sound/") + QLatin1String(name),
                                sound(QLatin1String(name))));
        sharedAppUtility().setWaitFunction([](qint32) {});
    }
    void init() {
        SharedForm::instance().clearCalls();
        alert()->clearHistory();
        sharedAppUtility().clearWaits();
    }
    void cleanupTestCase() {
        sharedAppUtility().setWaitFunction({});
        setExecutableFolder(QString());
    }

    void kindsAndTimes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("secs");
        QTest::addColumn<int>("time");
        QTest::addColumn<QString>("soundFile");
        QTest::newRow("notice 10 s") << 0 << 10 << 10000 << "alert.wav";
        QTest::newRow("notice 1 s") << 0 << 1 << 1000 << "alert.wav";
        QTest::newRow("message 10 s becomes 30") << 2 << 10 << 30000 << "message.wav";
        QTest::newRow("message 11 s stays") << 2 << 11 << 11000 << "message.wav";
        QTest::newRow("message 30 s") << 2 << 30 << 30000 << "message.wav";
        QTest::newRow("notice 32 s, the longest that fits") << 0 << 32 << 32000 << "alert.wav";
        QTest::newRow("notice -32 s, the lowest that fits") << 0 << -32 << -32000 << "alert.wav";
        QTest::newRow("notice 0 s") << 0 << 0 << 0 << "alert.wav";
        // 33 * 1000 does not fit 16 bits: the time set before (7 s) stays.
        QTest::newRow("notice 33 s keeps the previous time") << 0 << 33 << 7000 << "alert.wav";
        QTest::newRow("message 40 s keeps the previous time") << 2 << 40 << 7000 << "message.wav";
        QTest::newRow("notice -33 s keeps the previous time") << 0 << -33 << 7000 << "alert.wav";
    }
    void kindsAndTimes() {
        QFETCH(int, kind);
        QFETCH(int, secs);
        QFETCH(int, time);
        QFETCH(QString, soundFile);
        ShowPopUpMessage(QStringLiteral("prima"), 7, 0);
        ShowPopUpMessage(QStringLiteral("Veicolo salvato"), qint16(secs), kind);
        const SharedForm::Call& call = SharedForm::instance().calls().constLast();
        QVERIFY(call.shown);
        QCOMPARE(call.kind, kind);
        QCOMPARE(call.text, QStringLiteral("Veicolo salvato"));
        QCOMPARE(call.displayTime, time);
        QCOMPARE(call.soundFile, sound(soundFile));
        QCOMPARE(alert()->currentText(), QStringLiteral("Veicolo salvato"));
    }

    void errorKind() {
        QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
        ShowPopUpMessage(QStringLiteral("Errore 3021: nessun record"), 5, 1);
        const SharedForm::Call& call = SharedForm::instance().calls().constLast();
        QVERIFY(call.shown);
        QCOMPARE(call.text,
                 QStringLiteral("Please paste the error to ") + appconfig::withoutScheme(appconfig::web().forum));
        QVERIFY(!call.text.contains(QStringLiteral("://")));
        QCOMPARE(call.displayTime, 32000); // Secs ignored
        QCOMPARE(call.soundFile, sound(QStringLiteral("alarm.wav")));
        QVERIFY(call.bold);
        QCOMPARE(call.colour, 255);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Errore 3021: nessun record"));
    }

    // What the error popup does not show is kept in the error log; notices and messages are not
    // errors and stay out of it.
    void errorKindIsLogged() {
        QFile::remove(ErrorLogPath());
        ShowPopUpMessage(QStringLiteral("Veicolo salvato"), 10, 0);
        ShowPopUpMessage(QStringLiteral("Targa già presente"), 10, 2);
        ShowPopUpMessage(QStringLiteral("Errore 3021: nessun record"), 10, 1);
        ShowPopUpMessage(QStringLiteral("niente"), 10, 3);
        QCOMPARE(ErrorLogPath(), m_exe.path() + QLatin1Char('/') +
                                     QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                     QStringLiteral(".log"));
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QCOMPARE(text.count(QStringLiteral("Error.Description: ")), 1);
        QVERIFY(text.contains(QStringLiteral("Error.Description: Errore 3021: nessun record\r\n")));
        for (const char* other : {"Veicolo salvato", "Targa già presente", "niente"})
            QVERIFY(!text.contains(QString::fromUtf8(other)));
    }

    void errorKindRestoresTheLook() {
        alert()->setFontBold(false);
        alert()->setTextColor(0x008000);
        ShowPopUpMessage(QStringLiteral("guasto"), 10, 1);
        QVERIFY(!alert()->fontBold());
        QCOMPARE(alert()->textColor(), 0x008000);
        ShowPopUpMessage(QStringLiteral("dopo"), 10, 0);
        const SharedForm::Call& after = SharedForm::instance().calls().constLast();
        QVERIFY(!after.bold);
        QCOMPARE(after.colour, 0x008000);
        QCOMPARE(after.displayTime, 10000);
        alert()->setTextColor(0);
    }

    void otherKindsShowNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
        QTest::newRow("-1") << -1;
    }
    void otherKindsShowNothing() {
        QFETCH(int, kind);
        QGuiApplication::clipboard()->setText(QStringLiteral("intatto"));
        const qint32 before = alert()->displayTime();
        ShowPopUpMessage(QStringLiteral("niente"), 10, kind);
        QVERIFY(alert()->history().isEmpty());
        QVERIFY(!SharedForm::instance().calls().constLast().shown);
        QCOMPARE(alert()->displayTime(), before);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("intatto"));
        // Only the two waits.
        QCOMPARE(sharedAppUtility().waits(), QList<qint32>({50, 50}));
    }

    void everyCallWaitsBeforeAndAfter() {
        ShowPopUpMessage(QStringLiteral("a"), 10, 0);
        ShowPopUpMessage(QStringLiteral("b"), 10, 1);
        QCOMPARE(sharedAppUtility().waits(), QList<qint32>({50, 50, 50, 50}));
    }

    void noticeLeavesTheClipboard() {
        QGuiApplication::clipboard()->setText(QStringLiteral("intatto"));
        ShowPopUpMessage(QStringLiteral("avviso"), 10, 0);
        ShowPopUpMessage(QStringLiteral("messaggio"), 10, 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("intatto"));
    }

    void missingSoundIsSilent() {
        QVERIFY(QFile::rename(sound(QStringLiteral("alert.wav")), sound(QStringLiteral("alert.bak"))));
        ShowPopUpMessage(QStringLiteral("senza suono"), 10, 0);
        QVERIFY(QFile::rename(sound(QStringLiteral("alert.bak")), sound(QStringLiteral("alert.wav"))));
        const PopupAlert::Shown& shown = alert()->history().constLast();
        QCOMPARE(shown.text, QStringLiteral("senza suono"));
        QVERIFY(!shown.soundPlayed);
        QVERIFY(alert()->isVisible());
    }

    void damagedSoundDoesNotStopThePopup() {
        QTemporaryDir other;
        QFile bad(other.path() + QStringLiteral("/bad.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("RIFF????WAVEnot really a sound");
        bad.close();
        alert()->setSoundFile(bad.fileName());
        alert()->ShowMessage(QStringLiteral("suono guasto"));
        QCOMPARE(alert()->currentText(), QStringLiteral("suono guasto"));
        QCoreApplication::processEvents();
    }

    void closesAfterItsTime() {
        ShowPopUpMessage(QStringLiteral("breve"), 1, 0);
        QVERIFY(alert()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!alert()->isVisible(), 10000);
        QCOMPARE(alert()->currentText(), QString());
    }

    void aClickCloses() {
        ShowPopUpMessage(QStringLiteral("clic"), 30, 0);
        QVERIFY(alert()->isVisible());
        QTest::mouseClick(alert(), Qt::LeftButton);
        QVERIFY(!alert()->isVisible());
    }

    void aNewCallReplacesTheText() {
        ShowPopUpMessage(QStringLiteral("primo"), 30, 0);
        ShowPopUpMessage(QStringLiteral("secondo"), 30, 2);
        QCOMPARE(alert()->currentText(), QStringLiteral("secondo"));
        QCOMPARE(alert()->history().size(), 2);
    }

    void framelessInTheCorner() {
        ShowPopUpMessage(QStringLiteral("angolo"), 30, 0);
        PopupAlert* a = alert();
        QVERIFY(a->isWindow());
        QVERIFY(a->windowFlags() & Qt::FramelessWindowHint);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect g = a->frameGeometry();
        QVERIFY(area.contains(g));
        QVERIFY(g.right() > area.center().x());
        QVERIFY(g.bottom() > area.center().y());
    }

    void shippedSoundsArePcmWaves_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("alert") << "alert.wav";
        QTest::newRow("message") << "message.wav";
        QTest::newRow("alarm") << "alarm.wav";
    }
    void shippedSoundsArePcmWaves() {
        QFETCH(QString, name);
        for (const QString& folder : {QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Sound/"),
                                      QStringLiteral(VELTRANOVA_PROGRAM_DIR "/Sound/")}) {
            QFile f(folder + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            const QByteArray head = f.read(44);
            QCOMPARE(head.size(), 44);
            QCOMPARE(head.mid(0, 4), QByteArray("RIFF"));
            QCOMPARE(head.mid(8, 8), QByteArray("WAVEfmt "));
            QCOMPARE(quint8(head[20]), quint8(1)); // PCM
            QCOMPARE(head.mid(36, 4), QByteArray("data"));
            const quint32 dataBytes =
                quint8(head[40]) | quint8(head[41]) << 8 | quint8(head[42]) << 16 | quint32(quint8(head[43])) << 24;
            QCOMPARE(qint64(dataBytes) + 44, f.size());
            QVERIFY(dataBytes > 4000); // a real sound, not an empty file
        }
    }
    // The shipped sounds are the ones the project's own tool makes, byte for byte.
    void shippedSoundsComeFromTheTool() {
        QFETCH(QString, name);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess tool;
        tool.start(QStringLiteral(VELTRANOVA_MAKE_SOUNDS), {out.path()});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QFile made(out.filePath(name));
        QFile shipped(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Sound/") + name);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY2(made.readAll() == shipped.readAll(), qPrintable(name));
    }
    void shippedSoundsComeFromTheTool_data() { shippedSoundsArePcmWaves_data(); }
};

QTEST_MAIN(TestPopup)
#include "test_popup.moc"
