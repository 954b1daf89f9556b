#include "reportengine/PagePainter.h"
#include "reportengine/Report.h"
#include "support/SampleSheet.h"

#include <QtTest>

using namespace report;

namespace {

QStringList textsOf(const Page& page) {
    QStringList out;
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            out << t->text;
    return out;
}

const TextItem* findText(const PageModel& m, const QString& text, int* pageIndex = nullptr) {
    for (int p = 0; p < m.pages.size(); ++p)
        for (const PageItem& item : m.pages[p].items)
            if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text) {
                if (pageIndex)
                    *pageIndex = p;
                return t;
            }
    return nullptr;
}

QList<Table> tablesOf(const Document& d) {
    QList<Table> out;
    for (const Block& b : d.blocks)
        if (const auto* t = std::get_if<Table>(&b))
            out << *t;
    return out;
}

// A report of `rows` detail rows of the given height on a small page: 160 points of body.
PageModel runRows(int rows, qreal rowHeight) {
    ReportDefinition r;
    QList<QVariant> cells;
    for (int i = 0; i < rows; ++i)
        cells << i + 1;
    r.data = Recordset({QStringLiteral("N")}, cells);
    r.detail.height = rowHeight;
    Control f;
    f.kind = ControlKind::Field;
    f.dataField = QStringLiteral("N");
    f.rect = QRectF(0, 0, 50, rowHeight);
    r.detail.add(f);
    r.pageFooter.height = 20;
    PageModel frame;
    frame.pageSize = QSizeF(200, 200);
    frame.marginTop = frame.marginBottom = 10;
    return runReport(r, frame);
}

// No two texts of a page overlap.
bool overlapFree(const PageModel& m, QString* what) {
    for (const Page& p : m.pages) {
        QList<const TextItem*> texts;
        for (const PageItem& item : p.items)
            if (const auto* t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
                texts << t;
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
                if (both.width() > 0.5 && both.height() > 0.5) {
                    *what = texts[i]->text + QStringLiteral(" / ") + texts[j]->text;
                    return false;
                }
            }
    }
    return true;
}

QString withoutBlanks(QString s) {
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A row of two fields over a third: the first field's text is `text`, in a box `width` wide.
PageModel runGrowing(const QString& text, qreal width) {
    ReportDefinition r;
    r.data = Recordset({QStringLiteral("Lungo"), QStringLiteral("Accanto"), QStringLiteral("Sotto")},
                       {text, QStringLiteral("accanto"), QStringLiteral("sotto")});
    r.detail.height = 40;
    r.detail.add(
        fieldControl(QStringLiteral("FieldLungo"), QStringLiteral("Lungo"), QString(), QRectF(0, 0, width, 14)));
    r.detail.add(fieldControl(QStringLiteral("FieldAccanto"), QStringLiteral("Accanto"), QString(),
                              QRectF(width + 10, 0, 80, 14)));
    r.detail.add(fieldControl(QStringLiteral("FieldSotto"), QStringLiteral("Sotto"), QString(), QRectF(0, 16, 80, 14)));
    r.detail.add(ruleControl(34, 300));
    Control under;
    under.caption = QStringLiteral("dopo");
    under.rect = QRectF(0, 0, 80, 14);
    r.groupFooter.add(under);
    r.groupFooter.height = 14;
    return runReport(r);
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void formatsValues_data();
    void formatsValues();
    void breaksPagesBetweenBands_data();
    void breaksPagesBetweenBands();
    void laysOutTheSheetOnThreePages();
    void sheetDocumentHoldsTypedTables();
    void groupChangePrintsFooterThenNewHeader();
    void sumsOverGroupOrReport_data();
    void sumsOverGroupOrReport();
    void italicsFollowTheRowHook();
    void hiddenSubReportTakesNoRoom();
    void emptySectionPrintsItsHeader();
    void longTextGrowsItsBand_data();
    void longTextGrowsItsBand();
    void bandTallerThanAPageBreaksBetweenLines();
    void groupHeaderKeepsWithItsFirstRow_data();
    void groupHeaderKeepsWithItsFirstRow();
};

void TestReportEngine::formatsValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date dash") << QVariant(QDate(2024, 1, 5)) << "dd-mmm-yyyy"
                               << "05-gen-2024";
    QTest::newRow("date slash") << QVariant(QDate(2026, 12, 19)) << "dd/mmm/yyyy"
                                << "19/dic/2026";
    QTest::newRow("date default") << QVariant(QDate(2024, 3, 7)) << ""
                                  << "07/03/2024";
    QTest::newRow("thousands") << QVariant(qlonglong(1234567)) << "#,##0"
                               << "1.234.567";
    QTest::newRow("zero #,##0") << QVariant(0.0) << "#,##0"
                                << "0";
    QTest::newRow("amount") << QVariant(1234.5) << "#,##0.00"
                            << "1.234,50";
    QTest::newRow("quantity no decimals") << QVariant(40.6) << "#,##0"
                                          << "41";
    QTest::newRow("zero #,###") << QVariant(qlonglong(0)) << "#,###"
                                << "";
    QTest::newRow("#,###") << QVariant(qlonglong(12345)) << "#,###"
                           << "12.345";
    QTest::newRow("null") << QVariant() << "#,##0.00"
                          << "";
    QTest::newRow("text") << QVariant(QStringLiteral("Tagliando")) << ""
                          << "Tagliando";
}

