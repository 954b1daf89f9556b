#include "frame/ListViewHandling.h"
#include "interfaces/settings/SettingsStore.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

struct ColumnDef {
    const char* key;
    const char* header;
    int alignment;
    double width;
};

// The costs list as its column builder makes it.
const QList<ColumnDef> kCosti{
    {"TipoCosto", "Tipo costo", ListView::AlignLeft, 1800},
    {"Descrizione", "Descrizione", ListView::AlignLeft, 3000},
    {"Importo", "Importo", ListView::AlignCentre, 830},
    {"Data", "Data", ListView::AlignRight, 1400},
    {"KM", "Km", ListView::AlignCentre, 600},
};

// A list inside a named container, with its columns built.
struct Fixture {
    QWidget container;
    ListView* list;

    explicit Fixture(const QString& containerName = "Picture_Costi", const QString& listName = "ListView_Costi",
                     const QList<ColumnDef>& columns = kCosti, const QString& headerSuffix = QString()) {
        container.setObjectName(containerName);
        list = new ListView(&container);
        list->setObjectName(listName);
        for (const ColumnDef& c : columns) {
            const int i = list->addColumn(c.key, QString::fromUtf8(c.header) + headerSuffix, 1440);
            list->setColumnAlignment(i, c.alignment);
            list->setColumnWidth(i, c.width);
        }
    }
};

struct Snapshot {
    QStringList keys;
    QStringList texts;
    QList<double> widths;
    QList<int> alignments;
    QList<int> order;

    static Snapshot of(const ListView& l) {
        Snapshot s;
        for (int i = 0; i < l.columnCount(); ++i) {
            s.keys << l.columnKey(i);
            s.texts << l.columnText(i);
            s.widths << l.columnWidth(i);
            s.alignments << l.columnAlignment(i);
        }
        s.order = l.columnOrder();
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

char* describe(const Snapshot& s) {
    QString text;
    for (int i = 0; i < s.keys.size(); ++i)
        text += QString("%1[%2 w=%3 a=%4] ").arg(s.keys[i], s.texts[i]).arg(s.widths[i]).arg(s.alignments[i]);
    QStringList order;
    for (int o : s.order)
        order << QString::number(o);
    text += "order=" + order.join(',');
    return qstrdup(text.toUtf8().constData());
}

// What a user does to the list: widen, realign and drag columns around.
void userChanges(ListView& l) {
    l.view()->header()->resizeSection(1, 300);
    l.setColumnWidth(2, 1234.5);
    l.setColumnAlignment(0, ListView::AlignCentre);
    l.setColumnAlignment(3, ListView::AlignLeft);
    QHeaderView* h = l.view()->header();
    h->moveSection(h->visualIndex(3), 0); // Data first
    h->moveSection(h->visualIndex(4), 2); // KM third
}

const QString kPath = "Picture_Costi.ListView_Costi";

} // namespace

namespace QTest {
template <> char* toString(const Snapshot& s) {
    return describe(s);
}
} // namespace QTest

class TestListViewHandling : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;

    QString stored(const QString& path, const QString& name) {
        return m_store->GetKeyStore().ReadValue(m_store->GetRootKey(), path, name);
    }
    void store(const QString& path, const QString& name, const QString& value) {
        QVERIFY(m_store->GetKeyStore().WriteValue(m_store->GetRootKey(), path, name, value));
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<SettingsStore>(m_dir->path());
    }
    void cleanup() {
        m_store.reset();
        m_dir.reset();
    }

    void layoutSurvivesARestart() {
        Snapshot saved;
        {
            Fixture before;
            userChanges(*before.list);
            saved = Snapshot::of(*before.list);
            SaveColumns(*before.list, *m_store);
        }
        // The next start builds the columns afresh, in another language, then restores.
        Fixture after("Picture_Costi", "ListView_Costi", kCosti, " (en)");
        const Snapshot built = Snapshot::of(*after.list);
        LoadColumns(*after.list, *m_store);
        const Snapshot restored = Snapshot::of(*after.list);

        QCOMPARE(restored.widths, saved.widths);
        QCOMPARE(restored.alignments, saved.alignments);
        QCOMPARE(restored.order, saved.order);
        QCOMPARE(restored.order, (QList<int>{3, 0, 4, 1, 2}));
        QCOMPARE(restored.widths[2], 1234.5);
        // Keys and header texts stay as the builder made them.
        QCOMPARE(restored.keys, built.keys);
        QCOMPARE(restored.texts, built.texts);
        QCOMPARE(after.list->view()->header()->sectionSize(1), 300);
    }

