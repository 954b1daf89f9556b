// The vehicle sheet of a vehicle with long texts, written in each format and read back by programs
// that are not ours: every format shows each text whole (the printed pages wrap it inside its box),
// the word processor numbers the pages itself and lines the registry captions up, and the
// workbook's dates keep the formats the sheet prints them with.

#include "support/MainFixture.h"
#include "support/Poppler.h"
#include "support/Readers.h"

#include "export/Exporter.h"
#include "reports/ReportOptions.h"
#include "reports/SchedaVeicolo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace report;

namespace {

QString description() {
    QString d;
    for (int i = 1; d.size() < 880; ++i)
        d += QStringLiteral("Allestimento %1: climatizzatore, cerchi in lega, sensori di parcheggio, radio DAB. ")
                 .arg(i);
    return d.left(880).trimmed();
}

const QString kTyres = QStringLiteral("Pneumatici invernali 215/70 R15 98T");
const QString kOwner = QStringLiteral("Via dei Mille 1234, interno 56, scala B, 40100 Bologna (BO), tel. 051 1234567");

QString blankless(QString s) {
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSheetExports : public QObject {
    Q_OBJECT

    MainFixture fx;
    QTemporaryDir m_dir;
    PageModel m_sheet;
    const QStringList m_long{description(), kTyres, kOwner};

    QString written(Format format) {
        auto exporter = makeExporter(format);
        const QString path = m_dir.filePath(QStringLiteral("AB123CD.") + exporter->extension());
        if (!exporter->write(m_sheet, path))
            qWarning().noquote() << "write failed:" << exporter->errorString();
        return path;
    }

private slots:
    void initTestCase() {
        fx.reset();
        printOptions() = PrintOptions();
        const qint32 id = fx.addVehicle(QStringLiteral("AB123CD"));
        VeicoloRec v = fx.sdk().ReadVeicolo(QStringLiteral("AB123CD"));
        v.Descrizione_modello = description();
        v.Data_Costruzione = values::fromQDate(QDate(2019, 3, 5));
        v.Data_Immatricolazione = values::fromQDate(QDate(2019, 4, 1));
        v.Informazioni_attuale_proprietario = kOwner;
        QVERIFY(fx.sdk().WriteVeicolo(v));
        CostoRec c;
        c.IDVeicolo = id;
        c.Descrizione = QStringLiteral("Cambio gomme");
        c.TipoCosto = kTyres;
        c.Data = values::fromQDate(QDate(2024, 11, 4));
        c.Km = 41000;
        c.Importo = 4200000;
        fx.sdk().WriteCosto(c);
        m_sheet = SchedaVeicolo::run(QStringLiteral("AB123CD"));
    }

    // Each long text is printed whole inside the box it grew: pdftotext, cut to the box, reads
    // exactly the text; no two texts of a page overlap.
    void pdfHoldsTheLongTextsInTheirBoxes() {
        const QString path = written(Format::Pdf);
        for (const QString& text : m_long) {
            int page = -1;
            const TextItem* item = nullptr;
            for (int p = 0; p < m_sheet.pages.size() && !item; ++p)
                for (const PageItem& i : m_sheet.pages[p].items)
                    if (const auto* t = std::get_if<TextItem>(&i); t && blankless(t->text) == blankless(text)) {
                        item = t;
                        page = p + 1;
                    }
            QVERIFY2(item, qPrintable(text));
            const QRectF box = item->rect.adjusted(-1, -1, 1, 1);
            const QString shown =
                poppler::run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                              QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"),
                              QString::number(qFloor(box.x())), QStringLiteral("-y"), QString::number(qFloor(box.y())),
                              QStringLiteral("-W"), QString::number(qCeil(box.width())), QStringLiteral("-H"),
                              QString::number(qCeil(box.height())), path, QStringLiteral("-")});
            QCOMPARE(shown.simplified(), text.simplified());
        }
        for (const Page& p : m_sheet.pages) {
            QList<const TextItem*> texts;
            for (const PageItem& i : p.items)
                if (const auto* t = std::get_if<TextItem>(&i); t && !t->text.trimmed().isEmpty())
                    texts << t;
            for (int a = 0; a < texts.size(); ++a)
                for (int b = a + 1; b < texts.size(); ++b) {
                    const QRectF both = texts[a]->rect.intersected(texts[b]->rect);
                    QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                             qPrintable(texts[a]->text + QStringLiteral(" / ") + texts[b]->text));
                }
        }
    }

    void rtfHoldsTheLongTexts() {
        QTextDocument page;
        page.setHtml(
            QString::fromUtf8(readers::run(QStringLiteral("unrtf"), {QStringLiteral("--html"), written(Format::Rtf)})));
        const QString shown = page.toPlainText().simplified();
        for (const QString& text : m_long)
            QVERIFY2(shown.contains(text.simplified()), qPrintable(text));
    }

    // The footer numbers its pages with the word processor's own fields, "n di m".
    void rtfFooterHasPageFields() {
        const QByteArray rtf = readAll(written(Format::Rtf));
        const qsizetype footer = rtf.indexOf("{\\footer");
        QVERIFY(footer >= 0);
        const QByteArray part = rtf.mid(footer, rtf.indexOf("\\par}", footer) - footer);
        QVERIFY2(QRegularExpression(
                     QStringLiteral("\\{\\\\field\\{\\\\\\*\\\\fldinst PAGE \\}.*\\} di \\{\\\\field\\{\\\\\\*"
                                    "\\\\fldinst NUMPAGES \\}"))
                     .match(QString::fromLatin1(part))
                     .hasMatch(),
                 part.constData());
        QVERIFY(part.contains("Stampato il "));
    }

    // Every registry row puts each caption and each value in a cell of its own; the captions
    // start at the same places and have the same width in rows of one, two and three pairs.
    void rtfRegistryCaptionsLineUp() {
        const QString rtf = QString::fromLatin1(readAll(written(Format::Rtf)));
        const QRegularExpression rowExp(QStringLiteral("\\\\trowd[^\\n]*\\n((?:\\\\pard\\\\intbl[^\\n]*\\n)+)\\\\row"));
        const QRegularExpression cellExp(QStringLiteral("\\\\pard\\\\intbl\\\\q[lr] \\{\\\\fs18 (.*)\\}\\\\cell"));
        const QRegularExpression edgeExp(QStringLiteral("\\\\cellx(\\d+)"));
        QList<int> captionWidths;
        QList<QList<int>> starts;
        QHash<QString, QString> valueOf;
        for (auto rows = rowExp.globalMatch(rtf); rows.hasNext();) {
            const QRegularExpressionMatch row = rows.next();
            QStringList cells;
            for (auto c = cellExp.globalMatch(row.captured(1)); c.hasNext();)
                cells << c.next().captured(1);
            if (cells.isEmpty() || !cells.first().startsWith(QLatin1String("{\\cf1 ")))
                continue; // a section's table
            QList<int> edges{0};
            for (auto e = edgeExp.globalMatch(row.captured(0)); e.hasNext();)
                edges << e.next().captured(1).toInt();
            QCOMPARE(edges.size(), cells.size() + 1);
            QVERIFY2(cells.size() % 2 == 0, qPrintable(cells.join(QLatin1Char('|'))));
            QList<int> rowStarts;
            for (int i = 0; i < cells.size(); i += 2) {
                QVERIFY2(cells[i].startsWith(QLatin1String("{\\cf1 ")), qPrintable(cells[i]));
                rowStarts << edges[i];
                captionWidths << edges[i + 1] - edges[i];
                valueOf.insert(cells[i].mid(6).chopped(1), cells[i + 1]);
            }
            starts << rowStarts;
        }
        QVERIFY(starts.size() >= 10);
        const QList<int> three = *std::max_element(starts.begin(), starts.end(),
                                                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
        QCOMPARE(three.size(), 3);
        for (const QList<int>& s : starts)
            QCOMPARE(s, three.mid(0, s.size()));
        for (int w : captionWidths)
            QCOMPARE(w, captionWidths.first());
        QCOMPARE(valueOf.value(QStringLiteral("Modello")), QStringLiteral("Panda"));
        QCOMPARE(valueOf.value(QStringLiteral("Marca")), QStringLiteral("Fiat"));
    }

    void xlsHoldsTheLongTextsAndTheDatesFormats() {
        const QJsonDocument json = readers::runScript("read_xls.py", written(Format::Xls));
        QCOMPARE(json[QStringLiteral("log")].toString(), QString());
        QStringList texts;
        QHash<QString, QString> formatOfDay;
        for (const QJsonValue v : json[QStringLiteral("sheets")][0][QStringLiteral("cells")].toArray()) {
            const QJsonObject c = v.toObject();
            if (c[QStringLiteral("type")] == QStringLiteral("text"))
                texts << c[QStringLiteral("value")].toString();
            if (c[QStringLiteral("type")] == QStringLiteral("date")) {
                const QJsonArray d = c[QStringLiteral("date")].toArray();
                formatOfDay.insert(QDate(d[0].toInt(), d[1].toInt(), d[2].toInt()).toString(Qt::ISODate),
                                   c[QStringLiteral("format")].toString());
            }
        }
        for (const QString& text : m_long)
            QVERIFY2(texts.contains(text), qPrintable(text));
        // Construction and the cost's day as "dd-mmm-yyyy"; registration and possession in a
        // date's default text, as the sheet prints them.
        QCOMPARE(formatOfDay.value(QStringLiteral("2019-03-05")), QStringLiteral("dd\\-mmm\\-yyyy"));
        QCOMPARE(formatOfDay.value(QStringLiteral("2024-11-04")), QStringLiteral("dd\\-mmm\\-yyyy"));
        QCOMPARE(formatOfDay.value(QStringLiteral("2019-04-01")), QStringLiteral("dd\\/mm\\/yyyy"));
        QCOMPARE(formatOfDay.value(QStringLiteral("2023-03-15")), QStringLiteral("dd\\/mm\\/yyyy"));
    }

    void htmlHoldsTheLongTexts() {
        QStringList texts;
        for (const QJsonValue v : readers::runScript("read_html.py", written(Format::Html)).array())
            texts << v.toObject()[QStringLiteral("text")].toString();
        for (const QString& text : m_long)
            QVERIFY2(texts.contains(text), qPrintable(text));
    }
};

QTEST_MAIN(TestSheetExports)
#include "test_sheet_exports.moc"
