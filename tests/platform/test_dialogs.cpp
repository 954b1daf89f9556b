#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace dialogs;

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void scriptedAnswersAndDefaults();
    void scriptedRecordsEveryCall();
    void qtBoxesSpeakItalian_data();
    void qtBoxesSpeakItalian();
    void qtInputBoxCancelAndOk();
    void qtInputBoxHoldsItsTitle_data();
    void qtInputBoxHoldsItsTitle();
    void qtFileDialogFollowsFlags_data();
    void qtFileDialogFollowsFlags();
};

void TestDialogs::scriptedAnswersAndDefaults() {
    ScriptedDialogs script;
    ScopedSeam seam(&script);
    script.queueAnswer(Answer::Yes);
    QCOMPARE(msgBox(nullptr, QStringLiteral("a"), QStringLiteral("t"), Buttons::YesNo), Answer::Yes);
    // An empty queue gives the safe answer: No to a question, Ok to a notice.
    QCOMPARE(msgBox(nullptr, QStringLiteral("b"), QStringLiteral("t"), Buttons::YesNo), Answer::No);
    QCOMPARE(msgBox(nullptr, QStringLiteral("c"), QStringLiteral("t")), Answer::Ok);
    script.queueInput(QStringLiteral("12"));
    QCOMPARE(inputBox(nullptr, QStringLiteral("km?"), QStringLiteral("t")).value(), QStringLiteral("12"));
    QVERIFY(!inputBox(nullptr, QStringLiteral("km?"), QStringLiteral("t")).has_value());
    script.queueFile(QStringLiteral("/tmp/x.db"));
    QCOMPARE(current().openFile(nullptr, QStringLiteral("Apri"), QStringLiteral("/tmp"), QString()),
             QStringLiteral("/tmp/x.db"));
    QVERIFY(current().saveFile(nullptr, QStringLiteral("Salva"), QStringLiteral("/tmp"), QString()).isEmpty());
}

void TestDialogs::scriptedRecordsEveryCall() {
    ScriptedDialogs script;
    {
        ScopedSeam seam(&script);
        msgBox(nullptr, QStringLiteral("Eliminare?"), QStringLiteral("Conferma"), Buttons::YesNo, Icon::Question);
        inputBox(nullptr, QStringLiteral("Data"), QStringLiteral("Costo"));
    }
    // Out of scope the Qt seam is back in force.
    QVERIFY(dynamic_cast<QtDialogs*>(&current()) != nullptr);
    QCOMPARE(script.calls().size(), 2);
    const auto messages = script.callsOf(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("Eliminare?"));
    QCOMPARE(messages[0].title, QStringLiteral("Conferma"));
    QVERIFY(messages[0].icon == Icon::Question);
    QVERIFY(messages[0].buttons == Buttons::YesNo);
    QCOMPARE(script.callsOf(QStringLiteral("input"))[0].text, QStringLiteral("Data"));
}

void TestDialogs::qtBoxesSpeakItalian_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes/no") << int(Buttons::YesNo) << QStringList{QStringLiteral("Sì"), QStringLiteral("No")}
                            << int(Answer::Yes);
    QTest::newRow("ok/cancel") << int(Buttons::OkCancel) << QStringList{QStringLiteral("OK"), QStringLiteral("Annulla")}
                               << int(Answer::Cancel);
    QTest::newRow("ok") << int(Buttons::Ok) << QStringList{QStringLiteral("OK")} << int(Answer::Ok);
}

void TestDialogs::qtBoxesSpeakItalian() {
    QFETCH(int, buttons);
    QFETCH(QStringList, texts);
    QFETCH(int, answer);
    QStringList seen;
    // Read the open box's buttons, then press the one whose answer the row expects.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        const QMessageBox::StandardButton press = answer == int(Answer::Yes)      ? QMessageBox::Yes
                                                  : answer == int(Answer::Cancel) ? QMessageBox::Cancel
                                                                                  : QMessageBox::Ok;
        box->button(press)->click();
    });
    QtDialogs qt;
    const Answer got =
        qt.message(nullptr, QStringLiteral("Testo"), QStringLiteral("Titolo"), Buttons(buttons), Icon::Question);
    QCOMPARE(int(got), answer);
    seen.sort();
    texts.sort();
    QCOMPARE(seen, texts);
}