    void storedForm() {
        Fixture f;
        userChanges(*f.list);
        const int writes = m_store->fileWrites();
        SaveColumns(*f.list, *m_store);
        QCOMPARE(m_store->fileWrites(), writes + 1); // the whole layout in one write
        QCOMPARE(stored(kPath, "ColumnsCount"), QString("5"));
        QCOMPARE(stored(kPath, "ContainerName"), QString("Picture_Costi"));
        QCOMPARE(stored(kPath, "Name"), QString("ListView_Costi"));
        QCOMPARE(stored(kPath + ".0", "Key"), QString("TipoCosto"));
        QCOMPARE(stored(kPath + ".0", "Alignment"), QString("2"));
        QCOMPARE(stored(kPath + ".3", "Key"), QString("Data"));
        QCOMPARE(stored(kPath + ".3", "Text"), QString("Data"));
        QCOMPARE(stored(kPath + ".3", "Width"), QString("1400"));
        QCOMPARE(stored(kPath + ".2", "Width"), QString("1234.5"));
        // Position i is element i of the order array, not the place of column i.
        const QList<int> order = f.list->columnOrder();
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(stored(kPath + "." + QString::number(i), "Position"), QString::number(order[i]));
        QCOMPARE(stored(kPath + ".5", "Key"), QString());
    }

    void saveOverwritesTheEarlierLayout() {
        Fixture f;
        SaveColumns(*f.list, *m_store);
        f.list->setColumnWidth(0, 999);
        SaveColumns(*f.list, *m_store);
        Fixture g;
        LoadColumns(*g.list, *m_store);
        QCOMPARE(g.list->columnWidth(0), 999.0);
    }

    void listWithoutColumnsStoresNothing() {
        QWidget c;
        c.setObjectName("Picture_Costi");
        ListView l(&c);
        l.setObjectName("ListView_Costi");
        SaveColumns(l, *m_store);
        QCOMPARE(stored(kPath, "ColumnsCount"), QString());
        LoadColumns(l, *m_store); // nothing to restore into
        QCOMPARE(l.columnCount(), 0);
    }

    // A stored layout that does not fit leaves the list as its builder made it.
    void layoutThatDoesNotFit_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("columns"); // how many of the costs columns the new list has; 6 = one more
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("value"); // a stored value replaced ("" name: none)

