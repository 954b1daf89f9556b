// The two deadline views on the real main window: the menu's choice between the current vehicle's
// deadlines and every vehicle's, the choice kept across loads and refreshes, and the jump from a
// deadline row to its activity (loading the row's vehicle when it is another one).

#include "support/MainFixture.h"

#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/AttivitaEditor.h"
#include "records/RecordLists.h"

#include <QAction>
#include <QLineEdit>

namespace {

const QString kA = QStringLiteral("AA111AA");
const QString kB = QStringLiteral("BB222BB");

} // namespace

class TestDeadlineViews : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    // One activity due by date and one due by km for the vehicle, named after its plate.
    void addDeadlines(qint32 idVeicolo, const QString& targa) {
        f->addReading(idVeicolo, QDate(2024, 3, 1), 9800);
        AttivitaRec byDate = f->newActivity(idVeicolo, QStringLiteral("Revisione ") + targa, QStringLiteral("Legale"));
        byDate.DataScadenza = values::fromQDate(appclock::today().addDays(-3));
        byDate.UsaData = true;
        f->sdk().WriteAttivita(byDate);

        AttivitaRec byKm = f->newActivity(idVeicolo, QStringLiteral("Gomme ") + targa, QStringLiteral("Manutenzione"));
        byKm.KMScadenza = 10000;
        byKm.PreavvisoKm = 500;
        byKm.UsaKm = true;
        f->sdk().WriteAttivita(byKm);
    }

    static QStringList plates(const ListView& list) {
        QStringList out;
        for (int r = 0; r < list.itemCount(); ++r)
            out << list.itemText(r, 0);
        out.sort();
        return out;
    }

    // The row of `targa` in the list, clicked as the user does.
    static void clickRow(ListView& list, const QString& targa) {
        for (int r = 0; r < list.itemCount(); ++r)
            if (list.itemText(r, 0) == targa) {
                list.clickItem(r);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no deadline row of ") + targa));
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void views_data() {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("byDate");
        QTest::addColumn<QStringList>("byKm");
        QTest::addColumn<int>("tab"); // -1: not looked at
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("activity"); // what the activity editor shows
        QTest::addColumn<bool>("refused");

        const QStringList both{kA, kB};
        const QStringList onlyA{kA};
        const QStringList onlyB{kB};
        const QStringList none;
        QTest::newRow("start: the current vehicle's")
            << kA << QStringList{} << onlyA << onlyA << -1 << kA << "" << false;
        QTest::newRow("all, no vehicle") << "" << QStringList{"all"} << both << both << 3 << ""
                                         << "" << false;
        QTest::newRow("current, no vehicle") << "" << QStringList{"current"} << none << none << 3 << ""
                                             << "" << false;
        // The current vehicle's view without a vehicle has nothing to show, not every vehicle's.
        QTest::newRow("current, no vehicle, after all")
            << "" << QStringList{"all", "tab:0", "current"} << none << none << 3 << ""
            << "" << false;
        QTest::newRow("current, vehicle")
            << kA << QStringList{"all", "tab:0", "current"} << onlyA << onlyA << 3 << kA << "" << false;
        QTest::newRow("all kept by a bar load")
            << kA << QStringList{"all", "bar:" + kB} << both << both << -1 << kB << "" << false;
        QTest::newRow("current kept by a bar load")
            << kA << QStringList{"all", "current", "bar:" + kB} << onlyB << onlyB << -1 << kB << "" << false;
        QTest::newRow("all kept by F5") << kA << QStringList{"all", "f5"} << both << both << 3 << kA << "" << false;
        QTest::newRow("another vehicle's row")
            << kA << QStringList{"all", "date:" + kB} << both << both << 1 << kB << "Revisione " + kB << false;
        QTest::newRow("another vehicle's row, by km")
            << kA << QStringList{"all", "km:" + kB} << both << both << 1 << kB << "Gomme " + kB << false;
        QTest::newRow("the current vehicle's row")
            << kA << QStringList{"all", "km:" + kA} << both << both << 1 << kA << "Gomme " + kA << false;
        QTest::newRow("own view, own row")
            << kA << QStringList{"current", "date:" + kA} << onlyA << onlyA << 1 << kA << "Revisione " + kA << false;
        QTest::newRow("refused while a new activity is entered")
            << kA << QStringList{"all", "new", "tab:3", "date:" + kB} << both << both << 3 << kA << "" << true;
    }

    void views() {
        QFETCH(QString, loaded);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, byDate);
        QFETCH(QStringList, byKm);
        QFETCH(int, tab);
        QFETCH(QString, targa);
        QFETCH(QString, activity);
        QFETCH(bool, refused);

        addDeadlines(f->addVehicle(kA), kA);
        addDeadlines(f->addVehicle(kB, QStringLiteral("Lancia"), QStringLiteral("Ypsilon")), kB);
        auto w = f->newMain();
        QVERIFY(!w->ScadenzeTuttiVeicoli);
        QVERIFY(w->menu_scadenze_visualizza->isEnabled());
        QVERIFY(w->menu_scadenze_visualizza_tutte->isEnabled());
        if (!loaded.isEmpty()) {
            w->setTargaCorrente(loaded);
            w->LoadVeicolo();
        }
        MainFixture::clearPopups();
        RecordLists& l = w->Lists();
        for (const QString& step : steps) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step == QLatin1String("all"))
                w->menu_scadenze_visualizza_tutte->trigger();
            else if (step == QLatin1String("current"))
                w->menu_scadenze_visualizza->trigger();
            else if (step == QLatin1String("f5"))
                w->Form_KeyDown(116, 0);
            else if (step == QLatin1String("new"))
                w->Attivita().NewAttivita();
            else if (step.startsWith(QLatin1String("tab:")))
                w->SelectTab(arg.toInt());
            else if (step.startsWith(QLatin1String("bar:")))
                MainFixture::clickPlate(*w, arg);
            else if (step.startsWith(QLatin1String("date:")))
                clickRow(*l.ListView_ScadenzeData, arg);
            else if (step.startsWith(QLatin1String("km:")))
                clickRow(*l.ListView_ScadenzeKM, arg);
            else
                QFAIL(qPrintable(step));
        }

        QCOMPARE(plates(*l.ListView_ScadenzeData), byDate);
        QCOMPARE(plates(*l.ListView_ScadenzeKM), byKm);
        if (tab >= 0)
            QCOMPARE(w->SmartTab_Main->selectedTab(), tab);
        QCOMPARE(w->TargaCorrente(), targa);
        if (!targa.isEmpty())
            QVERIFY2(w->windowTitle().contains(targa), qPrintable(w->windowTitle()));
        QCOMPARE(w->Attivita().Text_Attivita_programmata[0]->text(), activity);
        QCOMPARE(MainFixture::popupTexts(0).contains(QStringLiteral("E' già in inserimento una attività programmata")),
                 refused);
        QCOMPARE(w->ModoNuovaAttivita, refused);
    }

    // The view is the window's own: a new window starts with the current vehicle's deadlines.
    void viewNotKeptByANewWindow() {
        addDeadlines(f->addVehicle(kA), kA);
        addDeadlines(f->addVehicle(kB), kB);
        {
            auto w = f->newMain();
            w->menu_scadenze_visualizza_tutte->trigger();
            QVERIFY(w->ScadenzeTuttiVeicoli);
        }
        auto w = f->newMain();
        QVERIFY(!w->ScadenzeTuttiVeicoli);
        w->setTargaCorrente(kB);
        w->LoadVeicolo();
        QCOMPARE(plates(*w->Lists().ListView_ScadenzeData), QStringList{kB});
    }
};

QTEST_MAIN(TestDeadlineViews)
#include "test_deadline_views.moc"
