// Rows that show a source's rows read, sort, find and change exactly as rows that hold the same
// keys and texts; their texts are made only as they are read. The widest of a column's texts is
// the widest QFontMetrics measures, in fonts that kern, join letters or lack characters.

#include "platform/RowsModel.h"
#include "platform/TextWidths.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <memory>
#include <set>

namespace {

// Texts by group: row r of item i shows texts[i][groups[i][r]].
class FakeSource : public RowsModel::Source {
public:
    std::vector<std::vector<QString>> texts;
    std::vector<std::vector<int>> groupOf;
    std::vector<QString> keys;
    mutable std::set<std::pair<int, int>> asked; // (row, item) whose text was asked for

    int items() const override { return int(texts.size()); }
    QString key(int row) const override { return keys[size_t(row)]; }
    QString text(int row, int item) const override {
        asked.insert({row, item});
        return texts[size_t(item)][size_t(groupOf[size_t(item)][size_t(row)])];
    }
    int groups(int item) const override { return int(texts[size_t(item)].size()); }
    int group(int row, int item) const override { return groupOf[size_t(item)][size_t(row)]; }
};

// Twelve rows of three cells: a name, an amount, a day; repeats, empty texts and unreadable
// values among them. Two groups of the amounts show the same text.
std::shared_ptr<FakeSource> sample() {
    auto s = std::make_shared<FakeSource>();
    s->texts = {{"Bianchi", "rossi", "Verdi", "", "bianchi"},
                {"12,5", "3", "", "1.000,25", "x", "3"},
                {"01/02/2024", "15/06/2024", "", "31/12/2023", "nessuna"}};
    s->groupOf = {{0, 1, 2, 0, 3, 4, 1, 2, 0, 3, 4, 1},
                  {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 5, 0},
                  {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}};
    for (int r = 0; r < 12; ++r)
        s->keys.push_back(QStringLiteral("ID:%1").arg(100 - r));
    return s;
}

std::vector<RowsModel::Row> ownRows(const FakeSource& s) {
    std::vector<RowsModel::Row> rows;
    for (int r = 0; r < int(s.keys.size()); ++r) {
        RowsModel::Row row{s.keys[size_t(r)], {}};
        for (int i = 0; i < s.items(); ++i)
            row.cells.push_back(s.texts[size_t(i)][size_t(s.groupOf[size_t(i)][size_t(r)])]);
        rows.push_back(row);
    }
    return rows;
}

std::vector<RowsModel::Row> sourceRows(int count) {
    std::vector<RowsModel::Row> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        rows[size_t(r)].source = r;
    return rows;
}

void addColumns(RowsModel& m) {
    m.appendColumn({"Nome", "Nome", -1, Qt::AlignLeft, RowsModel::SortText});
    m.appendColumn({"Importo", "Importo", -1, Qt::AlignRight, RowsModel::SortNumeric});
    m.appendColumn({"Data", "Data", -1, Qt::AlignRight, RowsModel::SortDate});
    // A fourth column past the source's cells, and one showing the first cell again.
    m.appendColumn({"Vuota", "Vuota", 3, Qt::AlignLeft, RowsModel::SortText});
    m.appendColumn({"Ancora", "Ancora", 0, Qt::AlignLeft, RowsModel::SortText});
}

QStringList texts(const RowsModel& m, int c, int rows = -1) {
    QStringList all;
    m.forEachText(c, rows, [&](const QString& t) { all << t; });
    all.removeDuplicates();
    all.sort();
    return all;
}

// Everything a caller reads of the two models is the same.
void compare(const RowsModel& a, const RowsModel& b) {
    QCOMPARE(a.rowCount(), b.rowCount());
    for (int r = -1; r <= a.rowCount(); ++r) {
        QCOMPARE(a.rowKey(r), b.rowKey(r));
        QCOMPARE(a.findRow(b.rowKey(r)), b.findRow(b.rowKey(r)));
        for (int item = -1; item < 5; ++item)
            QCOMPARE(a.cell(r, item), b.cell(r, item));
        for (int c = 0; c < a.columnCount(); ++c) {
            QCOMPARE(a.text(r, c), b.text(r, c));
            for (int role : {int(Qt::DisplayRole), int(RowsModel::SortRole), int(RowsModel::KeyRole)})
                QCOMPARE(a.index(r, c).data(role), b.index(r, c).data(role));
        }
    }
    QCOMPARE(a.findRow(QStringLiteral("ID:0")), -1);
    for (int c = 0; c < a.columnCount(); ++c) {
        QCOMPARE(texts(a, c), texts(b, c));
        QCOMPARE(texts(a, c, 5), texts(b, c, 5));
    }
}

} // namespace

class TestRowsSource : public QObject {
    Q_OBJECT

private slots:
    void textsAreMadeWhenRead() {
        auto s = sample();
        RowsModel m;
        addColumns(m);
        m.setRows(sourceRows(12), s);
        QCOMPARE(m.rowCount(), 12);
        QCOMPARE(m.findRow(QStringLiteral("ID:95")), 5);
        QVERIFY(s->asked.empty());
        QCOMPARE(m.index(4, 1).data().toString(), QStringLiteral("x"));
        QCOMPARE(s->asked, (std::set<std::pair<int, int>>{{4, 1}}));
        // A column is measured once a group: the rows of a group seen already are not asked again.
        s->asked.clear();
        texts(m, 0);
        QCOMPARE(int(s->asked.size()), 5);
    }