void TestReportEngine::formatsValues() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(formatValue(value, format), shown);
}

void TestReportEngine::breaksPagesBetweenBands_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("none") << 0 << 40.0 << 1 << 0;
    QTest::newRow("exactly full") << 4 << 40.0 << 1 << 4;
    QTest::newRow("one over") << 5 << 40.0 << 2 << 1;
    QTest::newRow("band does not split") << 5 << 50.0 << 2 << 2;
    QTest::newRow("three pages") << 9 << 40.0 << 3 << 1;
}

void TestReportEngine::breaksPagesBetweenBands() {
    QFETCH(int, rows);
    QFETCH(qreal, height);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    const PageModel m = runRows(rows, height);
    QCOMPARE(m.pages.size(), pages);
    QCOMPARE(textsOf(m.pages.last()).size(), lastPageRows);
    // Nothing reaches into the page footer's room.
    for (const Page& p : m.pages)
        for (const PageItem& item : p.items)
            QVERIFY(std::get<TextItem>(item).rect.bottom() <= 170.0 + 1e-6);
}

void TestReportEngine::laysOutTheSheetOnThreePages() {
    sample::Sheet sheet = sample::makeSheet(sample::threePages());
    const PageModel m = runReport(*sheet.report);
    QCOMPARE(m.pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QStringList texts = textsOf(m.pages[p]);
        QVERIFY(texts.contains(QStringLiteral("Stampato il 19/dic/2026 con Veltranova (www.veltranova.it)")));
        QVERIFY2(texts.contains(QString::number(p + 1)) && texts.contains(QStringLiteral(" di ")),
                 qPrintable(texts.join(u'|')));
        // The page count is the report's, on every page.
        QCOMPARE(texts.count(QStringLiteral("3")), p == 2 ? 2 : 1);
    }
    // Title, block fields and sections in order, on the first page.
    const TextItem* title = findText(m, QStringLiteral("Fiat Panda - AB123CD\n12.345 km"));
    QVERIFY(title);
    QVERIFY(title->bold);
    QVERIFY(findText(m, QStringLiteral("05-mar-2019")));
    QVERIFY(findText(m, QStringLiteral("1.242")));
    int page = -1;
    const TextItem* costs = findText(m, QStringLiteral("Costi"), &page);
    QVERIFY(costs);
    QCOMPARE(page, 0);
    const TextItem* fuel = findText(m, QStringLiteral("Schede carburante"), &page);
    QVERIFY(fuel);
    // The sum of the thirty costs: 100.25 * (1 + ... + 30).
    QVERIFY(findText(m, QStringLiteral("46.616,25")));
    // The last wear-part row ends the sheet, on the last page.
    QVERIFY(findText(m, QStringLiteral("Descrizione 40"), &page));
    QCOMPARE(page, 2);
    // Every text stays inside the margins and above the footer's room.
    for (const Page& p : m.pages)
        for (const PageItem& item : p.items)
            if (const auto* t = std::get_if<TextItem>(&item)) {
                QVERIFY(t->rect.top() >= m.marginTop - 1e-6);
                QVERIFY(t->rect.bottom() <= m.pageSize.height() - m.marginBottom + 1e-6);
            }
}

