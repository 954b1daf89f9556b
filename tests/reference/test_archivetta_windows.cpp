// The five reference windows against a fake component: the filters and the search mode that
// reach it, the captions and rows shown, the postal sub-lists, the context menu and the failures.

#include "frame/ReportsControl.h"
#include "interfaces/data/DataError.h"
#include "interfaces/services/AppConfig.h"
#include "platform/Dialogs.h"
#include "platform/FieldChooser.h"
#include "reference/ArchivettaWindows.h"
#include "reference/Archivetta_CodiciPostali.h"
#include "reference/FakeArchivetta.h"
#include "reference/FieldsChooser.h"
#include "reference/OpenWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

const QString kNoData = QStringLiteral("Non ci sono dati da visualizzare");

// `n` records of the kind the query answers, numbered from 1.
std::unique_ptr<ArchivettaCollection> recordsFor(const QString& query, int n) {
    auto c = std::make_unique<ArchivettaCollection>();
    for (int i = 1; i <= n; ++i) {
        if (query == QLatin1String("QueryBanche"))
            c->append(QStringLiteral("%1|Banca %1|0100%1|0320%1|Ag|Via Po|Torino|TO|10100|||A").arg(i));
        else if (query == QLatin1String("QueryCodiciCatastali"))
            c->append(QStringLiteral("%1|Comune %1|MI|Milano|F20%1|U%1").arg(i));
        else if (query == QLatin1String("QueryPrefissiItaliani"))
            c->append(QStringLiteral("%1|Distretto %1|RM|Lazio|0%1").arg(i));
        else if (query == QLatin1String("QueryPrefissiInternazionali"))
            c->append(QStringLiteral("%1|Paese %1|00%1").arg(i));
        else {
            c->append(QStringLiteral("%1|Comune %1|0010%1|58|Roma|RM|12|Lazio").arg(i));
            c->append(nested({}));
            c->append(nested({}));
        }
    }
    return c;
}

const QStringList kWindows{"Archivetta_Banche", "Archivetta_CodiciCatastali", "Archivetta_CodiciPostali",
                           "Archivetta_PrefissiItaliani", "Archivetta_PrefissiInternazionali"};

void windowRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("query");
    QTest::newRow("banks") << "Archivetta_Banche"
                           << "QueryBanche";
    QTest::newRow("cadastral") << "Archivetta_CodiciCatastali"
                               << "QueryCodiciCatastali";
    QTest::newRow("postal") << "Archivetta_CodiciPostali"
                            << "QueryCodiciPostali";
    QTest::newRow("italian prefixes") << "Archivetta_PrefissiItaliani"
                                      << "QueryPrefissiItaliani";
    QTest::newRow("foreign prefixes") << "Archivetta_PrefissiInternazionali"
                                      << "QueryPrefissiInternazionali";
}

// A left or right click on a row of the grid, as the user makes it.
void clickRow(ReportGrid* grid, int row, Qt::MouseButton button = Qt::LeftButton) {
    const QRect r = grid->view()->visualRect(grid->view()->model()->index(row, 0));
    QVERIFY(r.isValid());
    QTest::mouseClick(grid->view()->viewport(), button, {}, r.center());
}

QStringList columnTexts(const ReportGrid* grid, int column) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->rowText(r, column);
    return out;
}

// A fill that fails as a grid can while it adds its rows.
template <typename Rec> void failingFill(ReportGrid&, const QList<Rec>&) {
    throw DataError(7, QStringLiteral("ReportControl"), QStringLiteral("Memoria esaurita"));
}

} // namespace

class TestArchivettaWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;
    std::unique_ptr<FakeArchivetta::Installed> m_fake;

    FakeArchivetta& fake() { return **m_fake; }
    QList<dialogs::ScriptedDialogs::Call> boxes() const { return m_dialogs.callsOf(QStringLiteral("message")); }

    void enter(QLineEdit* box) {
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The postal window after a search that found key 5 twice (with other localities each time)
    // and key 8 once.
    Archivetta_CodiciPostali* postalWithSharedKey() {
        fake().answer = [](const FakeArchivetta::Call&) {
            auto c = collectionOf({QStringLiteral("5|Roma|00118|58|Roma|RM|12|Lazio")});
            c->append(nested({QStringLiteral("1|Ostia|00121"), QStringLiteral("2|Acilia|00125")}));
            c->append(nested({}));
            c->append(QStringLiteral("8|Tivoli|00019|58|Roma|RM|12|Lazio"));
            c->append(nested({QStringLiteral("3|Villa Adriana|00010")}));
            c->append(nested({QStringLiteral("4|Via Maggiore|00019")}));
            c->append(QStringLiteral("5|Roma|00119|58|Roma|RM|12|Lazio"));
            c->append(nested({QStringLiteral("9|Torrino|00144")}));
            c->append(nested({QStringLiteral("7|Via Appia|00178")}));
            return c;
        };
        auto* w = ShowArchivettaWindow<Archivetta_CodiciPostali>(nullptr);
        enter(w->Text_Citta);
        return w;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_program.isValid());
        setExecutableFolder(m_program.path());
    }
    void cleanupTestCase() { setExecutableFolder(QString()); }
    void init() {
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_dialogs);
        m_dialogs.clearCalls();
        m_fake = std::make_unique<FakeArchivetta::Installed>();
    }
    void cleanup() {
        closeAllWindows();
        FieldsChooser::unload();
        m_fake.reset();
        m_seam.reset();
    }

    void searchPassesTheBoxesInTheSearchOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("filters"); // box i holds "f<i>", in tab order
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("countCaption");
        QTest::addColumn<QString>("firstCell");
        QTest::newRow("banks") << "Archivetta_Banche"
                               << "QueryBanche" << QStringList{"f2", "f1", "f5", "f3", "", "", "f0", "f4"}
                               << "Istituti bancari"
                               << "Banche: 3"
                               << "01001";
        QTest::newRow("cadastral") << "Archivetta_CodiciCatastali"
                                   << "QueryCodiciCatastali" << QStringList{"f0", "f1", "f2", "f3", "f4", "f5"}
                                   << "Codici catastali"
                                   << "Codici catastali: 3"
                                   << "Comune 1";
        QTest::newRow("postal") << "Archivetta_CodiciPostali"
                                << "QueryCodiciPostali" << QStringList{"f0", "f1", "f2", "f3", "f4", "f5", "f6"}
                                << "Codici postali"
                                << "Codici postali: 3"
                                << "Comune 1";
        QTest::newRow("italian prefixes")
            << "Archivetta_PrefissiItaliani"
            << "QueryPrefissiItaliani" << QStringList{"f0", "f1", "f2", "f3"} << "Prefissi telefonici nazionali"
            << "Prefissi nazionali: 3"
            << "Distretto 1";
        QTest::newRow("foreign prefixes")
            << "Archivetta_PrefissiInternazionali"
            << "QueryPrefissiInternazionali" << QStringList{"f0", "f1"} << "Prefissi telefonici internazionali"
            << "Prefissi internazionali: 3"
            << "Paese 1";
    }
    void searchPassesTheBoxesInTheSearchOrder() {
        QFETCH(QString, window);
        QFETCH(QString, query);
        QFETCH(QStringList, filters);
        QFETCH(QString, caption);
        QFETCH(QString, countCaption);
        QFETCH(QString, firstCell);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 3); };
        ArchivettaWindow* w = openWindow(window);
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), caption + QStringLiteral(" - ") + appconfig::web().home);
        QCOMPARE(w->SmartTab1->tabCaption(0), QString());
        for (int i = 0; i < w->filterBoxes().size(); ++i)
            w->filterBoxes()[i]->setText(QStringLiteral("  f%1 ").arg(i));
        enter(w->filterBoxes().first());
        QCOMPARE(fake().calls.size(), 1);
        QCOMPARE(fake().calls[0].query, query);
        QCOMPARE(fake().calls[0].filters, filters);
        QCOMPARE(fake().calls[0].numbers, (QList<qint32>{100000, -1, 40, 20}));
        QCOMPARE(w->SmartTab1->tabCaption(0), countCaption);
        QCOMPARE(w->ReportControl_1->rowCount(), 3);
        QCOMPARE(w->ReportControl_1->rowText(0, 0), firstCell);
        QCOMPARE(w->ReportControl_1->rowTag(2), QStringLiteral("ID:3"));
        QVERIFY(boxes().isEmpty());
    }

    // Any box's Enter searches with all of them, the postal sub-list boxes included.
    void enterInEveryBoxSearches_data() { windowRows(); }
    void enterInEveryBoxSearches() {
        QFETCH(QString, window);
        ArchivettaWindow* w = openWindow(window);
        const int boxCount = int(w->filterBoxes().size());
        for (int i = 0; i < boxCount; ++i)
            w->filterBoxes()[i]->setText(QStringLiteral("x%1").arg(i));
        for (int i = 0; i < boxCount; ++i) {
            enter(w->filterBoxes()[i]);
            QCOMPARE(fake().calls.size(), i + 1);
            QStringList sent = fake().calls.last().filters;
            sent.removeAll(QString());
            QCOMPARE(sent.size(), boxCount);
        }
        // Other keys are the box's own.
        QTest::keyClick(w->filterBoxes().first(), Qt::Key_A);
        QCOMPARE(fake().calls.size(), boxCount);
    }

    void searchShowsItsStateWhileItRuns() {
        QString captionDuring;
        bool hourglassDuring = false;
        ArchivettaWindow* w = openWindow(QStringLiteral("Archivetta_Banche"));
        fake().answer = [&](const FakeArchivetta::Call& c) {
            captionDuring = w->SmartTab1->tabCaption(0);
            hourglassDuring =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return recordsFor(c.query, 1);
        };
        enter(w->filterBoxes().first());
        QCOMPARE(captionDuring, QStringLiteral("Ricerca in corso: attendere..."));
        QVERIFY(hourglassDuring);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Banche: 1"));
    }

    void emptyResult_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("emptyCaption");
        QTest::addColumn<bool>("noObject");
        const QStringList captions{"Banche - Nessuna", "Codici catastali - Nessuno", "Codici postali - Nessuno",
                                   "Prefissi nazionali - Nessuno", "Prefissi internazionali - Nessuno"};
        for (int i = 0; i < kWindows.size(); ++i) {
            QTest::addRow("%s, empty collection", qPrintable(kWindows[i])) << kWindows[i] << captions[i] << false;
            QTest::addRow("%s, no object", qPrintable(kWindows[i])) << kWindows[i] << captions[i] << true;
        }
    }
    // A search with nothing found after one that found rows: the rows go, the empty caption shows.
    void emptyResult() {
        QFETCH(QString, window);
        QFETCH(QString, emptyCaption);
        QFETCH(bool, noObject);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 2); };
        ArchivettaWindow* w = openWindow(window);
        enter(w->filterBoxes().first());
        QCOMPARE(w->ReportControl_1->rowCount(), 2);
        fake().answer = [noObject](const FakeArchivetta::Call&) {
            return noObject ? nullptr : std::make_unique<ArchivettaCollection>();
        };
        enter(w->filterBoxes().first());
        QCOMPARE(w->SmartTab1->tabCaption(0), emptyCaption);
        QCOMPARE(w->ReportControl_1->rowCount(), 0);
        QCOMPARE(w->ReportControl_1->recordCount(), 0);
        QCOMPARE(w->ReportControl_1->noItemsText(), kNoData);
    }

    void andOrModes_data() { windowRows(); }
    void andOrModes() {
        QFETCH(QString, window);
        const QColor grey(0x80, 0x80, 0x80);
        const QColor normal = QApplication::palette().color(QPalette::ButtonText);
        ArchivettaWindow* w = openWindow(window);
        QVERIFY(w->ButtonPlus_AND->isPressed());
        QVERIFY(!w->ButtonPlus_OR->isPressed());
        QCOMPARE(w->ButtonPlus_OR->palette().color(QPalette::ButtonText), grey);
        QCOMPARE(w->ButtonPlus_AND->palette().color(QPalette::ButtonText), normal);

        QTest::mouseClick(w->ButtonPlus_OR, Qt::LeftButton);
        QVERIFY(w->ButtonPlus_OR->isPressed());
        QVERIFY(!w->ButtonPlus_AND->isPressed());
        QCOMPARE(w->ButtonPlus_AND->palette().color(QPalette::ButtonText), grey);
        QCOMPARE(w->ButtonPlus_OR->palette().color(QPalette::ButtonText), normal);
        QVERIFY(fake().calls.isEmpty()); // a click does not search
        enter(w->filterBoxes().first());
        QCOMPARE(fake().calls.last().numbers.last(), 10);

        // A second click on the pressed button keeps it pressed.
        QTest::mouseClick(w->ButtonPlus_OR, Qt::LeftButton);
        QVERIFY(w->ButtonPlus_OR->isPressed());
        enter(w->filterBoxes().first());
        QCOMPARE(fake().calls.last().numbers.last(), 10);

        QTest::mouseClick(w->ButtonPlus_AND, Qt::LeftButton);
        enter(w->filterBoxes().first());
        QCOMPARE(fake().calls.last().numbers.last(), 20);

        QTest::mouseClick(w->ButtonPlus_OR, Qt::LeftButton);
        closeAllWindows();
        w = openWindow(window);
        QVERIFY(w->ButtonPlus_AND->isPressed());
        QVERIFY(!w->ButtonPlus_OR->isPressed());
        enter(w->filterBoxes().first());
        QCOMPARE(fake().calls.last().numbers.last(), 20);
    }

    // One instance while it is open, results kept; a new, empty one after it was closed.
    void oneInstanceUntilClosed_data() { windowRows(); }
    void oneInstanceUntilClosed() {
        QFETCH(QString, window);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 2); };
        ArchivettaWindow* w = openWindow(window);
        QVERIFY(w->isVisible());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        w->filterBoxes().first()->setText(QStringLiteral("abc"));
        enter(w->filterBoxes().first());
        QPointer<ArchivettaWindow> first = w;
        QCOMPARE(openWindow(window), w);
        QCOMPARE(w->ReportControl_1->rowCount(), 2);
        QCOMPARE(w->filterBoxes().first()->text(), QStringLiteral("abc"));
        closeAllWindows();
        QVERIFY(first.isNull());
        // Closing writes nothing: no grid layout is saved.
        QCOMPARE(QDir(GetCartella(2)).entryList(QDir::Files), QStringList());
        w = openWindow(window);
        QCOMPARE(w->ReportControl_1->rowCount(), 0);
        QCOMPARE(w->SmartTab1->tabCaption(0), QString());
        QCOMPARE(w->filterBoxes().first()->text(), QString());
    }

    // Escape closes the window, as it closes a dialog, from a filter box or from the results.
    void escapeCloses_data() { windowRows(); }
    void escapeCloses() {
        QFETCH(QString, window);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 2); };
        for (const bool fromResults : {false, true}) {
            QPointer<ArchivettaWindow> w = openWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QLineEdit* box = w->filterBoxes().first();
            box->setText(QStringLiteral("abc"));
            enter(box);
            QWidget* focus = fromResults ? static_cast<QWidget*>(w->ReportControl_1) : box;
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(w.isNull(), fromResults ? "from the results" : "from a box");
        }
    }

    void boxesAndLabels() {
        auto* b = ShowArchivettaWindow<Archivetta_Banche>(nullptr);
        QStringList labels;
        for (const QLabel* l : b->Label14)
            labels << l->text();
        QCOMPARE(labels, (QStringList{"Banca", "CAB", "ABI", "Località", "Provincia", "CAP"}));
        QCOMPARE(b->Text_abi->objectName(), QStringLiteral("Text_abi"));
        auto* c = ShowArchivettaWindow<Archivetta_CodiciCatastali>(nullptr);
        QCOMPARE(c->Text_ProvinciaEstesa->toolTip(), QStringLiteral("Inserisci la provincia estesa"));
        auto* p = ShowArchivettaWindow<Archivetta_CodiciPostali>(nullptr);
        QCOMPARE(p->Text_ProvinciaEstesa->toolTip(), QStringLiteral("Inserire la provincia per esteso"));
        QCOMPARE(p->Label14[0]->text(), QStringLiteral("Città"));
        QCOMPARE(p->SmartTab_CodiciPostali->count(), 3);
        QCOMPARE(p->SmartTab_CodiciPostali->tabCaption(0), QStringLiteral("Comuni"));
        QCOMPARE(p->SmartTab_CodiciPostali->tabCaption(1), QStringLiteral("Località"));
        QCOMPARE(p->SmartTab_CodiciPostali->tabCaption(2), QStringLiteral("Toponimi"));
        // Each box lies on its own tab.
        QVERIFY(p->SmartTab_CodiciPostali->page(0)->isAncestorOf(p->ReportControl_1));
        QVERIFY(p->SmartTab_CodiciPostali->page(0)->isAncestorOf(p->Text_cap));
        QVERIFY(p->SmartTab_CodiciPostali->page(1)->isAncestorOf(p->Text_Localita_Localita));
        QVERIFY(p->SmartTab_CodiciPostali->page(1)->isAncestorOf(p->ReportControl_Localita));
        QVERIFY(p->SmartTab_CodiciPostali->page(2)->isAncestorOf(p->Text_Toponimo_Denominazione));
        QVERIFY(p->SmartTab_CodiciPostali->page(2)->isAncestorOf(p->ReportControl_Toponimi));
        auto* i = ShowArchivettaWindow<Archivetta_PrefissiItaliani>(nullptr);
        QCOMPARE(i->Text_provincia->toolTip(), QStringLiteral("Inserire la provincia per esteso"));
        QCOMPARE(i->Label14[0]->text(), QStringLiteral("Distretto Telefonico"));
    }

    // A saved layout is found under the window's and the grid's names.
    void savedLayoutIsApplied_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("visible");
        QTest::newRow("banks, hidden column shown") << "Archivetta_Banche"
                                                    << "ReportControl_1" << 5 << true;
        QTest::newRow("postal") << "Archivetta_CodiciPostali"
                                << "ReportControl_1" << 0 << false;
        QTest::newRow("postal localities") << "Archivetta_CodiciPostali"
                                           << "ReportControl_Localita" << 0 << false;
        QTest::newRow("postal street names") << "Archivetta_CodiciPostali"
                                             << "ReportControl_Toponimi" << 1 << false;
        QTest::newRow("foreign prefixes") << "Archivetta_PrefissiInternazionali"
                                          << "ReportControl_1" << 1 << false;
    }
    void savedLayoutIsApplied() {
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(int, item);
        QFETCH(bool, visible);
        const QString path = GetCartella(2) + window + QLatin1Char('.') + grid + QStringLiteral(".xml");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><ReportControl>"
                                   "<Column ItemIndex=\"%1\" Visible=\"%2\"/></ReportControl></Settings>\n")
                        .arg(item)
                        .arg(visible ? 1 : 0)
                        .toUtf8());
        }
        ArchivettaWindow* w = openWindow(window);
        QFile::remove(path);
        const QList<ReportGrid*> grids = w->findChildren<ReportGrid*>();
        QVERIFY(!grids.isEmpty());
        for (const ReportGrid* g : grids) {
            const int column = g->findColumn(item);
            if (g->objectName() == grid) {
                QVERIFY(column >= 0);
                QCOMPARE(g->columnVisible(column), visible);
            } else if (column >= 0) {
                // The window's other grids keep their defined columns (those shown here).
                QVERIFY2(g->columnVisible(column), qPrintable(g->objectName()));
            }
        }
    }

    void boxesSelectTheirTextOnFocus_data() { windowRows(); }
    void boxesSelectTheirTextOnFocus() {
        QFETCH(QString, window);
        ArchivettaWindow* w = openWindow(window);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        for (QLineEdit* box : w->filterBoxes()) {
            // A box on another tab of the postal window is entered after its tab is chosen.
            for (TabStrip* tabs : w->findChildren<TabStrip*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->page(i)->isAncestorOf(box))
                        tabs->selectTab(i);
            box->setText(QStringLiteral("Torino"));
            box->setCursorPosition(2);
            box->setFocus(Qt::OtherFocusReason);
            QVERIFY2(box->hasFocus(), qPrintable(box->objectName()));
            QCOMPARE(box->selectedText(), QStringLiteral("Torino"));
            w->ButtonPlus_AND->setFocus(Qt::TabFocusReason);
        }
    }

    void postalSubListsComeFromTheFirstRecordOfTheKey() {
        Archivetta_CodiciPostali* w = postalWithSharedKey();
        QCOMPARE(w->ComuniTrovati.size(), 3);
        QCOMPARE(w->ReportControl_1->rowCount(), 3);
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(1), QStringLiteral("Località"));
        // The second row with key 5: the first record with that key supplies both lists.
        clickRow(w->ReportControl_1, 2);
        QCOMPARE(columnTexts(w->ReportControl_Localita, 0), (QStringList{"Ostia", "Acilia"}));
        QCOMPARE(w->ReportControl_Localita->rowTag(1), QStringLiteral("ID:2"));
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(1), QStringLiteral("Località: 2"));
        QCOMPARE(w->ReportControl_Toponimi->rowCount(), 0);
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(2), QStringLiteral("Toponimi - Nessuno"));
        QCOMPARE(w->ReportControl_Toponimi->noItemsText(), kNoData);
        QCOMPARE(fake().calls.size(), 1); // from the kept result, no new search

        clickRow(w->ReportControl_1, 1);
        QCOMPARE(columnTexts(w->ReportControl_Localita, 0), (QStringList{"Villa Adriana"}));
        QCOMPARE(columnTexts(w->ReportControl_Toponimi, 0), (QStringList{"Via Maggiore"}));
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(2), QStringLiteral("Toponimi: 1"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void postalSearchEmptiesTheSubListsKeepingTheirCaptions() {
        Archivetta_CodiciPostali* w = postalWithSharedKey();
        clickRow(w->ReportControl_1, 1);
        QCOMPARE(w->ReportControl_Localita->rowCount(), 1);
        enter(w->Text_Toponimo_Denominazione);
        QCOMPARE(fake().calls.size(), 2);
        QCOMPARE(w->ReportControl_Localita->rowCount(), 0);
        QCOMPARE(w->ReportControl_Localita->recordCount(), 0);
        QCOMPARE(w->ReportControl_Toponimi->rowCount(), 0);
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(1), QStringLiteral("Località: 1"));
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(2), QStringLiteral("Toponimi: 1"));
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Codici postali: 3"));
    }

    void postalRightClickOpensTheMenuOnly() {
        Archivetta_CodiciPostali* w = postalWithSharedKey();
        clickRow(w->ReportControl_1, 1);
        clickRow(w->ReportControl_1, 0, Qt::RightButton);
        QVERIFY(w->menu_hidden->isVisible());
        w->menu_hidden->hide();
        QCOMPARE(columnTexts(w->ReportControl_Localita, 0), (QStringList{"Villa Adriana"}));
        QCOMPARE(w->SmartTab_CodiciPostali->tabCaption(1), QStringLiteral("Località: 1"));
    }

    void postalLeftClickWithoutSelection() {
        Archivetta_CodiciPostali* w = postalWithSharedKey();
        clickRow(w->ReportControl_1, 1);
        w->ReportControl_1->selectRow(-1);
        QVERIFY(!w->ReportControl_1->selectedRowCount());
        w->ReportControl_1_MouseButton(ReportGrid::LeftButton, 0, 1, 1);
        QCOMPARE(columnTexts(w->ReportControl_Localita, 0), (QStringList{"Villa Adriana"}));
        // Keys of a row moved with the keyboard do not refresh them either.
        w->ReportControl_1->view()->setFocus();
        QTest::keyClick(w->ReportControl_1->view(), Qt::Key_Down);
        QCOMPARE(columnTexts(w->ReportControl_Localita, 0), (QStringList{"Villa Adriana"}));
    }

    void rightClickOpensTheContextMenu_data() { windowRows(); }
    void rightClickOpensTheContextMenu() {
        QFETCH(QString, window);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 2); };
        ArchivettaWindow* w = openWindow(window);
        enter(w->filterBoxes().first());
        QVERIFY(!w->menu_hidden->isVisible());
        clickRow(w->ReportControl_1, 0, Qt::LeftButton);
        QVERIFY(!w->menu_hidden->isVisible());
        clickRow(w->ReportControl_1, 1, Qt::RightButton);
        QVERIFY(w->menu_hidden->isVisible());
        // At the mouse.
        QWidget* rows = w->ReportControl_1->view()->viewport();
        const QPoint at =
            w->ReportControl_1->view()->visualRect(w->ReportControl_1->view()->model()->index(1, 0)).center();
        QCOMPARE(w->menu_hidden->pos(), rows->mapToGlobal(at));
        QCOMPARE(w->menu_hidden->actions(), (QList<QAction*>{w->menu_scegli_colonne, w->menu_stampa}));
        QCOMPARE(w->menu_scegli_colonne->text(), QStringLiteral("Scegli colonne"));
        QCOMPARE(w->menu_stampa->text(), QStringLiteral("Stampa"));
        w->menu_hidden->hide();
    }

    // Both entries act on the result grid, in the postal window too.
    void contextMenuActsOnTheResultGrid_data() { windowRows(); }
    void contextMenuActsOnTheResultGrid() {
        QFETCH(QString, window);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 2); };
        ArchivettaWindow* w = openWindow(window);
        enter(w->filterBoxes().first());
        w->menu_scegli_colonne->trigger();
        QVERIFY(FieldsChooser::current());
        QCOMPARE(FieldsChooser::current()->FieldChooser1->grid(), w->ReportControl_1);
        QCOMPARE(FieldsChooser::current()->parentWidget(), w);
        w->menu_stampa->trigger();
        QVERIFY(w->ReportControl_1->preview());
        w->ReportControl_1->preview()->close();
    }

    void componentFailureShowsTheWrapperBox() {
        fake().answer = [](const FakeArchivetta::Call&) -> std::unique_ptr<ArchivettaCollection> {
            throw ArchivettaError(QStringLiteral("Archivio danneggiato"));
        };
        ArchivettaWindow* w = openWindow(QStringLiteral("Archivetta_PrefissiItaliani"));
        enter(w->filterBoxes().first());
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].title, QStringLiteral("KX_Archivetta_COMWrapper"));
        QCOMPARE(boxes()[0].text, QStringLiteral("Archivio danneggiato"));
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Prefissi nazionali - Nessuno"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void fillFailureGoesToTheErrorReporter_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("countCaption");
        const QStringList modules{"Banche", "Codici catastali", "Codici Postali", "Prefissi Nazionali",
                                  "Prefissi Internazionali"};
        const QStringList counts{"Banche: 1", "Codici catastali: 1", "Codici postali: 1", "Prefissi nazionali: 1",
                                 "Prefissi internazionali: 1"};
        for (int i = 0; i < kWindows.size(); ++i)
            QTest::newRow(qPrintable(kWindows[i])) << kWindows[i] << modules[i] << counts[i];
    }
    void fillFailureGoesToTheErrorReporter() {
        QFETCH(QString, window);
        QFETCH(QString, module);
        QFETCH(QString, countCaption);
        fake().answer = [](const FakeArchivetta::Call& c) { return recordsFor(c.query, 1); };
        ArchivettaWindow* w = openWindow(window);
        if (auto* x = qobject_cast<Archivetta_Banche*>(w))
            x->calls().fill = &failingFill<BancaRec>;
        else if (auto* x = qobject_cast<Archivetta_CodiciCatastali*>(w))
            x->calls().fill = &failingFill<CodiceCatastaleRec>;
        else if (auto* x = qobject_cast<Archivetta_CodiciPostali*>(w))
            x->calls().fill = &failingFill<ComuneRec>;
        else if (auto* x = qobject_cast<Archivetta_PrefissiItaliani*>(w))
            x->calls().fill = &failingFill<PrefissoItalianoRec>;
        else if (auto* x = qobject_cast<Archivetta_PrefissiInternazionali*>(w))
            x->calls().fill = &failingFill<PrefissoInternazionaleRec>;
        enter(w->filterBoxes().first());
        const auto shown = boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Errore: consigliato il collegamento con il forum"));
        QVERIFY2(shown[0].text.contains(QStringLiteral("Procedure: ") + module + QStringLiteral(".populate\r\n")),
                 qPrintable(shown[0].text));
        QVERIFY(shown[0].text.contains(QStringLiteral("Error.Number: 7\r\n")));
        QVERIFY(shown[0].text.contains(QStringLiteral("Error.Source: ReportControl\r\n")));
        QVERIFY(shown[0].text.contains(QStringLiteral("Error.Description: Memoria esaurita\r\n")));
        QVERIFY(shown[0].text.contains(QStringLiteral("Veltranova.Instance: ")));
        QVERIFY(w->isVisible());
        QCOMPARE(w->SmartTab1->tabCaption(0), countCaption);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestArchivettaWindows)
#include "test_archivetta_windows.moc"
