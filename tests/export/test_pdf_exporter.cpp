#include "export/Exporter.h"
#include "reportengine/Report.h"
#include "support/SampleSheet.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// What an outside tool of poppler says about the file.
QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& file, int page) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), file, QStringLiteral("-")});
}

PageModel threePageSheet() {
    sample::Rows rows;
    const int counts[] = {30, 20, 5, 4, 10, 40};
    std::copy(std::begin(counts), std::end(counts), rows.counts);
    sample::Sheet sheet = sample::makeSheet(rows);
    return runReport(*sheet.report);
}

} // namespace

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
    const PageModel model = threePageSheet();
    QCOMPARE(model.pages.size(), 3);
    const QString file = m_dir.filePath(QStringLiteral("AB123CD.pdf"));
    const auto pdf = makeExporter(Format::Pdf);
    QVERIFY2(pdf->write(model, file), qPrintable(pdf->errorString()));

    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Fiat Panda - AB123CD")), qPrintable(info));

    const QString first = pdfText(file, 1);
    for (const char* text :
         {"Fiat Panda - AB123CD", "12.345 km", "Dati identificativi", "05-mar-2019", "Costi", "Descrizione 1",
          "01-gen-2024", "46.616,25", "Q.tà", "Stampato il 19/dic/2026 con Veltranova"})
        QVERIFY2(first.contains(QString::fromUtf8(text)), text);
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("1\\s+di\\s+3"))), qPrintable(first));
    const QString last = pdfText(file, 3);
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
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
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
