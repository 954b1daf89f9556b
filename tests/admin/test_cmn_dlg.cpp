#include "admin/cmnDlg.h"

#include "interfaces/data/DataError.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QTest>

namespace {
const QChar N(0);
}

class TestCmnDlg : public QObject {
    Q_OBJECT

    dialogs::ScriptedDialogs m_script;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;

private slots:
    void init() {
        m_script = dialogs::ScriptedDialogs();
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_script);
    }
    void cleanup() { m_seam.reset(); }

    void convertFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one pair") << "Base (*.db)|*.db" << QString("Base (*.db)") + N + "*.db" + N + N;
        QTest::newRow("empty") << "" << QString(2, N);
        QTest::newRow("ending with bar") << "A|*.a|" << QString("A") + N + "*.a" + N + N;
        QTest::newRow("two pairs") << "A|*.a|B|*.b" << QString("A") + N + "*.a" + N + "B" + N + "*.b" + N + N;
    }
    void convertFilter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(cmnDlg::ConvertFilter(filter), expected);
    }

    void qtFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pattern already named") << "Base dati Veltranova (*.db)|*.db"
                                               << "Base dati Veltranova (*.db)";
        QTest::newRow("pattern added") << "Database|*.db"
                                       << "Database (*.db)";
        QTest::newRow("several patterns") << "Immagini|*.jpg;*.png|Tutti|*.*"
                                          << "Immagini (*.jpg *.png);;Tutti (*.*)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void qtFilter() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(cmnDlg::QtFilter(filter), expected);
    }

    void trimNull_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single path") << QString("/a/b.db") + N + "   "
                                     << "/a/b.db";
        QTest::newRow("multiple selection") << QString("/a") + N + "x.db" + N + "y.db" + N + N + "  "
                                            << "/a x.db y.db";
        QTest::newRow("no NUL") << "abc"
                                << "abc";
        QTest::newRow("empty") << ""
                               << "";
    }
    void trimNull() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(cmnDlg::TrimNull(text), expected);
    }

    void fileBufferHoldsNameBlanksAndNul() {
        const QString buffer = cmnDlg::FileBuffer(QStringLiteral("Veltranova.mdb"), 128);
        QCOMPARE(buffer.size(), 128);
        QCOMPARE(buffer, QStringLiteral("Veltranova.mdb") + QString(113, QLatin1Char(' ')) + N);
    }

    void presetNameMustFitTheBuffer_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("maxFileSize");
        QTest::addColumn<bool>("shown");
        QTest::newRow("127 of 128") << 127 << 0 << true;
        QTest::newRow("128 of 128") << 128 << 0 << false;
        QTest::newRow("9 of 10") << 9 << 10 << true;
        QTest::newRow("10 of 10") << 10 << 10 << false;
    }
    void presetNameMustFitTheBuffer() {
        QFETCH(int, length);
        QFETCH(int, maxFileSize);
        QFETCH(bool, shown);
        m_script.queueFile(QStringLiteral("/x.db"));
        cmnDlg dlg;
        dlg.MaxFileSize = maxFileSize;
        dlg.FileName = QString(length, QLatin1Char('a'));
        dlg.ShowOpen();
        QCOMPARE(m_script.callsOf(QStringLiteral("open")).size(), shown ? 1 : 0);
        QCOMPARE(dlg.APIReturn(), shown ? 1 : 0);
        QCOMPARE(dlg.FileName, shown ? QStringLiteral("/x.db") : QString(length, QLatin1Char('a')));
        QCOMPARE(dlg.MaxFileSize, maxFileSize);
    }

    void choosingAFileGivesPathTitleAndType() {
        m_script.queueFile(QStringLiteral("/dati/flotta.db"));
        cmnDlg dlg;
        dlg.DialogTitle = QStringLiteral("Scegli");
        dlg.InitDir = QStringLiteral("/dati");
        dlg.FileName = QStringLiteral("Veltranova.db");
        dlg.Filter = QStringLiteral("Base|*.db|Tutti|*.*");
        dlg.FilterIndex = 2;
        dlg.FileTitle = QStringLiteral("ignorato");
        dlg.ShowSave();
        const auto calls = m_script.callsOf(QStringLiteral("save"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].title, QStringLiteral("Scegli"));
        QCOMPARE(calls[0].text, QStringLiteral("/dati"));
        QCOMPARE(calls[0].defaultText, QStringLiteral("Veltranova.db"));
        QCOMPARE(calls[0].filter, QStringLiteral("Base (*.db);;Tutti (*.*)"));
        QCOMPARE(dlg.APIReturn(), 1);
        QCOMPARE(dlg.ExtendedError(), 0);
        QCOMPARE(dlg.FileName, QStringLiteral("/dati/flotta.db"));
        QCOMPARE(dlg.FileTitle, QStringLiteral("flotta.db"));
        QCOMPARE(dlg.FilterIndex, 2);
    }

    void multipleSelectionGivesFolderAndNames() {
        m_script.queueFile(QStringLiteral("/dati/a.db\n/dati/b.db"));
        cmnDlg dlg;
        dlg.Flags = dialogs::FileRequest::kAllowMultiSelect;
        dlg.ShowOpen();
        QCOMPARE(dlg.APIReturn(), 1);
        QCOMPARE(dlg.FileName, QStringLiteral("/dati a.db b.db"));
    }

    void cancelKeepsThePreset() {
        cmnDlg dlg;
        dlg.FileName = QStringLiteral("Veltranova.db");
        dlg.FileTitle = QStringLiteral("t");
        dlg.FilterIndex = 3;
        dlg.ShowOpen();
        QCOMPARE(m_script.callsOf(QStringLiteral("open")).size(), 1);
        QCOMPARE(dlg.APIReturn(), 0);
        QCOMPARE(dlg.ExtendedError(), 0);
        QCOMPARE(dlg.FileName, QStringLiteral("Veltranova.db"));
        QCOMPARE(dlg.FileTitle, QStringLiteral("t"));
        QCOMPARE(dlg.FilterIndex, 3);
    }

    void cancelRaisesWhenAskedTo() {
        cmnDlg dlg;
        dlg.CancelError = true;
        try {
            dlg.ShowOpen();
            QFAIL("no error raised");
        } catch (const DataError& e) {
            QCOMPARE(e.number(), 32755);
            QCOMPARE(e.description(), QStringLiteral("Cancel was selected."));
        }
    }

    void pathLongerThanTheBufferRaises() {
        // "/dati/flotta.db" and its NUL need 16 characters.
        m_script.queueFile(QStringLiteral("/dati/flotta.db"));
        cmnDlg dlg;
        dlg.MaxFileSize = 15;
        dlg.FileName = QStringLiteral("x");
        try {
            dlg.ShowOpen();
            QFAIL("no error raised");
        } catch (const DataError& e) {
            QCOMPARE(e.number(), 32756);
            QCOMPARE(e.description(), QStringLiteral("Buffer to small"));
        }
        QCOMPARE(dlg.ExtendedError(), cmnDlg::kErrBufferTooSmall);
        QCOMPARE(dlg.APIReturn(), 0);
        QCOMPARE(dlg.FileName, QStringLiteral("x"));

        m_script.queueFile(QStringLiteral("/dati/flotta.db"));
        dlg.MaxFileSize = 16;
        dlg.ShowOpen();
        QCOMPARE(dlg.FileName, QStringLiteral("/dati/flotta.db"));
        QCOMPARE(dlg.ExtendedError(), 0);
    }

    void otherModeShowsNothing() {
        m_script.queueFile(QStringLiteral("/x.db"));
        cmnDlg dlg;
        dlg.ShowDialog(3);
        QVERIFY(m_script.calls().isEmpty());
        QCOMPARE(dlg.APIReturn(), 0);
    }
};

QTEST_MAIN(TestCmnDlg)
#include "test_cmn_dlg.moc"