void TestDialogs::qtInputBoxCancelAndOk() {
    QtDialogs qt;
    QString cancelText;
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        cancelText = dlg->cancelButtonText();
        dlg->reject();
    });
    QVERIFY(!qt.input(nullptr, QStringLiteral("Km"), QStringLiteral("Costo"), QStringLiteral("10")).has_value());
    QCOMPARE(cancelText, QStringLiteral("Annulla"));

    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->setTextValue(QStringLiteral("150"));
        dlg->accept();
    });
    QCOMPARE(qt.input(nullptr, QStringLiteral("Km"), QStringLiteral("Costo"), QStringLiteral("10")).value(),
             QStringLiteral("150"));
}

// The window manager writes the title in the box's title bar beside its buttons: the box is wide
// enough for the whole title ("Targa del nuovo veicolo" was cut to "Targa de... o veicolo").
void TestDialogs::qtInputBoxHoldsItsTitle_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::newRow("new plate") << QStringLiteral("Inserisci la targa del nuovo veicolo:")
                               << QStringLiteral("Targa del nuovo veicolo");
    QTest::newRow("short prompt, long title")
        << QStringLiteral("Km") << QStringLiteral("Creazione automatica del costo dall'attività programmata");
}

void TestDialogs::qtInputBoxHoldsItsTitle() {
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QtDialogs qt;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QFont bold = dlg->font();
        bold.setBold(true);
        // The title, and room for an icon and three buttons, each a little wider than the bar is
        // high, and the bar's ends.
        needed = QFontMetrics(bold).horizontalAdvance(title) + 6 * QFontMetrics(bold).height();
        width = dlg->width();
        dlg->reject();
    });
    qt.input(nullptr, prompt, title, QString());
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void TestDialogs::qtFileDialogFollowsFlags_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("mode"); // the QFileDialog::FileMode the dialog must be in
    QTest::newRow("open, no flags: a new name is taken") << false << 0 << int(QFileDialog::AnyFile);
    QTest::newRow("open, overwrite prompt only")
        << false << int(FileRequest::kOverwritePrompt) << int(QFileDialog::AnyFile);
    QTest::newRow("open, file must exist")
        << false << int(FileRequest::kFileMustExist) << int(QFileDialog::ExistingFile);
    QTest::newRow("open, multiple selection")
        << false << int(FileRequest::kAllowMultiSelect) << int(QFileDialog::ExistingFiles);
    QTest::newRow("save") << true << int(FileRequest::kFileMustExist) << int(QFileDialog::AnyFile);
}

// The Qt dialog asks for what the flags ask and nothing more: a name typed for a file that does
// not exist yet comes back when no flag requires an existing one.
void TestDialogs::qtFileDialogFollowsFlags() {
    QFETCH(bool, save);
    QFETCH(int, flags);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileRequest request;
    request.save = save;
    request.flags = flags;
    request.folder = dir.path();
    request.title = QStringLiteral("Locazione");
    int seenMode = -1;
    QTimer::singleShot(0, this, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        seenMode = int(dlg->fileMode());
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (seenMode != int(QFileDialog::AnyFile) || !name) {
            dlg->reject(); // an existing file is required: a new name would only be refused
            return;
        }
        name->setText(QStringLiteral("nuovo.db"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const FileChoice choice = QtDialogs().chooseFiles(nullptr, request);
    QCOMPARE(seenMode, mode);
    if (mode == int(QFileDialog::AnyFile))
        QCOMPARE(choice.files, QStringList{dir.filePath(QStringLiteral("nuovo.db"))});
    else
        QVERIFY(choice.files.isEmpty());
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
