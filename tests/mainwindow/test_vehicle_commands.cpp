// The roads of the vehicle registry on the real main window: new, save, duplicate, delete, the
// vehicle bar and loading a vehicle with its lists, across runs on the same database.

#include "support/MainFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/FramePlus.h"
#include "platform/ListView.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QLineEdit>

class TestVehicleCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    static QString plateKey(qint32 id) { return QStringLiteral("[#VeicoloDaLeggere#]%1").arg(id); }
    static QString infoKey(qint32 id) { return QStringLiteral("[#VeicoloInfo]%1").arg(id); }
    static QString codaKey(qint32 id) { return QStringLiteral("[#VeicoloCoda#]%1").arg(id); }

    static ExplorerBarSection* veicoli(Main& w) { return w.barSection(QStringLiteral("Veicoli")); }

    // New, the plate and make typed, Save from the bar.
    static void createThroughTheBar(Main& w, const QString& targa, const QString& marca = QStringLiteral("Fiat"),
                                    const QString& modello = QStringLiteral("Panda")) {
        MainFixture::clickEntry(w, QStringLiteral("NuovoVeicolo"));
        w.Text_Veicolo[7]->setText(targa);
        w.Text_Veicolo[1]->setText(marca);
        w.Text_Veicolo[2]->setText(modello);
        MainFixture::clickEntry(w, QStringLiteral("SalvaVeicolo"));
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void createSaveAndFindItAgainNextRun() {
        {
            auto w = f->newMain();
            createThroughTheBar(*w, QStringLiteral("AB123CD"));
            QVERIFY(f->sdk().ExistsVeicolo(QStringLiteral("AB123CD")));
            const qint32 id = f->sdk().GetIDVeicolo(QStringLiteral("AB123CD"));
            QCOMPARE(MainFixture::entries(veicoli(*w)),
                     (QStringList{plateKey(id) + QStringLiteral("|AB123CD|AB123CD"),
                                  infoKey(id) + QStringLiteral("|Fiat Panda|AB123CD")}));
            QCOMPARE(veicoli(*w)->title(), GetText("146") + QStringLiteral("1"));
            // Saved, then loaded: the editor shows it and the new-vehicle state is over.
            QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
            QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
            QVERIFY(!w->ModoNuovoVeicolo);
            QCOMPARE(w->windowTitle(), w->GetVersione() + QStringLiteral("::Fiat Panda : AB123CD, 0") + GetText("236"));
            QCOMPARE(w->FramePlusS[4]->caption(),
                     GetText("237") + QStringLiteral("Fiat Panda : AB123CD, 0") + GetText("238"));
            QCOMPARE(QFileInfo(w->LogoCar->picturePath()).fileName(), QStringLiteral("fiat.gif"));
            QCOMPARE(MainFixture::popupTexts(0), QStringList{GetText("234")});
            // New works again.
            MainFixture::clearPopups();
            MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
            QVERIFY(MainFixture::popupTexts(2).isEmpty());
            QVERIFY(w->ModoNuovoVeicolo);
            QCOMPARE(w->SmartTab_Main->selectedTab(), 0);
            QCOMPARE(w->Text_Veicolo[28]->text(), f->sdk().GetUnitaDistanzaDefault());
            QCOMPARE(w->Text_Veicolo[29]->text(), f->sdk().GetUnitaCapacitaDefault());
        }
        // The next run lists it and loads it with a click.
        auto w = f->newMain();
        QCOMPARE(veicoli(*w)->entryCount(), 2);
        QVERIFY(veicoli(*w)->isOpen());
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        QCOMPARE(w->Text_Veicolo[1]->text(), QStringLiteral("Fiat"));
    }

    void newTwiceIsRefused() {
        auto w = f->newMain();
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("TYPED"));
        w->NewVeicolo();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("220")});
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("TYPED"));
        QVERIFY(w->ModoNuovoVeicolo);
    }

    void newShowsThePlateBoxFromAnyPage() {
        auto w = f->newMain();
        w->SmartTab_Main->selectTab(4);
        w->SmartTab_VeicoloDettagli->selectTab(2);
        w->activateWindow();
        MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
        QCOMPARE(w->SmartTab_Main->selectedTab(), 0);
        QCOMPARE(w->SmartTab_VeicoloDettagli->selectedTab(), 0);
        QVERIFY(w->Text_Veicolo[7]->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text_Veicolo[7]));
    }

    void newThenSaveWithoutPlate() {
        auto w = f->newMain();
        MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
        MainFixture::clickEntry(*w, QStringLiteral("SalvaVeicolo"));
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("233")});
        QVERIFY(w->ModoNuovoVeicolo);
        QCOMPARE(f->sdk().CountVeicoli(), 0);
    }

    void newThenClickAVehicleDropsTheNewOne() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("HALF TYPED"));
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QVERIFY(!w->ModoNuovoVeicolo);
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
        w->NewVeicolo();
        QVERIFY(MainFixture::popupTexts(2).isEmpty());
    }

    void saveAnExistingVehicleUpdatesIt() {
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        w->Text_Veicolo[2]->setText(QStringLiteral("Tipo"));
        MainFixture::clickEntry(*w, QStringLiteral("SalvaVeicolo"));
        QCOMPARE(f->sdk().CountVeicoli(), 1);
        QCOMPARE(f->sdk().GetIDVeicolo(QStringLiteral("AB123CD")), id);
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AB123CD")).Modello, QStringLiteral("Tipo"));
        // The bar keeps the one group it had, as it was built.
        QCOMPARE(MainFixture::entries(veicoli(*w)), (QStringList{plateKey(id) + QStringLiteral("|AB123CD|AB123CD"),
                                                                 infoKey(id) + QStringLiteral("|Fiat Panda|AB123CD")}));
        QCOMPARE(w->Text_Veicolo[2]->text(), QStringLiteral("Tipo"));
    }

    void savingOverAnotherVehiclesPlateIsRefused_data() {
        QTest::addColumn<bool>("nuovo"); // a new vehicle, else the current one retyped
        QTest::newRow("new vehicle") << true;
        QTest::newRow("current vehicle under another plate") << false;
    }
    void savingOverAnotherVehiclesPlateIsRefused() {
        QFETCH(bool, nuovo);
        f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Ford"), QStringLiteral("Fiesta"));
        f->addVehicle(QStringLiteral("EF456GH"), QStringLiteral("Lancia"), QStringLiteral("Delta"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        if (nuovo)
            MainFixture::clickEntry(*w, QStringLiteral("NuovoVeicolo"));
        MainFixture::clearPopups();
        w->Text_Veicolo[7]->setText(QStringLiteral("EF456GH"));
        w->Text_Veicolo[2]->setText(QStringLiteral("Overwritten"));
        MainFixture::clickEntry(*w, QStringLiteral("SalvaVeicolo"));
        QCOMPARE(MainFixture::popupTexts(2),
                 QStringList{QStringLiteral("Esiste già un veicolo con targa EF456GH: salvataggio annullato.")});
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("EF456GH")).Modello, QStringLiteral("Delta"));
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AB123CD")).Modello, QStringLiteral("Fiesta"));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        QCOMPARE(w->ModoNuovoVeicolo, nuovo);
        QCOMPARE(w->Text_Veicolo[2]->text(), QStringLiteral("Overwritten"));
    }

    void failedWriteChangesNothing() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        MainFixture::clearPopups();
        // A database that cannot be written: the data component answers false and says why.
        QFile::setPermissions(sharedSDKDatabase().GetFileDatabase(), QFileDevice::ReadOwner);
        sharedSDKDatabase().close();
        w->Text_Veicolo[7]->setText(QStringLiteral("NEW1"));
        const bool saved = w->SaveVeicolo();
        QFile::setPermissions(sharedSDKDatabase().GetFileDatabase(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sharedSDKDatabase().close();
        if (saved)
            QSKIP("the database file stays writable here (running as a user who ignores permissions)");
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("NEW1"));
        QCOMPARE(veicoli(*w)->entryCount(), 2);
        QVERIFY(MainFixture::popupTexts(0).isEmpty());
        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("NEW1")));
    }

    void duplicate_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QVariant>("answer"); // invalid = input box cancelled
        QTest::addColumn<QString>("written"); // "" = nothing written
        QTest::newRow("answered No") << false << QVariant() << QString();
        QTest::newRow("input cancelled") << true << QVariant() << QString();
        QTest::newRow("blanks only") << true << QVariant(QStringLiteral("   ")) << QString();
        QTest::newRow("new plate") << true << QVariant(QStringLiteral("EF456GH")) << QStringLiteral("EF456GH");
        QTest::newRow("blanks around") << true << QVariant(QStringLiteral(" EF456GH ")) << QStringLiteral(" EF456GH ");
    }
    void duplicate() {
        QFETCH(bool, yes);
        QFETCH(QVariant, answer);
        QFETCH(QString, written);
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Ford"), QStringLiteral("Fiesta"));
        f->addReading(id, QDate(2024, 1, 10), 12000);
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        w->SmartTab_Main->selectTab(2);
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        if (yes)
            f->dialogs.queueInput(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);

        MainFixture::clickEntry(*w, QStringLiteral("DuplicaVeicolo"));

        const auto questions = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].text, GetText("173") + QStringLiteral("AB123CD? "));
        QCOMPARE(questions[0].title, GetText("174"));
        QCOMPARE(questions[0].icon, dialogs::Icon::Question);
        QCOMPARE(MainFixture::popupTexts(0).value(0), GetText("172"));
        if (written.isEmpty()) {
            QCOMPARE(f->sdk().CountVeicoli(), 1);
            QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
            QCOMPARE(MainFixture::popupTexts(0).contains(GetText("177")), yes);
            return;
        }
        const auto inputs = f->dialogs.callsOf(QStringLiteral("input"));
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs[0].text, GetText("175"));
        QCOMPARE(inputs[0].title, GetText("176"));
        QStringList targhe = f->sdk().GetTarghe();
        targhe.sort();
        QStringList expected{QStringLiteral("AB123CD"), written};
        expected.sort();
        QCOMPARE(targhe, expected);
        const VeicoloRec copy = f->sdk().ReadVeicolo(written);
        QCOMPARE(copy.Marca, QStringLiteral("Ford"));
        QCOMPARE(copy.Modello, QStringLiteral("Fiesta"));
        // The records stay with the original.
        QCOMPARE(f->sdk().GetUltimoRilevamentoKM(written).KMRilevati, 0);
        QCOMPARE(f->sdk().GetUltimoRilevamentoKM(QStringLiteral("AB123CD")).KMRilevati, 12000);
        QVERIFY(MainFixture::popupTexts(0).contains(GetText("178")));
        QCOMPARE(w->TargaCorrente(), written);
        QCOMPARE(w->Text_Veicolo[7]->text(), written);
        QCOMPARE(w->SmartTab_Main->selectedTab(), 0);
        QCOMPARE(veicoli(*w)->entryCount(), 4);
    }

    void duplicateOntoAnExistingPlateIsRefused() {
        f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Ford"), QStringLiteral("Fiesta"));
        f->addVehicle(QStringLiteral("EF456GH"), QStringLiteral("Lancia"), QStringLiteral("Delta"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        MainFixture::clearPopups();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        f->dialogs.queueInput(QStringLiteral("EF456GH"));
        w->DuplicateVeicolo();
        QCOMPARE(MainFixture::popupTexts(2),
                 QStringList{QStringLiteral("Esiste già un veicolo con targa EF456GH: duplicazione annullata.")});
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("EF456GH")).Marca, QStringLiteral("Lancia"));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
        QCOMPARE(f->sdk().CountVeicoli(), 2);
    }

    void refusals_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("nuovo");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate, no vehicle") << QStringLiteral("DuplicaVeicolo") << false << QStringLiteral("179");
        QTest::newRow("duplicate, new pending") << QStringLiteral("DuplicaVeicolo") << true << QStringLiteral("171");
        QTest::newRow("delete, no vehicle") << QStringLiteral("EliminaVeicolo") << false << QStringLiteral("190");
        QTest::newRow("delete, new pending") << QStringLiteral("EliminaVeicolo") << true << QStringLiteral("186");
    }
    void refusals() {
        QFETCH(QString, command);
        QFETCH(bool, nuovo);
        QFETCH(QString, message);
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        if (nuovo) {
            MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
            w->NewVeicolo();
        }
        MainFixture::clearPopups();
        MainFixture::clickEntry(*w, command);
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText(message)});
        QVERIFY(f->dialogs.calls().isEmpty());
        QCOMPARE(f->sdk().CountVeicoli(), 1);
    }

    void deleteAnsweredNo() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        f->dialogs.queueAnswer(dialogs::Answer::No);
        MainFixture::clickEntry(*w, QStringLiteral("EliminaVeicolo"));
        QCOMPARE(f->dialogs.callsOf(QStringLiteral("message")).value(0).text,
                 GetText("187") + QStringLiteral("AB123CD? "));
        QCOMPARE(f->dialogs.callsOf(QStringLiteral("message")).value(0).title, GetText("188"));
        QVERIFY(f->sdk().ExistsVeicolo(QStringLiteral("AB123CD")));
        QCOMPARE(veicoli(*w)->entryCount(), 2);
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
    }

    void deleteRemovesEntriesAndLoadsTheProposedVehicle() {
        const qint32 a = f->addVehicle(QStringLiteral("AA111AA"), QStringLiteral("Lancia"), QStringLiteral("Ypsilon"));
        f->addDueActivity(a);
        f->addReading(a, QDate(2024, 2, 1), 5000);
        const qint32 b = f->addVehicle(QStringLiteral("BB222BB"), QStringLiteral("Iveco"), QStringLiteral("Daily"));
        auto w = f->newMain();
        QCOMPARE(veicoli(*w)->entryCount(), 5);
        MainFixture::clickPlate(*w, QStringLiteral("AA111AA"));
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 1);
        MainFixture::clearPopups();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        MainFixture::clickEntry(*w, QStringLiteral("EliminaVeicolo"));

        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("AA111AA")));
        QVERIFY(MainFixture::popupTexts(0).contains(GetText("189")));
        QCOMPARE(MainFixture::entries(veicoli(*w)), (QStringList{plateKey(b) + QStringLiteral("|BB222BB|BB222BB"),
                                                                 infoKey(b) + QStringLiteral("|Iveco Daily|BB222BB")}));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("BB222BB"));
        QCOMPARE(w->Text_Veicolo[1]->text(), QStringLiteral("Iveco"));
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 0);
        QCOMPARE(QFileInfo(w->LogoCar->picturePath()).fileName(), QStringLiteral("iveco.gif"));
    }

    void deleteTheLastVehicle() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        MainFixture::clearPopups();
        w->DeleteVeicolo();
        QCOMPARE(f->sdk().CountVeicoli(), 0);
        QCOMPARE(veicoli(*w)->entryCount(), 0);
        // No vehicle is proposed: its empty plate is looked for and not found.
        QCOMPARE(w->TargaCorrente(), QString());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("235") + QStringLiteral("!")});
        QCOMPARE(w->Text_Veicolo[7]->text(), QString());
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
    }

    void aDeletedPlateCanBeTypedAgain() {
        const qint32 old = f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Renault"), QStringLiteral("Clio"));
        // The records of the deleted vehicle do not come back with its plate.
        f->addDueActivity(old);
        f->addReading(old, QDate(2024, 1, 10), 12000);
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        w->DeleteVeicolo();
        createThroughTheBar(*w, QStringLiteral("AB123CD"), QStringLiteral("Piaggio"), QStringLiteral("Porter"));
        QCOMPARE(f->sdk().CountVeicoli(), 1);
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AB123CD")).Marca, QStringLiteral("Piaggio"));
        const qint32 id = f->sdk().GetIDVeicolo(QStringLiteral("AB123CD"));
        QCOMPARE(MainFixture::entries(veicoli(*w)),
                 (QStringList{plateKey(id) + QStringLiteral("|AB123CD|AB123CD"),
                              infoKey(id) + QStringLiteral("|Piaggio Porter|AB123CD")}));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), 0);
        QCOMPARE(w->Lists().ListView_AttivitaProgrammate->itemCount(), 0);
        QCOMPARE(w->Lists().ListView_ScadenzeData->itemCount(), 0);
        QCOMPARE(f->sdk().GetUltimoRilevamentoKM(QStringLiteral("AB123CD")).KMRilevati, 0);
    }

    void deadlinesAreMarked() {
        const qint32 due = f->addVehicle(QStringLiteral("DUE001"), QStringLiteral("Ford"), QStringLiteral("Transit"));
        f->addDueActivity(due);
        const qint32 ok = f->addVehicle(QStringLiteral("OK0002"));
        auto w = f->newMain();
        const ExplorerBarSection* s = veicoli(*w);
        QCOMPARE(MainFixture::entries(s),
                 (QStringList{plateKey(due) + QStringLiteral("|DUE001|DUE001"),
                              infoKey(due) + QStringLiteral("|Ford Transit|DUE001"),
                              codaKey(due) + QLatin1Char('|') + GetText("151") + QStringLiteral("|DUE001"),
                              plateKey(ok) + QStringLiteral("|OK0002|OK0002"),
                              infoKey(ok) + QStringLiteral("|Fiat Panda|OK0002")}));
        const ExplorerBarEntry* coda = s->entryAt(2);
        QCOMPARE(coda->textColourRgb(), quint32(255));
        QCOMPARE(coda->kind(), ExplorerBarEntry::PlainText);
        QCOMPARE(coda->tooltip(), GetText("151"));
        QCOMPARE(coda->spaceAfter(), 4);
        QCOMPARE(s->entryAt(1)->spaceAfter(), 0);
        QCOMPARE(s->entryAt(4)->spaceAfter(), 4);
        const ExplorerBarEntry* plate = s->entryAt(0);
        QVERIFY(plate->bold());
        QCOMPARE(plate->iconIndex(), 4);
        QCOMPARE(plate->tooltip(),
                 GetText("148") + QStringLiteral("Ford Transit") + GetText("149") + QStringLiteral("DUE001"));
        QCOMPARE(s->title(), GetText("146") + QStringLiteral("2"));

        // Loading warns only for the vehicle with deadlines due.
        MainFixture::clickPlate(*w, QStringLiteral("OK0002"));
        QVERIFY(MainFixture::popupTexts(0).isEmpty());
        MainFixture::clickPlate(*w, QStringLiteral("DUE001"));
        QCOMPARE(MainFixture::popupTexts(0), QStringList{QStringLiteral("Ci sono scadenze per il veicolo DUE001")});
        QCOMPARE(w->Lists().ListView_ScadenzeData->itemCount(), 1);
    }

    // Which activities mark their vehicle in the bar: only those due now, by date or by km.
    void deadlineMarkFollowsWhatIsDue_data() {
        QTest::addColumn<int>("giorniAllaScadenza"); // days from today to the date; unused when by km
        QTest::addColumn<int>("preavvisoGiorni");
        QTest::addColumn<int>("kmScadenza"); // 0 = the activity goes by date
        QTest::addColumn<bool>("svolta");
        QTest::addColumn<bool>("marked");
        QTest::newRow("date passed") << -1 << 0 << 0 << false << true;
        QTest::newRow("date today") << 0 << 0 << 0 << false << true;
        QTest::newRow("date tomorrow") << 1 << 0 << 0 << false << false;
        QTest::newRow("date within its notice") << 5 << 7 << 0 << false << true;
        QTest::newRow("date passed but done") << -1 << 0 << 0 << true << false;
        QTest::newRow("km reached") << 0 << 0 << 12000 << false << true;
        QTest::newRow("km not reached") << 0 << 0 << 12001 << false << false;
        QTest::newRow("km passed but done") << 0 << 0 << 11000 << true << false;
    }
    void deadlineMarkFollowsWhatIsDue() {
        QFETCH(int, giorniAllaScadenza);
        QFETCH(int, preavvisoGiorni);
        QFETCH(int, kmScadenza);
        QFETCH(bool, svolta);
        QFETCH(bool, marked);
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        f->addReading(id, QDate(2024, 3, 1), 12000);
        AttivitaRec a;
        a.IDVeicolo = id;
        a.TipoAttivita.Attivita = QStringLiteral("Revisione");
        a.TipoAttivita.Tipo = QStringLiteral("Obbligo");
        qint32 add = -1;
        a.TipoAttivita.ID = f->sdk().GetIDTipoAttivita(a.TipoAttivita, add);
        if (kmScadenza > 0) {
            a.UsaKm = true;
            a.KMScadenza = kmScadenza;
        } else {
            a.UsaData = true;
            a.DataScadenza = values::fromQDate(appclock::today().addDays(giorniAllaScadenza));
            a.PreavvisoGiorni = preavvisoGiorni;
        }
        a.Controllata = svolta;
        f->sdk().WriteAttivita(a);

        auto w = f->newMain();
        QCOMPARE(veicoli(*w)->entryCount(), marked ? 3 : 2);
        QCOMPARE(bool(w->vbalExplorerBarCtl_Main->findEntry(codaKey(id))), marked);
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QCOMPARE(MainFixture::popupTexts(0).contains(QStringLiteral("Ci sono scadenze per il veicolo AB123CD")),
                 marked);
    }

    void clicksThatDoNothing() {
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        f->addDueActivity(id);
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        w->Text_Veicolo[2]->setText(QStringLiteral("edited"));
        MainFixture::clearPopups();
        // The current vehicle is not loaded again; the info and deadline entries do nothing.
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        MainFixture::clickEntry(*w, infoKey(id));
        MainFixture::clickEntry(*w, codaKey(id));
        QCOMPARE(w->Text_Veicolo[2]->text(), QStringLiteral("edited"));
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void platesDifferingInCase() {
        f->addVehicle(QStringLiteral("ab123cd"));
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        QCOMPARE(veicoli(*w)->entryCount(), 4);
        MainFixture::clickPlate(*w, QStringLiteral("ab123cd"));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("ab123cd"));
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AB123CD"));
        w->BarRemoveSub(QStringLiteral("AB123CD"));
        QCOMPARE(veicoli(*w)->entryCount(), 2);
        QCOMPARE(veicoli(*w)->entryAt(0)->tag(), QStringLiteral("ab123cd"));
        QVERIFY(!w->BarExistsVeicolo(QStringLiteral("AB123CD")));
        QVERIFY(w->BarExistsVeicolo(QStringLiteral("ab123cd")));
    }

    void loadFillsEveryList() {
        const qint32 id = f->addVehicle(QStringLiteral("AB123CD"));
        f->addDueActivity(id);
        f->addReading(id, QDate(2024, 1, 10), 12000);
        f->addReading(id, QDate(2024, 2, 10), 13000);
        SchedaCarburanteRec s;
        s.IDVeicolo = id;
        s.Carburante = QStringLiteral("Gasolio");
        s.DataRifornimento = values::fromQDate(QDate(2024, 2, 10));
        s.Quantita = 40;
        s.Km = 13000;
        f->sdk().WriteSchedaCarburante(s);
        CostoRec c;
        c.IDVeicolo = id;
        c.TipoCosto = QStringLiteral("Bollo");
        c.Descrizione = QStringLiteral("Bollo 2024");
        c.Data = values::fromQDate(QDate(2024, 1, 31));
        f->sdk().WriteCosto(c);
        ParteUsuraRec p;
        p.Descrizione = QStringLiteral("Pneumatici");
        p.Attiva = true;
        QVERIFY(f->sdk().AddParteUsura(p, QStringLiteral("AB123CD")));
        RilevamentoParteUsuraRec r;
        r.IDParte = p.IDParte;
        r.KMInizio = 1000;
        r.KMFine = 9000;
        r.Data = values::fromQDate(QDate(2024, 2, 1));
        bool inserted = false;
        QVERIFY(f->sdk().WriteRilevamentoParteUsura(r, inserted));

        auto w = f->newMain();
        // A layout that moved the activities' columns: a load builds that list's columns again and
        // keeps the user's order.
        QVERIFY(w->Lists().ListView_AttivitaProgrammate->setColumnOrder({5, 4, 3, 2, 1, 0}));
        w->ModoNuovaAttivita = w->ModoNuovoCosto = w->ModoNuovaScheda = true;
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        RecordLists& l = w->Lists();
        QCOMPARE(l.ListView_AttivitaProgrammate->itemCount(), 1);
        QCOMPARE(l.ListView_RilevamentiKM->itemCount(), 2);
        QCOMPARE(l.ListView_ScadenzeData->itemCount(), 1);
        QCOMPARE(l.ListView_Costi->itemCount(), 1);
        QCOMPARE(l.ListView_SchedeCarburante->itemCount(), 1);
        QCOMPARE(l.ListView_PartiUsuraRilevamenti->itemCount(), 1);
        QCOMPARE(l.ListView_AttivitaProgrammate->columnOrder(), (QList<int>{5, 4, 3, 2, 1, 0}));
        QVERIFY(!w->ModoNuovaAttivita && !w->ModoNuovoCosto && !w->ModoNuovaScheda);
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(": AB123CD, 13000") + GetText("236")));

        // Another vehicle: the lists are emptied and refilled with its (no) records.
        f->addVehicle(QStringLiteral("EF456GH"));
        w->setTargaCorrente(QStringLiteral("EF456GH"));
        w->LoadVeicolo();
        QCOMPARE(l.ListView_RilevamentiKM->itemCount(), 0);
        QCOMPARE(l.ListView_Costi->itemCount(), 0);
        QCOMPARE(l.ListView_PartiUsuraRilevamenti->itemCount(), 0);
        QCOMPARE(l.ListView_Costi->columnCount(), 5);
    }

    void loadAnUnknownPlate() {
        f->addVehicle(QStringLiteral("AB123CD"));
        auto w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        MainFixture::clearPopups();
        const QString title = w->windowTitle();
        w->setTargaCorrente(QStringLiteral("ZZ000ZZ"));
        w->LoadVeicolo();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("235") + QStringLiteral("ZZ000ZZ!")});
        QCOMPARE(w->TargaCorrente(), QStringLiteral("ZZ000ZZ"));
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AB123CD"));
        QCOMPARE(w->windowTitle(), title);
    }

    void loadAVehicleWithoutMake() {
        f->addVehicle(QStringLiteral("AB123CD"), QStringLiteral("Fiat"), QStringLiteral("Panda"));
        f->addVehicle(QStringLiteral("NOMAKE"), QString(), QStringLiteral("Kart"));
        auto w = f->newMain();
        QCOMPARE(veicoli(*w)->entryAt(3)->text(), QStringLiteral(" Kart"));
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        QVERIFY(w->LogoCar->hasPicture());
        MainFixture::clickPlate(*w, QStringLiteral("NOMAKE"));
        QVERIFY(!w->LogoCar->hasPicture());
        QCOMPARE(w->windowTitle(), w->GetVersione() + QStringLiteral(":: Kart : NOMAKE, 0") + GetText("236"));
    }
};

QTEST_MAIN(TestVehicleCommands)
#include "test_vehicle_commands.moc"
