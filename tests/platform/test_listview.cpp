#include "platform/ListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Keys of the rows, top to bottom.
QStringList rowKeys(const ListView& list) {
    QStringList keys;
    for (int r = 0; r < list.itemCount(); ++r)
        keys << list.itemKey(r);
    return keys;
}

QPoint headerPoint(const ListView& list, int column) {
    const QHeaderView* h = list.view()->header();
    return {h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2};
}

} // namespace

class TestListView : public QObject {
    Q_OBJECT

private slots:

    void columnsByKey() {
        ListView list;
        QCOMPARE(list.addColumn("Data", "Data", 1440), 0);
        QCOMPARE(list.addColumn("KmScadenza", "Km"), 1);
        QCOMPARE(list.addColumn("Data", "again"), 2);
        QCOMPARE(list.columnCount(), 3);
        QCOMPARE(list.columnIndex("KmScadenza"), 1);
        // Exact: case counts here; the case-blind lookup is the layout module's.
        QCOMPARE(list.columnIndex("kmscadenza"), -1);
        // Duplicate keys: the first wins.
        QCOMPARE(list.columnIndex("Data"), 0);
        QCOMPARE(list.columnKey(1), QString("KmScadenza"));
        QCOMPARE(list.columnText(1), QString("Km"));
        QCOMPARE(list.columnKey(7), QString());
    }

    void widthsInTwips_data() {
        QTest::addColumn<double>("twips");
        QTest::newRow("whole pixels") << 1800.0;
        QTest::newRow("not a whole pixel") << 830.0;
        QTest::newRow("zero") << 0.0;
    }
    void widthsInTwips() {
        QFETCH(double, twips);
        ListView list;
        list.addColumn("A", "A", 1440);
        list.setColumnWidth(0, twips);
        // The value given is the value reported, even when the screen rounds it to pixels.
        QCOMPARE(list.columnWidth(0), twips);
        QCOMPARE(list.view()->header()->sectionSize(0), qRound(twips / list.twipsPerPixel()));
    }

    void userResizeIsReportedInTwips() {
        ListView list;
        list.addColumn("A", "A", 1500);
        list.view()->header()->resizeSection(0, 200); // what a drag of the header's edge ends in
        QCOMPARE(list.columnWidth(0), 200 * list.twipsPerPixel());
    }