void TestReportEngine::sheetDocumentHoldsTypedTables() {
    sample::Sheet sheet = sample::makeSheet();
    const PageModel m = runReport(*sheet.report);
    const Document& d = m.document;
    QCOMPARE(d.title, QStringLiteral("Fiat Panda - AB123CD"));
    QCOMPARE(d.titleLines, QStringList({QStringLiteral("Fiat Panda - AB123CD"), QStringLiteral("12.345 km")}));
    QVERIFY(!d.logo.isNull());
    QCOMPARE(d.footer, QStringLiteral("Stampato il 19/dic/2026 con Veltranova (www.veltranova.it)"));

    // Two field blocks first, then the tables in printed order.
    QVERIFY(d.blocks.size() >= 2);
    const auto& ident = std::get<FieldBlock>(d.blocks[0]);
    QCOMPARE(ident.heading, QStringLiteral("Dati identificativi"));
    QCOMPARE(ident.rows.size(), 2);
    QCOMPARE(ident.rows[0].size(), 2);
    QCOMPARE(ident.rows[0][1].caption, QStringLiteral("Modello"));
    QCOMPARE(ident.rows[0][1].value.toString(), QStringLiteral("Panda"));
    QCOMPARE(ident.rows[1][0].caption, QStringLiteral("Targa"));
    const auto& stats = std::get<FieldBlock>(d.blocks[1]);
    QCOMPARE(stats.heading, QStringLiteral("Statistiche"));
    QCOMPARE(stats.rows[0][0].value, QVariant(QDate(2019, 3, 5)));
    QCOMPARE(stats.rows[0][0].shown, QStringLiteral("05-mar-2019"));
    QCOMPARE(stats.rows[0][1].shown, QStringLiteral("1.242"));

    const QList<Table> tables = tablesOf(d);
    QStringList titles;
    for (const Table& t : tables)
        titles << t.title;
    QCOMPARE(titles, QStringList({"Costi", "Schede carburante", "Scadenze a data", "Scadenze a distanze", "Rilevazioni",
                                  "Schede parti usura", "Schede parti usura"}));
    const Table& costs = tables[0];
    QStringList captions;
    for (const Column& c : costs.columns)
        captions << c.caption;
    QCOMPARE(captions, QStringList({"Descrizione", "Tipo", "Data", "Distanza", "Importo"}));
    QCOMPARE(costs.columns[4].alignment, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(costs.rows.size(), 3);
    QCOMPARE(costs.rows[1].values[2], QVariant(QDate(2024, 1, 2)));
    QCOMPARE(costs.rows[1].values[4].toDouble(), 200.5);
    QCOMPARE(costs.rows[1].shown[4], QStringLiteral("200,50"));
    QCOMPARE(costs.rows[2].shown[3], QStringLiteral("3.000"));
    QCOMPARE(costs.totals, QStringList({"Totale", "601,50"}));
    QCOMPARE(tables[1].totals, QStringList({"Totale", "300,75"}));
    QCOMPARE(tables[1].rows[1].shown[3], QStringLiteral("201"));
    QVERIFY(tables[2].totals.isEmpty());
}

void TestReportEngine::groupChangePrintsFooterThenNewHeader() {
    sample::Sheet sheet = sample::makeSheet();
    // The wear parts' footer carries a total here, so it shows where each group ends.
    ReportDefinition& wear = *sheet.sections[sample::WearParts];
    wear.groupFooter.height = 14;
    Control total;
    total.kind = ControlKind::Field;
    total.dataField = QStringLiteral("KMFine");
    total.summary = Summary::GroupSum;
    total.outputFormat = QStringLiteral("#,##0");
    total.rect = QRectF(0, 0, 100, 14);
    wear.groupFooter.add(total);
    Control end;
    end.caption = QStringLiteral("Fine gruppo");
    end.rect = QRectF(200, 0, 100, 14);
    wear.groupFooter.add(end);
    const PageModel m = runReport(*sheet.report);
    // Four rows, Attiva true for the first two: two headers, each group's own sum after it.
    const QList<Table> tables = tablesOf(m.document);
    const Table& first = tables[tables.size() - 2];
    const Table& second = tables.last();
    QCOMPARE(first.rows.size(), 2);
    QCOMPARE(second.rows.size(), 2);
    QCOMPARE(first.totals, QStringList({"3.000", "Fine gruppo"}));
    QCOMPARE(second.totals, QStringList({"7.000", "Fine gruppo"}));
    QCOMPARE(second.rows[0].shown[0], QStringLiteral("Descrizione 3"));
    // On the page: header, rows 1-2, footer, header again, rows 3-4, footer.
    const QStringList texts = textsOf(m.pages[0]);
    QStringList order;
    for (const QString& t : texts.mid(texts.indexOf(QStringLiteral("Schede parti usura"))))
        if (t == QLatin1String("Schede parti usura") || t.startsWith(QLatin1String("Descrizione ")) ||
            t == QLatin1String("Fine gruppo"))
            order << t;
    QCOMPARE(order, QStringList({"Schede parti usura", "Descrizione 1", "Descrizione 2", "Fine gruppo",
                                 "Schede parti usura", "Descrizione 3", "Descrizione 4", "Fine gruppo"}));
}

void TestReportEngine::sumsOverGroupOrReport_data() {
    QTest::addColumn<int>("summary");
    QTest::addColumn<QStringList>("footers");
    QTest::newRow("group") << int(Summary::GroupSum) << QStringList({"3,50", "4,00"});
    QTest::newRow("report") << int(Summary::ReportSum) << QStringList({"7,50", "7,50"});
}

void TestReportEngine::sumsOverGroupOrReport() {
    QFETCH(int, summary);
    QFETCH(QStringList, footers);
    ReportDefinition r;
    r.groupField = QStringLiteral("Key");
    r.data = Recordset({QStringLiteral("Key"), QStringLiteral("Amount")},
                       {QStringLiteral("A"), 1.5, QStringLiteral("A"), 2.0, QStringLiteral("B"), QVariant(),
                        QStringLiteral("B"), 4.0});
    r.detail.height = 10;
    Control amount;
    amount.kind = ControlKind::Field;
    amount.dataField = QStringLiteral("Amount");
    amount.outputFormat = QStringLiteral("#,##0.00");
    amount.rect = QRectF(0, 0, 80, 10);
    r.detail.add(amount);
    r.groupFooter.height = 10;
    amount.summary = Summary(summary);
    r.groupFooter.add(amount);
    const PageModel m = runReport(r);
    QStringList totals;
    for (const Table& t : tablesOf(m.document))
        totals << t.totals;
    QCOMPARE(totals, footers);
    // A null amount prints nothing and adds nothing.
    QCOMPARE(textsOf(m.pages[0]), QStringList({"1,50", "2,00", footers[0], "", "4,00", footers[1]}));
}

void TestReportEngine::italicsFollowTheRowHook() {
    sample::Rows rows;
    rows.counts[sample::DeadlinesByDate] = 4;
    sample::Sheet sheet = sample::makeSheet(rows);
    const PageModel m = runReport(*sheet.report);
    const Table deadlines = tablesOf(m.document)[2];
    QCOMPARE(deadlines.title, QStringLiteral("Scadenze a data"));
    // Controllata true, false, null (keeps upright), true.
    QList<bool> italic;
    for (const TableRow& r : deadlines.rows)
        italic << r.italic;
    QCOMPARE(italic, QList<bool>({true, false, false, true}));
    QVERIFY(findText(m, QStringLiteral("Attivita 1"))->italic);
    QVERIFY(!findText(m, QStringLiteral("Attivita 2"))->italic);
    QVERIFY(!findText(m, QStringLiteral("Attivita 3"))->italic);
    QVERIFY(findText(m, QStringLiteral("Attivita 4"))->italic);
    // The other sections have no hook and stay upright.
    QVERIFY(!tablesOf(m.document)[0].rows[0].italic);
}

void TestReportEngine::hiddenSubReportTakesNoRoom() {
    sample::Sheet shown = sample::makeSheet();
    const PageModel all = runReport(*shown.report);
    sample::Sheet sheet = sample::makeSheet();
    auto hideCosts = sheet.report->detail.onFormat;
    sheet.report->detail.onFormat = [hideCosts](Section& s, const FormatContext& ctx) {
        hideCosts(s, ctx);
        s.control(QStringLiteral("SubReport0"))->visible = false;
    };
    const PageModel m = runReport(*sheet.report);
    QVERIFY(!findText(m, QStringLiteral("Costi")));
    QCOMPARE(tablesOf(m.document).first().title, QStringLiteral("Schede carburante"));
    // The fuel section moves up by the costs' printed height (header, 3 rows, total) and the gap.
    const qreal moved = findText(all, QStringLiteral("Schede carburante"))->rect.top() -
                        findText(m, QStringLiteral("Schede carburante"))->rect.top();
    QCOMPARE(moved, 42.0 + 3 * 14.0 + 14.0);
}

void TestReportEngine::emptySectionPrintsItsHeader() {
    sample::Rows rows;
    rows.counts[sample::Costs] = 0;
    sample::Sheet sheet = sample::makeSheet(rows);
    const PageModel m = runReport(*sheet.report);
    const Table costs = tablesOf(m.document).first();
    QCOMPARE(costs.title, QStringLiteral("Costi"));
    QCOMPARE(costs.columns.size(), 5);
    QVERIFY(costs.rows.isEmpty());
    QCOMPARE(costs.totals, QStringList({"Totale", "0,00"}));
    QVERIFY(findText(m, QStringLiteral("Costi")));
    QVERIFY(findText(m, QStringLiteral("Importo")));
}

void TestReportEngine::longTextGrowsItsBand_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("grows");
    QTest::newRow("fits") << QStringLiteral("215/70 R15") << 120.0 << false;
    QTest::newRow("tyre size in a narrow box") << QStringLiteral("215/70 R15") << 45.0 << true;
    QTest::newRow("a word longer than the box") << QStringLiteral("WVWZZZ1JZXW000001ABCDEFGH") << 60.0 << true;
    QTest::newRow("its own line breaks") << QStringLiteral("prima riga\r\nseconda riga") << 200.0 << true;
    QString description;
    while (description.size() < 880)
        description += QStringLiteral("Motore 1.2 benzina, cambio manuale a cinque marce, climatizzatore. ");
    QTest::newRow("880 characters") << description.left(880) << 460.0 << true;
}

