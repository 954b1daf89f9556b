#include "frame/ReportsControl.h"
#include "platform/FieldChooser.h"
#include "platform/GridSettings.h"
#include "platform/ReportGrid.h"
#include "reference/Archivetta_ReportsControl.h"
#include "reference/FieldsChooser.h"
#include "reportengine/PagePainter.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using namespace Archivetta_ReportsControl;

namespace {

const QString kData = QStringLiteral(VELTRANOVA_TEST_DATA "/reference/");

using Define = void (*)(ReportGrid&, const QString&);

// The column sets by their operation; each fill puts in one record whose fields are all told apart.
struct GridKind {
    Define define;
    std::function<void(ReportGrid&)> fillOne;
};

const std::map<QString, GridKind>& kinds() {
    static const std::map<QString, GridKind> k = {
        {"Banche",
         {DefineColumnsBanche,
          [](ReportGrid& g) {
              BancaRec r{7,          "abi",       "cab", "istituto", "filiale", "indirizzo",
                         "localita", "provincia", "cap", "abisost",  "dataagg", "stato"};
              FillGridBanche(g, {r});
          }}},
        {"CodiciCatastali",
         {DefineColumnsCodiciCatastali,
          [](ReportGrid& g) {
              CodiceCatastaleRec r{7, "comune", "territoriale", "urbano", "provincia", "estesa", ""};
              FillGridCodiciCatastali(g, {r});
          }}},
        {"CodiciPostali",
         {DefineColumnsCodiciPostali,
          [](ReportGrid& g) {
              ComuneRec r;
              r.ID = 7;
              r.Comune = "comune";
              r.CAP = "cap";
              r.Provincia = {3, "estesa", "sigla", {5, "regione"}};
              r.Localita = {{1, "loc", "cap"}};
              FillGridCodiciPostali(g, {r});
          }}},
        {"Localita",
         {DefineColumnsLocalita,
          [](ReportGrid& g) {
              FillGridLocalita(g, {{7, "localita", "cap"}});
          }}},
        {"Toponimi",
         {DefineColumnsToponimi,
          [](ReportGrid& g) {
              FillGridToponimi(g, {{7, "denominazione", "cap"}});
          }}},
        {"PrefissiItaliani",
         {DefineColumnsPrefissiItaliani,
          [](ReportGrid& g) {
              FillGridPrefissiItaliani(g, {{7, "distretto", "provincia", "prefisso", "regione"}});
          }}},
        {"PrefissiInternazionali",
         {DefineColumnsPrefissiInternazionali,
          [](ReportGrid& g) {
              FillGridPrefissiInternazionali(g, {{7, "paese", "prefisso"}});
          }}},
    };
    return k;
}

// "caption width" plus " hidden" and " centred" where they apply, one entry per column.
QStringList columnSet(const ReportGrid& grid) {
    QStringList s;
    for (int c = 0; c < grid.columnCount(); ++c) {
        QString e = QStringLiteral("%1 %2").arg(grid.columnCaption(c)).arg(grid.columnWidth(c));
        if (!grid.columnVisible(c))
            e += " hidden";
        if (grid.columnAlignment(c) == ReportGrid::AlignCentre)
            e += " centred";
        if (grid.columnItemIndex(c) != c)
            e += QStringLiteral(" item %1").arg(grid.columnItemIndex(c));
        s << e;
    }
    return s;
}

QStringList rowTexts(const ReportGrid& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts << grid.rowText(row, c);
    return texts;
}

BancaRec bank(qint32 id, const QString& abi = QString()) {
    BancaRec r;
    r.ID = id;
    r.ABI = abi;
    return r;
}

// A window holding a grid, named as the reference windows name theirs.
struct GridWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ReportGrid* grid = new ReportGrid(window.get());

    GridWindow(const QString& windowName, const QString& gridName) {
        window->setObjectName(windowName);
        grid->setObjectName(gridName);
    }
};

} // namespace

class TestReportsControl : public QObject {
    Q_OBJECT

    QTemporaryDir m_exe;