        QTest::newRow("one column more") << "Picture_Costi"
                                         << "ListView_Costi" << 6 << ""
                                         << "";
        QTest::newRow("one column fewer") << "Picture_Costi"
                                          << "ListView_Costi" << 4 << ""
                                          << "";
        QTest::newRow("moved to another container") << "Frame_Costi"
                                                    << "ListView_Costi" << 5 << ""
                                                    << "";
        QTest::newRow("another list") << "Picture_Costi"
                                      << "ListView_Spese" << 5 << ""
                                      << "";
        QTest::newRow("count unreadable") << "Picture_Costi"
                                          << "ListView_Costi" << 5 << "ColumnsCount"
                                          << "cinque";
        QTest::newRow("count missing") << "Picture_Costi"
                                       << "ListView_Costi" << 5 << "ColumnsCount"
                                       << "";
        QTest::newRow("count negative") << "Picture_Costi"
                                        << "ListView_Costi" << 5 << "ColumnsCount"
                                        << "-5";
        QTest::newRow("container differs in case") << "Picture_Costi"
                                                   << "ListView_Costi" << 5 << "ContainerName"
                                                   << "picture_costi";
        QTest::newRow("name differs in case") << "Picture_Costi"
                                              << "ListView_Costi" << 5 << "Name"
                                              << "ListView_costi";
        QTest::newRow("name missing") << "Picture_Costi"
                                      << "ListView_Costi" << 5 << "Name"
                                      << "";
    }
    void layoutThatDoesNotFit() {
        QFETCH(QString, container);
        QFETCH(QString, name);
        QFETCH(int, columns);
        QFETCH(QString, valueName);
        QFETCH(QString, value);

        {
            Fixture before;
            userChanges(*before.list);
            SaveColumns(*before.list, *m_store);
        }
        if (!valueName.isEmpty())
            store(kPath, valueName, value);

        QList<ColumnDef> defs = kCosti.mid(0, qMin(columns, 5));
        if (columns == 6)
            defs.append({"Note", "Note", ListView::AlignLeft, 2000});
        Fixture after(container, name, defs);
        const Snapshot built = Snapshot::of(*after.list);
        LoadColumns(*after.list, *m_store);
        QCOMPARE(Snapshot::of(*after.list), built);
    }

    void countIsReadAsANumber_data() {
        QTest::addColumn<QString>("count");
        QTest::newRow("digits") << "5";
        QTest::newRow("digits then text") << "5 colonne";
        QTest::newRow("blanks inside") << " 5";
        QTest::newRow("decimal") << "5.0";
    }
    void countIsReadAsANumber() {
        QFETCH(QString, count);
        {
            Fixture before;
            before.list->setColumnWidth(4, 777);
            SaveColumns(*before.list, *m_store);
        }
        store(kPath, "ColumnsCount", count);
        Fixture after;
        LoadColumns(*after.list, *m_store);
        QCOMPARE(after.list->columnWidth(4), 777.0);
    }

    void keysAndTextsOfTheStoreAreNotApplied() {
        {
            Fixture before;
            SaveColumns(*before.list, *m_store);
        }
        // A column set with the same count but other columns: widths go by index, as stored.
        store(kPath + ".1", "Key", "Altro");
        store(kPath + ".1", "Text", "Altro testo");
        store(kPath + ".1", "Width", "2500");
        Fixture after;
        LoadColumns(*after.list, *m_store);
        QCOMPARE(after.list->columnKey(1), QString("Descrizione"));
        QCOMPARE(after.list->columnText(1), QString("Descrizione"));
        QCOMPARE(after.list->columnWidth(1), 2500.0);
    }

    // One damaged value of column 1; the stored order is 2,1,0,3,4, the built one 0,1,2,3,4.
    void damagedValues_data() {
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QList<int>>("order");

        const QList<int> built{0, 1, 2, 3, 4};
        const QList<int> saved{2, 1, 0, 3, 4};
        QTest::newRow("width unreadable") << "Width"
                                          << "larga" << 0.0 << 0 << saved;
        QTest::newRow("width missing") << "Width"
                                       << "" << 0.0 << 0 << saved;
        QTest::newRow("width with trailing text") << "Width"
                                                  << "1200px" << 1200.0 << 0 << saved;
        QTest::newRow("width with a decimal comma") << "Width"
                                                    << "1234,5" << 1234.0 << 0 << saved;
        QTest::newRow("width negative") << "Width"
                                        << "-50" << 0.0 << 0 << saved;
        QTest::newRow("width too large for its type") << "Width"
                                                      << "9" + QString(40, '9') << 0.0 << 0 << saved;
        QTest::newRow("alignment right") << "Alignment"
                                         << "1" << 3000.0 << 1 << saved;
        QTest::newRow("alignment unknown code") << "Alignment"
                                                << "7" << 3000.0 << 0 << saved;
        QTest::newRow("alignment rounds half to even") << "Alignment"
                                                       << "2.5" << 3000.0 << 2 << saved;
        QTest::newRow("alignment rounds up") << "Alignment"
                                             << "1.6" << 3000.0 << 2 << saved;
        QTest::newRow("alignment out of range") << "Alignment"
                                                << "99999999999" << 3000.0 << 0 << saved;
        QTest::newRow("position unreadable: two columns at place 0") << "Position"
                                                                     << "primo" << 3000.0 << 0 << built;
        QTest::newRow("position out of range of 16 bits") << "Position"
                                                          << "70000" << 3000.0 << 0 << built;
        QTest::newRow("position past the last column") << "Position"
                                                       << "9" << 3000.0 << 0 << built;
    }
    void damagedValues() {
        QFETCH(QString, valueName);
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(int, alignment);
        QFETCH(QList<int>, order);
        {
            Fixture before;
            before.list->setColumnWidth(0, 1700);
            QVERIFY(before.list->setColumnOrder({2, 1, 0, 3, 4}));
            SaveColumns(*before.list, *m_store);
        }
        store(kPath + ".1", valueName, value);
        Fixture after;
        LoadColumns(*after.list, *m_store);
        QCOMPARE(after.list->columnWidth(1), width);
        QCOMPARE(after.list->columnAlignment(1), alignment);
        QCOMPARE(after.list->columnOrder(), order);
        // The other columns are restored whatever happened to column 1.
        QCOMPARE(after.list->columnWidth(0), 1700.0);
        QCOMPARE(after.list->columnWidth(4), 600.0);
    }

    void damagedOrderKeepsTheOrderButNotTheWidths() {
        {
            Fixture before;
            before.list->setColumnOrder({4, 3, 2, 1, 0});
            before.list->setColumnWidth(2, 555);
            SaveColumns(*before.list, *m_store);
        }
        store(kPath + ".0", "Position", "3"); // 3 now stands twice
        Fixture after;
        after.list->setColumnOrder({1, 0, 2, 3, 4});
        LoadColumns(*after.list, *m_store);
        QCOMPARE(after.list->columnOrder(), (QList<int>{1, 0, 2, 3, 4}));
        QCOMPARE(after.list->columnWidth(2), 555.0);
    }

    void columnIndex_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("case ignored") << "data" << 3;
        QTest::newRow("exact") << "Data" << 3;
        QTest::newRow("field name against the column key") << "KMScadenza" << 4;
        QTest::newRow("upper case") << "TIPOCOSTO" << 0;
        QTest::newRow("accents count") << "Attivita" << 9999;
        QTest::newRow("accented key") << "ATTIVITÀ" << 5;
        QTest::newRow("no such column") << "Supplier" << 9999;
        QTest::newRow("empty key") << "" << 9999;
        QTest::newRow("first of two") << "dAtA" << 3;
    }
    void columnIndex() {
        QFETCH(QString, key);
        QFETCH(int, index);
        QWidget c;
        ListView l(&c);
        for (const char* k : {"TipoCosto", "Descrizione", "Importo", "Data", "KmScadenza", "Attività", "Km", "DATA"})
            l.addColumn(QString::fromUtf8(k), QString());
        QCOMPARE(GetColumnIndex(l, key), index);
    }

    void columnIndexOfAnEmptyList() {
        ListView l;
        QCOMPARE(GetColumnIndex(l, "Data"), 9999);
    }

    void nextSortOrder_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("next");
        QTest::newRow("unsorted") << 0 << 1;
        QTest::newRow("ascending") << 1 << 2;
        QTest::newRow("descending") << 2 << 1;
        QTest::newRow("three") << 3 << 0;
        QTest::newRow("minus one") << -1 << 0;
    }
    void nextSortOrder() {
        QFETCH(int, order);
        QFETCH(int, next);
        QCOMPARE(GetNextSortOrder(order), next);
    }

    void sortOrderCycleOverTheList() {
        // A header clicked three times: ascending, descending, ascending; another starts ascending.
        ListView l;
        l.addColumn("DataScadenza", "Data");
        l.addColumn("Tipo", "Tipo");
        const QStringList dates{"01/03/2024", "15/01/2023", "02/02/2024"};
        for (int i = 0; i < dates.size(); ++i)
            l.setSubItem(l.addItem(MakeID(i), dates[i]), "Tipo", QString("t%1").arg(2 - i));
        auto click = [&l](int column) {
            l.setColumnSortType(column, column == 0 ? ListView::SortDate : ListView::SortText);
            l.setColumnSortOrder(column, ListView::SortOrder(GetNextSortOrder(l.columnSortOrder(column))));
            l.sortItems(column);
            QStringList keys;
            for (int r = 0; r < l.itemCount(); ++r)
                keys << l.itemKey(r);
            return keys;
        };
        QCOMPARE(click(0), (QStringList{"ID:1", "ID:2", "ID:0"}));
        QCOMPARE(click(0), (QStringList{"ID:0", "ID:2", "ID:1"}));
        QCOMPARE(click(0), (QStringList{"ID:1", "ID:2", "ID:0"}));
        QCOMPARE(click(1), (QStringList{"ID:2", "ID:1", "ID:0"}));
        QCOMPARE(l.columnSortOrder(1), ListView::SortAscending);
    }
};

QTEST_MAIN(TestListViewHandling)
#include "test_listviewhandling.moc"
