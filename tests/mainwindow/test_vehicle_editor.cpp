// The vehicle editor on the real main window: clearing, the save's refusals and conversions, the
// make logo, the focus, the data component's error event, statistics and unit captions.

#include "support/MainFixture.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/DatePicker.h"
#include "platform/FramePlus.h"
#include "platform/ListView.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"
#include "records/RecordEditor.h"
#include "records/RecordLists.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

// Check-box values as the editor counts them: 0, 1, 2 (grayed).
int value(const QCheckBox* box) {
    // Qt numbers these states the other way round (PartiallyChecked is 1, Checked is 2), so a
    // plain cast of checkState() would swap ticked and grayed.
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

// An editor of another tab: it only notes the units it is given for its captions.
class UnitsEditor : public RecordEditor {
public:
    // Bound to the cost editor's new-record flag, so its state is kept apart from
    // ModoNuovoVeicolo, which the tests here check.
    explicit UnitsEditor(Main& w) : RecordEditor(w, &RecordsHost::ModoNuovoCosto, 4, &w) {}
    QStringList units;
    void setUnitCaptions(const QString& distance, const QString& capacity) override { units = {distance, capacity}; }

protected:
    // Only setUnitCaptions matters in this class. The remaining overrides store nothing, and the
    // insert and update ones report false.
    void clearEditor() override {}
    QWidget* firstBox() const override { return nullptr; }
    bool insertRecord() override { return false; }
    bool updateRecord() override { return false; }
    void deleteRecord() override {}
};

} // namespace

class TestVehicleEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    // Declared after the fixture, so it is destroyed before it even when no cleanup has run. Keep
    // this order, as the window is made by the fixture.
    std::unique_ptr<Main> w;

    // A new vehicle in the editor with `targa` typed in the plate box.
    void startNew(const QString& targa) {
        // NewVeicolo has to come before the plate is set: it puts the window in new-vehicle mode,
        // without which SaveVeicolo refuses the record. A failed QVERIFY here returns from this
        // helper only, and the calling test goes on.
        w->NewVeicolo();
        QVERIFY(w->ModoNuovoVeicolo);
        w->Text_Veicolo[7]->setText(targa);
    }

    // Reads the record back through the fixture's data component, so a test compares what was
    // really stored and not what the boxes still show.
    VeicoloRec stored(const QString& targa) { return f->sdk().ReadVeicolo(targa); }

    // Types into a box as a user does: its page shown, the focus moved in (which selects the
    // whole text), then the keys.
    void typeInto(int box, const QString& text) {
        QLineEdit* edit = w->Text_Veicolo[box];
        // A box on a hidden page cannot take the focus, so the page that contains it is selected
        // first. A box outside these pages matches none, and the loop then changes nothing.
        for (int p = 0; p < w->SmartTab_VeicoloDettagli->count(); ++p)
            if (w->SmartTab_VeicoloDettagli->page(p)->isAncestorOf(edit))
                w->SmartTab_VeicoloDettagli->selectTab(p);
        edit->setFocus();
        // Focus and selection may arrive only after events are processed, hence the waiting
        // checks. The whole text must be selected before the keys are sent, or they would be added
        // to the old text instead of replacing it. The window must already be active.
        QTRY_VERIFY(edit->hasFocus());
        QTRY_COMPARE(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }

private slots:
    // A new vehicle shows its check boxes unticked, as it stores them untouched, not grayed.
    void newVehicleStartsUnticked() {
        startNew(QStringLiteral("AB123CD"));
        for (QCheckBox* box : w->Check1)
            QCOMPARE(box->checkState(), Qt::Unchecked);
    }

    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        // The fixture is reset while no window exists, since cleanup() has destroyed the previous
        // one. Popups are cleared last, so those raised while the window is built do not count in
        // a test.
        f->reset();
        w = f->newMain();
        MainFixture::clearPopups();
    }
    void cleanup() { w.reset(); }

    void clearVeicolo() {
        // Every box gets its own text, so a box that is skipped, or wrongly cleared, is named by
        // its value: box 26 must still read x26 afterwards.
        for (int i = 0; i < Main::kTextVeicoloCount; ++i)
            w->Text_Veicolo[i]->setText(QStringLiteral("x%1").arg(i));
        for (QCheckBox* c : w->Check1)
            c->setCheckState(Qt::Checked);
        for (DatePicker* p : w->DTPicker_Veicoli)
            p->setValue(values::fromQDate(QDate(2001, 2, 3)));
        // Replaces the x1 of the loop with a make that has a logo file, so that there is a picture
        // whose survival can be checked after clearing.
        w->Text_Veicolo[1]->setText(QStringLiteral("Fiat"));
        QVERIFY(w->LogoCar->hasPicture());

        w->ClearVeicolo();
        QStringList texts;
        for (int i = 0; i < Main::kTextVeicoloCount; ++i)
            texts << w->Text_Veicolo[i]->text();
        QStringList expected;
        for (int i = 0; i < Main::kTextVeicoloCount; ++i)
            expected << QString();
        // The five number boxes are reset to 0 and not to an empty text. An emptied kilometre or
        // consumption box does not convert, so a new vehicle could not be saved without filling it
        // in.
        for (int i : {21, 22, 23, 24, 25})
            expected[i] = QStringLiteral("0");
        // The statistics boxes are not the editor's to clear.
        expected[26] = QStringLiteral("x26");
        expected[27] = QStringLiteral("x27");
        QCOMPARE(texts, expected);
        // Cleared check boxes are grayed, which is neither yes nor no. Saving them in this state
        // stores false.
        for (QCheckBox* c : w->Check1)
            QCOMPARE(value(c), 2);
        for (DatePicker* p : w->DTPicker_Veicoli)
            QCOMPARE(p->value(), values::fromQDate(appclock::today()));
        // Emptying the make does not take the logo away.
        QVERIFY(w->LogoCar->hasPicture());
    }

    void clearAllClearsEveryEditorAndList() {
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        f->addReading(id, QDate(2024, 1, 10), 1000);
        w->setTargaCorrente(QStringLiteral("AB123CD"));
        w->LoadVeicolo();
        // Proves that the list had a row to lose. Without it the count of 0 after ClearAll would
        // show nothing.
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 1);
        QStringList order;
        // Builds a hook that notes its name and then, if asked, throws. The name is noted before
        // the throw, so a failing editor still appears in the order.
        auto record = [&order](const char* name, bool fails = false) {
            return [&order, name, fails] {
                order << QString::fromLatin1(name) + QStringLiteral(":");
                if (fails)
                    throw DataError(1, QStringLiteral("test"), QStringLiteral("editor failed"));
            };
        };
        w->hooks.ClearAttivita = record("ClearAttivita", true);
        w->hooks.ClearParteUsura = record("ClearParteUsura");
        w->hooks.ClearRilevamentoKM = record("ClearRilevamentoKM");
        // These two hooks also note the plate box at the moment they run. That is how the place of
        // the vehicle editor in the sequence is found: the plate is still there for the first hook
        // and gone for the second.
        w->hooks.ClearSchedaCarburante = [&] {
            order << QStringLiteral("ClearSchedaCarburante:") + w->Text_Veicolo[7]->text();
        };
        w->hooks.ClearCosto = [&] { order << QStringLiteral("ClearCosto:") + w->Text_Veicolo[7]->text(); };
        MainFixture::clearPopups();
        w->ClearAll();
        // A failing editor is passed over; the vehicle editor is cleared between the fuel and cost editors.
        QCOMPARE(order, (QStringList{QStringLiteral("ClearAttivita:"), QStringLiteral("ClearParteUsura:"),
                                     QStringLiteral("ClearRilevamentoKM:"),
                                     QStringLiteral("ClearSchedaCarburante:AB123CD"), QStringLiteral("ClearCosto:")}));
        // The rows go but the three columns stay, so the list can be filled again without being
        // set up anew. The exception of the first hook must not surface as a popup either.
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 0);
        QCOMPARE(w->Lists().ListView_RilevamentiKM->columnCount(), 3);
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void saveRefusals_data() {
        QTest::addColumn<bool>("nuovo");
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("message");
        // The plate alone is not enough: with no vehicle loaded and no new one begun, the save is
        // refused with text 232 before anything is stored.
        QTest::newRow("no vehicle, plate typed") << false << QStringLiteral("AB123CD") << QStringLiteral("232");
        QTest::newRow("new, empty plate") << true << QString() << QStringLiteral("233");
        QTest::newRow("new, blanks only") << true << QStringLiteral("   ") << QStringLiteral("233");
    }
    void saveRefusals() {
        QFETCH(bool, nuovo);
        QFETCH(QString, targa);
        QFETCH(QString, message);
        if (nuovo)
            w->NewVeicolo();
        w->Text_Veicolo[7]->setText(targa);
        QVERIFY(!w->SaveVeicolo());
        // The popup kind tells the outcomes apart: 2 is a refusal, 0 the confirmation of a save, 1
        // an error. After a refusal the typed plate and the mode are unchanged, so the user can
        // correct the entry and save again.
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText(message)});
        QCOMPARE(f->sdk().CountVeicoli(), 0);
        QCOMPARE(w->Text_Veicolo[7]->text(), targa);
        QCOMPARE(w->ModoNuovoVeicolo, nuovo);
    }

    void clearedEditorSavesZerosFalseAndToday() {
        startNew(QStringLiteral("AB123CD"));
        QVERIFY(w->SaveVeicolo());
        QCOMPARE(MainFixture::popupTexts(0), QStringList{GetText("234")});
        const VeicoloRec v = stored(QStringLiteral("AB123CD"));
        // These zeros come from the texts "0" that clearing puts in boxes 21 to 25, and the three
        // false flags below from the grayed check boxes.
        QCOMPARE(v.KmIniziali, 0);
        QCOMPARE(v.KmPrevistiMese, 0);
        QCOMPARE(v.ProspettivaVitaKm, 0);
        QCOMPARE(v.ConsumoMedio, 0.0f);
        QCOMPARE(v.CostoAcquisto, values::Currency(0));
        QVERIFY(!v.Usato && !v.Attivo && !v.Aziendale);
        const values::Date today = values::fromQDate(appclock::today());
        QCOMPARE(v.Data_Costruzione, today);
        QCOMPARE(v.Data_Immatricolazione, today);
        QCOMPARE(v.Data_Acquisto, today);
        QCOMPARE(v.Data_Possesso, today);
        // No unit was typed, and the record must still carry one: the default of the data
        // component.
        QCOMPARE(v.UnitaDistanza, f->sdk().GetUnitaDistanzaDefault());
        // A successful save empties the editor and makes the plate current.
        QCOMPARE(w->Text_Veicolo[7]->text(), QString());
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        // The new-vehicle state ends only with a load.
        QVERIFY(w->ModoNuovoVeicolo);
    }

    void everyFieldGoesToItsColumn() {
        startNew(QStringLiteral("ZZ999ZZ"));
        // The text boxes of the record without the plate (7), the numbers (21 to 25) and the
        // statistics (26 and 27). The order matters, because the list of columns below is compared
        // with it position by position.
        const int boxes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 28, 29};
        // A different text in each box makes two swapped columns show, which equal texts would
        // hide.
        for (int i : boxes)
            w->Text_Veicolo[i]->setText(QStringLiteral("t%1").arg(i));
        w->Text_Veicolo[21]->setText(QStringLiteral("1500,25"));
        w->Text_Veicolo[22]->setText(QStringLiteral("1000"));
        w->Text_Veicolo[23]->setText(QStringLiteral("1200"));
        w->Text_Veicolo[24]->setText(QStringLiteral("15,5"));
        w->Text_Veicolo[25]->setText(QStringLiteral("200000"));
        w->Check1[0]->setCheckState(Qt::Checked);
        w->Check1[1]->setCheckState(Qt::Unchecked);
        w->Check1[2]->setCheckState(Qt::Checked);
        // Year and month both move with the index, from 1 January 2010 for picker 0 to 1 April
        // 2013 for picker 3, so no two pickers can be exchanged unnoticed.
        for (int p = 0; p < 4; ++p)
            w->DTPicker_Veicoli[p]->setValue(values::fromQDate(QDate(2010 + p, 1 + p, 1)));
        QVERIFY(w->SaveVeicolo());
        const VeicoloRec v = stored(QStringLiteral("ZZ999ZZ"));
        const QStringList got{v.Classe,
                              v.Marca,
                              v.Modello,
                              v.Descrizione_modello,
                              v.PotenzaKW,
                              v.Alimentazione,
                              v.Descrizione_motore,
                              v.Matricola,
                              v.Attuale_Proprietario,
                              v.Informazioni_attuale_proprietario,
                              v.Ultimo_Proprietario,
                              v.Informazioni_ultimo_proprietario,
                              v.Località_Immatricolazione,
                              v.Località_Acquisto,
                              v.ModalitaAcquisto,
                              v.PossessorePrincipale,
                              v.PossessoreSecondario,
                              v.PotenzaFiscale,
                              v.Cilindrata,
                              v.Note,
                              v.UnitaDistanza,
                              v.UnitaCapacita};
        QStringList expected;
        for (int i : boxes)
            expected << QStringLiteral("t%1").arg(i);
        QCOMPARE(got, expected);
        // Currency is a whole number of ten-thousandths: 1500,25 is stored as 1500.25 * 10000 =
        // 15002500.
        QCOMPARE(v.CostoAcquisto, values::Currency(15002500));
        QCOMPARE(v.KmIniziali, 1000);
        QCOMPARE(v.KmPrevistiMese, 1200);
        QCOMPARE(v.ConsumoMedio, 15.5f);
        QCOMPARE(v.ProspettivaVitaKm, 200000);
        QVERIFY(v.Usato);
        QVERIFY(!v.Attivo);
        QVERIFY(v.Aziendale);
        QCOMPARE(v.Data_Costruzione, values::fromQDate(QDate(2010, 1, 1)));
        QCOMPARE(v.Data_Immatricolazione, values::fromQDate(QDate(2011, 2, 1)));
        QCOMPARE(v.Data_Acquisto, values::fromQDate(QDate(2012, 3, 1)));
        QCOMPARE(v.Data_Possesso, values::fromQDate(QDate(2013, 4, 1)));

        // Loaded again, every box shows what was saved.
        w->LoadVeicolo();
        for (int i : boxes)
            QCOMPARE(w->Text_Veicolo[i]->text(), QStringLiteral("t%1").arg(i));
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("ZZ999ZZ"));
        QCOMPARE(w->Text_Veicolo[21]->text(), QStringLiteral("1500,25"));
        QCOMPARE(w->Text_Veicolo[24]->text(), QStringLiteral("15,5"));
        QCOMPARE(w->Text_Veicolo[25]->text(), QStringLiteral("200000"));
        QCOMPARE(value(w->Check1[0]), 1);
        QCOMPARE(value(w->Check1[1]), 0);
        QCOMPARE(w->DTPicker_Veicoli[3]->value(), values::fromQDate(QDate(2013, 4, 1)));
    }

    void numberBoxesThatDoNotConvert_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("starting km emptied") << 22 << QString();
        QTest::newRow("km a month not a number") << 23 << QStringLiteral("molti");
        QTest::newRow("life km out of range") << 25 << QStringLiteral("99999999999");
        QTest::newRow("consumption emptied") << 24 << QString();
        QTest::newRow("consumption with letters") << 24 << QStringLiteral("12 l");
    }
    void numberBoxesThatDoNotConvert() {
        QFETCH(int, box);
        QFETCH(QString, text);
        startNew(QStringLiteral("AB123CD"));
        w->Text_Veicolo[box]->setText(text);
        QVERIFY(!w->SaveVeicolo());
        QCOMPARE(MainFixture::popupTexts(2).size(), 1);
        // The notice names the box and what was typed.
        const QString said = MainFixture::popupTexts(2).first();
        QVERIFY2(said.startsWith(QLatin1String("Tipo non corrispondente")) &&
                     said.contains(QLatin1Char('"') + text + QLatin1Char('"')),
                 qPrintable(said));
        QCOMPARE(f->sdk().CountVeicoli(), 0);
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
        QCOMPARE(w->Text_Veicolo[box]->text(), text);
        QCOMPARE(w->TargaCorrente(), QString());
    }

    void numbersByTheLocale_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<qint64>("storedCost");
        QTest::addColumn<QString>("km");
        QTest::addColumn<int>("storedKm");
        QTest::newRow("point as decimal") << QStringLiteral("12.50") << qint64(125000) << QStringLiteral("2,5") << 2;
        QTest::newRow("comma as decimal") << QStringLiteral("12,50") << qint64(125000) << QStringLiteral("3,5") << 4;
        QTest::newRow("point is no thousands")
            << QStringLiteral("1.234") << qint64(12340) << QStringLiteral("1.234") << 1234;
        QTest::newRow("italian amount and thousands")
            << QStringLiteral("28.500,00") << qint64(285000000) << QStringLiteral("15.000") << 15000;
    }
    void numbersByTheLocale() {
        QFETCH(QString, cost);
        QFETCH(qint64, storedCost);
        QFETCH(QString, km);
        QFETCH(int, storedKm);
        startNew(QStringLiteral("AB123CD"));
        w->Text_Veicolo[21]->setText(cost);
        w->Text_Veicolo[22]->setText(km);
        QVERIFY(w->SaveVeicolo());
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
        const VeicoloRec v = stored(QStringLiteral("AB123CD"));
        QCOMPARE(v.CostoAcquisto.tenThousandths(), storedCost);
        QCOMPARE(v.KmIniziali, storedKm);
    }

    void roundTripsWhateverTheDesktopLocale_data() {
        QTest::addColumn<QLocale>("desktop");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy);
    }
    void roundTripsWhateverTheDesktopLocale() {
        QFETCH(QLocale, desktop);
        const QLocale before;
        QLocale::setDefault(desktop);
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        VeicoloRec v;
        v.Targa = QStringLiteral("LC001");
        v.CostoAcquisto = values::Currency(12345000);
        v.ConsumoMedio = 7.25f;
        v.KmIniziali = 1500;
        v.Data_Possesso = values::fromQDate(QDate(2023, 3, 15));
        QVERIFY(f->sdk().WriteVeicolo(v));
        // A window made on this desktop.
        w = f->newMain();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MainFixture::clickPlate(*w, v.Targa);
        QCOMPARE(w->Text_Veicolo[21]->text(), QStringLiteral("1234,5"));
        QCOMPARE(w->Text_Veicolo[24]->text(), QStringLiteral("7,25"));
        QCOMPARE(w->Text_Veicolo[22]->text(), QStringLiteral("1500"));
        QCOMPARE(w->DTPicker_Veicoli[3]->text(), QStringLiteral("15/03/2023"));
        // The calendar of a picker names its months and days as the program does.
        QCOMPARE(w->DTPicker_Veicoli[3]->calendarWidget()->locale(), values::programLocale());

        // Loaded and saved untouched, the vehicle stores what it had.
        w->SaveAndReloadVeicolo();
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        VeicoloRec again = stored(v.Targa);
        QCOMPARE(again.CostoAcquisto, v.CostoAcquisto);
        QCOMPARE(again.ConsumoMedio, v.ConsumoMedio);
        QCOMPARE(again.KmIniziali, v.KmIniziali);
        QCOMPARE(again.Data_Possesso, v.Data_Possesso);

        // Typed in the Italian way.
        typeInto(21, QStringLiteral("12500,50"));
        typeInto(24, QStringLiteral("6,5"));
        typeInto(22, QStringLiteral("12.000"));
        w->SaveAndReloadVeicolo();
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        again = stored(v.Targa);
        QCOMPARE(again.CostoAcquisto, values::Currency(125005000));
        QCOMPARE(again.ConsumoMedio, 6.5f);
        QCOMPARE(again.KmIniziali, 12000);
        QCOMPARE(w->Text_Veicolo[21]->text(), QStringLiteral("12500,5"));
    }

    // Another program changes the model of the loaded vehicle and saves; this one changes the
    // make from its older view and saves: refused and said, with the offer to reload.
    void saveOverAnotherProgramsChange_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reloaded") << true;
        QTest::newRow("kept in the editor") << false;
    }
    void saveOverAnotherProgramsChange() {
        QFETCH(bool, reload);
        VeicoloRec v;
        v.Targa = QStringLiteral("CF001");
        v.Marca = QStringLiteral("Fiat");
        v.Modello = QStringLiteral("Panda");
        QVERIFY(f->sdk().WriteVeicolo(v));
        w = f->newMain();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MainFixture::clickPlate(*w, v.Targa);
        QCOMPARE(w->Text_Veicolo[2]->text(), QStringLiteral("Panda"));
        {
            SDKDatabase otherDb;
            otherDb.SetFileDatabase(sharedSDKDatabase().GetFileDatabase());
            VeltranovaSDK other(otherDb);
            VeicoloRec o = other.ReadVeicolo(v.Targa);
            o.Modello = QStringLiteral("Punto");
            QVERIFY(other.WriteVeicolo(o));
        }
        typeInto(1, QStringLiteral("Lancia"));
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
        f->dialogs.queueAnswer(reload ? dialogs::Answer::Yes : dialogs::Answer::No);
        w->SaveAndReloadVeicolo();

        const VeicoloRec stored = f->sdk().ReadVeicolo(v.Targa);
        QCOMPARE(stored.Modello, QStringLiteral("Punto"));
        QCOMPARE(stored.Marca, QStringLiteral("Fiat"));
        QVERIFY(!MainFixture::popupTexts(0).contains(GetText("234")));
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
        QCOMPARE(f->dialogs.calls().size(), 1);
        const auto& question = f->dialogs.calls().first();
        QVERIFY2(question.text.contains(QStringLiteral("modificato da un altro programma")) &&
                     question.text.contains(QStringLiteral("Modello")),
                 qPrintable(question.text));
        QCOMPARE(question.buttons, dialogs::Buttons::YesNo);
        QCOMPARE(w->Text_Veicolo[2]->text(), reload ? QStringLiteral("Punto") : QStringLiteral("Panda"));
        QCOMPARE(w->Text_Veicolo[1]->text(), reload ? QStringLiteral("Fiat") : QStringLiteral("Lancia"));
        if (reload)
            return;
        // Saved again after the reload, the make goes in beside the other program's model.
        w->LoadVeicolo();
        w->Text_Veicolo[1]->setText(QStringLiteral("Lancia"));
        w->SaveAndReloadVeicolo();
        QCOMPARE(f->sdk().ReadVeicolo(v.Targa).Modello, QStringLiteral("Punto"));
        QCOMPARE(f->sdk().ReadVeicolo(v.Targa).Marca, QStringLiteral("Lancia"));
    }

    void longTextsAreNeverCut_data() {
        QTest::addColumn<int>("box");
        QTest::newRow("notes") << 20;
        QTest::newRow("previous owner's notes") << 12;
        QTest::newRow("make") << 1;
    }
    void longTextsAreNeverCut() {
        QFETCH(int, box);
        // Digits that change along the text, so a cut anywhere shows.
        QString text;
        // Each pass adds one digit, so the text is exactly 40000 characters. That is above the
        // 32767 a QLineEdit holds by default, so a box left at that limit would cut it.
        for (int i = 0; text.size() < 40000; ++i)
            text += QString::number(i % 10);
        f->addVehicle(QStringLiteral("LT001"));
        w = f->newMain();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MainFixture::clickPlate(*w, QStringLiteral("LT001"));
        w->Text_Veicolo[box]->setText(text);
        w->SaveAndReloadVeicolo();
        // The notes column is checked in every row: it holds the full text when box 20 was filled
        // and stays empty otherwise, so a long text in another box must not end up there.
        QCOMPARE(stored(QStringLiteral("LT001")).Note.size(), box == 20 ? 40000 : 0);
        QCOMPARE(w->Text_Veicolo[box]->text().size(), text.size());
        QVERIFY(w->Text_Veicolo[box]->text() == text);
        // Typing on at the end of the loaded text.
        w->Text_Veicolo[box]->setFocus();
        QTRY_VERIFY(w->Text_Veicolo[box]->hasFocus());
        // Taking the focus selects the whole text. Moving the cursor to the end without marking
        // drops that selection, otherwise the keys would replace all 40000 characters.
        w->Text_Veicolo[box]->end(false);
        QTest::keyClicks(w->Text_Veicolo[box], QStringLiteral("fine"));
        w->SaveAndReloadVeicolo();
        QVERIFY(w->Text_Veicolo[box]->text() == text + QStringLiteral("fine"));
        const VeicoloRec v = stored(QStringLiteral("LT001"));
        // Picks the column that belongs to the box: 20 is the notes, 12 the previous owner's
        // information, and the remaining row, box 1, the make.
        const QString& saved = box == 20 ? v.Note : box == 12 ? v.Informazioni_ultimo_proprietario : v.Marca;
        QCOMPARE(saved.size(), text.size() + 4);
        QVERIFY(saved == text + QStringLiteral("fine"));
    }

    void plateIsSavedAsTyped_data() {
        QTest::addColumn<QString>("targa");
        // Blanks around a plate are kept and belong to it, although a plate of blanks alone is
        // refused, see saveRefusals.
        QTest::newRow("blanks around") << QStringLiteral(" AB123CD ");
        QTest::newRow("apostrophe") << QStringLiteral("O'NEILL 1");
        QTest::newRow("quote and semicolon") << QStringLiteral("X\"; DROP TABLE Veicoli; --");
        QTest::newRow("200 characters") << QString(200, QLatin1Char('K'));
    }
    void plateIsSavedAsTyped() {
        QFETCH(QString, targa);
        startNew(targa);
        QVERIFY(w->SaveVeicolo());
        QVERIFY(f->sdk().ExistsVeicolo(targa));
        // The list holds exactly this one plate, so quotes, semicolons and SQL words were stored
        // as plain characters, and neither the table nor the text was changed by them.
        QCOMPARE(f->sdk().GetTarghe(), QStringList{targa});
        QCOMPARE(w->TargaCorrente(), targa);
        // The bar's entry carries the plate as typed, too.
        QCOMPARE(w->barSection(QStringLiteral("Veicoli"))->entryAt(0)->text(), targa);
    }

    void logoWhileTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logo"); // file name, "" for none, "=" for unchanged
        // The logo is looked up only from the third letter on, and below that the previous picture
        // stays. The next row has six characters but still two letters, so the blanks are removed
        // before counting.
        QTest::newRow("two letters keep the logo") << QStringLiteral("Fo") << QStringLiteral("=");
        QTest::newRow("two letters and blanks") << QStringLiteral("  Fo  ") << QStringLiteral("=");
        QTest::newRow("third letter, no such file") << QStringLiteral("Fia") << QString();
        QTest::newRow("make") << QStringLiteral("Fiat") << QStringLiteral("fiat.gif");
        // The make is trimmed and compared without regard to case, so this finds fiat.gif. Blanks
        // inside a name count, as the next row shows.
        QTest::newRow("capitals and blanks") << QStringLiteral("  FIAT ") << QStringLiteral("fiat.gif");
        QTest::newRow("make with a blank") << QStringLiteral("Alfa Romeo") << QStringLiteral("alfa romeo.gif");
        QTest::newRow("make without logo") << QStringLiteral("Trabant") << QString();
        // A make is a file name and not a path: fiat.gif exists, but it must not be reached
        // through folder parts in the text.
        QTest::newRow("make of another folder") << QStringLiteral("../logos/fiat") << QString();
    }
    void logoWhileTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, logo);
        // Each row starts from a known logo, which lets "unchanged" be told from "none" and from a
        // newly found picture.
        w->Text_Veicolo[1]->setText(QStringLiteral("Lancia"));
        QCOMPARE(QFileInfo(w->LogoCar->picturePath()).fileName(), QStringLiteral("lancia.gif"));
        w->Text_Veicolo[1]->setText(typed);
        if (logo == QLatin1String("=")) {
            QCOMPARE(QFileInfo(w->LogoCar->picturePath()).fileName(), QStringLiteral("lancia.gif"));
        } else if (logo.isEmpty()) {
            QVERIFY(!w->LogoCar->hasPicture());
        } else {
            QVERIFY(w->LogoCar->hasPicture());
            QCOMPARE(QFileInfo(w->LogoCar->picturePath()).fileName(), logo);
        }
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void logoFileThatIsNoPicture() {
        QFile broken(f->programFolder() + QStringLiteral("logos/rotto.gif"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all");
        // Closing writes the buffered bytes to disk, so the lookup below finds a file with content
        // that cannot be decoded as a picture.
        broken.close();
        QVERIFY(w->GetLogoMarca(QStringLiteral("Rotto")).isNull());
        // A valid logo from the same folder, asked for with blanks around it, shows that the null
        // result above comes from the content of the file and not from the lookup.
        QVERIFY(!w->GetLogoMarca(QStringLiteral(" Iveco ")).isNull());
        w->Text_Veicolo[1]->setText(QStringLiteral("Rotto"));
        QVERIFY(!w->LogoCar->hasPicture());
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void focusSelectsTheWholeText() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Text_Veicolo[2]->setText(QStringLiteral("Panda 4x4"));
        // Box 0 gets the focus first so that box 2 gains it afterwards as a real change. The
        // selection is made when focus arrives, and a box that already had it would get no such
        // event.
        w->Text_Veicolo[0]->setFocus();
        w->SmartTab_Main->selectTab(0);
        w->Text_Veicolo[2]->setFocus();
        QTRY_COMPARE(w->Text_Veicolo[2]->selectedText(), QStringLiteral("Panda 4x4"));
    }

    void dataComponentErrorIsAnErrorPopup() {
        // Raised by hand, since only the way from the signal to the popup is tested: the text must
        // arrive unaltered as an error popup lasting 10 seconds.
        emit w->Sdk().Error(QStringLiteral("disco pieno"));
        QCOMPARE(MainFixture::popupTexts(1), QStringList{QStringLiteral("disco pieno")});
        QCOMPARE(MainFixture::popups().first().secs, qint16(10));
    }

    void statistics_data() {
        QTest::addColumn<int>("giorni");
        QTest::addColumn<int>("km");
        QTest::addColumn<QString>("perMese");
        QTest::addColumn<QString>("caption");
        // With no days and no distance the figures must come out as 0, with no failed division.
        QTest::newRow("0 days") << 0 << 0 << QStringLiteral("0")
                                << QStringLiteral("Statistiche sulla base di 0 mesi (0 anni) e 0 mi");
        // The months in the caption are days / 30: 365 / 30 = 12,17. The monthly distance is not
        // worked out from them, as 1000 / 12,17 would give 82 and not 83.
        QTest::newRow("365 days, 1000 km") << 365 << 1000 << QStringLiteral("83")
                                           << QStringLiteral("Statistiche sulla base di 12,17 mesi (1 anni) e 1000 mi");
        // 45 / 30 = 1,5 months and 45 / 365 = 0,1 years. The monthly distance is 202, where
        // dividing 300 by the 1,5 months of the caption would give 200.
        QTest::newRow("45 days") << 45 << 300 << QStringLiteral("202")
                                 << QStringLiteral("Statistiche sulla base di 1,5 mesi (0,1 anni) e 300 mi");
    }
    void statistics() {
        QFETCH(int, giorni);
        QFETCH(int, km);
        QFETCH(QString, perMese);
        QFETCH(QString, caption);
        VeicoloRec v;
        v.Targa = QStringLiteral("ST001AT");
        // Possession begins the given number of days before the program's own today. Taking the
        // date from the system clock instead could shift the count of days.
        v.Data_Possesso = values::fromQDate(appclock::today().addDays(-giorni));
        v.UnitaDistanza = QStringLiteral("mi");
        QVERIFY(f->sdk().WriteVeicolo(v));
        // The reading is attached through v.IDVeicolo, which is not set in this test, so the
        // record must be written first. With 0 km no reading exists at all.
        if (km > 0)
            f->addReading(v.IDVeicolo, appclock::today(), km);
        w->ShowStatistiche(v.Targa);
        QCOMPARE(w->Text_Veicolo[27]->text(), perMese);
        QCOMPARE(w->Label_Veicolo[36]->text(), caption);
        // Compared with the data component's own estimate and not with a fixed number, so this
        // checks only that the box shows that value.
        QCOMPARE(w->Text_Veicolo[26]->text(), QString::number(f->sdk().GetKmPresunti(v.Targa)));
    }

    void statisticsOfAnUnknownPlateLeaveTheBoxes() {
        // Recognisable texts are put in first, so the check can tell boxes left alone from boxes
        // emptied or set to 0.
        w->Text_Veicolo[26]->setText(QStringLiteral("11"));
        w->Text_Veicolo[27]->setText(QStringLiteral("22"));
        w->Label_Veicolo[36]->setText(QStringLiteral("prima"));
        w->ShowStatistiche(QStringLiteral("NESSUNO"));
        QCOMPARE(w->Text_Veicolo[26]->text(), QStringLiteral("11"));
        QCOMPARE(w->Text_Veicolo[27]->text(), QStringLiteral("22"));
        QCOMPARE(w->Label_Veicolo[36]->text(), QStringLiteral("prima"));
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void unitCaptions_data() {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("c");
        QTest::newRow("mi and gal") << QStringLiteral("mi") << QStringLiteral("gal");
        // Empty units are no special case: the captions are joined as usual, so the first label
        // reads text 308 followed by "/)".
        QTest::newRow("empty units") << QString() << QString();
    }
    void unitCaptions() {
        QFETCH(QString, d);
        QFETCH(QString, c);
        VeicoloRec v;
        v.Targa = QStringLiteral("UN001TS");
        v.UnitaDistanza = d;
        v.UnitaCapacita = c;
        QVERIFY(f->sdk().WriteVeicolo(v));
        // Every editor of the window is asked for its captions, with the stored units.
        UnitsEditor other(*w);
        w->addRecordEditor(&other);
        w->SetUnitaMisura(v.Targa);
        // The unit stands before the fixed text in some labels and after it in others. Here both
        // units are joined and the closing bracket is added, so mi and gal end the caption with
        // "mi/gal)".
        QCOMPARE(w->Label_Veicolo[22]->text(), GetText("308") + d + QStringLiteral("/") + c + QStringLiteral(")"));
        QCOMPARE(w->Label_Veicolo[20]->text(), d + GetText("309"));
        QCOMPARE(w->Label_Veicolo[21]->text(), d + GetText("310"));
        QCOMPARE(w->Label_Veicolo[25]->text(), GetText("311") + d);
        QCOMPARE(w->Label_Veicolo[37]->text(), d + GetText("312"));
        QCOMPARE(other.units, (QStringList{d, c}));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code compiled in the
// same unit.
QTEST_MAIN(TestVehicleEditor)
#include "test_vehicle_editor.moc"
