// What the real main window shows after a change is the state the change left, without choosing
// the vehicle again: the caption's km after a reading is saved, deleted or made from a fuel
// record; the deadline lists after the current vehicle's view is chosen; and, after the jump
// from a deadline row, the activities list marks the activity the editor shows, so that the
// mark-done button acts on it at once. The vehicle bar: its title counts the vehicles left after a
// deletion, and its sections open and close with the tabs as they did before a language switch.

#include "support/MainFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/ExplorerBar.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/AttivitaEditor.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"
#include "records/SchedeCarburanteEditor.h"

#include <QAction>
#include <QLineEdit>

namespace {

const QString kA = QStringLiteral("AA111AA");
const QString kB = QStringLiteral("BB222BB");

QStringList plates(const ListView& list) {
    QStringList out;
    for (int r = 0; r < list.itemCount(); ++r)
        out << list.itemText(r, 0);
    out.sort();
    return out;
}

// The row whose column `key` (0: the row's own text) reads `text`, clicked as the user does.
void clickRow(ListView& list, const QString& key, const QString& text) {
    for (int r = 0; r < list.itemCount(); ++r)
        if ((key.isEmpty() ? list.itemText(r, 0) : list.subItem(r, key)) == text) {
            list.clickItem(r);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row ") + text));
}

} // namespace

class TestMainStaleState : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    // The activities written, by name.
    QHash<QString, qint32> m_attivita;

    // A reading of 9800 km two weeks ago, one activity due by date and one due by km, named
    // after the plate.
    void addVehicle(const QString& targa) {
        const qint32 id = f->addVehicle(targa);
        f->addReading(id, QDate(2024, 3, 1), 9800);
        AttivitaRec byDate = f->newActivity(id, QStringLiteral("Revisione ") + targa, QStringLiteral("Legale"));
        byDate.DataScadenza = values::fromQDate(appclock::today().addDays(-3));
        byDate.UsaData = true;
        f->sdk().WriteAttivita(byDate);
        m_attivita.insert(byDate.TipoAttivita.Attivita, byDate.IDAttivitaProgrammata);
        AttivitaRec byKm = f->newActivity(id, QStringLiteral("Gomme ") + targa, QStringLiteral("Manutenzione"));
        byKm.KMScadenza = 10000;
        byKm.PreavvisoKm = 500;
        byKm.UsaKm = true;
        f->sdk().WriteAttivita(byKm);
        m_attivita.insert(byKm.TipoAttivita.Attivita, byKm.IDAttivitaProgrammata);
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        f->reset();
        m_attivita.clear();
    }

    void shownAsLeft_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("km"); // in the caption; -1: no vehicle loaded
        QTest::addColumn<QStringList>("byDate");
        QTest::addColumn<QString>("shown"); // the activity in the editor, and the selected row's
        QTest::addColumn<QString>("done");  // the activity marked done at the end, "" none

