// The main window opening while another program holds the database locked: the failure is
// reported and the window is usable, its vehicle bar on screen with what it could read.

#include "support/MainFixture.h"
#include "support/WriteLock.h"

#include "platform/ExplorerBar.h"

class TestMainLockedStart : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void barComesBackAfterAFailedStart() {
        f->addVehicle(QStringLiteral("AA111AA"));
        std::unique_ptr<Main> w;
        {
            WriteLock lock(sharedSDKDatabase().GetFileDatabase());
            w = f->newMain();
        }
        QVERIFY(w->isLoaded());
        QVERIFY(!MainFixture::popupTexts(1).isEmpty());
        ExplorerBar* bar = w->vbalExplorerBarCtl_Main;
        QVERIFY(bar->isVisible());
        QVERIFY(bar->redraw());
        // The command section was built before the failure and is all there.
        ExplorerBarSection* gestione = w->barSection(QStringLiteral("GestioneVeicoli"));
        QVERIFY(gestione);
        QCOMPARE(gestione->entryCount(), 4);
        QVERIFY(gestione->isOpen());

        // Once the lock is gone its commands work.
        MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
        QVERIFY(w->ModoNuovoVeicolo);
    }
};

QTEST_MAIN(TestMainLockedStart)
#include "test_main_locked_start.moc"