// A text longer than its box wraps into as many lines as it needs, every line inside the box;
// what lies under it moves down and nothing overlaps.
void TestReportEngine::longTextGrowsItsBand() {
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(bool, grows);
    const PageModel m = runGrowing(text, width);
    QCOMPARE(m.pages.size(), 1);
    const Page& page = m.pages.first();
    const TextItem* shown = nullptr;
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item);
            t && t->rect.left() == m.marginLeft && t->rect.width() == width)
            shown = t;
    QVERIFY(shown);
    QCOMPARE(withoutBlanks(shown->text), withoutBlanks(text));
    const QStringList lines = shown->text.split(u'\n');
    for (const QString& line : lines)
        QVERIFY2(textWidth(*shown, line) <= width, qPrintable(line));
    QVERIFY(shown->rect.height() >= lines.size() * lineSpacing(*shown));
    QCOMPARE(shown->rect.height() > 14, grows);
    const TextItem* beside = findText(m, QStringLiteral("accanto"));
    const TextItem* below = findText(m, QStringLiteral("sotto"));
    const TextItem* after = findText(m, QStringLiteral("dopo"));
    QVERIFY(beside && below && after);
    QCOMPARE(beside->rect.top(), shown->rect.top());
    QVERIFY(below->rect.top() >= shown->rect.bottom());
    QCOMPARE(below->rect.top() - shown->rect.bottom(), 2.0);
    QVERIFY(after->rect.top() > below->rect.bottom());
    for (const PageItem& item : page.items)
        if (const auto* rule = std::get_if<LineItem>(&item))
            QVERIFY(rule->from.y() > below->rect.bottom());
    QString what;
    QVERIFY2(overlapFree(m, &what), qPrintable(what));
}

