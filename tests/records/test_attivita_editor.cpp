// The scheduled-activity editor on the real main window: insert, update, undo, delete, the
// refusals and questions, the conversions of odd input, the reactions of its boxes, the unit
// captions and a save against a database locked by another program.

#include "support/EditorFixture.h"
#include "support/MainFixture.h"
#include "support/WriteLock.h"

#include "frame/UserControl_GenericSense.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/AttivitaEditor.h"
#include "records/RecordLists.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kTarga = QStringLiteral("AT001AA");

int value(const QCheckBox* box) {
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

} // namespace

class TestAttivitaEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    qint32 idVeicolo = 0;

    AttivitaEditor& e() { return w->Attivita(); }
    QLineEdit* box(int i) { return e().Text_Attivita_programmata[i]; }
    QCheckBox* check(int i) { return e().Check_programmata[i]; }
    ListView& list() { return *w->Lists().ListView_AttivitaProgrammate; }

    QList<AttivitaRec> stored() {
        QList<AttivitaRec> out;
        f->sdk().OpenAttivitaProgrammate(kTarga, out, false, false);
        return out;
    }

    qint32 addActivity(const QString& name, qint32 km = 1000, bool periodica = false) {
        AttivitaRec a;
        a.IDVeicolo = idVeicolo;
        a.TipoAttivita.Attivita = name;
        a.TipoAttivita.Tipo = QStringLiteral("Manutenzione");
        a.KMScadenza = km;
        a.Periodica = periodica;
        a.OgniKm = periodica ? 15000 : 0;
        a.OgniMesi = periodica ? 12 : 0;
        a.UsaKm = true;
        a.PreavvisoKm = 500;
        a.PreavvisoGiorni = 10;
        a.Importo = values::Currency(1234500);
        a.Note = QStringLiteral("nota");
        a.Driver = QStringLiteral("Mario");
        a.DataScadenza = values::fromQDate(QDate(2024, 6, 1));
        f->sdk().WriteAttivita(a);
        return a.IDAttivitaProgrammata;
    }

    void loadVehicle() {
        w->setTargaCorrente(kTarga);
        w->LoadVeicolo();
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
    }

    // A click on the list row of the activity.
    void clickRow(qint32 id) {
        const int row = list().findItem(QStringLiteral("ID:%1").arg(id));
        QVERIFY(row >= 0);
        list().clickItem(row);
    }

    // Types as a user does: focus in (which selects the whole text), then the keys.
    void typeInto(int i, const QString& text) {
        w->SelectTab(AttivitaEditor::kTab);
        box(i)->setFocus();
        QTRY_VERIFY(box(i)->hasFocus());
        QTRY_COMPARE(box(i)->selectedText(), box(i)->text());
        QTest::keyClicks(box(i), text);
        QCOMPARE(box(i)->text(), text);
    }

    bool inCatalogue(const QString& attivita, const QString& tipo) {
        for (const TipoAttivitaRec& t : f->sdk().GetTipiAttivita())
            if (t.Attivita == attivita && t.Tipo == tipo)
                return true;
        return false;
    }

    QString lastQuestion() const {
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        return calls.isEmpty() ? QString() : calls.last().text + QStringLiteral(" | ") + calls.last().title;
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        f->reset();
        idVeicolo = f->addVehicle(kTarga);
        w = f->newMain();
    }
    void cleanup() { w.reset(); }

    // "Usa data e km" ticks both watches and unticking it leaves them; unticking either of them
    // unticks it. The window opens with nothing ticked: setting its pickers is no user's change.
    void watchByDateAndKm() {
        QCOMPARE(records::checkValue(check(1)), 0);
        loadVehicle();
        e().NewAttivita();
        check(3)->click();
        QCOMPARE(records::checkValue(check(1)), 1);
        QCOMPARE(records::checkValue(check(2)), 1);
        check(3)->click();
        QCOMPARE(records::checkValue(check(1)), 1);
        QCOMPARE(records::checkValue(check(2)), 1);
        check(3)->click();
        check(2)->click();
        QCOMPARE(records::checkValue(check(3)), 0);
        QCOMPARE(records::checkValue(check(1)), 1);
        // Only "Usa data e km" ticked by the user: the activity is watched both ways.
        check(1)->click();
        check(3)->click();
        box(0)->setText(QStringLiteral("Olio"));
        QVERIFY(e().SaveAttivita());
        QVERIFY(stored().first().UsaData);
        QVERIFY(stored().first().UsaKm);
    }

    void panelSitsAboveTheList() {
        QWidget* page = w->TabPage(AttivitaEditor::kTab);
        QVERIFY(page->isAncestorOf(e().panel()));
        // In the column beside the picker bar.
        auto* layout = qobject_cast<QBoxLayout*>(list().parentWidget()->layout());
        QVERIFY(page->isAncestorOf(list().parentWidget()));
        const int panelAt = editortest::indexHolding(layout, e().panel());
        QVERIFY(panelAt >= 0);
        QVERIFY(panelAt < layout->indexOf(&list()));
        // The responsible-person picker sits beside its box.
        QCOMPARE(w->UserControl_GenericSense_ResponsabileAttivita->parentWidget(), box(9)->parentWidget());
        QVERIFY(!w->UserControl_GenericSense_ResponsabileAttivita->isHidden());
        QCOMPARE(e().ButtonPlus_AttivitaSvolte->caption(), QStringLiteral("Non svolte"));
    }

    void insertTypedActivity() {
        loadVehicle();
        e().ButtonPlus_New_Attivita->click();
        QVERIFY(w->ModoNuovaAttivita);
        QCOMPARE(w->SmartTab_Main->selectedTab(), AttivitaEditor::kTab);
        typeInto(0, QStringLiteral("Revisione"));
        typeInto(2, QStringLiteral("Legale"));
        typeInto(3, QStringLiteral("20000"));
        typeInto(4, QStringLiteral("45.50"));
        typeInto(9, QStringLiteral("Anna"));
        records::setCheckValue(check(2), 1);
        e().ButtonPlus_Save_Attivita->click();

        const QList<AttivitaRec> all = stored();
        QCOMPARE(all.size(), 1);
        const AttivitaRec& a = all.first();
        QCOMPARE(a.IDVeicolo, idVeicolo);
        QCOMPARE(a.TipoAttivita.Attivita, QStringLiteral("Revisione"));
        QCOMPARE(a.TipoAttivita.Tipo, QStringLiteral("Legale"));
        QCOMPARE(a.KMScadenza, 20000);
        QCOMPARE(a.Importo, values::Currency(455000));
        QCOMPARE(a.PreavvisoKm, 100);
        QCOMPARE(a.PreavvisoGiorni, 7);
        QCOMPARE(a.Driver, QStringLiteral("Anna"));
        QVERIFY(a.UsaKm);
        QVERIFY(!a.UsaData);
        QVERIFY(!a.Controllata);
        QCOMPARE(values::toQDate(a.DataScadenza), appclock::today());
        // The catalogue got the new entry.
        QVERIFY(inCatalogue(QStringLiteral("Revisione"), QStringLiteral("Legale")));
        // The editor is cleared, out of new mode, and the list shows the activity.
        QVERIFY(!w->ModoNuovaAttivita);
        QCOMPARE(box(0)->text(), QString());
        QCOMPARE(box(5)->text(), QString());
        QCOMPARE(list().itemCount(), 1);
        QCOMPARE(MainFixture::popupTexts(1), QStringList());
    }

    // Insert and update read whole numbers alike, as an Italian types them, rounded half to even; a
    // text that is no number is a failure, an empty box too on update.
    void numberConversions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("onInsert"); // invalid: the save fails
        QTest::addColumn<QVariant>("onUpdate");
        QTest::newRow("letters") << "abc" << QVariant() << QVariant();
        QTest::newRow("point 1.6") << "1.6" << QVariant(2) << QVariant(2);
        QTest::newRow("half 2.5") << "2.5" << QVariant(2) << QVariant(2);
        QTest::newRow("half 3.5") << "3.5" << QVariant(4) << QVariant(4);
        QTest::newRow("comma 2,5") << "2,5" << QVariant(2) << QVariant(2);
        QTest::newRow("comma 1,6") << "1,6" << QVariant(2) << QVariant(2);
        QTest::newRow("blank inside") << "12 000" << QVariant(12000) << QVariant(12000);
        QTest::newRow("grouped") << "12.000" << QVariant(12000) << QVariant(12000);
        QTest::newRow("empty") << "" << QVariant(0) << QVariant();
        QTest::newRow("largest") << "2147483647" << QVariant(2147483647) << QVariant(2147483647);
        QTest::newRow("too large") << "2147483648" << QVariant() << QVariant();
        QTest::newRow("negative") << "-15" << QVariant(-15) << QVariant(-15);
        // Beyond any double: far outside the 32-bit range, so the save fails.
        QTest::newRow("overflow") << "1e400" << QVariant() << QVariant();
    }
    void numberConversions() {
        QFETCH(QString, text);
        QFETCH(QVariant, onInsert);
        QFETCH(QVariant, onUpdate);
        loadVehicle();

        w->Attivita().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        box(3)->setText(text);
        box(7)->setText(QStringLiteral("0"));
        box(8)->setText(QStringLiteral("0"));
        const bool inserted = e().SaveAttivita();
        QCOMPARE(inserted, onInsert.isValid());
        if (!inserted) {
            QCOMPARE(MainFixture::popupTexts(2).size(), 1);
            QVERIFY(stored().isEmpty());
            QVERIFY(w->ModoNuovaAttivita);
            QCOMPARE(box(3)->text(), text);
            // The km box fails before the notice boxes get their defaults.
            QCOMPARE(box(5)->text(), QString());
            e().UndoAttivita();
        } else {
            QCOMPARE(stored().first().KMScadenza, onInsert.toInt());
        }

        const qint32 id = addActivity(QStringLiteral("Filtro"));
        w->Lists().RefreshDatiVeicolo();
        clickRow(id);
        QVERIFY(!w->ModoNuovaAttivita);
        box(3)->setText(text);
        MainFixture::clearPopups();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        const bool updated = e().SaveAttivita();
        QCOMPARE(updated, onUpdate.isValid());
        QCOMPARE(MainFixture::popupTexts(2).size(), updated ? 0 : 1);
        QCOMPARE(f->sdk().ReadAttivita(id).KMScadenza, updated ? onUpdate.toInt() : 1000);
    }

    // A failing number ends the save where it is: the notice boxes get their defaults only when
    // the failure comes after them.
    void failureKeepsTheBoxes_data() {
        QTest::addColumn<int>("badBox");
        QTest::addColumn<QString>("noticeKm");
        QTest::newRow("due km") << 3 << "";
        QTest::newRow("every km") << 7 << "100";
        QTest::newRow("every month") << 8 << "100";
    }
    void failureKeepsTheBoxes() {
        QFETCH(int, badBox);
        QFETCH(QString, noticeKm);
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        box(badBox)->setText(QStringLiteral("99999999999"));
        QVERIFY(!e().SaveAttivita());
        QCOMPARE(MainFixture::popupTexts(2).size(), 1);
        QCOMPARE(box(5)->text(), noticeKm);
        QCOMPARE(box(6)->text(), noticeKm.isEmpty() ? QString() : QStringLiteral("7"));
        QCOMPARE(box(0)->text(), QStringLiteral("Olio"));
        QVERIFY(w->ModoNuovaAttivita);
        QVERIFY(stored().isEmpty());
        // A refused box adds no entry to the catalogue.
        QVERIFY(!inCatalogue(QStringLiteral("Olio"), QString()));
    }

    void refusals_data() {
        QTest::addColumn<bool>("withVehicle");
        QTest::addColumn<bool>("newMode");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("new, no vehicle") << false << false << "new"
                                         << "217";
        QTest::newRow("insert, no vehicle") << false << true << "save"
                                            << "239";
        QTest::newRow("insert, no activity") << true << true << "save"
                                             << "240";
        QTest::newRow("update, no vehicle") << false << false << "save"
                                            << "203";
        QTest::newRow("update, no row") << true << false << "save"
                                        << "204";
        QTest::newRow("delete, no vehicle") << false << false << "delete"
                                            << "180";
    }
    void refusals() {
        QFETCH(bool, withVehicle);
        QFETCH(bool, newMode);
        QFETCH(QString, operation);
        QFETCH(QString, message);
        if (withVehicle)
            loadVehicle();
        w->ModoNuovaAttivita = newMode;
        box(3)->setText(QStringLiteral("5"));
        MainFixture::clearPopups();
        if (operation == QLatin1String("new"))
            e().NewAttivita();
        else if (operation == QLatin1String("save"))
            QVERIFY(!e().SaveAttivita());
        else
            e().DeleteAttivita();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText(message)});
        QCOMPARE(MainFixture::popups().size(), 1);
        QCOMPARE(w->ModoNuovaAttivita, newMode);
        QCOMPARE(box(3)->text(), QStringLiteral("5"));
        QVERIFY(stored().isEmpty());
        QVERIFY(f->dialogs.calls().isEmpty());
    }

    void blankActivityNameIsContent() {
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral(" "));
        QVERIFY(e().SaveAttivita());
        QCOMPARE(stored().size(), 1);
    }

    void unknownPlateRefused() {
        w->setTargaCorrente(QStringLiteral("ZZ999ZZ"));
        w->ModoNuovaAttivita = true;
        box(0)->setText(QStringLiteral("Olio"));
        QVERIFY(!e().SaveAttivita());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("241") + QStringLiteral("ZZ999ZZ!")});
        QVERIFY(w->ModoNuovaAttivita);
    }

    void rowClickLoadsTheActivity() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        loadVehicle();
        clickRow(id);
        QCOMPARE(box(0)->text(), QStringLiteral("Tagliando"));
        QCOMPARE(box(2)->text(), QStringLiteral("Manutenzione"));
        QCOMPARE(box(3)->text(), QStringLiteral("30000"));
        QCOMPARE(box(4)->text(), values::currencyToText(values::Currency(1234500)));
        QCOMPARE(box(1)->text(), QStringLiteral("nota"));
        QCOMPARE(box(7)->text(), QStringLiteral("15000"));
        QCOMPARE(box(8)->text(), QStringLiteral("12"));
        QCOMPARE(box(5)->text(), QStringLiteral("500"));
        QCOMPARE(box(6)->text(), QStringLiteral("10"));
        QCOMPARE(box(9)->text(), QStringLiteral("Mario"));
        QCOMPARE(values::toQDate(e().DTPicker_Programmata->value()), QDate(2024, 6, 1));
        QCOMPARE(value(check(0)), 1);
        QCOMPARE(value(check(1)), 0);
        QCOMPARE(value(check(2)), 1);
        QCOMPARE(value(check(3)), 0);
        // A periodic activity shows its interval boxes; clearing hides them again.
        QVERIFY(box(7)->isVisibleTo(e().panel()));
        QVERIFY(e().Label_Veicolo_29->isVisibleTo(e().panel()));
        QVERIFY(e().Label_Text_Attivita_programmata[8]->isVisibleTo(e().panel()));
        w->ClearAttivita();
        QVERIFY(!box(7)->isVisibleTo(e().panel()));
        QVERIFY(!box(8)->isVisibleTo(e().panel()));
        QCOMPARE(box(0)->text(), QString());
        QCOMPARE(value(check(0)), 0);
    }

    void updateAsksByKey_data() { MainFixture::yesNoRows(); }
    void updateAsksByKey() {
        QFETCH(bool, yes);
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        clickRow(id);
        box(1)->setText(QStringLiteral("cambiata"));
        box(5)->clear();
        box(6)->clear();
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        QCOMPARE(e().SaveAttivita(), yes);
        QCOMPARE(lastQuestion(), GetText("205") + QString::number(id) + QStringLiteral("? | ") + GetText("206"));
        const AttivitaRec a = f->sdk().ReadAttivita(id);
        QCOMPARE(a.Note, yes ? QStringLiteral("cambiata") : QStringLiteral("nota"));
        QCOMPARE(a.PreavvisoKm, yes ? 100 : 500);
        QCOMPARE(a.PreavvisoGiorni, yes ? 7 : 10);
        QCOMPARE(stored().size(), 1);
        QVERIFY(!w->ModoNuovaAttivita);
        // Yes clears the editor, No leaves the typing.
        QCOMPARE(box(1)->text(), yes ? QString() : QStringLiteral("cambiata"));
    }

    void updateWithEmptyNameIsNotRefused() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        clickRow(id);
        box(0)->clear();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e().SaveAttivita());
        QCOMPARE(MainFixture::popupTexts(2), QStringList());
    }

    void updateWithEmptyIntervalFails() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        clickRow(id);
        box(7)->clear();
        box(5)->clear();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(!e().SaveAttivita());
        QCOMPARE(MainFixture::popupTexts(2).size(), 1);
        QCOMPARE(box(5)->text(), QStringLiteral("100"));
        QCOMPARE(f->sdk().ReadAttivita(id).PreavvisoKm, 500);
    }

    void undoInNewMode() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        e().ButtonPlus_Undo_Attivita->click();
        QVERIFY(!w->ModoNuovaAttivita);
        QCOMPARE(box(0)->text(), QString());
        QVERIFY(box(0)->hasFocus() || QApplication::focusWidget() == nullptr);
        // No row selected: the update is refused.
        QVERIFY(!e().SaveAttivita());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("204")});
        // A selected row: the question, then the empty due km does not convert.
        list().selectRow(list().findItem(QStringLiteral("ID:%1").arg(id)));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(!e().SaveAttivita());
        QVERIFY(lastQuestion().startsWith(GetText("205") + QString::number(id)));
        QCOMPARE(MainFixture::popupTexts(2).size(), 2);
        QCOMPARE(f->sdk().ReadAttivita(id).KMScadenza, 1000);
        // The failed update adds no empty entry to the catalogue.
        QVERIFY(!inCatalogue(QString(), QString()));
    }

    void deleteAsksByName_data() { MainFixture::yesNoRows(); }
    void deleteAsksByName() {
        QFETCH(bool, yes);
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        // Without a selected row nothing happens.
        e().DeleteAttivita();
        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(MainFixture::popups().isEmpty());
        clickRow(id);
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e().ButtonPlus_Delete_Attivita->click();
        QCOMPARE(lastQuestion(), GetText("181") + QStringLiteral("Tagliando? | ") + GetText("182"));
        QCOMPARE(stored().size(), yes ? 0 : 1);
        QCOMPARE(list().itemCount(), yes ? 0 : 1);
        QCOMPARE(box(0)->text(), yes ? QString() : QStringLiteral("Tagliando"));
    }

    void deleteKeepsTheNewMode() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        list().selectRow(list().findItem(QStringLiteral("ID:%1").arg(id)));
        e().NewAttivita();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        e().DeleteAttivita();
        QVERIFY(stored().isEmpty());
        QVERIFY(w->ModoNuovaAttivita);
    }

    void newWhileNew_data() { MainFixture::yesNoRows(); }
    void newWhileNew() {
        QFETCH(bool, yes);
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        box(3)->setText(QStringLiteral("700"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e().NewAttivita();
        QCOMPARE(lastQuestion(), GetText("218") + QStringLiteral(" | ") + GetText("219"));
        QVERIFY(w->ModoNuovaAttivita);
        QCOMPARE(box(0)->text(), yes ? QString() : QStringLiteral("Olio"));
        QCOMPARE(box(3)->text(), yes ? QString() : QStringLiteral("700"));
    }

    void rowClickRefusedWhileNew() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        clickRow(id);
        QCOMPARE(box(0)->text(), QStringLiteral("Olio"));
        QVERIFY(MainFixture::popups().last().message.startsWith(QStringLiteral("E' già in inserimento")));
    }

    // The activity box reacts to a due km typed before it, not to one typed after.
    void activityBoxTicksUsaKm_data() {
        QTest::addColumn<bool>("kmFirst");
        QTest::newRow("km, then name") << true;
        QTest::newRow("name, then km") << false;
    }
    void activityBoxTicksUsaKm() {
        QFETCH(bool, kmFirst);
        loadVehicle();
        e().NewAttivita();
        records::setCheckValue(check(1), 1);
        if (kmFirst) {
            typeInto(3, QStringLiteral("500"));
            typeInto(0, QStringLiteral("Olio"));
        } else {
            typeInto(0, QStringLiteral("Olio"));
            typeInto(3, QStringLiteral("500"));
        }
        QCOMPARE(value(check(1)), kmFirst ? 0 : 1);
        QCOMPARE(value(check(2)), kmFirst ? 1 : 0);
    }

    void dateChangeTicksUsaData() {
        loadVehicle();
        e().NewAttivita();
        QCOMPARE(value(check(1)), 0);
        // A date set by the program does not tick it; the user's change does.
        e().DTPicker_Programmata->setValue(values::fromQDate(QDate(2025, 1, 1)));
        QCOMPARE(value(check(1)), 0);
        e().DTPicker_Programmata->setFocus();
        QTest::keyClick(e().DTPicker_Programmata, Qt::Key_Up);
        QCOMPARE(value(check(1)), 1);
    }

    void periodicBoxShowsIntervals() {
        loadVehicle();
        e().NewAttivita();
        QVERIFY(!box(7)->isVisibleTo(e().panel()));
        check(0)->click();
        QVERIFY(box(7)->isVisibleTo(e().panel()));
        QVERIFY(box(8)->isVisibleTo(e().panel()));
        box(7)->setText(QStringLiteral("5000"));
        check(0)->click();
        // Hidden boxes keep their text, and are read all the same.
        QVERIFY(!box(7)->isVisibleTo(e().panel()));
        box(0)->setText(QStringLiteral("Olio"));
        QVERIFY(e().SaveAttivita());
        QCOMPARE(stored().first().OgniKm, 5000);
        QVERIFY(!stored().first().Periodica);
    }

    void greyedCheckSavedFalse() {
        loadVehicle();
        e().NewAttivita();
        box(0)->setText(QStringLiteral("Olio"));
        for (int i = 0; i < 3; ++i)
            records::setCheckValue(check(i), 2);
        QVERIFY(e().SaveAttivita());
        const AttivitaRec a = stored().first();
        QVERIFY(!a.Periodica);
        QVERIFY(!a.UsaData);
        QVERIFY(!a.UsaKm);
    }

    void unitCaptions() {
        VeicoloRec v = f->sdk().ReadVeicolo(kTarga);
        v.UnitaDistanza = QStringLiteral("<b>mi");
        QVERIFY(f->sdk().WriteVeicolo(v));
        loadVehicle();
        QCOMPARE(e().Label_Attivita_programmata[2]->text(), QStringLiteral("<b>mi") + GetText("313"));
        QCOMPARE(e().Label_Attivita_programmata[2]->textFormat(), Qt::PlainText);
        QCOMPARE(w->Label_Veicolo[31]->text(), GetText("314") + QStringLiteral("<b>mi"));
        QCOMPARE(w->Label_Veicolo[29]->text(), GetText("315") + QStringLiteral("<b>mi "));
        QCOMPARE(check(2)->text(), GetText("316") + QStringLiteral("<b>mi"));
        QCOMPARE(check(3)->text(), GetText("317") + QStringLiteral("<b>mi"));
    }

    void lockedDatabase_data() {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("insert") << true;
        QTest::newRow("update") << false;
    }
    void lockedDatabase() {
        QFETCH(bool, inserting);
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        if (inserting)
            e().NewAttivita();
        else
            clickRow(id);
        box(0)->setText(QStringLiteral("Revisione"));
        box(3)->setText(QStringLiteral("4000"));
        const QString file = sharedSDKDatabase().GetFileDatabase();
        {
            WriteLock lock(file);
            if (!inserting)
                f->dialogs.queueAnswer(dialogs::Answer::Yes);
            QVERIFY(!e().SaveAttivita());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(box(0)->text(), QStringLiteral("Revisione"));
            QCOMPARE(box(3)->text(), QStringLiteral("4000"));
            QCOMPARE(w->ModoNuovaAttivita, inserting);
        }
        const QList<AttivitaRec> all = stored();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().KMScadenza, 1000);
        // Once the lock is gone the same save goes through.
        if (!inserting)
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e().SaveAttivita());
        QCOMPARE(stored().size(), inserting ? 2 : 1);
    }

    // --- marking done and not done ---

    void markRefusals_data() {
        QTest::addColumn<bool>("withVehicle");
        QTest::addColumn<bool>("newMode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no vehicle") << false << false << "193";
        QTest::newRow("entering an activity") << true << true << "194";
    }
    void markRefusals() {
        QFETCH(bool, withVehicle);
        QFETCH(bool, newMode);
        QFETCH(QString, message);
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        if (withVehicle) {
            loadVehicle();
            list().selectRow(list().findItem(QStringLiteral("ID:%1").arg(id)));
        }
        w->ModoNuovaAttivita = newMode;
        e().ButtonPlus_Attivita_Svolta->click();
        e().ButtonPlus_Attivita_NonSvolta->click();
        QCOMPARE(MainFixture::popupTexts(2), (QStringList{GetText(message), GetText(message)}));
        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(!f->sdk().ReadAttivita(id).Controllata);
    }

    void markWithoutRowDoesNothing() {
        addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        e().SetAttivitaSvolta();
        e().SetAttivitaNonSvolta();
        QVERIFY(MainFixture::popups().isEmpty());
        QVERIFY(f->dialogs.calls().isEmpty());
    }

    void markDoneAnsweredNo() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        loadVehicle();
        clickRow(id);
        f->dialogs.queueAnswer(dialogs::Answer::No);
        e().SetAttivitaSvolta();
        QCOMPARE(lastQuestion(), GetText("195") + QStringLiteral("Tagliando") + GetText("196") + QStringLiteral(" | ") +
                                     GetText("197"));
        QCOMPARE(f->dialogs.calls().size(), 1);
        QVERIFY(!f->sdk().ReadAttivita(id).Controllata);
    }

    void markDoneNotPeriodic() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        loadVehicle();
        clickRow(id);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        e().SetAttivitaSvolta();
        QCOMPARE(f->dialogs.calls().size(), 1);
        QVERIFY(f->sdk().ReadAttivita(id).Controllata);
        QVERIFY(!w->ModoNuovaAttivita);
        const int row = list().findItem(QStringLiteral("ID:%1").arg(id));
        QVERIFY(row >= 0);
    }

    // Due at 30000 km, every 15000 km and 12 months, done today.
    void markDonePeriodicPreparesTheNext() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        loadVehicle();
        clickRow(id);
        records::setCheckValue(check(1), 0);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        e().ButtonPlus_Attivita_Svolta->click();
        QCOMPARE(lastQuestion(), GetText("198") + QStringLiteral("15000") + GetText("199") + QStringLiteral("12") +
                                     GetText("200") + QStringLiteral(" | ") + GetText("201"));
        QVERIFY(f->sdk().ReadAttivita(id).Controllata);
        QVERIFY(w->ModoNuovaAttivita);
        QCOMPARE(box(0)->text(), QStringLiteral("Tagliando"));
        QCOMPARE(box(3)->text(), QStringLiteral("45000"));
        QCOMPARE(values::toQDate(e().DTPicker_Programmata->value()), appclock::today().addYears(1));
        QCOMPARE(box(4)->text(), values::currencyToText(values::Currency(1234500)));
        QCOMPARE(box(7)->text(), QStringLiteral("15000"));
        QCOMPARE(box(8)->text(), QStringLiteral("12"));
        QCOMPARE(value(check(0)), 1);
        QCOMPARE(value(check(1)), 1);
        QCOMPARE(value(check(2)), 1);
        QVERIFY(box(7)->isVisibleTo(e().panel()));
        QCOMPARE(MainFixture::popupTexts(0).last(), GetText("202"));
        // The boxes it does not set keep the activity the row showed.
        QCOMPARE(box(9)->text(), QStringLiteral("Mario"));
        // Save inserts the next occurrence as a new activity.
        QVERIFY(e().SaveAttivita());
        QCOMPARE(stored().size(), 2);
        // With the toggle down the done activity leaves the list.
        e().ButtonPlus_AttivitaSvolte->click();
        QCOMPARE(list().itemCount(), 1);
        QCOMPARE(list().findItem(QStringLiteral("ID:%1").arg(id)), -1);
    }

    void nextOccurrenceByMonthsOnly() {
        const qint32 id = addActivity(QStringLiteral("Revisione"), 30000, true);
        AttivitaRec a = f->sdk().ReadAttivita(id);
        a.OgniKm = 0;
        a.OgniMesi = 6;
        f->sdk().WriteAttivita(a);
        loadVehicle();
        clickRow(id);
        records::setCheckValue(check(1), 0);
        records::setCheckValue(check(2), 0);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        e().SetAttivitaSvolta();
        QCOMPARE(box(3)->text(), QStringLiteral("30000"));
        QCOMPARE(value(check(1)), 1);
        QCOMPARE(value(check(2)), 0);
        QCOMPARE(values::toQDate(e().DTPicker_Programmata->value()), appclock::today().addMonths(6));
    }

    void nextOccurrenceDeclined() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        loadVehicle();
        clickRow(id);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        f->dialogs.queueAnswer(dialogs::Answer::No);
        e().SetAttivitaSvolta();
        QVERIFY(f->sdk().ReadAttivita(id).Controllata);
        QVERIFY(!w->ModoNuovaAttivita);
        QCOMPARE(box(3)->text(), QStringLiteral("30000"));
        QCOMPARE(values::toQDate(e().DTPicker_Programmata->value()), QDate(2024, 6, 1));
    }

    void markNotDone_data() { MainFixture::yesNoRows(); }
    void markNotDone() {
        QFETCH(bool, yes);
        const qint32 id = addActivity(QStringLiteral("Tagliando"));
        f->sdk().MarkAttivitaSvolta(id);
        loadVehicle();
        clickRow(id);
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e().ButtonPlus_Attivita_NonSvolta->click();
        QCOMPARE(lastQuestion(), GetText("195") + QStringLiteral("Tagliando") + GetText("527") + QStringLiteral(" | ") +
                                     GetText("528"));
        QCOMPARE(f->sdk().ReadAttivita(id).Controllata, !yes);
    }

    void markWhileLockedIsReported() {
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        loadVehicle();
        clickRow(id);
        {
            WriteLock lock(sharedSDKDatabase().GetFileDatabase());
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            e().SetAttivitaSvolta();
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QVERIFY(!w->ModoNuovaAttivita);
        }
        QVERIFY(!f->sdk().ReadAttivita(id).Controllata);
    }

    void toggleTwice() {
        const qint32 done = addActivity(QStringLiteral("Tagliando"));
        addActivity(QStringLiteral("Revisione"));
        f->sdk().MarkAttivitaSvolta(done);
        loadVehicle();
        QCOMPARE(list().itemCount(), 2);
        e().ButtonPlus_AttivitaSvolte->click();
        QVERIFY(e().ButtonPlus_AttivitaSvolte->isPressed());
        QCOMPARE(e().ButtonPlus_AttivitaSvolte->caption(), QStringLiteral("Tutte"));
        QCOMPARE(list().itemCount(), 1);
        e().ButtonPlus_AttivitaSvolte->click();
        QVERIFY(!e().ButtonPlus_AttivitaSvolte->isPressed());
        QCOMPARE(e().ButtonPlus_AttivitaSvolte->caption(), QStringLiteral("Non svolte"));
        QCOMPARE(list().itemCount(), 2);
    }

    // Whole months; a day the target month lacks becomes its last day.
    void monthsAhead_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain") << QDate(2024, 3, 15) << 12 << QDate(2025, 3, 15);
        QTest::newRow("31 Jan to Feb") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
        QTest::newRow("31 Jan to Feb, leap") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
        QTest::newRow("31 Aug to Sep") << QDate(2024, 8, 31) << 1 << QDate(2024, 9, 30);
        QTest::newRow("29 Feb a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
        QTest::newRow("31 Oct, 4 months") << QDate(2024, 10, 31) << 4 << QDate(2025, 2, 28);
        QTest::newRow("none") << QDate(2024, 5, 31) << 0 << QDate(2024, 5, 31);
    }
    void monthsAhead() {
        QFETCH(QDate, from);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(AttivitaEditor::addMonths(from, months), expected);
    }

    void nextOccurrenceFromTheLastOfJanuary() {
        appclock::setNow(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        const qint32 id = addActivity(QStringLiteral("Tagliando"), 30000, true);
        AttivitaRec a = f->sdk().ReadAttivita(id);
        a.OgniMesi = 1;
        f->sdk().WriteAttivita(a);
        loadVehicle();
        clickRow(id);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        e().SetAttivitaSvolta();
        const QDate due = values::toQDate(e().DTPicker_Programmata->value());
        appclock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        QCOMPARE(due, QDate(2024, 2, 29));
    }
};

QTEST_MAIN(TestAttivitaEditor)
#include "test_attivita_editor.moc"
