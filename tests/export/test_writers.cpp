// The TIFF, RTF, Excel and HTML writers of the vehicle sheet, each file read back by a program
// that is not ours (tiffinfo, unrtf, xlrd, Python's HTML parser), and their failures: no file
// left behind, an existing file kept as it was.

#include "export/DocumentParts.h"
#include "export/Exporter.h"
#include "export/RtfExporter.h"
#include "export/SheetFixture.h"
#include "export/TiffExporter.h"
#include "support/Readers.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <sys/resource.h>

using namespace report;

Q_DECLARE_METATYPE(report::Format)

namespace {

using readers::run;
using readers::runScript;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

PageModel smallSheet() {
    return sheetfixture::sheet({sheetfixture::costs(3), sheetfixture::deadlines(2)});
}

// Every file size beyond the limit fails to write while the guard lives (root writes anywhere, so
// a read-only folder would not do).
struct FileSizeLimit {
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};

} // namespace

class TestWriters : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString written(Format format, const PageModel& model, const QString& name) {
        auto exporter = makeExporter(format);
        const QString path = m_dir.filePath(name + QLatin1Char('.') + exporter->extension());
        if (!exporter->write(model, path))
            qWarning().noquote() << "write failed:" << exporter->errorString();
        return path;
    }

private slots:
    void formats_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pdf") << Format::Pdf << "pdf"
                             << "PDF (*.pdf)";
        QTest::newRow("tiff") << Format::Tiff << "tif"
                              << "TIFF (*.tif)";
        QTest::newRow("rtf") << Format::Rtf << "rtf"
                             << "RTF (*.rtf)";
        QTest::newRow("xls") << Format::Xls << "xls"
                             << "Excel (*.xls)";
        QTest::newRow("html") << Format::Html << "html"
                              << "HTML (*.html)";
    }
    void formats() {
        QFETCH(Format, format);
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        auto exporter = makeExporter(format);
        QVERIFY(exporter);
        QCOMPARE(exporter->extension(), extension);
        QCOMPARE(exporter->nameFilter(), filter);
    }

    void tiffHasEveryPageAtPrintResolution() {
        const PageModel model = sheetfixture::sheet({sheetfixture::costs(40), sheetfixture::deadlines(30)});
        QVERIFY(model.pages.size() >= 2);
        const QString path = written(Format::Tiff, model, QStringLiteral("pages"));
        const QString info = QString::fromLocal8Bit(run(QStringLiteral("tiffinfo"), {path}));
        QCOMPARE(info.count(QStringLiteral("TIFF Directory at offset")), model.pages.size());
        QCOMPARE(info.count(QStringLiteral("Image Width: 1654 Image Length: 2339")), model.pages.size());
        QCOMPARE(info.count(QStringLiteral("Resolution: 200, 200 pixels/inch")), model.pages.size());
        QCOMPARE(info.count(QStringLiteral("Compression Scheme: AdobeDeflate")), model.pages.size());
        QVERIFY(info.contains(QStringLiteral("Page Number: 1-%1").arg(model.pages.size())));

        // The pages are drawn: the logo's red and blue halves where the first page has it, text
        // on the last page (its footer).
        QImageReader reader(path, "tiff");
        QCOMPARE(reader.imageCount(), int(model.pages.size()));
        const QImage first = reader.read();
        QVERIFY2(!first.isNull(), qPrintable(reader.errorString()));
        const qreal scale = TiffExporter::kDotsPerInch / 72.0;
        const auto& logo = std::get<ImageItem>(model.pages.first().items.at(2));
        const QPoint red = (logo.rect.topLeft() + QPointF(10, 10)).toPoint() * scale;
        const QPoint blue = (logo.rect.topRight() + QPointF(-10, 10)).toPoint() * scale;
        QCOMPARE(first.pixelColor(red).red() > 150 && first.pixelColor(red).blue() < 80, true);
        QCOMPARE(first.pixelColor(blue).blue() > 150 && first.pixelColor(blue).red() < 80, true);
        QVERIFY(reader.jumpToImage(int(model.pages.size()) - 1));
        const QImage last = reader.read().convertToFormat(QImage::Format_Grayscale8);
        const int footerY = qRound((model.pageSize.height() - model.marginBottom - 6) * scale);
        int dark = 0;
        for (int x = 0; x < last.width(); ++x)
            dark += qGray(last.pixel(x, footerY)) < 128;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    }

    void rtfEscape_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << "Fiat Panda" << QByteArray("Fiat Panda");
        QTest::newRow("backslash and braces") << "C:\\dati {x}" << QByteArray("C:\\\\dati \\{x\\}");
        QTest::newRow("accents") << "Località Forlì" << QByteArray("Localit\\u224\\'e0 Forl\\u236\\'ec");
        QTest::newRow("euro") << "89,50 €" << QByteArray("89,50 \\u8364\\'80");
        QTest::newRow("above 32767") << QString(QChar(0xFB01)) << QByteArray("\\u-1279?");
        QTest::newRow("outside the first plane")
            << QString::fromUtf8("\xF0\x9D\x84\x9E") << QByteArray("\\u-10188?\\u-8930?");
        QTest::newRow("line breaks") << "uno\r\ndue\ttre" << QByteArray("uno\\line due\\tab tre");
    }
    void rtfEscape() {
        QFETCH(QString, text);
        QFETCH(QByteArray, rtf);
        QCOMPARE(RtfExporter::escape(text), rtf);
    }

    void rtfShowsTheSheet() {
        const PageModel model = smallSheet();
        const QString path = written(Format::Rtf, model, QStringLiteral("sheet"));
        // unrtf's text output keeps the code-page fallbacks as they stand: the accents are right;
        // its web page output also has the euro sign right, as an entity.
        const QString text =
            QStringDecoder("windows-1252")(run(QStringLiteral("unrtf"), {QStringLiteral("--text"), path}));
        for (const char* accented : {"Località Forlì", "Attività"})
            QVERIFY2(text.contains(QString::fromUtf8(accented)), qPrintable(text));
        QTextDocument page;
        page.setHtml(QString::fromUtf8(run(QStringLiteral("unrtf"), {QStringLiteral("--html"), path})));
        const QString shown = page.toPlainText();
        const QStringList expected{QStringLiteral("Fiat Panda - AB<1>&\"CD"),
                                   QStringLiteral("12.345 km"),
                                   QStringLiteral("Dati identificativi"),
                                   QStringLiteral("Località Forlì"),
                                   QStringLiteral("C:\\dati {nota} <b>grassetto</b>"),
                                   QStringLiteral("Costi"),
                                   QStringLiteral("Descrizione"),
                                   QStringLiteral("Cambio olio & filtro (€)"),
                                   QStringLiteral("31-gen-2024"),
                                   QStringLiteral("12.345"),
                                   QStringLiteral("89,50"),
                                   QStringLiteral("Totale"),
                                   QStringLiteral("299,25"),
                                   QStringLiteral("Attività"),
                                   QStringLiteral("Data scadenza"),
                                   QStringLiteral("Revisione 2")};
        for (const QString& e : expected)
            QVERIFY2(shown.contains(e), qPrintable(e + QStringLiteral(" missing from:\n") + shown));
        // unrtf leaves page footers out; the footer is the document's.
        const QByteArray rtf = readAll(path);
        QVERIFY(rtf.contains("{\\footer") &&
                rtf.contains("Stampato il 15/giu/2024 con Veltranova (www.veltranova.it)"));

        // The logo goes in as a PNG picture of its own size.
        const QRegularExpression pict(
            QStringLiteral("\\\\pict\\\\pngblip\\\\picw(\\d+)\\\\pich(\\d+)[^\\n]*\\n([0-9a-f\\n]+)\\}"));
        const QRegularExpressionMatch m = pict.match(QString::fromLatin1(rtf));
        QVERIFY(m.hasMatch());
        const QImage logo = QImage::fromData(QByteArray::fromHex(m.captured(3).toLatin1()), "PNG");
        QCOMPARE(logo.size(), model.document.logo.size());
        QCOMPARE(m.captured(1).toInt(), logo.width());
        QCOMPARE(logo.pixelColor(40, 12), QColor(0, 0, 200));
    }

    void xlsCellsAreTyped() {
        const PageModel model = smallSheet();
        const QJsonDocument json = runScript("read_xls.py", written(Format::Xls, model, QStringLiteral("sheet")));
        QVERIFY(json.isObject());
        QCOMPARE(json[QStringLiteral("log")].toString(), QString());
        const QJsonArray sheets = json[QStringLiteral("sheets")].toArray();
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Fiat Panda - AB<1>&\"CD"));
        QHash<QString, QJsonObject> byText;
        QHash<QPair<int, int>, QJsonObject> at;
        for (const QJsonValue v : sheets.at(0)[QStringLiteral("cells")].toArray()) {
            const QJsonObject cell = v.toObject();
            at.insert({cell[QStringLiteral("row")].toInt(), cell[QStringLiteral("col")].toInt()}, cell);
            if (cell[QStringLiteral("type")] == QStringLiteral("text"))
                byText.insert(cell[QStringLiteral("value")].toString(), cell);
        }
        const auto right = [&](const QString& text, int columns = 1) {
            const QJsonObject c = byText.value(text);
            return at.value({c[QStringLiteral("row")].toInt(), c[QStringLiteral("col")].toInt() + columns});
        };
        const auto below = [&](const QString& text, int rows) {
            const QJsonObject c = byText.value(text);
            return at.value({c[QStringLiteral("row")].toInt() + rows, c[QStringLiteral("col")].toInt()});
        };
        for (const char* text : {"Fiat Panda - AB<1>&\"CD", "12.345 km", "Dati identificativi", "Costi", "Descrizione",
                                 "Cambio olio & filtro (€)", "Località Forlì", "C:\\dati {nota} <b>grassetto</b>",
                                 "Attività", "Stampato il 15/giu/2024 con Veltranova (www.veltranova.it)"})
            QVERIFY2(byText.contains(QString::fromUtf8(text)), text);
        QVERIFY(byText.value(QStringLiteral("Costi"))[QStringLiteral("bold")].toBool());

        // Field values: a date and a number beside their captions.
        const QJsonObject built = right(QStringLiteral("Costruz."));
        QCOMPARE(built[QStringLiteral("type")].toString(), QStringLiteral("date"));
        QCOMPARE(built[QStringLiteral("date")].toArray(), QJsonArray({2019, 3, 4, 0, 0, 0}));
        QCOMPARE(right(QStringLiteral("Pot. kW"))[QStringLiteral("value")].toDouble(), 51.0);

        // The first cost row under the captions: text, text, date, number, number.
        const QJsonObject date = below(QStringLiteral("Data"), 1);
        QCOMPARE(date[QStringLiteral("type")].toString(), QStringLiteral("date"));
        QCOMPARE(date[QStringLiteral("date")].toArray(), QJsonArray({2024, 1, 31, 0, 0, 0}));
        QCOMPARE(below(QStringLiteral("Distanza"), 1)[QStringLiteral("type")].toString(), QStringLiteral("number"));
        QCOMPARE(below(QStringLiteral("Distanza"), 1)[QStringLiteral("value")].toDouble(), 12345.0);
        QCOMPARE(right(QStringLiteral("Tagliando n. 2"), 4)[QStringLiteral("value")].toDouble(), 89.5 + 10.25 * 2);
        QCOMPARE(below(QStringLiteral("Descrizione"), 2)[QStringLiteral("value")].toString(),
                 QStringLiteral("Tagliando n. 1"));
        // The total is the sum as a number, under the amounts, with "Totale" before it.
        const QJsonObject total = right(QStringLiteral("Totale"));
        QCOMPARE(total[QStringLiteral("type")].toString(), QStringLiteral("number"));
        QCOMPARE(total[QStringLiteral("value")].toDouble(), 89.5 + 99.75 + 110.0);
        QCOMPARE(below(QStringLiteral("Distanza"), 4), right(QStringLiteral("Totale"), 0));

        // Done deadlines in italics, the others upright.
        QVERIFY(!byText.value(QStringLiteral("Revisione 1"))[QStringLiteral("italic")].toBool());
        QVERIFY(byText.value(QStringLiteral("Revisione 2"))[QStringLiteral("italic")].toBool());
        QVERIFY(right(QStringLiteral("Revisione 2"), 3)[QStringLiteral("italic")].toBool());
        QCOMPARE(right(QStringLiteral("Revisione 2"), 2)[QStringLiteral("type")].toString(), QStringLiteral("date"));
    }

    // Thousands of strings: the shared string table runs over several records, strings cut at a
    // record's end included; the workbook stream is far beyond the small-stream cutoff.
    void xlsLargeSheetReadsBack() {
        Table t;
        t.title = QStringLiteral("Note");
        t.columns = {{QStringLiteral("Nota")}, {QStringLiteral("Numero"), Qt::AlignRight}};
        for (int i = 0; i < 1500; ++i) {
            const QString note = QStringLiteral("Nota numero %1 con città, perché e € ").arg(i).repeated(1 + i % 3);
            t.rows << TableRow{{note, double(i)}, {note, QString::number(i)}};
        }
        PageModel model;
        model.document.title = QStringLiteral("Grande");
        model.document.blocks << t;
        const QString path = written(Format::Xls, model, QStringLiteral("large"));
        QVERIFY(QFileInfo(path).size() > 100000);
        const QJsonDocument json = runScript("read_xls.py", path);
        QCOMPARE(json[QStringLiteral("log")].toString(), QString());
        QHash<int, QString> notes;
        QHash<int, double> numbers;
        for (const QJsonValue v : json[QStringLiteral("sheets")][0][QStringLiteral("cells")].toArray()) {
            const QJsonObject c = v.toObject();
            if (c[QStringLiteral("col")].toInt() == 0)
                notes.insert(c[QStringLiteral("row")].toInt(), c[QStringLiteral("value")].toString());
            else
                numbers.insert(c[QStringLiteral("row")].toInt(), c[QStringLiteral("value")].toDouble());
        }
        // Title, blank row, table title and captions come first.
        const int first = 4;
        for (int i = 0; i < t.rows.size(); ++i) {
            QCOMPARE(notes.value(first + i), t.rows.at(i).shown.at(0));
            QCOMPARE(numbers.value(first + i), double(i));
        }
    }

    // A tiny workbook still sits in regular sectors, as the container's cutoff requires.
    void xlsSmallWorkbook() {
        PageModel model;
        model.document.title = QStringLiteral("Vuoto");
        const QString path = written(Format::Xls, model, QStringLiteral("small"));
        QCOMPARE(QFileInfo(path).size(), qint64(512 + 4096 + 512 + 512));
        const QJsonDocument json = runScript("read_xls.py", path);
        QCOMPARE(json[QStringLiteral("log")].toString(), QString());
        QCOMPARE(json[QStringLiteral("sheets")][0][QStringLiteral("cells")][0][QStringLiteral("value")].toString(),
                 QStringLiteral("Vuoto"));
    }

    void htmlShowsTheSheetAsText() {
        const PageModel model = smallSheet();
        const QString path = written(Format::Html, model, QStringLiteral("sheet"));
        QVERIFY(readAll(path).contains(QByteArray("<meta charset=\"utf-8\">")));
        const QJsonArray elements = runScript("read_html.py", path).array();
        QVERIFY(!elements.isEmpty());
        QSet<QString> tags;
        QStringList texts;
        QString logo;
        QStringList italicCells;
        bool italicRow = false;
        for (const QJsonValue v : elements) {
            const QJsonObject e = v.toObject();
            const QString tag = e[QStringLiteral("tag")].toString();
            tags << tag;
            texts << e[QStringLiteral("text")].toString();
            if (tag == QLatin1String("img"))
                logo = e[QStringLiteral("attrs")][QStringLiteral("src")].toString();
            if (tag == QLatin1String("tr"))
                italicRow = e[QStringLiteral("attrs")][QStringLiteral("class")] == QStringLiteral("italic");
            if (tag == QLatin1String("td") && italicRow)
                italicCells << e[QStringLiteral("text")].toString();
        }
        // The markup in the data stays text: no <b> element, the texts whole.
        const QSet<QString> allowed{"html",  "head",  "meta", "title",   "style", "body",  "header",
                                    "h1",    "br",    "img",  "section", "h2",    "table", "thead",
                                    "tbody", "tfoot", "tr",   "th",      "td",    "footer"};
        QVERIFY2(allowed.contains(tags), qPrintable(QStringList((tags - allowed).values()).join(QLatin1Char(' '))));
        for (const char* text :
             {"Fiat Panda - AB<1>&\"CD", "Fiat Panda - AB<1>&\"CD12.345 km", "Dati identificativi", "Targa",
              "AB<1>&\"CD", "Località Forlì", "C:\\dati {nota} <b>grassetto</b>", "Costi", "Cambio olio & filtro (€)",
              "31-gen-2024", "12.345", "89,50", "Totale", "299,25", "Scadenze a data", "Attività",
              "Stampato il 15/giu/2024 con Veltranova (www.veltranova.it)"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QCOMPARE(italicCells, QStringList({"Revisione 2", "Obbligatoria", "01-lug-2025", "46,00"}));
        QVERIFY(logo.startsWith(QLatin1String("data:image/png;base64,")));
        const QImage image = QImage::fromData(
            QByteArray::fromBase64(logo.mid(int(qstrlen("data:image/png;base64,"))).toLatin1()), "PNG");
        QCOMPARE(image.size(), model.document.logo.size());
    }

    void failureLeavesNoFile_data() { formats_data(); }
    void failureLeavesNoFile() {
        QFETCH(Format, format);
        auto exporter = makeExporter(format);
        const QString path = m_dir.filePath(QStringLiteral("missing/folder/sheet.") + exporter->extension());
        QVERIFY(!exporter->write(smallSheet(), path));
        QVERIFY(!exporter->errorString().isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }

    void failureKeepsTheExistingFile_data() { formats_data(); }
    void failureKeepsTheExistingFile() {
        QFETCH(Format, format);
        QTemporaryDir dir;
        auto exporter = makeExporter(format);
        const QString path = dir.filePath(QStringLiteral("AB123CD.") + exporter->extension());
        const QByteArray before("the earlier export");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        {
            // The disk "fills up" after 1 KiB: every format writes more than that.
            const FileSizeLimit limit(1024);
            QVERIFY(!exporter->write(smallSheet(), path));
        }
        QVERIFY(!exporter->errorString().isEmpty());
        // The TIFF library's own English words are not what the user reads.
        if (format == Format::Tiff)
            QVERIFY2(exporter->errorString().startsWith(QStringLiteral("Impossibile scrivere il file TIFF: spazio su "
                                                                       "disco esaurito")),
                     qPrintable(exporter->errorString()));
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        // Once the disk has room again the same exporter writes the file.
        QVERIFY2(exporter->write(smallSheet(), path), qPrintable(exporter->errorString()));
        QVERIFY(readAll(path).size() > 1024);
        QVERIFY(exporter->errorString().isEmpty());
    }

    void tiffRefusesAnEmptyModel() {
        auto exporter = makeExporter(Format::Tiff);
        const QString path = m_dir.filePath(QStringLiteral("empty.tif"));
        QVERIFY(!exporter->write(PageModel{}, path));
        QVERIFY(!exporter->errorString().isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(TestWriters)
#include "test_writers.moc"
