#include "platform/FieldChooser.h"
#include "platform/GridSettings.h"
#include "platform/ListView.h"
#include "platform/ReportGrid.h"
#include "platform/ReportPreview.h"
#include "platform/RowsModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <limits>
#include <memory>

namespace {

const QString kData = QStringLiteral(VELTRANOVA_TEST_DATA "/platform/grid/");

// A grid of three columns showing items 2, 0 and 1 of its records.
void threeColumns(ReportGrid& grid) {
    grid.addColumn(2, "Due", 100);
    grid.addColumn(0, "Zero", 200);
    grid.addColumn(1, "Uno", 300);
}

void addRecord(ReportGrid& grid, const QString& tag, const QStringList& items) {
    const int r = grid.addRecord(tag);
    for (const QString& t : items)
        grid.addItem(r, t);
}

QStringList rowTags(const ReportGrid& grid) {
    QStringList tags;
    for (int r = 0; r < grid.rowCount(); ++r)
        tags << grid.rowTag(r);
    return tags;
}

// What a column looks like: caption, width, shown, alignment, place.
QString columnState(const ReportGrid& grid, int c) {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(grid.columnCaption(c))
        .arg(grid.columnWidth(c))
        .arg(grid.columnVisible(c) ? "shown" : "hidden")
        .arg(grid.columnAlignment(c))
        .arg(grid.columnOrder().indexOf(c));
}

QStringList gridState(const ReportGrid& grid) {
    QStringList s;
    for (int c = 0; c < grid.columnCount(); ++c)
        s << columnState(grid, c);
    return s;
}

QStringList pageTexts(const report::Page& page) {
    QStringList texts;
    for (const report::PageItem& item : page.items)
        if (const auto* t = std::get_if<report::TextItem>(&item))
            texts << t->text;
    return texts;
}

} // namespace

class TestReportGrid : public QObject {
    Q_OBJECT

private slots:

    // The rows model shared by the record list and the grid keeps Qt's model rules through
    // every change either of them makes.
    void sharedModelKeepsTheModelRules() {
        ReportGrid grid;
        QAbstractItemModelTester gridTester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        threeColumns(grid);
        for (int i = 0; i < 20; ++i)
            addRecord(grid, QStringLiteral("ID:%1").arg(i), {QString::number(19 - i), "b", QString::number(i % 3)});
        grid.populate();
        grid.selectRow(4);
        grid.sortByColumn(1, false);
        grid.sortByColumn(0, true);
        grid.setColumnAlignment(2, ReportGrid::AlignCentre);
        grid.removeAllRecords();
        grid.populate();

        ListView list;
        QAbstractItemModelTester listTester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.addColumn("A", "A");
        list.addColumn("B", "B");
        for (int i = 0; i < 10; ++i) {
            list.addItem(QStringLiteral("k%1").arg(i), QString::number(i));
            list.setItemText(i, 1, QStringLiteral("%1,5").arg(9 - i));
        }
        list.setColumnSortType(1, ListView::SortNumeric);
        list.setColumnSortOrder(1, ListView::SortAscending);
        list.sortItems(1);
        QCOMPARE(list.itemKey(0), QString("k9"));
        list.setColumnAlignment(1, ListView::AlignRight);
        list.clearColumns();
        list.clearItems();
    }

