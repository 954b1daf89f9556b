// A language picked from the menu while a vehicle is loaded: the captions that carry the
// vehicle's units keep its units in the new language.

#include "support/MainFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/TabStrip.h"

#include <QAction>
#include <QLabel>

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
};

QTEST_MAIN(TestLanguageWithVehicle)
#include "test_language_with_vehicle.moc"
