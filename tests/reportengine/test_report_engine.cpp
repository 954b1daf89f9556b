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

QTEST_MAIN(TestReportEngine)
#include "test_report_engine.moc"