    void alignmentCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("qtHorizontal");
        QTest::newRow("left") << 0 << 0 << int(Qt::AlignLeft);
        QTest::newRow("right") << 1 << 1 << int(Qt::AlignRight);
        QTest::newRow("centre") << 2 << 2 << int(Qt::AlignHCenter);
        QTest::newRow("unknown") << 7 << 0 << int(Qt::AlignLeft);
        QTest::newRow("negative") << -1 << 0 << int(Qt::AlignLeft);
    }
    void alignmentCodes() {
        QFETCH(int, code);
        QFETCH(int, stored);
        QFETCH(int, qtHorizontal);
        ListView list;
        list.addColumn("A", "A");
        list.addColumn("B", "B");
        const int row = list.addItem("ID:1", "x");
        list.setItemText(row, 1, "12");
        list.setColumnAlignment(1, code);
        QCOMPARE(list.columnAlignment(1), stored);
        const auto* model = list.view()->model();
        const int cellAlign = model->index(0, 1).data(Qt::TextAlignmentRole).toInt();
        const int headAlign = model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QCOMPARE(cellAlign & Qt::AlignHorizontal_Mask, qtHorizontal);
        QCOMPARE(headAlign & Qt::AlignHorizontal_Mask, qtHorizontal);
    }

    void rowsByKey() {
        ListView list;
        list.addColumn("Tipo", "Tipo");
        list.addColumn("Driver", "Driver");
        QCOMPARE(list.addItem("ID:5", "Tagliando"), 0);
        QCOMPARE(list.addItem("ID:9", "Gomme"), 1);
        // A second row with the same record key is refused and nothing is added.
        QCOMPARE(list.addItem("ID:5", "again"), -1);
        QCOMPARE(list.itemCount(), 2);
        QVERIFY(list.setSubItem(1, "Driver", "Mario"));
        QVERIFY(!list.setSubItem(1, "Supplier", "nobody"));
        QVERIFY(!list.setItemText(1, 5, "no column"));
        QVERIFY(!list.setItemText(8, 1, "no row"));
        QCOMPARE(list.subItem(1, "Driver"), QString("Mario"));
        QCOMPARE(list.itemText(1, 0), QString("Gomme"));
        QCOMPARE(list.itemText(0, 1), QString());
        QCOMPARE(list.findItem("ID:9"), 1);
        QCOMPARE(list.findItem("id:9"), -1);
        QCOMPARE(list.view()->model()->index(1, 1).data().toString(), QString("Mario"));

        list.clearItems();
        QCOMPARE(list.itemCount(), 0);
        QCOMPARE(list.findItem("ID:9"), -1);
        QCOMPARE(list.addItem("ID:9", "back"), 0);
    }

    void clearingColumnsKeepsRowTexts() {
        ListView list;
        list.addColumn("Tipo", "Tipo");
        list.addColumn("Driver", "Driver");
        const int r = list.addItem("ID:1", "Tagliando");
        list.setSubItem(r, "Driver", "Anna");
        list.clearColumns();
        QCOMPARE(list.columnCount(), 0);
        QCOMPARE(list.itemCount(), 1);
        list.addColumn("Tipo", "Tipo");
        list.addColumn("Driver", "Driver");
        QCOMPARE(list.itemText(0, 0), QString("Tagliando"));
        QCOMPARE(list.subItem(0, "Driver"), QString());
        QCOMPARE(list.itemKey(0), QString("ID:1"));
    }

    void rebuildingColumnsStartsAfresh() {
        // A column builder run again gets the columns it asks for, not the user's layout.
        ListView list;
        for (const char* k : {"A", "B", "C"})
            list.addColumn(k, k, 1500);
        QVERIFY(list.setColumnOrder({2, 0, 1}));
        list.setColumnSortOrder(0, ListView::SortAscending);
        list.view()->header()->resizeSection(1, 40);
        list.clearColumns();
        for (const char* k : {"A", "B", "C"})
            list.addColumn(k, k, 1500);
        QCOMPARE(list.columnOrder(), (QList<int>{0, 1, 2}));
        QCOMPARE(list.columnWidth(1), 1500.0);
        QCOMPARE(list.view()->header()->sectionSize(1), qRound(1500 / list.twipsPerPixel()));
        QCOMPARE(list.columnSortOrder(0), ListView::SortNone);
    }

    void sorting_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("expected"); // row keys after the sort

        // Rows are keyed r0, r1, ... in the order of `cells`.
        QTest::newRow("text ascending, case ignored")
            << int(ListView::SortText) << int(ListView::SortAscending) << QStringList{"beta", "Alfa", "gamma", "alfa"}
            << QStringList{"r1", "r3", "r0", "r2"};
        QTest::newRow("text descending") << int(ListView::SortText) << int(ListView::SortDescending)
                                         << QStringList{"beta", "Alfa", "gamma"} << QStringList{"r2", "r0", "r1"};
        QTest::newRow("numbers are not sorted as text")
            << int(ListView::SortNumeric) << int(ListView::SortAscending) << QStringList{"10", "9", "100", "1"}
            << QStringList{"r3", "r1", "r0", "r2"};
        QTest::newRow("numbers with the Italian decimal comma")
            << int(ListView::SortNumeric) << int(ListView::SortAscending) << QStringList{"12,5", "12,25", "-3", "2"}
            << QStringList{"r2", "r3", "r1", "r0"};
        QTest::newRow("empty and unreadable cells come first")
            << int(ListView::SortNumeric) << int(ListView::SortAscending) << QStringList{"5", "", "abc", "1"}
            << QStringList{"r1", "r2", "r3", "r0"};
        QTest::newRow("dates by day, not by text")
            << int(ListView::SortDate) << int(ListView::SortAscending)
            << QStringList{"02/01/2024", "01/02/2023", "15/06/2023", "31/12/2022"}
            << QStringList{"r3", "r1", "r2", "r0"};
        QTest::newRow("dates descending")
            << int(ListView::SortDate) << int(ListView::SortDescending)
            << QStringList{"02/01/2024", "01/02/2023", "15/06/2023"} << QStringList{"r0", "r2", "r1"};
        QTest::newRow("dates with a time of day")
            << int(ListView::SortDate) << int(ListView::SortAscending)
            << QStringList{"01/02/2023 10:30", "01/02/2023", "01/02/2023 08:00"} << QStringList{"r1", "r2", "r0"};
        QTest::newRow("equal values keep their order")
            << int(ListView::SortNumeric) << int(ListView::SortDescending) << QStringList{"1", "2", "1", "2"}
            << QStringList{"r1", "r3", "r0", "r2"};
        QTest::newRow("unsorted leaves the rows as they are")
            << int(ListView::SortText) << int(ListView::SortNone) << QStringList{"b", "a", "c"}
            << QStringList{"r0", "r1", "r2"};
    }
    void sorting() {
        QFETCH(int, type);
        QFETCH(int, order);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, expected);

        ListView list;
        list.addColumn("Own", "Own");
        list.addColumn("Value", "Value");
        for (int i = 0; i < cells.size(); ++i) {
            const int r = list.addItem(QString("r%1").arg(i), QString("own %1").arg(i));
            list.setSubItem(r, "Value", cells[i]);
        }
        list.setColumnSortType(1, ListView::SortType(type));
        list.setColumnSortOrder(1, ListView::SortOrder(order));
        list.sortItems(1);
        QCOMPARE(rowKeys(list), expected);
        // Rows carry their cells and keys with them.
        for (int r = 0; r < list.itemCount(); ++r) {
            const int original = list.itemKey(r).mid(1).toInt();
            QCOMPARE(list.itemText(r, 0), QString("own %1").arg(original));
            QCOMPARE(list.subItem(r, "Value"), cells[original]);
            QCOMPARE(list.findItem(list.itemKey(r)), r);
        }
    }

    void sortKeepsTheSelectedRow() {
        ListView list;
        list.addColumn("V", "V");
        for (const char* t : {"c", "a", "b"})
            list.addItem(QString("ID:%1").arg(t), t);
        list.selectRow(0); // "c"
        list.setColumnSortOrder(0, ListView::SortAscending);
        list.sortItems(0);
        QCOMPARE(list.selectedKey(), QString("ID:c"));
        QCOMPARE(list.selectedRow(), 2);
    }

    void sortTypeAndOrderBelongToEachColumn() {
        ListView list;
        list.addColumn("A", "A");
        list.addColumn("B", "B");
        QCOMPARE(list.columnSortOrder(0), ListView::SortNone);
        QCOMPARE(list.columnSortType(1), ListView::SortText);
        list.setColumnSortOrder(0, ListView::SortDescending);
        list.setColumnSortType(1, ListView::SortDate);
        QCOMPARE(list.columnSortOrder(0), ListView::SortDescending);
        QCOMPARE(list.columnSortOrder(1), ListView::SortNone);
        QCOMPARE(list.columnSortType(0), ListView::SortText);
        QCOMPARE(list.columnSortType(1), ListView::SortDate);
        // Refilling keeps them.
        list.addItem("ID:1", "x");
        list.clearItems();
        QCOMPARE(list.columnSortOrder(0), ListView::SortDescending);
    }

    void userMovesAHeaderSection() {
        ListView list;
        for (const char* k : {"A", "B", "C", "D"})
            list.addColumn(k, k, 1500);
        list.resize(600, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.columnOrder(), (QList<int>{0, 1, 2, 3}));

        // Drag header D onto the place of B with the mouse.
        QHeaderView* h = list.view()->header();
        QWidget* vp = h->viewport();
        const QPoint from = headerPoint(list, 3);
        const QPoint to(h->sectionViewportPosition(1) + 5, from.y());
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        for (int x = from.x(); x >= to.x(); x -= 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, from.y()), vp->mapToGlobal(QPointF(x, from.y())),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        QCOMPARE(list.columnOrder(), (QList<int>{0, 3, 1, 2}));
        // Indexes and keys are those of the columns, not of the places.
        QCOMPARE(list.columnKey(3), QString("D"));
    }

    void settingTheOrder_data() {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0} << true;
        QTest::newRow("one moved") << QList<int>{1, 0, 2, 3} << true;
        QTest::newRow("too short") << QList<int>{0, 1, 2} << false;
        QTest::newRow("too long") << QList<int>{0, 1, 2, 3, 4} << false;
        QTest::newRow("duplicate") << QList<int>{0, 0, 2, 3} << false;
        QTest::newRow("out of range") << QList<int>{0, 1, 2, 4} << false;
        QTest::newRow("negative") << QList<int>{-1, 1, 2, 3} << false;
    }
    void settingTheOrder() {
        QFETCH(QList<int>, order);
        QFETCH(bool, accepted);
        ListView list;
        for (const char* k : {"A", "B", "C", "D"})
            list.addColumn(k, k);
        const QList<int> before{2, 0, 1, 3};
        QVERIFY(list.setColumnOrder(before));
        QCOMPARE(list.columnOrder(), before);
        QCOMPARE(list.setColumnOrder(order), accepted);
        QCOMPARE(list.columnOrder(), accepted ? order : before);
        if (accepted)
            QCOMPARE(list.view()->header()->logicalIndex(0), order[0]);
    }

    void headerClickReportsTheColumn() {
        ListView list;
        for (const char* k : {"A", "B", "C"})
            list.addColumn(k, k, 1500);
        list.setColumnOrder({2, 0, 1});
        list.resize(500, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy spy(&list, &ListView::columnClick);
        QTest::mouseClick(list.view()->header()->viewport(), Qt::LeftButton, {}, headerPoint(list, 0));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0); // column A, shown at place 1

        list.setHeaderClickable(false);
        QTest::mouseClick(list.view()->header()->viewport(), Qt::LeftButton, {}, headerPoint(list, 1));
        list.clickColumn(1);
        QCOMPARE(spy.count(), 1);
        list.setHeaderClickable(true);
        list.clickColumn(1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
    }

    void rowClickReportsTheRow() {
        ListView list;
        list.addColumn("A", "A", 1500);
        list.addColumn("B", "B", 1500);
        for (int i = 0; i < 5; ++i)
            list.addItem(QString("ID:%1").arg(i * 10), QString::number(i));
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy spy(&list, &ListView::itemClick);
        QTreeView* v = list.view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(3, 1)).center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(list.selectedKey(), QString("ID:30"));

        list.clickItem(1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(list.selectedKey(), QString("ID:10"));
        list.clickItem(42);
        QCOMPARE(spy.count(), 2);
    }

    void noSelectionGivesNoKey() {
        ListView list;
        list.addColumn("A", "A");
        list.addItem("ID:1", "x");
        QCOMPARE(list.selectedRow(), -1);
        QCOMPARE(list.selectedKey(), QString());
        list.selectRow(0);
        list.selectRow(-1);
        QCOMPARE(list.selectedRow(), -1);
    }

    void redrawSwitch() {
        ListView list;
        list.setRedraw(false);
        QVERIFY(!list.view()->updatesEnabled());
        QVERIFY(!list.redraw());
        list.setRedraw(true);
        QVERIFY(list.view()->updatesEnabled());
    }

    void containerName() {
        QWidget outer;
        outer.setObjectName("Picture_Costi");
        QWidget unnamed(&outer);
        auto* list = new ListView(&unnamed);
        list->setObjectName("ListView_Costi");
        QCOMPARE(list->containerName(), QString("Picture_Costi"));
        list->setContainerName("Frame_Costi");
        QCOMPARE(list->containerName(), QString("Frame_Costi"));

        // Inside a tab page: Qt's own page stack is not the container.
        QTabWidget tabs;
        tabs.setObjectName("SmartTab_Main");
        auto* page = new QWidget;
        tabs.addTab(page, "Costi");
        auto* inTab = new ListView(page);
        QCOMPARE(inTab->containerName(), QString("SmartTab_Main"));
        page->setObjectName("Tab_Costi");
        QCOMPARE(inTab->containerName(), QString("Tab_Costi"));
    }
};

QTEST_MAIN(TestListView)
#include "test_listview.moc"
