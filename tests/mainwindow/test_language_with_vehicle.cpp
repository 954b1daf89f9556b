// A language picked from the menu while a vehicle is loaded: the captions that carry the
// vehicle's units keep its units in the new language, and what the window composes itself (the
// bar, the lists, the caption, the picker bar's groups) and the control panel follow it.

#include "support/MainFixture.h"

#include "admin/PannelloDiControllo.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/AttivitaEditor.h"
#include "records/BarreTipi.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"

#include <QAction>
#include <QLabel>

#include <functional>

using TextOf = std::function<QString(Main&)>;
Q_DECLARE_METATYPE(TextOf)

class TestLanguageWithVehicle : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    QString caption(Main& w, const QString& name) {
        auto* label = w.SmartTab_Main->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void vehicleRemovedMeanwhile() {
        f->addVehicle(QStringLiteral("AA111AA"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        // Another program removes the vehicle: the switch still translates and says nothing.
        f->sdk().RemoveVeicolo(QStringLiteral("AA111AA"));
        MainFixture::clearPopups();
        w->menu_kx_languages[1]->trigger();
        QCOMPARE(caption(*w, QStringLiteral("Label_Veicolo_20")), QStringLiteral("Km at start"));
        QCOMPARE(MainFixture::popups().size(), 0);
    }

    void unitCaptionsFollowTheVehicle_data() {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("vehicle loaded") << true;
        QTest::newRow("no vehicle") << false;
    }
    void unitCaptionsFollowTheVehicle() {
        QFETCH(bool, loaded);
        if (loaded) {
            VeicoloRec v;
            v.Targa = QStringLiteral("MI123");
            v.UnitaDistanza = QStringLiteral("mi");
            v.UnitaCapacita = QStringLiteral("gal");
            v.Attivo = true;
            QVERIFY(f->sdk().WriteVeicolo(v));
        }
        auto w = f->newMain();
        if (loaded)
            MainFixture::clickPlate(*w, QStringLiteral("MI123"));
        QCOMPARE(w->TargaCorrente(), loaded ? QStringLiteral("MI123") : QString());
        const QString before = caption(*w, QStringLiteral("Label_Veicolo_20"));
        w->menu_kx_languages[1]->trigger();
        QCOMPARE(sharedLanguageManager().GetLanguage(), QStringLiteral("English"));
        const QString after = caption(*w, QStringLiteral("Label_Veicolo_20"));
        QVERIFY(after != before);
        if (loaded) {
            QCOMPARE(after, QStringLiteral("mi") + GetText("309"));
            QCOMPARE(caption(*w, QStringLiteral("Label_Veicolo_22")), GetText("308") + QStringLiteral("mi/gal)"));
            QCOMPARE(caption(*w, QStringLiteral("Label_Veicolo_25")), GetText("311") + QStringLiteral("mi"));
        } else {
            QCOMPARE(after, QStringLiteral("Km at start"));
        }
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<TextOf>("textOf");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("english");
        const auto bar = [](const char* section) {
            return [section](Main& w) { return w.barSection(QString::fromLatin1(section))->title(); };
        };
        const auto entry = [](const QString& keyStart) {
            return [keyStart](Main& w) {
                for (ExplorerBarSection* s : w.vbalExplorerBarCtl_Main->sections())
                    for (ExplorerBarEntry* e : s->entries())
                        if (e->key().startsWith(keyStart))
                            return e->text();
                return QStringLiteral("<none>");
            };
        };
        const auto activities = [](int column) {
            return [column](Main& w) {
                const ListView& l = *w.Lists().ListView_AttivitaProgrammate;
                if (column < 0)
                    return l.columnText(-column - 1);
                QStringList cells;
                for (int r = 0; r < l.itemCount(); ++r)
                    cells << l.itemText(r, column);
                cells.sort();
                return cells.join(QLatin1Char('|'));
            };
        };
        QTest::newRow("bar: command section") << TextOf(bar("GestioneVeicoli")) << "Gestione veicoli"
                                              << "Vehicle management";
        QTest::newRow("bar: vehicle section") << TextOf(bar("Veicoli")) << "Veicoli: 1"
                                              << "Vehicles: 1";
        QTest::newRow("bar: command") << TextOf(entry(QStringLiteral("NuovoVeicolo"))) << "Nuovo veicolo"
                                      << "New vehicle";
        QTest::newRow("bar: deadlines due")
            << TextOf(entry(QStringLiteral("[#VeicoloCoda#]"))) << "Scadenze da controllare!"
            << "Deadlines to check!";
        QTest::newRow("list header") << TextOf(activities(-1)) << "Tipo"
                                     << "Type";
        QTest::newRow("list cell: done") << TextOf(activities(4)) << "No|Sì"
                                         << "No|Yes";
        QTest::newRow("caption: last reading")
            << TextOf([](Main& w) { return w.windowTitle().section(QLatin1Char(','), -1); })
            << " 12000 km (ultimo rilevamento)"
            << " 12000 km (last reading)";
        QTest::newRow("activities toggle")
            << TextOf([](Main& w) { return w.Attivita().ButtonPlus_AttivitaSvolte->caption(); }) << "Non svolte"
            << "Not done";
        QTest::newRow("readings editor") << TextOf([](Main& w) {
            RilevamentiEditor& e = w.Rilevamenti();
            return e.ButtonPlus_New_Rilevamento->caption() + QLatin1Char('|') + e.Label_KmRilevati[0]->text();
        }) << "Nuovo|Conducente"
                                         << "New|Driver";
        QTest::newRow("activity group") << TextOf([](Main& w) {
            return w.Barre().vbalExplorerBarCtl_Attivita->sections().value(0)->title();
        }) << "Attività: Manutenzione"
                                        << "Activities: Manutenzione";
        // The panel is loaded afresh each time it is opened.
        const auto panel = [](const std::function<QString(PannelloDiControllo&)>& read) {
            return [read](Main&) {
                const QString text = read(PannelloDiControllo::instance());
                PannelloDiControllo::unload();
                return text;
            };
        };
        QTest::newRow("control panel: caption") << TextOf(panel([](PannelloDiControllo& p) { return p.windowTitle(); }))
                                                << "Veltranova::Pannello di controllo"
                                                << "Veltranova::Control panel";
        QTest::newRow("control panel: margins") << TextOf(panel([](PannelloDiControllo& p) {
            return p.findChild<QLabel*>(QStringLiteral("Label_Textsx"))->text() + QLatin1Char('|') +
                   p.ButtonPlus_Options->caption();
        })) << "Sinistro|Blocca scrolling"
                                                << "Left|Lock scrolling";
    }

    void textsFollowTheLanguage() {
        QFETCH(TextOf, textOf);
        QFETCH(QString, italian);
        QFETCH(QString, english);
        const qint32 id = f->addVehicle(QStringLiteral("AA111AA"));
        f->addReading(id, QDate(2024, 3, 1), 12000);
        f->addDueActivity(id);
        AttivitaRec done = f->newActivity(id, QStringLiteral("Lavaggio"), QStringLiteral("Manutenzione"));
        done.Controllata = true;
        f->sdk().WriteAttivita(done);
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        QCOMPARE(textOf(*w), italian);
        w->menu_kx_languages[1]->trigger();
        QCOMPARE(textOf(*w), english);
        // Back again: a switch is not a one-way road.
        w->menu_kx_languages[0]->trigger();
        QCOMPARE(textOf(*w), italian);
    }
};

QTEST_MAIN(TestLanguageWithVehicle)
#include "test_language_with_vehicle.moc"