    // Puts a fixture into the Temp folder under a name.
    void putLayout(const QString& fixture, const QString& name) {
        const QString target = GetCartella(2) + name;
        QFile::remove(target);
        QVERIFY(QFile::copy(kData + fixture, target));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_exe.isValid());
        setExecutableFolder(m_exe.path());
    }
    void cleanupTestCase() { setExecutableFolder(QString()); }
    void cleanup() {
        QDir(GetCartella(2)).removeRecursively();
        FieldsChooser::unload();
    }

    void columnSets_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("banks") << "Banche"
                               << QStringList({"ABI 200 centred", "CAB 200 centred", "Istituto 1500", "Filiale 1500",
                                               "Indirizzo 1500", "Localita 700 hidden", "Provincia 200 centred",
                                               "CAP 200 hidden centred", "Stato 200 hidden centred",
                                               "ABI sostituto 200 hidden centred", "Data agg. 200 hidden centred"});
        QTest::newRow("cadastral codes") << "CodiciCatastali"
                                         << QStringList({"Comune 700", "Provincia 700 centred",
                                                         "Provincia estesa 200 hidden", "Localita 700 hidden",
                                                         "Territoriale 700 centred", "Urbano 700 centred"});
        QTest::newRow("postal codes") << "CodiciPostali"
                                      << QStringList({"Comune 700", "CAP 200 centred", "Provincia 700 hidden centred",
                                                      "Provincia estesa 1500", "Regione 1500"});
        QTest::newRow("localities") << "Localita" << QStringList({"Località 1500", "CAP 200 centred"});
        QTest::newRow("streets") << "Toponimi" << QStringList({"Denominazione 1500", "CAP 200 centred"});
        QTest::newRow("italian prefixes")
            << "PrefissiItaliani"
            << QStringList({"Distretto telefonico 700", "Prefisso 700 centred", "Provincia 200", "Regione 700"});
        QTest::newRow("international prefixes")
            << "PrefissiInternazionali" << QStringList({"Paese 700", "Prefisso 700 centred"});
    }
    // Without a layout file each set is as defined, with no rows and the empty-grid text.
    void columnSets() {
        QFETCH(QString, kind);
        QFETCH(QStringList, columns);
        GridWindow w("Archivetta_" + kind, "ReportControl_1");
        kinds().at(kind).define(*w.grid, QString());
        QCOMPARE(columnSet(*w.grid), columns);
        QCOMPARE(w.grid->rowCount(), 0);
        QCOMPARE(w.grid->noItemsText(), QString("Non ci sono dati da visualizzare"));
        for (int c = 0; c < w.grid->columnCount(); ++c)
            QCOMPARE(w.grid->view()->header()->isSectionHidden(c), !w.grid->columnVisible(c));
    }

    void fillShowsTheFields_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("banks") << "Banche"
                               << QStringList({"abi", "cab", "istituto", "filiale", "indirizzo", "localita",
                                               "provincia", "cap", "stato", "abisost", "dataagg"});
        // Localita is never filled: its column stays blank.
        QTest::newRow("cadastral codes") << "CodiciCatastali"
                                         << QStringList(
                                                {"comune", "provincia", "estesa", "", "territoriale", "urbano"});
        QTest::newRow("postal codes") << "CodiciPostali"
                                      << QStringList({"comune", "cap", "sigla", "estesa", "regione"});
        QTest::newRow("localities") << "Localita" << QStringList({"localita", "cap"});
        QTest::newRow("streets") << "Toponimi" << QStringList({"denominazione", "cap"});
        QTest::newRow("italian prefixes")
            << "PrefissiItaliani" << QStringList({"distretto", "prefisso", "provincia", "regione"});
        QTest::newRow("international prefixes") << "PrefissiInternazionali" << QStringList({"paese", "prefisso"});
    }
    void fillShowsTheFields() {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        GridWindow w("Archivetta_" + kind, "ReportControl_1");
        kinds().at(kind).define(*w.grid, QString());
        kinds().at(kind).fillOne(*w.grid);
        QCOMPARE(w.grid->rowCount(), 1);
        QCOMPARE(w.grid->rowTag(0), QString("ID:7"));
        QCOMPARE(rowTexts(*w.grid, 0), texts);
    }

    // A fill replaces the rows, keeps the list's order, and an empty list leaves no rows.
    void fillReplacesTheRows() {
        GridWindow w("Archivetta_PrefissiInternazionali", "ReportControl_1");
        DefineColumnsPrefissiInternazionali(*w.grid);
        FillGridPrefissiInternazionali(*w.grid, {{3, "Francia", "33"}, {0, "", ""}, {1, "Italia", "39"}});
        QCOMPARE(w.grid->rowCount(), 3);
        QCOMPARE(w.grid->rowTag(0), QString("ID:3"));
        QCOMPARE(w.grid->rowTag(1), QString("ID:0"));
        QCOMPARE(w.grid->rowText(2, 0), QString("Italia"));
        FillGridPrefissiInternazionali(*w.grid, {{5, "Spagna", "34"}});
        QCOMPARE(w.grid->rowCount(), 1);
        QCOMPARE(w.grid->recordCount(), 1);
        FillGridPrefissiInternazionali(*w.grid, {});
        QCOMPARE(w.grid->rowCount(), 0);
        QVERIFY(!w.grid->isHidden());
        QCOMPARE(w.grid->noItemsText(), QString("Non ci sono dati da visualizzare"));
    }

    // The grid is hidden while the records go in and shown once the rows are there.
    void fillHidesTheGridMeanwhile() {
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid);
        QList<bool> hidden;
        QList<int> rowsMeanwhile;
        FillGrid(*w.grid, 3, [&](qsizetype i) {
            hidden << w.grid->isHidden();
            rowsMeanwhile << w.grid->rowCount();
            return GridRow{qint32(i), {"x"}};
        });
        QCOMPARE(hidden, QList<bool>({true, true, true}));
        QCOMPARE(rowsMeanwhile, QList<int>({0, 0, 0}));
        QVERIFY(!w.grid->isHidden());
        QCOMPARE(w.grid->rowCount(), 3);
    }

    // A grid on a page behind another stays behind after a fill, and shows when it comes in front.
    void fillLeavesAPageBehindBehind() {
        QTabWidget tabs;
        tabs.setObjectName("Archivetta_CodiciPostali");
        tabs.addTab(new QWidget, "Comuni");
        auto* grid = new ReportGrid;
        grid->setObjectName("ReportControl_Localita");
        tabs.addTab(grid, "Località");
        DefineColumnsLocalita(*grid);
        tabs.show();
        QVERIFY(!grid->isVisible());
        FillGridLocalita(*grid, {{1, "Ostia", "00121"}});
        QVERIFY(!grid->isVisible());
        QVERIFY(tabs.widget(0)->isVisible());
        tabs.setCurrentIndex(1);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->rowCount(), 1);
        FillGridLocalita(*grid, {});
        QVERIFY(grid->isVisible());
    }

    // A failure while adding stops the fill: the rows added stay, the grid shows again and the
    // failure reaches the caller.
    void failureMidFill() {
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid);
        FillGridBanche(*w.grid, {bank(9, "old")});
        bool thrown = false;
        try {
            FillGrid(*w.grid, 5, [](qsizetype i) {
                if (i == 2)
                    throw std::runtime_error("record unreadable");
                return GridRow{qint32(10 + i), {QStringLiteral("abi%1").arg(i)}};
            });
        } catch (const std::runtime_error& e) {
            thrown = QString(e.what()) == "record unreadable";
        }
        QVERIFY(thrown);
        QVERIFY(!w.grid->isHidden());
        QCOMPARE(w.grid->rowCount(), 2);
        QCOMPARE(w.grid->rowTag(0), QString("ID:10"));
        QCOMPARE(w.grid->rowTag(1), QString("ID:11"));
        QCOMPARE(w.grid->rowText(1, 0), QString("abi1"));
    }

    void keys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::newRow("plain") << "ID:12" << 12;
        QTest::newRow("zero") << "ID:0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("every ID: removed") << "ID:ID:34" << 34;
        QTest::newRow("case counts") << "id:5" << 0;
        QTest::newRow("fraction down") << "ID:7.9" << 7;
        QTest::newRow("digits then letters") << "ID:42abc" << 42;
        QTest::newRow("negative") << "ID:-3" << -3;
        QTest::newRow("too large") << "ID:99999999999" << 0;
    }
    void keys() {
        QFETCH(QString, key);
        QFETCH(int, id);
        QCOMPARE(Archivetta_ReportsControl::ParseID(key), id);
        QCOMPARE(Archivetta_ReportsControl::ParseID(Archivetta_ReportsControl::MakeID(id)), id);
    }

    void makeID() {
        QCOMPARE(Archivetta_ReportsControl::MakeID(0), QString("ID:0"));
        QCOMPARE(Archivetta_ReportsControl::MakeID(12), QString("ID:12"));
        QCOMPARE(Archivetta_ReportsControl::MakeID(-5), QString("ID:-5"));
    }

    void selectionAndFocusedID() {
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid);
        QVERIFY(!HasGridSelection(*w.grid));
        QCOMPARE(GetSelectedRecordID(*w.grid), 0);
        FillGridBanche(*w.grid, {bank(12), bank(0), bank(40)});
        QCOMPARE(GetSelectedRecordID(*w.grid), 0);
        w.grid->selectRow(0);
        QVERIFY(HasGridSelection(*w.grid));
        QCOMPARE(GetSelectedRecordID(*w.grid), 12);
        w.grid->selectRow(2, true);
        QCOMPARE(GetSelectedRecordID(*w.grid), 40);
        w.grid->selectRow(1);
        QCOMPARE(GetSelectedRecordID(*w.grid), 0);
        // The focus without a selection still names the row; a selection without rows is none.
        w.grid->selectRow(-1);
        QVERIFY(!HasGridSelection(*w.grid));
        w.grid->setFocusedRow(2);
        QCOMPARE(GetSelectedRecordID(*w.grid), 40);
        FillGridBanche(*w.grid, {});
        QVERIFY(!HasGridSelection(*w.grid));
        QCOMPARE(GetSelectedRecordID(*w.grid), 0);
    }

    void searchingText() { QCOMPARE(GetSearchingText(), QString("Ricerca in corso: attendere...")); }

    void layoutFileName_data() {
        QTest::addColumn<QString>("layoutName");
        QTest::addColumn<QString>("file");
        QTest::newRow("window and grid") << ""
                                         << "Archivetta_CodiciPostali.ReportControl_Localita.xml";
        QTest::newRow("blank name") << "  "
                                    << "Archivetta_CodiciPostali.ReportControl_Localita.xml";
        QTest::newRow("a name") << "Mia"
                                << "Mia.xml";
    }
    void layoutFileName() {
        QFETCH(QString, layoutName);
        QFETCH(QString, file);
        GridWindow w("Archivetta_CodiciPostali", "ReportControl_Localita");
        QCOMPARE(GetGridLayoutFile(*w.grid, layoutName), QDir(m_exe.path()).filePath("Temp/" + file));
    }

    void layoutFiles_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("columns");
        const QStringList defined = {"ABI 200 centred",
                                     "CAB 200 centred",
                                     "Istituto 1500",
                                     "Filiale 1500",
                                     "Indirizzo 1500",
                                     "Localita 700 hidden",
                                     "Provincia 200 centred",
                                     "CAP 200 hidden centred",
                                     "Stato 200 hidden centred",
                                     "ABI sostituto 200 hidden centred",
                                     "Data agg. 200 hidden centred"};
        QStringList laidOut = defined;
        laidOut[1] = "CAB 200 hidden centred";
        laidOut[2] = "Istituto 900";
        laidOut[5] = "Localita 600";
        laidOut[8] = "Stato 300 centred";
        QTest::newRow("the window's layout") << "banche_layout.xml"
                                             << "Archivetta_Banche.ReportControl_1.xml" << laidOut;
        QTest::newRow("another grid's layout") << "banche_layout.xml"
                                               << "Archivetta_Banche.ReportControl_2.xml" << defined;
        QTest::newRow("missing") << ""
                                 << "" << defined;
        QTest::newRow("not xml") << "malformed.xml"
                                 << "Archivetta_Banche.ReportControl_1.xml" << defined;
        QTest::newRow("unreadable value") << "bad_value.xml"
                                          << "Archivetta_Banche.ReportControl_1.xml" << defined;
        QTest::newRow("no section") << "no_section.xml"
                                    << "Archivetta_Banche.ReportControl_1.xml" << defined;
    }
    // A layout file named after the window and the grid changes the columns; a missing or broken
    // one leaves them as defined.
    void layoutFiles() {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QStringList, columns);
        if (!fixture.isEmpty())
            putLayout(fixture, name);
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid, QString());
        QCOMPARE(columnSet(*w.grid), columns);
        if (name.endsWith("ReportControl_1.xml") && fixture == "banche_layout.xml")
            QCOMPARE(w.grid->columnOrder().mid(0, 3), QList<int>({2, 0, 1}));
        else
            QCOMPARE(w.grid->columnOrder().mid(0, 3), QList<int>({0, 1, 2}));
    }

    void layoutByName() {
        putLayout("banche_layout.xml", "Mia.xml");
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid, "Mia");
        QCOMPARE(w.grid->columnWidth(2), 900);
    }

    void applySectionOfLoadedSettings() {
        GridWindow w("Archivetta_Banche", "ReportControl_1");
        DefineColumnsBanche(*w.grid);
        GridSettings empty;
        empty.createForLoad("Settings");
        QVERIFY(!ApplyLayoutSection(empty, *w.grid));
        GridSettings settings;
        settings.createForLoad("Settings");
        QVERIFY(settings.loadFromFile(kData + "banche_layout.xml"));
        QVERIFY(ApplyLayoutSection(settings, *w.grid));
        QCOMPARE(w.grid->columnWidth(2), 900);
    }

    // One chooser at a time: opening it for a second grid closes the first, whichever it served.
    void chooserForASecondGridClosesTheFirst() {
        GridWindow banks("Archivetta_Banche", "ReportControl_1");
        GridWindow postal("Archivetta_CodiciPostali", "ReportControl_1");
        DefineColumnsBanche(*banks.grid);
        DefineColumnsCodiciPostali(*postal.grid);
        banks.window->show();
        postal.window->show();

        ShowFieldChooser(*banks.grid, banks.window.get());
        QPointer<FieldsChooser> first = FieldsChooser::current();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QString("Scegli le colonne"));
        QCOMPARE(first->parentWidget(), banks.window.get());
        QVERIFY(first->isWindow());
        QCOMPARE(first->FieldChooser1->grid(), banks.grid);
        QCOMPARE(first->FieldChooser1->entryCount(), 11);

        ShowFieldChooser(*postal.grid, postal.window.get());
        QVERIFY(!first);
        FieldsChooser* second = FieldsChooser::current();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QCOMPARE(second->parentWidget(), postal.window.get());
        QCOMPARE(second->FieldChooser1->grid(), postal.grid);
        QCOMPARE(banks.grid->fieldChooser(), nullptr);
        QCOMPARE(postal.grid->fieldChooser(), second->FieldChooser1);

        // Showing the hidden "Provincia" with the chooser shows it on the grid.
        QCOMPARE(second->FieldChooser1->entryText(2), QString("Provincia"));
        second->FieldChooser1->doubleClickEntry(2);
        QVERIFY(postal.grid->columnVisible(2));

        // Opened again for the same grid it is a new window too.
        ShowFieldChooser(*postal.grid, postal.window.get());
        QVERIFY(FieldsChooser::current() != nullptr);
        QCOMPARE(FieldsChooser::current()->FieldChooser1->entryChecked(2), true);
    }

    void cadastralLocalityShownStaysBlank() {
        GridWindow w("Archivetta_CodiciCatastali", "ReportControl_1");
        DefineColumnsCodiciCatastali(*w.grid);
        ShowFieldChooser(*w.grid, w.window.get());
        FieldChooser* chooser = FieldsChooser::current()->FieldChooser1;
        QCOMPARE(chooser->entryText(3), QString("Localita"));
        chooser->setEntryChecked(3, true);
        QVERIFY(w.grid->columnVisible(3));
        FillGridCodiciCatastali(*w.grid, {CodiceCatastaleRec{1, "Roma", "H501", "", "RM", "Roma", ""}});
        QCOMPARE(w.grid->rowText(0, 3), QString());
        QCOMPARE(w.grid->rowText(0, 0), QString("Roma"));
    }

    void printedColumnsShowTheirTextsWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::function<void(ReportGrid&)>>("fill");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("postal codes") << "CodiciPostali" << std::function<void(ReportGrid&)>([](ReportGrid& g) {
            ComuneRec a{1, "Alessandria", {6, "Alessandria", "AL", {1, "Piemonte"}}, "15121", {}, {}, {}};
            ComuneRec b{2, "San Giovanni in Persiceto", {37, "Bologna", "BO", {8, "Emilia-Romagna"}}, "40017", {}, {},
                        {}};
            ComuneRec c{
                3, "Reggio nell'Emilia", {35, "Reggio nell'Emilia", "RE", {8, "Emilia-Romagna"}}, "42121", {}, {}, {}};
            FillGridCodiciPostali(g, {a, b, c});
        }) << QStringList({"15121", "40017", "42121", "Alessandria", "Emilia-Romagna"});
        QTest::newRow("banks") << "Banche" << std::function<void(ReportGrid&)>([](ReportGrid& g) {
            BancaRec r{7,
                       "03069",
                       "01600",
                       "Intesa Sanpaolo",
                       "Filiale di Bologna Centro",
                       "Via Rizzoli 10",
                       "Bologna",
                       "BO",
                       "40125",
                       "",
                       "",
                       ""};
            FillGridBanche(g, {r});
        }) << QStringList({"03069", "01600", "BO", "Intesa Sanpaolo"});
        QTest::newRow("italian prefixes") << "PrefissiItaliani" << std::function<void(ReportGrid&)>([](ReportGrid& g) {
            FillGridPrefissiItaliani(g, {{7, "Alessandria", "AL", "0131", "Piemonte"},
                                         {8, "Reggio nell'Emilia", "RE", "0522", "Emilia-Romagna"}});
        }) << QStringList({"0131", "0522", "AL", "RE", "Distretto telefonico"});
        QTest::newRow("localities") << "Localita" << std::function<void(ReportGrid&)>([](ReportGrid& g) {
            FillGridLocalita(g, {{7, "Spinetta Marengo", "15122"}});
        }) << QStringList({"15122", "Spinetta Marengo"});
    }
    // The printed pages give a column what its caption and its widest text need, as the screen
    // does: codes, provinces and names print whole on one line, and every line stays in its box.
    void printedColumnsShowTheirTextsWhole() {
        QFETCH(QString, kind);
        QFETCH(std::function<void(ReportGrid&)>, fill);
        QFETCH(QStringList, whole);
        GridWindow w("Archivetta_" + kind, "ReportControl_1");
        kinds().at(kind).define(*w.grid, QString());
        fill(*w.grid);
        const report::PageModel pages = w.grid->printPages();
        QCOMPARE(pages.pages.size(), 1);
        QStringList printed;
        for (const report::PageItem& item : pages.pages.first().items) {
            const auto* t = std::get_if<report::TextItem>(&item);
            if (!t)
                continue;
            printed << t->text;
            for (const QString& line : t->text.split(u'\n'))
                QVERIFY2(report::textWidth(*t, line) <= t->rect.width(), qPrintable(line));
            QVERIFY(t->rect.right() <= pages.pageSize.width() - pages.marginRight + 1e-6);
        }
        for (const QString& text : whole)
            QVERIFY2(printed.contains(text), qPrintable(text + " in " + printed.join(u'|')));
    }

    void chooserKeepsItsMargin_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as opened") << QSize();
        QTest::newRow("wider") << QSize(500, 300);
        QTest::newRow("small") << QSize(60, 40);
    }
    void chooserKeepsItsMargin() {
        QFETCH(QSize, size);
        QWidget owner;
        FieldsChooser* chooser = FieldsChooser::load(&owner);
        chooser->show();
        if (size.isValid())
            chooser->resize(size);
        QCOMPARE(chooser->FieldChooser1->geometry(), QRect(4, 4, chooser->width() - 8, chooser->height() - 8));
    }
};

QTEST_MAIN(TestReportsControl)
#include "test_reports_control.moc"
