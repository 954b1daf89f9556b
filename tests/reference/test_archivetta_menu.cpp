// The "&Archivetta" menu of the real main window: the reference windows it shows, the tax-code
// tool and the data date, and a failing component that must not take the program down.

#include "reference/ArchivettaWindows.h"
#include "reference/Archivetta_CodiciPostali.h"
#include "reference/FakeArchivetta.h"
#include "support/MainFixture.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

class TestArchivettaMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> m_fx;
    std::unique_ptr<FakeArchivetta::Installed> m_fake;

    FakeArchivetta& fake() { return **m_fake; }

private slots:
    void initTestCase() { m_fx = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { m_fx.reset(); }
    void init() {
        m_fx->reset();
        m_fake = std::make_unique<FakeArchivetta::Installed>();
    }
    void cleanup() { m_fake.reset(); }

    void entriesInOrderAndEnabled() {
        auto w = m_fx->newMain();
        QStringList captions;
        for (const QAction* a : w->menu_archivetta->actions()) {
            QVERIFY2(a->isSeparator() || a->isEnabled(), qPrintable(a->objectName()));
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(captions,
                 (QStringList{"Banche", "Codici postali", "Codici catastali", "Prefissi telefonici nazionali",
                              "Prefissi telefonici internazionali", "Codice fiscale", "-", "Data aggiornamento"}));
        QCOMPARE(w->menu_archivetta->title(), QStringLiteral("&Archivetta"));
    }

    void entryShowsItsWindowOnce_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("banks") << "menu_archivetta_banche"
                               << "Archivetta_Banche";
        QTest::newRow("postal") << "menu_archivetta_codici_postali"
                                << "Archivetta_CodiciPostali";
        QTest::newRow("cadastral") << "menu_archivetta_codici_catastali"
                                   << "Archivetta_CodiciCatastali";
        QTest::newRow("italian") << "menu_archivetta_prefissi_telefonici_nazionali"
                                 << "Archivetta_PrefissiItaliani";
        QTest::newRow("foreign") << "menu_archivetta_prefissi_telefonici_internazionali"
                                 << "Archivetta_PrefissiInternazionali";
    }
    void entryShowsItsWindowOnce() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        auto w = m_fx->newMain();
        QAction* action = w->findChild<QAction*>(entry);
        QVERIFY(action);
        action->trigger();
        auto* shown = w->findChild<ArchivettaWindow*>(window);
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY(shown->isWindow());
        QVERIFY(!shown->isModal());
        QCOMPARE(shown->parentWidget(), w.get());
        action->trigger();
        QCOMPARE(w->findChildren<ArchivettaWindow*>(window).size(), 1);
        QCOMPARE(w->findChild<ArchivettaWindow*>(window), shown);
        // Closed, it goes; the next use makes a new one.
        QPointer<ArchivettaWindow> closed = shown;
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        action->trigger();
        QVERIFY(w->findChild<ArchivettaWindow*>(window));
        w->findChild<ArchivettaWindow*>(window)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void dataAggiornamentoShowsTheTextAsReceived() {
        fake().date = QStringLiteral(" Dati al 3 giugno 2024 (rev. 7) ");
        auto w = m_fx->newMain();
        w->menu_archivetta_data_aggiornamento->trigger();
        const auto shown = m_fx->questions();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral(" Dati al 3 giugno 2024 (rev. 7) "));
        QCOMPARE(shown[0].title, QApplication::applicationName());
        QCOMPARE(shown[0].buttons, dialogs::Buttons::Ok);
        QCOMPARE(shown[0].icon, dialogs::Icon::None);
    }

    void codiceFiscaleOpensTheTool() {
        auto w = m_fx->newMain();
        w->menu_archivetta_codice_fiscale->trigger();
        QCOMPARE(fake().codiceFiscaleShown, 1);
        QVERIFY(m_fx->questions().isEmpty());
    }

    void failingComponentIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("tax code") << "menu_archivetta_codice_fiscale";
        QTest::newRow("data date") << "menu_archivetta_data_aggiornamento";
    }
    void failingComponentIsShownAndTheProgramGoesOn() {
        QFETCH(QString, entry);
        fake().failing = true;
        auto w = m_fx->newMain();
        w->findChild<QAction*>(entry)->trigger();
        const auto shown = m_fx->questions();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Componente non registrato"));
        QCOMPARE(shown[0].buttons, dialogs::Buttons::Ok);
        QVERIFY(w->isVisible());
        QVERIFY(m_fx->endCodes.isEmpty());
        // The menu still works afterwards.
        fake().failing = false;
        w->menu_archivetta_data_aggiornamento->trigger();
        QCOMPARE(m_fx->questions().last().text, fake().date);
    }
};

QTEST_MAIN(TestArchivettaMenu)
#include "test_archivetta_menu.moc"
