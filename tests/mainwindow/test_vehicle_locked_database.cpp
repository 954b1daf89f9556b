// The vehicle commands while another program holds the database locked: each command reports the
// failure, nothing crashes and nothing is half-written; the editor keeps what the user typed.

#include "support/MainFixture.h"
#include "support/WriteLock.h"

#include "platform/ExplorerBar.h"

#include <QLineEdit>

class TestVehicleLockedDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void saveWhileLocked() {
        f->addVehicle(QStringLiteral("AA111AA"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        w->Text_Veicolo[2]->setText(QStringLiteral("Punto"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            w->SaveAndReloadVeicolo();
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popupTexts(0), QStringList());
            QCOMPARE(w->Text_Veicolo[2]->text(), QStringLiteral("Punto"));
            QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AA111AA"));
            QCOMPARE(w->TargaCorrente(), QStringLiteral("AA111AA"));
        }
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AA111AA")).Modello, QStringLiteral("Panda"));
        // Once the lock is gone the same save goes through.
        MainFixture::clearPopups();
        w->SaveAndReloadVeicolo();
        QCOMPARE(MainFixture::popupTexts(1), QStringList());
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AA111AA")).Modello, QStringLiteral("Punto"));
    }

    void newVehicleWhileLocked() {
        auto w = f->newMain();
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("NEW1"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            w->SaveAndReloadVeicolo();
            QVERIFY(!MainFixture::popupTexts(1).isEmpty());
            QVERIFY(w->ModoNuovoVeicolo);
            QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("NEW1"));
            QCOMPARE(w->TargaCorrente(), QString());
            QVERIFY(!w->vbalExplorerBarCtl_Main->findEntry(QStringLiteral("[#VeicoloDaLeggere#]NEW1")));
        }
        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("NEW1")));
    }

    void deleteWhileLocked() {
        f->addVehicle(QStringLiteral("AA111AA"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        MainFixture::clearPopups();
        const QStringList bar = MainFixture::entries(w->barSection(QStringLiteral("Veicoli")));
        {
            WriteLock lock(f->databaseFile());
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            w->DeleteVeicolo();
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popupTexts(0), QStringList());
            QCOMPARE(w->TargaCorrente(), QStringLiteral("AA111AA"));
            QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AA111AA"));
            QCOMPARE(MainFixture::entries(w->barSection(QStringLiteral("Veicoli"))), bar);
        }
        QVERIFY(f->sdk().ExistsVeicolo(QStringLiteral("AA111AA")));
    }

    void duplicateWhileLocked() {
        f->addVehicle(QStringLiteral("AA111AA"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            f->dialogs.queueInput(QStringLiteral("BB222BB"));
            w->DuplicateVeicolo();
            QVERIFY(!MainFixture::popupTexts(1).isEmpty());
        }
        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("BB222BB")));
        QCOMPARE(f->sdk().CountVeicoli(), 1);
    }
};

QTEST_MAIN(TestVehicleLockedDatabase)
#include "test_vehicle_locked_database.moc"