// A band of 20 lines (280 points) on pages of 160 points of body continues on the next pages,
// broken between lines, each line printed once.
void TestReportEngine::bandTallerThanAPageBreaksBetweenLines() {
    ReportDefinition r;
    QStringList fields;
    QList<QVariant> cells;
    for (int i = 0; i < 20; ++i) {
        fields << QStringLiteral("F%1").arg(i);
        cells << QStringLiteral("riga %1").arg(i + 1);
        r.detail.add(fieldControl(QString(), fields.last(), QString(), QRectF(0, 14 * i, 100, 14)));
    }
    r.detail.height = 14 * 20;
    r.data = Recordset(fields, cells);
    r.pageFooter.height = 20;
    PageModel frame;
    frame.pageSize = QSizeF(200, 200);
    frame.marginTop = frame.marginBottom = 10;
    const PageModel m = runReport(r, frame);
    QCOMPARE(m.pages.size(), 2);
    QStringList all;
    for (const Page& p : m.pages)
        for (const PageItem& item : p.items) {
            const TextItem& t = std::get<TextItem>(item);
            QVERIFY(t.rect.bottom() <= 170.0 + 1e-6);
            all << t.text;
        }
    QCOMPARE(all.size(), 20);
    QCOMPARE(all.first(), QStringLiteral("riga 1"));
    QCOMPARE(all.last(), QStringLiteral("riga 20"));
    QCOMPARE(textsOf(m.pages[0]).size(), 11);
}

