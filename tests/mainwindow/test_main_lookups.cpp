// The eleven lookup pickers on the real main window: each has its query, the fuel picker its
// fixed names even in an empty database, and a pick writes into the box it sits beside.

#include "support/MainFixture.h"

#include "frame/LookupBindings.h"
#include "frame/UserControl_Comuni.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "platform/ButtonPlus.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using lookupbindings::Picker;
Q_DECLARE_METATYPE(Picker)

namespace {

QStringList captions(const ButtonPlus* button) {
    QStringList out;
    for (const ButtonPlus::MenuItem& item : button->menuItems())
        out.append(item.caption);
    return out;
}

// Drops the picker's list and picks the entry with this caption; false when it is not listed.
bool pick(UserControl_GenericSense* picker, const QString& caption) {
    picker->Command_ShowValues->showMenu();
    const int index = captions(picker->Command_ShowValues).indexOf(caption);
    return index >= 0 && picker->Command_ShowValues->chooseMenuItem(index);
}

} // namespace

class TestMainLookups : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

private slots:
    void initTestCase() {
        f = std::make_unique<MainFixture>();
        ButtonPlus::setMenuPopupsEnabled(false);
        useSharedComuniFolder(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata"));
    }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void valuePickers_data() {
        QTest::addColumn<Picker>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("vehicleBox"); // Text_Veicolo index, -1 for a box of a later editor
        QTest::newRow("make") << Picker::Marca << "UserControl_GenericSense_Marca"
                              << "SELECT distinct Veicoli.Marca FROM Veicoli ORDER BY Veicoli.Marca" << 1;
        QTest::newRow("fuel supply")
            << Picker::Alimentazione << "UserControl_GenericSense_Alimentazione"
            << "SELECT DISTINCT Veicoli.Alimentazione FROM Veicoli ORDER BY Veicoli.Alimentazione" << 5;
        QTest::newRow("current owner")
            << Picker::AttualeProprietario << "UserControl_GenericSense_AttualeProprietario"
            << "SELECT DISTINCT Veicoli.Attuale_Proprietario FROM Veicoli ORDER BY Veicoli.Attuale_Proprietario" << 9;
        QTest::newRow("activity responsible")
            << Picker::ResponsabileAttivita << "UserControl_GenericSense_ResponsabileAttivita"
            << "SELECT DISTINCT [Attivita Programmate].Driver FROM [Attivita Programmate] ORDER BY [Attivita "
               "Programmate].Driver"
            << -1;
        QTest::newRow("odometer driver")
            << Picker::Conducente << "UserControl_GenericSense_Conducente"
            << "SELECT DISTINCT RilevamentiKM.Driver FROM RilevamentiKM ORDER BY RilevamentiKM.Driver" << -1;
        QTest::newRow("fuel type") << Picker::Carburante << "UserControl_GenericSense_Carburante"
                                   << "" << -1;
        QTest::newRow("fuel record driver")
            << Picker::Schede_Conducente << "UserControl_GenericSense_Schede_Conducente"
            << "SELECT DISTINCT SchedeCarburante.Driver FROM SchedeCarburante ORDER BY SchedeCarburante.Driver" << -1;
        QTest::newRow("filling station")
            << Picker::Distributore << "UserControl_GenericSense_Distributore"
            << "SELECT Distinct SchedeCarburante.Supplier FROM SchedeCarburante ORDER BY SchedeCarburante.Supplier"
            << -1;
        QTest::newRow("wear part") << Picker::PartiUsura << "UserControl_GenericSense_PartiUsura"
                                   << "SELECT Distinct Descrizione FROM [PartiUsura] order by Descrizione" << -1;
    }
    void valuePickers() {
        QFETCH(Picker, which);
        QFETCH(QString, name);
        QFETCH(QString, sql);
        QFETCH(int, vehicleBox);
        auto w = f->newMain();
        UserControl_GenericSense* picker = w->valuePicker(which);
        QVERIFY(picker);
        QCOMPARE(picker->objectName(), name);
        QCOMPARE(picker->SqlString(), sql);
        QCOMPARE(w->findChild<UserControl_GenericSense*>(name), picker);

        QLineEdit* box = nullptr;
        std::unique_ptr<QWidget> row;
        if (vehicleBox >= 0) {
            box = w->Text_Veicolo[vehicleBox];
        } else {
            // A later editor's box in a row of its own on the picker's tab.
            QVERIFY(!picker->isVisibleTo(w.get()));
            row = std::make_unique<QWidget>(picker->parentWidget());
            auto* layout = new QHBoxLayout(row.get());
            box = new QLineEdit;
            layout->addWidget(box);
            w->BindLookupPicker(which, box);
            QCOMPARE(picker->parentWidget(), row.get());
            QCOMPARE(layout->indexOf(picker), 1);
            QVERIFY(picker->isVisibleTo(row.get()));
        }
        box->setText(QStringLiteral("scritto a mano"));
        picker->Values().append(QStringLiteral("Scelto"));
        QVERIFY(pick(picker, QStringLiteral("Scelto")));
        QCOMPARE(box->text(), QStringLiteral("Scelto"));
        // A pick changes only the box: nothing is saved, nothing is said.
        QCOMPARE(f->sdk().CountVeicoli(), 0);
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void bindingAgainMovesThePicker() {
        auto w = f->newMain();
        QLineEdit first, second;
        w->BindLookupPicker(Picker::Conducente, &first);
        w->BindLookupPicker(Picker::Conducente, &second);
        UserControl_GenericSense* picker = w->UserControl_GenericSense_Conducente;
        picker->Values().append(QStringLiteral("Verdi Anna"));
        QVERIFY(pick(picker, QStringLiteral("Verdi Anna")));
        QCOMPARE(second.text(), QStringLiteral("Verdi Anna"));
        QCOMPARE(first.text(), QString());
    }

    void narrowWindowKeepsPickersAndBoxesUsable() {
        auto w = f->newMain();
        w->resize(900, 600);
        const QList<QWidget*> pickers = {w->UserControl_GenericSense_Marca, w->UserControl_GenericSense_Alimentazione,
                                         w->UserControl_GenericSense_AttualeProprietario, w->UserControl_Comuni1,
                                         w->UserControl_Comuni2};
        for (int page = 0; page < w->SmartTab_VeicoloDettagli->count(); ++page) {
            w->SmartTab_VeicoloDettagli->selectTab(page);
            QCoreApplication::processEvents();
            for (QWidget* p : pickers)
                if (p->isVisible())
                    QCOMPARE(p->size(), QSize(40, 20));
            for (QLineEdit* box : w->Text_Veicolo)
                if (box->isVisible())
                    QVERIFY2(box->width() >= 60, qPrintable(box->objectName()));
        }
    }

    void fuelPickerOffersTheNineNamesInAnEmptyDatabase() {
        auto w = f->newMain();
        w->UserControl_GenericSense_Carburante->Command_ShowValues->showMenu();
        QCOMPARE(captions(w->UserControl_GenericSense_Carburante->Command_ShowValues),
                 (QStringList{"Benzina rossa", "Benzina verde", "Blu diesel", "Energia elettrica", "Eco diesel",
                              "Gasolio", "GPL", "Idrogeno", "Metano"}));
    }

    void vehiclePickersOfferTheStoredValues() {
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Lancia"), QStringLiteral("Ypsilon"));
        Q_UNUSED(id);
        auto w = f->newMain();
        MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
        QVERIFY(pick(w->UserControl_GenericSense_Marca, QStringLiteral("Lancia")));
        QCOMPARE(w->Text_Veicolo[1]->text(), QStringLiteral("Lancia"));
        // The new make loads its logo, as typing it would.
        QVERIFY(w->LogoCar->hasPicture());
    }

    void emptyPickerLeavesTheTypingToTheBox() {
        // With real pop-ups: an empty list must not open a menu that takes the typing away.
        ButtonPlus::setMenuPopupsEnabled(true);
        const auto restore = qScopeGuard([] { ButtonPlus::setMenuPopupsEnabled(false); });
        auto w = f->newMain();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QLineEdit* box = w->Text_Veicolo[1];
        UserControl_GenericSense* picker = w->UserControl_GenericSense_Marca; // no make stored yet
        QVERIFY(picker->isVisible());
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        bool popupShown = false;
        QTimer::singleShot(0, w.get(), [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popupShown = true;
                popup->close();
            }
        });
        QTest::mouseClick(picker->Command_ShowValues, Qt::LeftButton);
        QCOMPARE(picker->Command_ShowValues->menuShowCount(), 1);
        QCOMPARE(picker->Command_ShowValues->menuItemCount(), 0);
        QVERIFY(!popupShown);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), box);
        // Typed at the keyboard, not sent to the box: the keys go wherever the input is now.
        QTest::keyClicks(nullptr, QStringLiteral("Fiat"));
        QCOMPARE(box->text(), QStringLiteral("Fiat"));
    }

    void municipalityPickers_data() {
        QTest::addColumn<int>("picker"); // 1 or 2
        QTest::addColumn<int>("box");
        QTest::newRow("place of registration") << 1 << 13;
        QTest::newRow("place of purchase") << 2 << 14;
    }
    void municipalityPickers() {
        QFETCH(int, picker);
        QFETCH(int, box);
        auto w = f->newMain();
        UserControl_Comuni* comuni = picker == 1 ? w->UserControl_Comuni1 : w->UserControl_Comuni2;
        QVERIFY(comuni);
        QCOMPARE(comuni->objectName(), QStringLiteral("UserControl_Comuni%1").arg(picker));
        w->Text_Veicolo[box]->setText(QStringLiteral("Milan"));
        // Filter by the initials, then pick Milano from the shipped reference data.
        f->dialogs.queueInput(QStringLiteral(" milano "));
        comuni->Command_ShowComuni->showMenu();
        QVERIFY(comuni->Command_ShowComuni->chooseMenuItem(0)); // "**Filtra"
        const QStringList listed = captions(comuni->Command_ShowComuni);
        int index = -1;
        for (int i = 0; i < listed.size(); ++i)
            if (listed[i].startsWith(QLatin1String("Milano (MI)")))
                index = i;
        QVERIFY2(index > 0, qPrintable(listed.join(u'|')));
        QVERIFY(comuni->Command_ShowComuni->chooseMenuItem(index));
        QCOMPARE(w->Text_Veicolo[box]->text(), QStringLiteral("Milano (MI)"));
    }
};

QTEST_MAIN(TestMainLookups)
#include "test_main_lookups.moc"
