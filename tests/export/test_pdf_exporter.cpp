#include "export/Exporter.h"
#include "reportengine/Report.h"
#include "support/Poppler.h"
#include "support/SampleSheet.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;

class TestPdfExporter : public QObject {
    Q_OBJECT
private slots:
    void formatIsPdf();
    void writesOnePdfPagePerPage();
    void replacesAnExistingFile();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();

private:
    QTemporaryDir m_dir;
};

void TestPdfExporter::formatIsPdf() {
    const auto pdf = makeExporter(Format::Pdf);
    QVERIFY(pdf);
    QCOMPARE(pdf->extension(), QStringLiteral("pdf"));
    QVERIFY(pdf->nameFilter().contains(QStringLiteral("*.pdf")));
}

void TestPdfExporter::writesOnePdfPagePerPage() {
    sample::Sheet sheet = sample::makeSheet(sample::threePages());
    const PageModel model = runReport(*sheet.report);
    QCOMPARE(model.pages.size(), 3);
    const QString file = m_dir.filePath(QStringLiteral("AB123CD.pdf"));
    const auto pdf = makeExporter(Format::Pdf);
    QVERIFY2(pdf->write(model, file), qPrintable(pdf->errorString()));

    QCOMPARE(poppler::pages(file), 3);
    const QString info = poppler::info(file);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Fiat Panda - AB123CD")), qPrintable(info));

    const QString first = poppler::text(file, 1);
    for (const char* text :
         {"Fiat Panda - AB123CD", "12.345 km", "Dati identificativi", "05-mar-2019", "Costi", "Descrizione 1",
          "01-gen-2024", "46.616,25", "Q.tà", "Stampato il 19/dic/2026 con Veltranova"})
        QVERIFY2(first.contains(QString::fromUtf8(text)), text);
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("1\\s+di\\s+3"))), qPrintable(first));
    const QString last = poppler::text(file, 3);
    QVERIFY2(last.contains(QStringLiteral("Descrizione 40")), qPrintable(last));
    QVERIFY2(last.contains(QRegularExpression(QStringLiteral("3\\s+di\\s+3"))), qPrintable(last));
    QVERIFY(!last.contains(QStringLiteral("Dati identificativi")));
}

void TestPdfExporter::replacesAnExistingFile() {
    const QString file = m_dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    sample::Sheet sheet = sample::makeSheet();
    const auto pdf = makeExporter(Format::Pdf);
    QVERIFY(pdf->write(runReport(*sheet.report), file));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    QVERIFY(!written.readAll().contains(QByteArray(100, 'x')));
    QCOMPARE(poppler::pages(file), 1);
}

void TestPdfExporter::failureLeavesNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << QStringLiteral("missing/AB123CD.pdf");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestPdfExporter::failureLeavesNoFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    const QString file = dir.filePath(name);
    sample::Sheet sheet = sample::makeSheet();
    const auto pdf = makeExporter(Format::Pdf);
    QVERIFY(!pdf->write(runReport(*sheet.report), file));
    QVERIFY(!pdf->errorString().isEmpty());
    QVERIFY(!QFileInfo(file).isFile());
    // Nothing half-written beside it either.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestPdfExporter)
#include "test_pdf_exporter.moc"