    // The same steps on rows of their own and on rows of a source: each step leaves both alike.
    void sourceRowsReadAsOwnRows_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        for (int c = 0; c < 5; ++c)
            for (bool d : {false, true})
                QTest::addRow("column %d %s", c, d ? "descending" : "ascending") << c << d;
    }
    void sourceRowsReadAsOwnRows() {
        QFETCH(int, column);
        QFETCH(bool, descending);
        auto s = sample();
        RowsModel own, sourced;
        addColumns(own);
        addColumns(sourced);
        own.setRows(ownRows(*s));
        sourced.setRows(sourceRows(12), s);
        compare(sourced, own);

        own.sortBy(column, descending);
        sourced.sortBy(column, descending);
        compare(sourced, own);

        // A cell written makes that row its own; the others still show the source.
        QVERIFY(own.setCell(3, 1, QStringLiteral("7")));
        QVERIFY(sourced.setCell(3, 1, QStringLiteral("7")));
        QVERIFY(own.setCell(5, 6, QStringLiteral("oltre")));
        QVERIFY(sourced.setCell(5, 6, QStringLiteral("oltre")));
        compare(sourced, own);
        own.sortBy(1, !descending);
        sourced.sortBy(1, !descending);
        compare(sourced, own);

        own.appendRow({QStringLiteral("ID:95"), {QStringLiteral("Neri")}});
        sourced.appendRow({QStringLiteral("ID:95"), {QStringLiteral("Neri")}});
        compare(sourced, own);

        own.keepFirstCells();
        sourced.keepFirstCells();
        compare(sourced, own);
    }

    void newRowsDropTheSource() {
        auto s = sample();
        RowsModel m;
        addColumns(m);
        m.setRows(sourceRows(12), s);
        m.clearRows();
        QCOMPARE(m.rowCount(), 0);
        m.setRows({{QStringLiteral("ID:1"), {QStringLiteral("a")}}});
        QCOMPARE(m.text(0, 0), QStringLiteral("a"));
        QCOMPARE(m.findRow(QStringLiteral("ID:100")), -1);
        QCOMPARE(m.findRow(QStringLiteral("ID:1")), 0);
    }

    void widestTextAsTheFontMeasures_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QStringList>("texts");
        QStringList plates;
        for (int i = 0; i < 3000; ++i)
            plates << QStringLiteral("%1%2%3%4%5")
                          .arg(QChar('A' + (i / 676) % 26))
                          .arg(QChar('A' + (i / 26) % 26))
                          .arg(i % 1000, 3, 10, QChar('0'))
                          .arg(QChar('A' + (i * 7) % 26))
                          .arg(QChar('A' + (i * 11) % 26));
        const QStringList words{"AVATAR",        "Tempo",
                                "LTWAY",         "Yacht",
                                "office",        "fluffy",
                                "coffee ffl",    "Attività",
                                "perché così",   "ÀÉÎÕÜ ßæø",
                                "1.234,5678",    "15/06/2024",
                                "Mercedes-Benz", "Ωμέγα",
                                "東京",          "\U0001F697 auto",
                                "a\tb",          "co\u00ADda",
                                "WWWWWW",        "iiiiiiiiii",
                                "Sprinter 316",  "Revisione ministeriale"};
        for (const char* family : {"DejaVu Sans", "DejaVu Serif", "C059", "URW Gothic", "Nimbus Mono PS"}) {
            QTest::addRow("%s: plates", family) << QString::fromLatin1(family) << 8.25 << false << plates;
            QTest::addRow("%s: words", family) << QString::fromLatin1(family) << 11.0 << false << words;
            QTest::addRow("%s: words, bold and large", family) << QString::fromLatin1(family) << 28.0 << true << words;
            // Each word alone: the widest is the one text.
            for (const QString& w : words)
                QTest::addRow("%s: %s", family, qPrintable(w))
                    << QString::fromLatin1(family) << 9.0 << false << QStringList{w};
        }
    }
    void widestTextAsTheFontMeasures() {
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QStringList, texts);
        QFont font(family);
        font.setPointSizeF(points);
        font.setBold(bold);
        const QFontMetrics metrics(font);
        int expected = 0;
        WidestText widest(font);
        for (const QString& t : texts) {
            expected = std::max(expected, metrics.horizontalAdvance(t));
            widest.add(t);
        }
        QCOMPARE(widest.width(), expected);
    }

    void noTextsAreNoWidth() {
        WidestText none(QApplication::font());
        QCOMPARE(none.width(), 0);
        WidestText empty(QApplication::font());
        empty.add(QString());
        QCOMPARE(empty.width(), 0);
    }
};

QTEST_MAIN(TestRowsSource)
#include "test_rows_source.moc"