        const QStringList onlyA{kA};
        QTest::newRow("a reading saved") << QStringList{"load:" + kA, "reading:15000"} << 15000 << onlyA << ""
                                         << "";
        QTest::newRow("the last reading deleted")
            << QStringList{"load:" + kA, "reading:15000", "delete:15000"} << 9800 << onlyA << ""
            << "";
        QTest::newRow("a reading from a fuel record") << QStringList{"load:" + kA, "fuel:16000"} << 16000 << onlyA << ""
                                                      << "";
        QTest::newRow("the current vehicle's view without a vehicle, after every vehicle's")
            << QStringList{"all", "current"} << -1 << QStringList{} << ""
            << "";
        QTest::newRow("a deadline row of the vehicle, another activity selected before")
            << QStringList{"load:" + kA, "activity:Gomme " + kA, "date:" + kA, "done"} << 9800 << QStringList{}
            << "Revisione " + kA << "Revisione " + kA;
        QTest::newRow("a deadline row of another vehicle")
            << QStringList{"load:" + kA, "all", "km:" + kB, "done"} << 9800 << QStringList{kA, kB} << "Gomme " + kB
            << "Gomme " + kB;
    }

    void shownAsLeft() {
        QFETCH(QStringList, steps);
        QFETCH(int, km);
        QFETCH(QStringList, byDate);
        QFETCH(QString, shown);
        QFETCH(QString, done);

        addVehicle(kA);
        addVehicle(kB);
        auto w = f->newMain();
        RecordLists& l = w->Lists();
        RilevamentiEditor& readings = w->Rilevamenti();
        SchedeCarburanteEditor& fuel = w->SchedeCarburante();
        AttivitaEditor& activities = w->Attivita();
        for (const QString& step : steps) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("load:"))) {
                MainFixture::clickPlate(*w, arg);
            } else if (step.startsWith(QLatin1String("reading:"))) {
                readings.ButtonPlus_New_Rilevamento->click();
                readings.Text_KmRilevati->setText(arg);
                readings.ButtonPlus_Save_Rilevamento->click();
            } else if (step.startsWith(QLatin1String("delete:"))) {
                clickRow(*l.ListView_RilevamentiKM, QStringLiteral("KMRilevati"), arg);
                f->dialogs.queueAnswer(dialogs::Answer::Yes);
                readings.ButtonPlus_Delete_Rilevamento->click();
            } else if (step.startsWith(QLatin1String("fuel:"))) {
                fuel.ButtonPlus_New_SchedaCarburante->click();
                fuel.Text_SchedaCarb[5]->setText(arg);
                // Yes: the odometer reading of the fuel record is stored too.
                f->dialogs.queueAnswer(dialogs::Answer::Yes);
                fuel.ButtonPlus_Save_SchedaCarburante->click();
            } else if (step == QLatin1String("all")) {
                w->menu_scadenze_visualizza_tutte->trigger();
            } else if (step == QLatin1String("current")) {
                w->menu_scadenze_visualizza->trigger();
            } else if (step.startsWith(QLatin1String("activity:"))) {
                clickRow(*l.ListView_AttivitaProgrammate, QStringLiteral("Attività"), arg);
            } else if (step.startsWith(QLatin1String("date:"))) {
                clickRow(*l.ListView_ScadenzeData, QString(), arg);
            } else if (step.startsWith(QLatin1String("km:"))) {
                clickRow(*l.ListView_ScadenzeKM, QString(), arg);
            } else if (step == QLatin1String("done")) {
                f->dialogs.queueAnswer(dialogs::Answer::Yes);
                activities.ButtonPlus_Attivita_Svolta->click();
            } else {
                QFAIL(qPrintable(step));
            }
        }

        if (km >= 0)
            QVERIFY2(w->windowTitle().endsWith(QStringLiteral(", ") + QString::number(km) + GetText("236")),
                     qPrintable(w->windowTitle()));
        QCOMPARE(plates(*l.ListView_ScadenzeData), byDate);
        QCOMPARE(activities.Text_Attivita_programmata[0]->text(), shown);
        const ListView& list = *l.ListView_AttivitaProgrammate;
        const QString selected =
            list.selectedRow() < 0 ? QString() : list.subItem(list.selectedRow(), QStringLiteral("Attività"));
        // A mark done reloads the lists; the row marked was the one the editor showed.
        if (done.isEmpty())
            QCOMPARE(selected, shown);
        for (auto it = m_attivita.cbegin(); it != m_attivita.cend(); ++it)
            QVERIFY2(f->sdk().ReadAttivita(it.value()).Controllata == (it.key() == done), qPrintable(it.key()));
    }

    void barAsLeft_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");      // of the vehicle section
        QTest::addColumn<QStringList>("plates"); // the plate entries under it
        QTest::newRow("at start") << QStringList{} << "Veicoli: 2" << QStringList{kA, kB};
        QTest::newRow("a vehicle deleted") << QStringList{"load:" + kA, "delete"} << "Veicoli: 1" << QStringList{kB};
        QTest::newRow("a switch to English") << QStringList{"language:1"} << "Vehicles: 2" << QStringList{kA, kB};
        QTest::newRow("a switch to English and back")
            << QStringList{"language:1", "language:0"} << "Veicoli: 2" << QStringList{kA, kB};
    }

    void barAsLeft() {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(QStringList, plates);
        addVehicle(kA);
        addVehicle(kB);
        auto w = f->newMain();
        for (const QString& step : steps) {
            const QString arg = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("load:"))) {
                MainFixture::clickPlate(*w, arg);
            } else if (step == QLatin1String("delete")) {
                f->dialogs.queueAnswer(dialogs::Answer::Yes);
                MainFixture::clickEntry(*w, QStringLiteral("EliminaVeicolo"));
            } else if (step.startsWith(QLatin1String("language:"))) {
                w->menu_kx_languages[arg.toInt()]->trigger();
            } else {
                QFAIL(qPrintable(step));
            }
        }
        ExplorerBarSection* veicoli = w->barSection(QStringLiteral("Veicoli"));
        ExplorerBarSection* gestione = w->barSection(QStringLiteral("GestioneVeicoli"));
        QCOMPARE(veicoli->title(), title);
        QStringList shown;
        for (const ExplorerBarEntry* e : veicoli->entries())
            if (e->key().startsWith(QLatin1String("[#VeicoloDaLeggere#]")))
                shown << e->text();
        QCOMPARE(shown, plates);

        // The vehicle tab opens the command section, the record tabs the vehicles; a change
        // between two record tabs leaves the bar as it is. (A record tab first, so that the walk
        // starts with a change whatever tab is shown.)
        w->SmartTab_Main->selectTab(1);
        const QList<int> walk{0, 1, 2, 0, 3, 6};
        const QStringList expected{"open|closed", "closed|open", "closed|open",
                                   "open|closed", "closed|open", "closed|open"};
        QStringList states;
        for (int tab : walk) {
            w->SmartTab_Main->selectTab(tab);
            states << QString::fromLatin1(gestione->isOpen() ? "open|" : "closed|") +
                          QString::fromLatin1(veicoli->isOpen() ? "open" : "closed");
        }
        QCOMPARE(states, expected);
    }
};

QTEST_MAIN(TestMainStaleState)
#include "test_main_stale_state.moc"