    void sortValues_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        const double before = -std::numeric_limits<double>::infinity();
        QTest::newRow("text folds case") << int(RowsModel::SortText) << "Ávila" << QVariant(QString("ávila"));
        QTest::newRow("number with comma") << int(RowsModel::SortNumeric) << "12,5" << QVariant(12.5);
        QTest::newRow("number with grouping") << int(RowsModel::SortNumeric) << "1.250,5" << QVariant(1250.5);
        QTest::newRow("empty number") << int(RowsModel::SortNumeric) << " " << QVariant(before);
        QTest::newRow("not a number") << int(RowsModel::SortNumeric) << "abc" << QVariant(before);
        QTest::newRow("day") << int(RowsModel::SortDate) << "31/12/1899" << QVariant(1.0);
        QTest::newRow("day with dashes") << int(RowsModel::SortDate) << "01-01-1900" << QVariant(2.0);
        QTest::newRow("not a day") << int(RowsModel::SortDate) << "ieri" << QVariant(before);
    }
    void sortValues() {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const QVariant got = RowsModel::sortValue(text, RowsModel::SortType(type));
        QCOMPARE(got.typeId(), value.typeId());
        QCOMPARE(got, value);
    }

    void sortRoleAndKeyRole() {
        RowsModel model;
        RowsModel::Column c;
        c.sortType = RowsModel::SortNumeric;
        c.item = 1;
        model.appendColumn(c);
        model.appendRow({"k", {"own", "7,25"}});
        QCOMPARE(model.index(0, 0).data().toString(), QString("7,25"));
        QCOMPARE(model.index(0, 0).data(RowsModel::SortRole), QVariant(7.25));
        QCOMPARE(model.index(0, 0).data(RowsModel::KeyRole).toString(), QString("k"));
    }

    void columnsShowTheirItem() {
        ReportGrid grid;
        threeColumns(grid);
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.columnItemIndex(0), 2);
        QCOMPARE(grid.findColumn(0), 1);
        QCOMPARE(grid.findColumn(5), -1);
        QCOMPARE(grid.columnCaption(2), QString("Uno"));
        QCOMPARE(grid.columnWidth(1), 200);
        QVERIFY(grid.columnVisible(0));
        QCOMPARE(grid.columnAlignment(0), int(ReportGrid::AlignLeft));
        grid.setColumnAlignment(0, ReportGrid::AlignCentre);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        addRecord(grid, "ID:1", {"a", "b", "c"});
        grid.populate();
        QCOMPARE(grid.rowText(0, 0), QString("c"));
        QCOMPARE(grid.rowText(0, 1), QString("a"));
        QCOMPARE(grid.rowText(0, 2), QString("b"));
    }

    // Records are shown only once the grid is populated, and then in record order.
    void rowsComeWithPopulate() {
        ReportGrid grid;
        threeColumns(grid);
        addRecord(grid, "ID:3", {"x"});
        addRecord(grid, "ID:1", {"y"});
        QCOMPARE(grid.recordCount(), 2);
        QCOMPARE(grid.rowCount(), 0);
        grid.populate();
        QCOMPARE(rowTags(grid), QStringList({"ID:3", "ID:1"}));
        grid.removeAllRecords();
        QCOMPARE(grid.rowCount(), 2);
        grid.populate();
        QCOMPARE(grid.rowCount(), 0);
        // Items past the ones a record has are empty.
        addRecord(grid, "ID:4", {"only"});
        grid.populate();
        QCOMPARE(grid.rowText(0, 0), QString());
        QCOMPARE(grid.recordItem(0, 0), QString("only"));
        QCOMPARE(grid.addItem(7, "none"), -1);
    }

    // The empty-grid text is drawn only while there are no rows.
    void emptyTextWhileNoRows() {
        ReportGrid grid;
        grid.resize(300, 200);
        threeColumns(grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QImage blank = grid.view()->viewport()->grab().toImage();
        grid.setNoItemsText("Niente");
        QCOMPARE(grid.noItemsText(), QString("Niente"));
        const QImage withText = grid.view()->viewport()->grab().toImage();
        QVERIFY(blank != withText);
        addRecord(grid, "ID:1", {"", "", ""});
        grid.populate();
        const QImage withRow = grid.view()->viewport()->grab().toImage();
        grid.setNoItemsText(QString());
        QCOMPARE(grid.view()->viewport()->grab().toImage(), withRow);
    }

    void selectionAndFocus() {
        ReportGrid grid;
        threeColumns(grid);
        for (int i = 0; i < 5; ++i)
            addRecord(grid, QStringLiteral("ID:%1").arg(i), {});
        grid.populate();
        QCOMPARE(grid.selectedRowCount(), 0);
        QCOMPARE(grid.focusedRow(), -1);
        QCOMPARE(grid.focusedRecord(), -1);
        grid.selectRow(3);
        grid.selectRow(1, true);
        QCOMPARE(grid.selectedRows(), QList<int>({1, 3}));
        QCOMPARE(grid.selectedRowCount(), 2);
        QCOMPARE(grid.focusedRow(), 1);
        QCOMPARE(grid.focusedRecord(), 1);
        grid.selectRow(2);
        QCOMPARE(grid.selectedRows(), QList<int>({2}));
        grid.setFocusedRow(4);
        QCOMPARE(grid.focusedRow(), 4);
        QCOMPARE(grid.selectedRows(), QList<int>({2}));
        // Records changed and not shown yet: the focused row shows none of them.
        grid.removeAllRecords();
        QCOMPARE(grid.focusedRecord(), -1);
        grid.populate();
        QCOMPARE(grid.focusedRow(), -1);
        grid.selectRow(-1);
        QCOMPARE(grid.selectedRowCount(), 0);
    }

    // A header click sorts by text and the records follow their rows.
    void headerClickSortsByText() {
        ReportGrid grid;
        threeColumns(grid);
        addRecord(grid, "ID:1", {"beta"});
        addRecord(grid, "ID:2", {"Alfa"});
        addRecord(grid, "ID:3", {"10"});
        addRecord(grid, "ID:4", {"9"});
        grid.populate();
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView* header = grid.view()->header();
        const QPoint at(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(rowTags(grid), QStringList({"ID:3", "ID:4", "ID:2", "ID:1"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(rowTags(grid), QStringList({"ID:1", "ID:2", "ID:4", "ID:3"}));
        grid.selectRow(0);
        QCOMPARE(grid.recordTag(grid.focusedRecord()), QString("ID:1"));
    }

    // The visible columns share the width by their units; hidden ones take none.
    void widthsAreShares() {
        ReportGrid grid;
        threeColumns(grid);
        grid.resize(640, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int pixels = grid.view()->viewport()->width();
        QCOMPARE(grid.columnPixels(0), pixels * 100 / 600);
        QCOMPARE(grid.columnPixels(2), pixels * 300 / 600);
        grid.setColumnVisible(2, false);
        QCOMPARE(grid.columnPixels(2), 0);
        QCOMPARE(grid.columnPixels(1), pixels * 200 / 300);
        QVERIFY(grid.view()->header()->isSectionHidden(2));
        // Showing a column again keeps its units and those of the others.
        grid.setColumnWidth(2, 50);
        grid.setColumnVisible(2, true);
        QCOMPARE(grid.columnWidth(2), 50);
        QCOMPARE(grid.columnWidth(1), 200);
        QCOMPARE(grid.columnPixels(2), pixels * 50 / 350);
        // A width the user drags is kept in units.
        grid.view()->header()->resizeSection(0, pixels / 2);
        QCOMPARE(grid.columnWidth(0), 175);
    }

    // A narrow share does not cut a short code: the postal grid's CAP (200 units beside columns of
    // 700 and 1500) must show "47121" whole at the window's usual size.
    void shortCodesAreNotCut() {
        ReportGrid grid;
        grid.addColumn(0, QStringLiteral("Comune"), 700, true);
        grid.addColumn(1, QStringLiteral("CAP"), 200, true);
        grid.addColumn(2, QStringLiteral("Provincia estesa"), 1500, true);
        grid.addColumn(3, QStringLiteral("Regione"), 1500, true);
        const int record = grid.addRecord();
        for (const char* text : {"Forl\u00ec", "47121", "Forl\u00ec-Cesena", "Emilia-Romagna"})
            grid.addItem(record, QString::fromUtf8(text));
        grid.resize(760, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.populate();
        const int need = grid.view()->fontMetrics().horizontalAdvance(QStringLiteral("47121"));
        QVERIFY2(grid.columnPixels(1) > need,
                 qPrintable(QStringLiteral("%1 <= %2").arg(grid.columnPixels(1)).arg(need)));
        // The wide columns give up what it takes: the columns still fit the grid's width.
        QVERIFY(grid.columnPixels(2) > grid.columnPixels(1));
        int total = 0;
        for (int c = 0; c < grid.columnCount(); ++c)
            total += grid.columnPixels(c);
        QVERIFY2(total <= grid.view()->viewport()->width(), qPrintable(QString::number(total)));
    }

    void mouseButtonsOnRelease_data() {
        QTest::addColumn<int>("qtButton");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("shift");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << 2 << 0;
        QTest::newRow("shift right") << int(Qt::RightButton) << int(Qt::ShiftModifier) << 2 << 1;
        QTest::newRow("ctrl left") << int(Qt::LeftButton) << int(Qt::ControlModifier) << 1 << 2;
    }
    void mouseButtonsOnRelease() {
        QFETCH(int, qtButton);
        QFETCH(int, modifiers);
        QFETCH(int, button);
        QFETCH(int, shift);
        ReportGrid grid;
        threeColumns(grid);
        addRecord(grid, "ID:5", {"a", "b", "c"});
        grid.populate();
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy spy(&grid, &ReportGrid::mouseButton);
        const QPoint at = grid.view()->visualRect(grid.model()->index(0, 1)).center();
        QWidget* viewport = grid.view()->viewport();
        QTest::mousePress(viewport, Qt::MouseButton(qtButton), Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(spy.count(), 0);
        QTest::mouseRelease(viewport, Qt::MouseButton(qtButton), Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), button);
        QCOMPARE(spy[0][1].toInt(), shift);
        const QPoint onGrid = viewport->mapTo(&grid, at);
        QVERIFY(onGrid != at);
        QCOMPARE(spy[0][2].toInt(), onGrid.x());
        QCOMPARE(spy[0][3].toInt(), onGrid.y());
        if (button == 1)
            QCOMPARE(grid.focusedRow(), 0);
    }

    void settingsFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loads");
        QTest::newRow("layout") << "layout.xml" << true;
        QTest::newRow("missing") << "no_such_file.xml" << false;
        QTest::newRow("cut short") << "cut_short.xml" << false;
        QTest::newRow("not xml") << "not_xml.xml" << false;
        QTest::newRow("other root") << "other_root.xml" << false;
    }
    void settingsFiles() {
        QFETCH(QString, file);
        QFETCH(bool, loads);
        GridSettings settings;
        settings.createForLoad("Settings");
        QCOMPARE(settings.loadFromFile(kData + file), loads);
        QCOMPARE(settings.section("ReportControl") != nullptr, loads);
        QCOMPARE(settings.section("Other"), nullptr);
    }

    // The format nests three levels (Settings, ReportControl, Column): a deeper file is refused
    // whole, also one nested so deep that taking its tree down would exhaust the stack.
    void settingsNestingDepth_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("loads");
        QTest::newRow("settings, section, column") << 3 << true;
        QTest::newRow("an element inside a column") << 4 << false;
        QTest::newRow("400,000 levels") << 400000 << false;
    }
    void settingsNestingDepth() {
        QFETCH(int, depth);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("deep.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray xml = "<Settings><ReportControl><Column ItemIndex=\"0\" Width=\"50\">";
        for (int i = 3; i < depth; ++i)
            xml += "<a>";
        for (int i = 3; i < depth; ++i)
            xml += "</a>";
        xml += "</Column></ReportControl></Settings>";
        file.write(xml);
        file.close();

        GridSettings settings;
        settings.createForLoad("Settings");
        QCOMPARE(settings.loadFromFile(file.fileName()), loads);
        ReportGrid grid;
        threeColumns(grid);
        if (const SettingsNode* section = settings.section("ReportControl"))
            QVERIFY(grid.applyLayout(*section));
        QCOMPARE(grid.columnWidth(1), loads ? 50 : 200);
    }

    // Widths up to the largest a layout can give still share the grid's width: their sum does not
    // wrap around.
    void hugeWidthsShareTheWidth_data() {
        QTest::addColumn<QList<int>>("items"); // the items given the largest width
        QTest::newRow("one column") << QList<int>{2};
        QTest::newRow("two columns") << QList<int>{2, 1};
    }
    void hugeWidthsShareTheWidth() {
        QFETCH(QList<int>, items);
        ReportGrid grid;
        threeColumns(grid);
        grid.resize(640, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.columnPixels(2) > 2 * grid.columnPixels(0));
        SettingsNode section;
        for (int item : items) {
            SettingsNode column;
            column.name = QStringLiteral("Column");
            column.attributes.insert(QStringLiteral("ItemIndex"), QString::number(item));
            column.attributes.insert(QStringLiteral("Width"), QStringLiteral("2147483647"));
            section.children.append(column);
        }
        QVERIFY(grid.applyLayout(section));
        QCOMPARE(grid.columnWidth(0), std::numeric_limits<int>::max());
        const int pixels = grid.view()->viewport()->width();
        // The huge columns share (nearly) everything; the others keep only what they need.
        const int huge = grid.columnPixels(0);
        QVERIFY2(huge > pixels / (2 * int(items.size())), qPrintable(QString::number(huge)));
        QVERIFY(grid.columnPixels(1) < huge);
        if (items.size() == 2)
            QVERIFY2(qAbs(grid.columnPixels(2) - huge) <= 1, qPrintable(QString::number(grid.columnPixels(2))));
        else
            QVERIFY(grid.columnPixels(2) < huge);
        QVERIFY(grid.columnPixels(0) + grid.columnPixels(1) + grid.columnPixels(2) <= pixels);
        // A dragged width at this scale stays a width.
        grid.view()->header()->resizeSection(1, pixels / 2);
        QVERIFY(grid.columnWidth(1) > 0);
        QCOMPARE(grid.printPages().pages.size(), 1);
    }

    void layoutSections_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("columns");
        const QStringList defined = {"Due 100 shown 0 0", "Zero 200 shown 0 1", "Uno 300 shown 0 2"};
        QTest::newRow("layout") << "layout.xml" << true
                                << QStringList({"Due 100 hidden 0 2", "Zero 50 shown 1 1", "Uno 900 shown 2 0"});
        QTest::newRow("only some columns")
            << "partial.xml" << true << QStringList({"Due 100 shown 0 1", "Zero 200 shown 0 2", "Uno 300 shown 0 0"});
        QTest::newRow("width not a number") << "bad_width.xml" << false << defined;
        QTest::newRow("visible neither 0 nor 1") << "bad_visible.xml" << false << defined;
        QTest::newRow("no item index") << "no_item_index.xml" << false << defined;
    }
    void layoutSections() {
        QFETCH(QString, file);
        QFETCH(bool, applied);
        QFETCH(QStringList, columns);
        ReportGrid grid;
        threeColumns(grid);
        GridSettings settings;
        settings.createForLoad("Settings");
        QVERIFY(settings.loadFromFile(kData + file));
        QSignalSpy changed(&grid, &ReportGrid::columnsChanged);
        QCOMPARE(grid.applyLayout(*settings.section("ReportControl")), applied);
        QCOMPARE(gridState(grid), columns);
        QCOMPARE(changed.isEmpty(), !applied);
    }

    void chooserListsAndSwitchesColumns() {
        ReportGrid grid;
        threeColumns(grid);
        grid.setColumnVisible(1, false);
        grid.setColumnOrder({2, 0, 1});
        FieldChooser chooser;
        grid.setFieldChooser(&chooser);
        QCOMPARE(chooser.grid(), &grid);
        QCOMPARE(chooser.entryCount(), 3);
        QStringList listed;
        for (int e = 0; e < chooser.entryCount(); ++e)
            listed << QStringLiteral("%1 %2").arg(chooser.entryText(e)).arg(chooser.entryChecked(e));
        QCOMPARE(listed, QStringList({"Uno 1", "Due 1", "Zero 0"}));

        // Double click on a hidden column shows it; on a shown one it changes nothing.
        chooser.doubleClickEntry(2);
        QVERIFY(grid.columnVisible(1));
        QVERIFY(chooser.entryChecked(2));
        chooser.doubleClickEntry(0);
        QVERIFY(grid.columnVisible(2));
        chooser.setEntryChecked(0, false);
        QVERIFY(!grid.columnVisible(2));

        // The list follows the grid.
        grid.setColumnVisible(0, false);
        QCOMPARE(chooser.entryChecked(1), false);
        grid.addColumn(3, "Tre", 100);
        QCOMPARE(chooser.entryCount(), 4);
        QCOMPARE(chooser.entryText(3), QString("Tre"));
        QCOMPARE(chooser.entryColumn(3), 3);
    }

    void chooserAndGridLetGoOfEachOther() {
        auto grid = std::make_unique<ReportGrid>();
        threeColumns(*grid);
        FieldChooser chooser;
        chooser.setGrid(grid.get());
        QCOMPARE(grid->fieldChooser(), &chooser);
        ReportGrid other;
        other.setFieldChooser(&chooser);
        QCOMPARE(grid->fieldChooser(), nullptr);
        QCOMPARE(chooser.grid(), &other);
        QCOMPARE(chooser.entryCount(), 0);
        chooser.setGrid(grid.get());
        QCOMPARE(other.fieldChooser(), nullptr);
        grid.reset();
        QCOMPARE(chooser.grid(), nullptr);
        QCOMPARE(chooser.entryCount(), 0);
        {
            auto gone = std::make_unique<FieldChooser>();
            other.setFieldChooser(gone.get());
        }
        QCOMPARE(other.fieldChooser(), nullptr);
    }

    // The printed pages show the visible columns in their order and every row, page after page.
    void printPagesShowTheRows() {
        ReportGrid grid;
        threeColumns(grid);
        grid.setColumnVisible(0, false);
        grid.setColumnOrder({2, 1, 0});
        for (int i = 0; i < 120; ++i)
            addRecord(grid, QStringLiteral("ID:%1").arg(i),
                      {QStringLiteral("z%1").arg(i), QStringLiteral("u%1").arg(i), "d"});
        grid.populate();
        const report::PageModel pages = grid.printPages();
        QVERIFY(pages.pages.size() > 1);
        QStringList all;
        for (const report::Page& page : pages.pages) {
            const QStringList texts = pageTexts(page);
            QCOMPARE(texts.mid(0, 2), QStringList({"Uno", "Zero"}));
            all += texts.mid(2);
        }
        QCOMPARE(all.size(), 240);
        QCOMPARE(all.mid(0, 4), QStringList({"u0", "z0", "u1", "z1"}));
        QCOMPARE(all.last(), QString("z119"));
        QVERIFY(!all.contains("d"));
    }

    void printZeroOpensAPreview() {
        QWidget window;
        window.setWindowTitle("Banche");
        auto* grid = new ReportGrid(&window);
        threeColumns(*grid);
        addRecord(*grid, "ID:1", {"a", "b", "c"});
        grid->populate();
        QVERIFY(grid->printReport(0));
        QPointer<report::ReportPreview> first = grid->preview();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), &window);
        QCOMPARE(first->pageCount(), 1);
        QVERIFY(pageTexts(first->model().pages[0]).contains("c"));
        // A second print replaces the first preview.
        QVERIFY(grid->printReport(0));
        QVERIFY(!first);
        QVERIFY(grid->preview());
    }
};

QTEST_MAIN(TestReportGrid)
#include "test_report_grid.moc"
