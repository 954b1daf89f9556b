// The cost editor on the real main window: insert and update with their own conversions, the
// questions answered Yes and No, the refusals, Undo, Delete, a row shown in the editor, the unit
// caption and a database locked by another program while a cost is saved or deleted.

#include "support/EditorFixture.h"
#include "support/WriteLock.h"

#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/CostiEditor.h"
#include "records/RecordLists.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kTarga = QStringLiteral("AA111AA");

} // namespace

class TestCostiEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    CostiEditor* e = nullptr;
    qint32 idVeicolo = 0;

    QList<CostoRec> stored() {
        QList<CostoRec> costi;
        f->sdk().OpenCosti(kTarga, costi);
        return costi;
    }

    qint32 addCosto(const QString& descrizione, qint32 km = 100, values::Currency importo = values::Currency(500000)) {
        CostoRec c;
        c.IDVeicolo = idVeicolo;
        c.Data = values::fromQDate(QDate(2024, 1, 10));
        c.Descrizione = descrizione;
        c.TipoCosto = QStringLiteral("Manutenzione");
        c.Km = km;
        c.Importo = importo;
        f->sdk().WriteCosto(c);
        return c.IDCosto;
    }

    // The costs list loaded again, to show what the data component holds.
    void load() { w->Lists().LoadCosti(); }

    ListView& list() { return *w->Lists().ListView_Costi; }

    void selectCost(qint32 id) { editortest::selectRecord(list(), id); }

    void type(const QString& descrizione, const QString& tipo, const QString& importo, const QString& km) {
        editortest::type(e->Text_Costi, {descrizione, tipo, importo, km});
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void init() {
        w = editortest::windowWithVehicle(*f, kTarga, idVeicolo);
        e = w->findChild<CostiEditor*>();
        QVERIFY(e);
    }
    void cleanup() {
        w.reset();
        e = nullptr;
    }

    void sitsAboveTheCostsList() {
        QWidget* page = w->TabPage(4);
        editortest::checkAboveList(*w, 4, e->panel(), &list());
        for (int i = 0; i < 4; ++i)
            QVERIFY(page->isAncestorOf(e->Text_Costi[i]));
    }

    void newInsertsWhatWasTyped() {
        w->SelectTab(0);
        e->ButtonPlus_New_Costo->click();
        QVERIFY(w->ModoNuovoCosto);
        QCOMPARE(w->SmartTab_Main->currentIndex(), 4);
        // New starts from the current date and time.
        QCOMPARE(e->DTPicker_Costi->value(), values::fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0))));
        QCOMPARE(e->Text_Costi[2]->text(), QStringLiteral("0"));
        type(QStringLiteral("Gomme"), QStringLiteral("Ricambi"), QStringLiteral("250.40"), QStringLiteral("12500"));
        e->ButtonPlus_Save_Costo->click();

        const QList<CostoRec> costi = stored();
        QCOMPARE(costi.size(), 1);
        const CostoRec& c = costi.first();
        QCOMPARE(c.IDVeicolo, idVeicolo);
        QCOMPARE(c.Descrizione, QStringLiteral("Gomme"));
        QCOMPARE(c.TipoCosto, QStringLiteral("Ricambi"));
        QCOMPARE(c.Importo, values::Currency(2504000));
        QCOMPARE(c.Km, 12500);
        QCOMPARE(c.Note, QString());
        // The data component keeps the day of a cost.
        QCOMPARE(c.Data, values::fromQDate(QDate(2024, 3, 15)));
        QVERIFY(!w->ModoNuovoCosto);
        // The editor keeps what was saved; the list shows the new cost.
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("Gomme"));
        QCOMPARE(list().itemCount(), 1);
        QCOMPARE(list().itemKey(0), QStringLiteral("ID:%1").arg(c.IDCosto));
        QCOMPARE(MainFixture::popups().size(), 0);
    }

    // Insert and update read the boxes alike, as an Italian types them; a box that holds no number
    // fails the save (-1), nothing written.
    void conversions_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<qint32>("kmStored");
        QTest::addColumn<qint64>("importoStored");
        QTest::newRow("abc") << "abc"
                             << "abc" << -1 << qint64(-1);
        QTest::newRow("point") << "1.6"
                               << "1.6" << 2 << qint64(16000);
        QTest::newRow("thousands with a point") << "1.500"
                                                << "12.50" << 1500 << qint64(125000);
        QTest::newRow("comma") << "2,5"
                               << "2,5" << 2 << qint64(25000);
        QTest::newRow("comma half up") << "3,5"
                                       << "3,5" << 4 << qint64(35000);
        QTest::newRow("blank inside") << "12 000"
                                      << "12 000" << 12000 << qint64(120000000);
        QTest::newRow("empty") << ""
                               << "" << 0 << qint64(0);
        QTest::newRow("largest") << "2147483647"
                                 << "2147483647" << 2147483647 << qint64(2147483647) * 10000;
        QTest::newRow("beyond 32 bits") << "2147483648"
                                        << "0" << -1 << qint64(0);
        QTest::newRow("beyond a double") << "1e400"
                                         << "1e400" << -1 << qint64(-1);
    }

    void conversions() {
        QFETCH(QString, km);
        QFETCH(QString, importo);
        QFETCH(qint32, kmStored);
        QFETCH(qint64, importoStored);
        const bool refused = kmStored < 0 || importoStored < 0;
        e->NewCosto();
        type(QStringLiteral("Olio"), QString(), importo, km);
        QCOMPARE(e->InsertCosto(), !refused);
        QCOMPARE(MainFixture::popupTexts(2).size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY(stored().isEmpty());
            QVERIFY(w->ModoNuovoCosto);
            QCOMPARE(e->Text_Costi[3]->text(), km);
            // The same texts do not overwrite a stored cost either.
            const qint32 id = addCosto(QStringLiteral("Bollo"));
            load();
            selectCost(id);
            type(QStringLiteral("Olio"), QString(), importo, km);
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            QVERIFY(!e->UpdateCosto());
            QCOMPARE(stored().first().Descrizione, QStringLiteral("Bollo"));
            return;
        }
        QList<CostoRec> costi = stored();
        QCOMPARE(costi.size(), 1);
        QCOMPARE(costi.first().Km, kmStored);
        QCOMPARE(costi.first().Importo.tenThousandths(), importoStored);

        // The same texts overwrite it with the same values.
        selectCost(costi.first().IDCosto);
        type(QStringLiteral("Olio"), QString(), importo, km);
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e->UpdateCosto());
        costi = stored();
        QCOMPARE(costi.size(), 1);
        QCOMPARE(costi.first().Km, kmStored);
        QCOMPARE(costi.first().Importo.tenThousandths(), importoStored);
        QCOMPARE(MainFixture::popupTexts(1), QStringList());
    }

    void updateAsksWithTheStoredDescription_data() { MainFixture::yesNoRows(); }

    void updateAsksWithTheStoredDescription() {
        QFETCH(bool, yes);
        const qint32 id = addCosto(QStringLiteral("Bollo"));
        load();
        selectCost(id);
        type(QStringLiteral("Bollo 2024"), QStringLiteral("Tasse"), QStringLiteral("99"), QStringLiteral("200"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e->ButtonPlus_Save_Costo->click();

        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("277") + QStringLiteral("Bollo?"));
        QCOMPARE(f->questions().first().title, GetText("278"));
        QCOMPARE(f->questions().first().icon, dialogs::Icon::Question);
        QCOMPARE(f->questions().first().buttons, dialogs::Buttons::YesNo);
        const CostoRec c = f->sdk().ReadCosto(id);
        QCOMPARE(c.Descrizione, yes ? QStringLiteral("Bollo 2024") : QStringLiteral("Bollo"));
        QCOMPARE(c.Km, yes ? 200 : 100);
        QCOMPARE(stored().size(), 1);
        QVERIFY(!w->ModoNuovoCosto);
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("Bollo 2024"));
    }

    void updateWritesAnEmptyDescription() {
        const qint32 id = addCosto(QStringLiteral("Bollo"));
        load();
        selectCost(id);
        e->Text_Costi[0]->clear();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e->UpdateCosto());
        QCOMPARE(f->sdk().ReadCosto(id).Descrizione, QString());
    }

    void refusals_data() {
        QTest::addColumn<QString>("targa");
        QTest::addColumn<bool>("nuovo");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("notice");
        QTest::newRow("insert without a vehicle") << "" << true << "Olio" << GetText("291");
        QTest::newRow("insert for an unknown plate") << "ZZ999ZZ" << true << "Olio" << GetText("292") + "ZZ999ZZ!";
        QTest::newRow("insert without a description") << kTarga << true << "" << GetText("293");
        QTest::newRow("update without a vehicle") << "" << false << "Olio" << GetText("274");
        QTest::newRow("update for an unknown plate") << "ZZ999ZZ" << false << "Olio" << GetText("275") + "ZZ999ZZ!";
        QTest::newRow("update with nothing selected") << kTarga << false << "Olio" << GetText("276");
    }

    void refusals() {
        QFETCH(QString, targa);
        QFETCH(bool, nuovo);
        QFETCH(QString, descrizione);
        QFETCH(QString, notice);
        addCosto(QStringLiteral("Bollo"));
        load();
        w->setTargaCorrente(targa);
        w->ModoNuovoCosto = nuovo;
        type(descrizione, QString(), QStringLiteral("5"), QStringLiteral("5"));
        MainFixture::clearPopups();
        QVERIFY(!e->Save());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{notice});
        QCOMPARE(MainFixture::popups().size(), 1);
        QCOMPARE(MainFixture::popups().first().secs, qint16(10));
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(w->ModoNuovoCosto, nuovo);
        QCOMPARE(e->Text_Costi[0]->text(), descrizione);
    }

    void blankDescriptionIsInserted() {
        e->NewCosto();
        type(QStringLiteral("  "), QString(), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(e->InsertCosto());
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().first().Descrizione, QStringLiteral("  "));
    }

    void newWithoutAVehicleIsRefused() {
        w->setTargaCorrente(QString());
        e->Text_Costi[0]->setText(QStringLiteral("typed"));
        e->NewCosto();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("211")});
        QVERIFY(!w->ModoNuovoCosto);
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("typed"));
    }

    void newWhileANewCostIsPending_data() { MainFixture::yesNoRows(); }

    void newWhileANewCostIsPending() {
        QFETCH(bool, yes);
        e->NewCosto();
        type(QStringLiteral("Olio"), QStringLiteral("Ricambi"), QStringLiteral("10"), QStringLiteral("7"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e->ButtonPlus_New_Costo->click();
        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("212"));
        QCOMPARE(f->questions().first().title, GetText("213"));
        QVERIFY(w->ModoNuovoCosto);
        QCOMPARE(e->Text_Costi[0]->text(), yes ? QString() : QStringLiteral("Olio"));
        QCOMPARE(e->Text_Costi[3]->text(), yes ? QStringLiteral("0") : QStringLiteral("7"));
        QCOMPARE(stored().size(), 0);
    }

    void undoStartsANewCostWithoutAsking() {
        w->setTargaCorrente(QString());
        w->SelectTab(2);
        type(QStringLiteral("Olio"), QStringLiteral("Ricambi"), QStringLiteral("10"), QStringLiteral("7"));
        e->DTPicker_Costi->setValue(values::fromQDate(QDate(2020, 1, 1)));
        e->ButtonPlus_Undo_Costo->click();
        QVERIFY(w->ModoNuovoCosto);
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(MainFixture::popups().size(), 0);
        QCOMPARE(w->SmartTab_Main->currentIndex(), 2);
        const QString cleared[4] = {QString(), QString(), QStringLiteral("0"), QStringLiteral("0")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(e->Text_Costi[i]->text(), cleared[i]);
        QCOMPARE(e->DTPicker_Costi->value(), values::fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0))));
        // Without a vehicle the next Save is the insert's refusal.
        e->Text_Costi[0]->setText(QStringLiteral("Olio"));
        e->SaveCosto();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("291")});
    }

    void deleteNothingSelectedDoesNothing() {
        addCosto(QStringLiteral("Bollo"));
        load();
        e->Text_Costi[0]->setText(QStringLiteral("typed"));
        e->ButtonPlus_Delete_Costo->click();
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(MainFixture::popups().size(), 0);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("typed"));
    }

    void deleteAsksWithTheStoredDescription_data() { MainFixture::yesNoRows(); }

    void deleteAsksWithTheStoredDescription() {
        QFETCH(bool, yes);
        const qint32 keep = addCosto(QStringLiteral("Assicurazione"));
        const qint32 id = addCosto(QStringLiteral("Bollo"));
        load();
        w->ModoNuovoCosto = true;
        selectCost(id);
        e->Text_Costi[0]->setText(QStringLiteral("typed"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e->DeleteCosto();
        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("294") + QStringLiteral("Bollo?"));
        QCOMPARE(f->questions().first().title, GetText("295"));
        QCOMPARE(stored().size(), yes ? 1 : 2);
        QCOMPARE(stored().first().IDCosto, yes ? keep : id);
        QCOMPARE(list().itemCount(), yes ? 1 : 2);
        QCOMPARE(e->Text_Costi[0]->text(), yes ? QString() : QStringLiteral("typed"));
        // The new-record state is not Delete's.
        QVERIFY(w->ModoNuovoCosto);
    }

    void rowClickShowsTheCost() {
        const qint32 id = addCosto(QStringLiteral("Bollo"), 4321, values::Currency(1234500));
        load();
        const int row = list().findItem(QStringLiteral("ID:%1").arg(id));
        list().clickItem(row);
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("Bollo"));
        QCOMPARE(e->Text_Costi[1]->text(), QStringLiteral("Manutenzione"));
        QCOMPARE(e->Text_Costi[2]->text(), QStringLiteral("123,45"));
        QCOMPARE(e->Text_Costi[3]->text(), QStringLiteral("4321"));
        QCOMPARE(e->DTPicker_Costi->value(), values::fromQDate(QDate(2024, 1, 10)));
        // Shown, then saved unchanged: the amount and km come back as they were.
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e->UpdateCosto());
        QCOMPARE(f->sdk().ReadCosto(id).Importo, values::Currency(1234500));
        QCOMPARE(f->sdk().ReadCosto(id).Km, 4321);
    }

    // Another program changes the amount of the cost shown here and saves; this editor's save
    // from its older view would put the old amount back: refused, with the offer to reload.
    void saveOverAnotherProgramsChange_data() { MainFixture::yesNoRows(); }
    void saveOverAnotherProgramsChange() {
        QFETCH(bool, yes);
        const qint32 id = addCosto(QStringLiteral("Bollo"), 4321, values::Currency(1234500));
        load();
        list().clickItem(list().findItem(QStringLiteral("ID:%1").arg(id)));
        QCOMPARE(e->Text_Costi[2]->text(), QStringLiteral("123,45"));
        {
            SDKDatabase otherDb;
            otherDb.SetFileDatabase(sharedSDKDatabase().GetFileDatabase());
            VeltranovaSDK other(otherDb);
            CostoRec c = other.ReadCosto(id);
            c.Importo = values::Currency(2000000);
            other.WriteCosto(c);
        }
        e->Text_Costi[0]->setText(QStringLiteral("Bollo 2024"));
        f->dialogs.clearCalls();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);                             // overwrite the cost?
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No); // reload it?
        QVERIFY(!e->UpdateCosto());
        QCOMPARE(f->sdk().ReadCosto(id).Importo, values::Currency(2000000));
        QCOMPARE(f->sdk().ReadCosto(id).Descrizione, QStringLiteral("Bollo"));
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
        QCOMPARE(f->dialogs.calls().size(), 2);
        QVERIFY2(f->dialogs.calls().last().text.contains(
                     QStringLiteral("modificato da un altro programma dopo che è stato letto (Importo)")),
                 qPrintable(f->dialogs.calls().last().text));
        QCOMPARE(e->Text_Costi[2]->text(), yes ? QStringLiteral("200") : QStringLiteral("123,45"));
        QCOMPARE(e->Text_Costi[0]->text(), yes ? QStringLiteral("Bollo") : QStringLiteral("Bollo 2024"));
        if (!yes)
            return;
        // Reloaded, the description goes in beside the other program's amount.
        e->Text_Costi[0]->setText(QStringLiteral("Bollo 2024"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(e->UpdateCosto());
        QCOMPARE(f->sdk().ReadCosto(id).Importo, values::Currency(2000000));
        QCOMPARE(f->sdk().ReadCosto(id).Descrizione, QStringLiteral("Bollo 2024"));
    }

    void loadingAnotherVehicleClearsTheEditor() {
        f->addVehicle(QStringLiteral("BB222BB"));
        w->BarFillVeicoli();
        type(QStringLiteral("Olio"), QStringLiteral("Ricambi"), QStringLiteral("10"), QStringLiteral("7"));
        w->ModoNuovoCosto = true;
        MainFixture::clickPlate(*w, QStringLiteral("BB222BB"));
        QVERIFY(!w->ModoNuovoCosto);
        QCOMPARE(e->Text_Costi[0]->text(), QString());
        QCOMPARE(e->Text_Costi[3]->text(), QStringLiteral("0"));
    }

    void kmCaptionNamesTheUnit() {
        QCOMPARE(e->Label_Costi[31]->text(), QStringLiteral("Km"));
        VeicoloRec v = f->sdk().ReadVeicolo(kTarga);
        v.UnitaDistanza = QStringLiteral("mi");
        QVERIFY(f->sdk().WriteVeicolo(v));
        w->LoadVeicolo();
        QCOMPARE(e->Label_Costi[31]->text(), QStringLiteral("mi"));
    }

    void focusSelectsTheWholeText() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->SelectTab(4);
        e->Text_Costi[3]->setText(QStringLiteral("1500"));
        e->Text_Costi[3]->setFocus();
        QCOMPARE(e->Text_Costi[3]->selectedText(), QStringLiteral("1500"));
    }

    void insertWhileLocked() {
        e->NewCosto();
        type(QStringLiteral("Olio"), QStringLiteral("Ricambi"), QStringLiteral("10"), QStringLiteral("7"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            QVERIFY(!e->InsertCosto());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popups().size(), 1);
        }
        QCOMPARE(stored().size(), 0);
        QVERIFY(w->ModoNuovoCosto);
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("Olio"));
        QCOMPARE(e->Text_Costi[3]->text(), QStringLiteral("7"));
        // Once the lock is gone the same save inserts.
        QVERIFY(e->InsertCosto());
        QCOMPARE(stored().size(), 1);
    }

    void updateAndDeleteWhileLocked() {
        const qint32 id = addCosto(QStringLiteral("Bollo"));
        load();
        selectCost(id);
        type(QStringLiteral("Bollo 2024"), QString(), QStringLiteral("1"), QStringLiteral("1"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            QVERIFY(!e->UpdateCosto());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            e->DeleteCosto();
            QCOMPARE(MainFixture::popupTexts(1).size(), 2);
        }
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().first().Descrizione, QStringLiteral("Bollo"));
        QCOMPARE(e->Text_Costi[0]->text(), QStringLiteral("Bollo 2024"));
        QCOMPARE(list().itemCount(), 1);
    }
};

QTEST_MAIN(TestCostiEditor)
#include "test_costi_editor.moc"