void TestReportEngine::groupHeaderKeepsWithItsFirstRow_data() {
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("headerPage");
    // Body of 160 points; the first section's header of 14 and rows of 14, then a header of 28
    // over rows of 14: after 7 rows 48 points are left (header and row), after 8 only 34 (the
    // header alone).
    QTest::newRow("room for both") << 7 << 0;
    QTest::newRow("room for the header alone") << 8 << 1;
}

void TestReportEngine::groupHeaderKeepsWithItsFirstRow() {
    QFETCH(int, rowsBefore);
    QFETCH(int, headerPage);
    auto rows = [](const QString& title, int n) {
        auto r = std::make_shared<ReportDefinition>();
        r->groupHeader.height = 28;
        r->groupHeader.add(labelControl(QString(), title, QRectF(0, 0, 100, 14), true));
        r->detail.height = 14;
        r->detail.add(fieldControl(QString(), QStringLiteral("N"), QString(), QRectF(0, 0, 100, 14)));
        QList<QVariant> cells;
        for (int i = 0; i < n; ++i)
            cells << QStringLiteral("%1 %2").arg(title).arg(i + 1);
        r->data = Recordset({QStringLiteral("N")}, cells);
        return r;
    };
    ReportDefinition top;
    top.data = Recordset({QStringLiteral("X")}, {1});
    Control first, second;
    first.kind = second.kind = ControlKind::SubReport;
    first.subReport = rows(QStringLiteral("prima"), rowsBefore);
    first.rect = QRectF(0, 0, 100, 1);
    second.subReport = rows(QStringLiteral("seconda"), 3);
    second.rect = QRectF(0, 1, 100, 1);
    first.subReport->groupHeader.height = 14;
    top.detail.add(first);
    top.detail.add(second);
    top.detail.height = 2;
    top.pageFooter.height = 20;
    PageModel frame;
    frame.pageSize = QSizeF(200, 200);
    frame.marginTop = frame.marginBottom = 10;
    const PageModel m = runReport(top, frame);
    int header = -1, row = -1;
    QVERIFY(findText(m, QStringLiteral("seconda"), &header));
    QVERIFY(findText(m, QStringLiteral("seconda 1"), &row));
    QCOMPARE(header, headerPage);
    QCOMPARE(row, headerPage);
}

QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
