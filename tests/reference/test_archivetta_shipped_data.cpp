// The reference windows over the reference data the program ships: what a user typing a known
// place finds, and the AND/OR choice reaching the real component.

#include "frame/ReportsControl.h"
#include "interfaces/refdata/Archivetta.h"
#include "platform/Dialogs.h"
#include "reference/ArchivettaWindows.h"
#include "reference/Archivetta_CodiciPostali.h"
#include "reference/Archivetta_ReportsControl.h"
#include "reference/OpenWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

namespace {

// The rows whose cells in `column` (by caption) equal `text`.
QList<int> rowsWith(const ReportGrid* grid, const QString& caption, const QString& text) {
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columnCaption(c) == caption)
            column = c;
    QList<int> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (column >= 0 && grid->rowText(r, column) == text)
            rows << r;
    return rows;
}

void search(ArchivettaWindow* w, const QString& box, const QString& text) {
    QLineEdit* b = w->filterBox(box);
    QVERIFY(b);
    b->setText(text);
    QTest::keyClick(b, Qt::Key_Return);
}

} // namespace

class TestArchivettaShippedData : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;

private slots:
    void initTestCase() {
        QVERIFY(m_program.isValid());
        setExecutableFolder(m_program.path());
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_dialogs);
        useSharedArchivetta(std::make_unique<Archivetta>(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata")));
    }
    void cleanupTestCase() {
        useSharedArchivetta(nullptr);
        m_seam.reset();
        setExecutableFolder(QString());
    }
    void cleanup() {
        closeAllWindows();
        QVERIFY(m_dialogs.calls().isEmpty());
    }

    void knownPlaces_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("countCaption");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("otherColumn");
        QTest::addColumn<QString>("otherCell");
        QTest::newRow("postal code of Asti") << "Archivetta_CodiciPostali"
                                             << "Text_Citta"
                                             << "  asti "
                                             << "Codici postali: "
                                             << "Comune"
                                             << "Asti"
                                             << "CAP"
                                             << "14100";
        QTest::newRow("cadastral code of Milano") << "Archivetta_CodiciCatastali"
                                                  << "Text_Citta"
                                                  << "Milano"
                                                  << "Codici catastali: "
                                                  << "Comune"
                                                  << "Milano"
                                                  << "Territoriale"
                                                  << "F205";
        QTest::newRow("Torino's telephone district") << "Archivetta_PrefissiItaliani"
                                                     << "Text_distretto"
                                                     << "Torino"
                                                     << "Prefissi nazionali: "
                                                     << "Distretto telefonico"
                                                     << "Torino"
                                                     << "Prefisso"
                                                     << "011";
        QTest::newRow("France's dialling prefix") << "Archivetta_PrefissiInternazionali"
                                                  << "Text_paese"
                                                  << "Francia"
                                                  << "Prefissi internazionali: "
                                                  << "Paese"
                                                  << "Francia"
                                                  << "Prefisso"
                                                  << "+33";
    }
    void knownPlaces() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, filter);
        QFETCH(QString, countCaption);
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(QString, otherColumn);
        QFETCH(QString, otherCell);
        ArchivettaWindow* w = openWindow(window);
        search(w, box, filter);
        const ReportGrid* grid = w->ReportControl_1;
        QVERIFY(grid->rowCount() > 0);
        QCOMPARE(w->SmartTab1->tabCaption(0), countCaption + QString::number(grid->rowCount()));
        const QList<int> rows = rowsWith(grid, column, cell);
        QVERIFY2(!rows.isEmpty(), qPrintable(cell));
        const QList<int> others = rowsWith(grid, otherColumn, otherCell);
        QVERIFY2(std::any_of(rows.begin(), rows.end(), [&](int r) { return others.contains(r); }),
                 qPrintable(otherCell));
    }

    // Two filters that no record meets together: nothing with AND, both places with OR.
    void andOrOnTheRealData() {
        ArchivettaWindow* w = openWindow(QStringLiteral("Archivetta_CodiciCatastali"));
        w->filterBox(QStringLiteral("Text_Citta"))->setText(QStringLiteral("Milano"));
        search(w, QStringLiteral("Text_Territoriale"), QStringLiteral("L219")); // Torino
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Codici catastali - Nessuno"));
        QCOMPARE(w->ReportControl_1->rowCount(), 0);
        w->ButtonPlus_OR_Click();
        search(w, QStringLiteral("Text_Territoriale"), QStringLiteral("L219"));
        QVERIFY(!rowsWith(w->ReportControl_1, QStringLiteral("Comune"), QStringLiteral("Milano")).isEmpty());
        QVERIFY(!rowsWith(w->ReportControl_1, QStringLiteral("Comune"), QStringLiteral("Torino")).isEmpty());
    }

    // Every row of a postal answer has its sub-lists, empty ones included.
    void postalSubListsOfARealRow() {
        auto* w = static_cast<Archivetta_CodiciPostali*>(openWindow(QStringLiteral("Archivetta_CodiciPostali")));
        search(w, QStringLiteral("Text_cap"), QStringLiteral("14100"));
        QVERIFY(w->ReportControl_1->rowCount() > 0);
        const QRect r = w->ReportControl_1->view()->visualRect(w->ReportControl_1->view()->model()->index(0, 0));
        QTest::mouseClick(w->ReportControl_1->view()->viewport(), Qt::LeftButton, {}, r.center());
        const ComuneRec shown = w->FindComune(Archivetta_ReportsControl::GetSelectedRecordID(*w->ReportControl_1));
        QCOMPARE(shown.CAP, QStringLiteral("14100"));
        QCOMPARE(w->ReportControl_Localita->rowCount(), int(shown.Localita.size()));
        QCOMPARE(w->ReportControl_Toponimi->rowCount(), int(shown.Toponimi.size()));
        QVERIFY(w->SmartTab_CodiciPostali->tabCaption(1).startsWith(QStringLiteral("Località")));
        QVERIFY(w->SmartTab_CodiciPostali->tabCaption(2).startsWith(QStringLiteral("Toponimi")));
    }

    // Each CAP row of a municipality with several CAPs opens the localities of its own CAP. The
    // shipped files with one locality for every such CAP: "Località del" and the CAP.
    void everyPostalRowOpensItsOwnSubLists() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString shippedFolder = QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata/");
        for (const QString& name : QDir(shippedFolder).entryList(QDir::Files))
            if (name != QStringLiteral("localita.csv"))
                QVERIFY(QFile::copy(shippedFolder + name, folder.filePath(name)));
        // The CAPs of each municipality, as the shipped component answers them.
        Archivetta reference(shippedFolder);
        const auto all = reference.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
        QHash<QString, QStringList> capsOf; // municipality|province -> CAPs
        for (qint32 i = 0; i < all->Count(); i += 3) {
            const QStringList f = all->Item(i).text.split(u'|');
            capsOf[f[1] + u'|' + f[5]].append(f[2]);
        }
        QFile localita(folder.filePath(QStringLiteral("localita.csv")));
        QVERIFY(localita.open(QIODevice::WriteOnly));
        localita.write("id,localita,cap\n");
        QSet<QString> multiCaps;
        int id = 0;
        for (auto it = capsOf.cbegin(); it != capsOf.cend(); ++it)
            if (it->size() > 1)
                for (const QString& cap : *it)
                    if (!multiCaps.contains(cap)) {
                        multiCaps.insert(cap);
                        localita.write(QStringLiteral("%1,Località del %2,%2\n").arg(++id).arg(cap).toUtf8());
                    }
        localita.close();
        QVERIFY(multiCaps.size() > 600);
        useSharedArchivetta(std::make_unique<Archivetta>(folder.path()));
        auto* w = static_cast<Archivetta_CodiciPostali*>(openWindow(QStringLiteral("Archivetta_CodiciPostali")));
        search(w, QStringLiteral("Text_Citta"), QString());
        ReportGrid* grid = w->ReportControl_1;
        int capColumn = -1;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->columnCaption(c) == QStringLiteral("CAP"))
                capColumn = c;
        QVERIFY(capColumn >= 0);
        QStringList wrong;
        int opened = 0;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString cap = grid->rowText(r, capColumn);
            if (!multiCaps.contains(cap))
                continue;
            grid->selectRow(r);
            grid->setFocusedRow(r);
            w->ReportControl_1_MouseButton(ReportGrid::LeftButton, 0, 0, 0);
            ++opened;
            const ReportGrid* sub = w->ReportControl_Localita;
            const QString shown = sub->rowCount() == 1 ? QStringLiteral("1 row") : QString::number(sub->rowCount());
            if (sub->rowCount() != 1 || rowsWith(sub, QStringLiteral("Località"), "Località del " + cap).size() != 1)
                wrong.append(cap + QStringLiteral(": ") + shown);
        }
        useSharedArchivetta(std::make_unique<Archivetta>(shippedFolder));
        QVERIFY(opened >= 710);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + u' ' + wrong.mid(0, 10).join(u'\n')));
    }

    // A table whose file is missing says so on the first search only; the window shows it empty.
    void anUnreadableTableToldOnce() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        useSharedArchivetta(std::make_unique<Archivetta>(folder.path()));
        ArchivettaWindow* w = openWindow(QStringLiteral("Archivetta_CodiciCatastali"));
        search(w, QStringLiteral("Text_Citta"), QStringLiteral("Milano"));
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Codici catastali - Nessuno"));
        QCOMPARE(m_dialogs.calls().size(), 1);
        const dialogs::ScriptedDialogs::Call told = m_dialogs.calls().first();
        QCOMPARE(told.title, QStringLiteral("KX_Archivetta_COMWrapper"));
        QVERIFY2(told.text.contains(QStringLiteral("File dei comuni non trovato")), qPrintable(told.text));
        m_dialogs.clearCalls();
        search(w, QStringLiteral("Text_Citta"), QStringLiteral("Roma"));
        QCOMPARE(w->SmartTab1->tabCaption(0), QStringLiteral("Codici catastali - Nessuno"));
        QVERIFY(m_dialogs.calls().isEmpty());
        useSharedArchivetta(std::make_unique<Archivetta>(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata")));
    }
};

QTEST_MAIN(TestArchivettaShippedData)
#include "test_archivetta_shipped_data.moc"
