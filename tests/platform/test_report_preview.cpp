#include "platform/Dialogs.h"
#include "platform/ReportPreview.h"
#include "reportengine/Report.h"
#include "support/Poppler.h"
#include "support/SampleSheet.h"

#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

PageModel threePages() {
    sample::Sheet sheet = sample::makeSheet(sample::threePages());
    return runReport(*sheet.report);
}

QImage shown(const ReportPreview& preview) {
    return preview.pageView->pixmap().toImage();
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void navigatesThePages_data();
    void navigatesThePages();
    void showsEachPageItsOwn();
    void zooms();
    void fitsThePageInTheWindow();
    void opensWithinItsScreenAndClosesOnEscape();
    void printsOnAPrinter();
    void withoutPrinterSaysSo();
};

void TestReportPreview::navigatesThePages_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("page");
    QTest::newRow("start") << QStringList() << 1;
    QTest::newRow("next") << QStringList({"next"}) << 2;
    QTest::newRow("last") << QStringList({"last"}) << 3;
    QTest::newRow("last then previous") << QStringList({"last", "previous"}) << 2;
    QTest::newRow("past the end") << QStringList({"next", "next", "next", "next"}) << 3;
    QTest::newRow("before the start") << QStringList({"previous"}) << 1;
    QTest::newRow("first") << QStringList({"last", "first"}) << 1;
}

void TestReportPreview::navigatesThePages() {
    QFETCH(QStringList, clicks);
    QFETCH(int, page);
    ReportPreview preview(threePages());
    preview.show();
    QCOMPARE(preview.pageCount(), 3);
    const QHash<QString, QPushButton*> buttons = {{"first", preview.firstButton},
                                                  {"previous", preview.previousButton},
                                                  {"next", preview.nextButton},
                                                  {"last", preview.lastButton}};
    for (const QString& click : clicks)
        if (buttons[click]->isEnabled())
            QTest::mouseClick(buttons[click], Qt::LeftButton);
    QCOMPARE(preview.currentPage(), page);
    QCOMPARE(preview.pageLabel->text(), QStringLiteral("Pagina %1 di 3").arg(page));
    QCOMPARE(preview.firstButton->isEnabled(), page > 1);
    QCOMPARE(preview.previousButton->isEnabled(), page > 1);
    QCOMPARE(preview.nextButton->isEnabled(), page < 3);
    QCOMPARE(preview.lastButton->isEnabled(), page < 3);
}

void TestReportPreview::showsEachPageItsOwn() {
    ReportPreview preview(threePages());
    const QImage first = shown(preview);
    QImage blank(first.size(), first.format());
    blank.fill(Qt::white);
    QVERIFY(first != blank);
    preview.nextPage();
    QVERIFY(shown(preview) != first);
    preview.firstPage();
    QCOMPARE(shown(preview), first);
}

void TestReportPreview::zooms() {
    ReportPreview preview(threePages());
    const int width = shown(preview).width();
    QTest::mouseClick(preview.zoomInButton, Qt::LeftButton);
    QCOMPARE(preview.zoom(), 1.25);
    QVERIFY(qAbs(shown(preview).width() - width * 1.25) <= 1);
    QTest::mouseClick(preview.zoomOutButton, Qt::LeftButton);
    QTest::mouseClick(preview.zoomOutButton, Qt::LeftButton);
    QCOMPARE(preview.zoom(), 0.8);
    QVERIFY(qAbs(shown(preview).width() - width * 0.8) <= 1);
    // Zoom stops at its bounds, and the button says so.
    for (int i = 0; i < 40; ++i)
        preview.zoomOut();
    QVERIFY(preview.zoom() > 0);
    QVERIFY(!preview.zoomOutButton->isEnabled());
    QVERIFY(shown(preview).width() > 0);
}

void TestReportPreview::fitsThePageInTheWindow() {
    ReportPreview preview(threePages());
    preview.resize(500, 400);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTest::mouseClick(preview.fitButton, Qt::LeftButton);
    const QSize room = preview.findChild<QScrollArea*>()->viewport()->size();
    const QSize page = shown(preview).size();
    QVERIFY2(page.width() <= room.width() && page.height() <= room.height(), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                                                            .arg(page.width())
                                                                                            .arg(page.height())
                                                                                            .arg(room.width())
                                                                                            .arg(room.height())));
    // The height is what limits an A4 page in a wide window: it nearly fills it.
    QVERIFY(page.height() > room.height() - 20);
    QVERIFY(preview.zoom() < 1.0);
}

void TestReportPreview::opensWithinItsScreenAndClosesOnEscape() {
    QPointer<ReportPreview> preview = new ReportPreview(threePages());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    // The window asks for a page's height, more than this screen has (the test screen is 800 high):
    // it is as tall as the screen lets it be with its title bar.
    const QRect area = preview->screen()->availableGeometry();
    QVERIFY(area.height() < 900);
    QVERIFY(preview->y() >= area.top());
    QVERIFY2(
        preview->y() + preview->height() + 30 <= area.bottom(),
        qPrintable(QStringLiteral("%1 high at %2 on %3").arg(preview->height()).arg(preview->y()).arg(area.height())));
    QVERIFY(preview->height() > area.height() * 3 / 4);
    // Escape closes it from wherever the focus is, as a dialog.
    preview->nextButton->setFocus();
    QTest::keyClick(preview->nextButton, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(preview.isNull());
}

void TestReportPreview::printsOnAPrinter() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QString error;
    QVERIFY2(printReport(threePages(), printer, &error), qPrintable(error));
    QCOMPARE(poppler::pages(file), 3);
    QVERIFY(poppler::text(file, 1).contains(QStringLiteral("Fiat Panda - AB123CD")));
    QVERIFY(poppler::text(file, 3).contains(QStringLiteral("Descrizione 40")));
}

void TestReportPreview::withoutPrinterSaysSo() {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed here");
    QString error;
    QVERIFY(!printReport(threePages(), &error));
    QVERIFY(error.contains(QStringLiteral("stampante")));

    dialogs::ScriptedDialogs script;
    dialogs::ScopedSeam seam(&script);
    ReportPreview preview(threePages());
    QTest::mouseClick(preview.printButton, Qt::LeftButton);
    const auto messages = script.callsOf(QStringLiteral("message"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, error);
    QVERIFY(messages[0].icon == dialogs::Icon::Exclamation);
}

QTEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
