// The wear-parts editor on the real main window: a part created with its first reading, readings
// added, overwritten and deleted, the "Attiva" question, the refusals and the notice of a save
// with nothing selected, the km conversions, a row shown in the editor, the unit captions, a
// reading that fails after its part was written, and a database locked by another program.

#include "support/EditorFixture.h"
#include "support/WriteLock.h"

#include "frame/UserControl_GenericSense.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/FieldTable.h"
#include "records/PartiUsuraEditor.h"
#include "records/RecordLists.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString kTarga = QStringLiteral("AA111AA");
const values::Date kToday = values::fromQDate(QDate(2024, 3, 15));

} // namespace

class TestPartiUsuraEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    PartiUsuraEditor* e = nullptr;
    qint32 idVeicolo = 0;

    // A statement of another program on the database file.
    void execOther(const QString& sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(f->databaseFile());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(sql));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    QList<ParteUsuraRec> parti() {
        QList<ParteUsuraRec> p;
        bool con = true;
        f->sdk().OpenPartiUsuraRilevamenti(kTarga, p, QString(), con);
        return p;
    }

    // A stored part with one reading; the reading's id.
    qint32 addParte(const QString& descrizione, bool attiva, qint32 kmInizio, qint32 kmFine, const QDate& data) {
        ParteUsuraRec p;
        p.Descrizione = descrizione;
        p.Attiva = attiva;
        p.Rilevamenti.append({.KMInizio = kmInizio, .KMFine = kmFine, .Data = values::fromQDate(data)});
        if (!f->sdk().AddParteUsura(p, kTarga))
            qFatal("part not written");
        return p.Rilevamenti.first().IDParteRilevamento;
    }

    ListView& list() { return *w->Lists().ListView_PartiUsuraRilevamenti; }

    void selectReading(qint32 id) { editortest::selectRecord(list(), id); }

    void type(const QString& descrizione, const QString& kmInizio, const QString& kmFine) {
        editortest::type(e->Text_PartiUsura, {kmInizio, kmFine, descrizione});
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void init() {
        w = editortest::windowWithVehicle(*f, kTarga, idVeicolo);
        e = w->findChild<PartiUsuraEditor*>();
        QVERIFY(e);
    }
    void cleanup() {
        w.reset();
        e = nullptr;
    }

    void sitsAboveTheListWithItsPicker() {
        editortest::checkAboveList(*w, 6, e->panel(), &list());
        // The value picker stands beside the description box and writes into it.
        QCOMPARE(w->UserControl_GenericSense_PartiUsura->parentWidget(), e->Text_PartiUsura[2]->parentWidget());
        QVERIFY(!w->UserControl_GenericSense_PartiUsura->isHidden());
    }

    void firstReadingCreatesThePart() {
        w->SelectTab(0);
        e->ButtonPlus_New_PartiUsura->click();
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(w->SmartTab_Main->currentIndex(), 6);
        type(QStringLiteral("  Gomme anteriori "), QStringLiteral("1000"), QStringLiteral("21000"));
        e->DTPicker_PartiUsura->setValue(values::fromQDate(QDate(2024, 2, 1)));
        e->ButtonPlus_Save_ParteUsura->click();

        const QList<ParteUsuraRec> p = parti();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().Descrizione, QStringLiteral("Gomme anteriori"));
        QCOMPARE(p.first().IDVeicolo, idVeicolo);
        QVERIFY(p.first().Attiva);
        QCOMPARE(p.first().Rilevamenti.size(), 1);
        const RilevamentoParteUsuraRec& r = p.first().Rilevamenti.first();
        QCOMPARE(r.KMInizio, 1000);
        QCOMPARE(r.KMFine, 21000);
        QCOMPARE(r.Data, values::fromQDate(QDate(2024, 2, 1)));
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(MainFixture::popups().size(), 0);
        // After the save: the stored description, empty km boxes, today, the part's readings.
        QVERIFY(!w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Gomme anteriori"));
        QCOMPARE(e->Text_PartiUsura[0]->text(), QString());
        QCOMPARE(e->Text_PartiUsura[1]->text(), QString());
        QCOMPARE(e->DTPicker_PartiUsura->value(), kToday);
        QCOMPARE(list().itemCount(), 1);
        QCOMPARE(list().itemKey(0), QStringLiteral("ID:%1").arg(r.IDParteRilevamento));
    }

    void readingForAnExistingPartKeepsItsState() {
        addParte(QStringLiteral("Freni"), false, 100, 200, QDate(2023, 1, 1));
        addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        w->Lists().LoadPartiUsuraRilevamenti();
        e->NewParteUsura();
        type(QStringLiteral("freni"), QStringLiteral("300"), QStringLiteral("400"));
        records::setCheckValue(e->Check_PartiUsura_Attivo, 1);
        QVERIFY(e->SaveParteUsura());
        const QList<ParteUsuraRec> p = parti();
        QCOMPARE(p.size(), 2);
        const ParteUsuraRec freni = f->sdk().FindParteUsura(QStringLiteral("Freni"), kTarga, true);
        QVERIFY(!freni.Attiva);
        QCOMPARE(freni.Rilevamenti.size(), 2);
        // The list shows the readings of that part only, under its stored description.
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Freni"));
        QCOMPARE(list().itemCount(), 2);
    }

    void attivaQuestion_data() {
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("attiva");
        QTest::addColumn<int>("checkAfter");
        QTest::newRow("unticked, yes") << 0 << int(dialogs::Answer::Yes) << true << true << 1;
        QTest::newRow("unticked, no") << 0 << int(dialogs::Answer::No) << true << false << 0;
        QTest::newRow("ticked") << 1 << -1 << false << true << 1;
        QTest::newRow("grayed") << 2 << -1 << false << true << 2;
    }

    void attivaQuestion() {
        QFETCH(int, check);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, attiva);
        QFETCH(int, checkAfter);
        e->NewParteUsura();
        type(QStringLiteral("Frizione"), QStringLiteral("10"), QString());
        records::setCheckValue(e->Check_PartiUsura_Attivo, check);
        if (asked)
            f->dialogs.queueAnswer(dialogs::Answer(answer));
        e->ButtonPlus_Save_ParteUsura->click();
        QCOMPARE(f->questions().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(f->questions().first().text, GetText("272"));
            QCOMPARE(f->questions().first().title, GetText("273"));
            QCOMPARE(f->questions().first().icon, dialogs::Icon::Question);
        }
        QCOMPARE(records::checkValue(e->Check_PartiUsura_Attivo), checkAfter);
        // Either answer goes on to the save.
        const QList<ParteUsuraRec> p = parti();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().Attiva, attiva);
    }

    void clearingLeavesTheCheckBoxAndDescription() {
        e->Text_PartiUsura[2]->setText(QStringLiteral("Gomme"));
        records::setCheckValue(e->Check_PartiUsura_Attivo, 0);
        type(QStringLiteral("Gomme"), QStringLiteral("5"), QStringLiteral("6"));
        e->ButtonPlus_Undo_ParteUsura->click();
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(e->Text_PartiUsura[0]->text(), QString());
        QCOMPARE(e->Text_PartiUsura[1]->text(), QString());
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Gomme"));
        QCOMPARE(records::checkValue(e->Check_PartiUsura_Attivo), 0);
        // Loading a vehicle does not touch it either.
        w->LoadVeicolo();
        QCOMPARE(records::checkValue(e->Check_PartiUsura_Attivo), 0);
        QVERIFY(!w->ModoNuovaParteUsura);
    }

    void refusals_data() {
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("kmInizio");
        QTest::addColumn<QString>("kmFine");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("focus"); // the box that gets the focus, -1 none
        QTest::newRow("no vehicle") << ""
                                    << "Gomme"
                                    << "10"
                                    << "20" << GetText("265") << -1;
        QTest::newRow("blank description") << kTarga << "   "
                                           << "10"
                                           << "20" << GetText("266") << 2;
        QTest::newRow("km start 0") << kTarga << "Gomme"
                                    << "0"
                                    << "20" << GetText("267") << 0;
        QTest::newRow("km start empty") << kTarga << "Gomme"
                                        << ""
                                        << "20" << GetText("267") << 0;
        QTest::newRow("km start negative") << kTarga << "Gomme"
                                           << "-5"
                                           << "20" << GetText("267") << 0;
        QTest::newRow("km start below 1 after rounding") << kTarga << "Gomme"
                                                         << "0,3"
                                                         << "20" << GetText("267") << 0;
        QTest::newRow("km end equal") << kTarga << "Gomme"
                                      << "100"
                                      << "100" << GetText("268") << 1;
        QTest::newRow("km end lower") << kTarga << "Gomme"
                                      << "100"
                                      << "99.9" << GetText("268") << 1;
    }

    void refusals() {
        QFETCH(QString, targa);
        QFETCH(QString, descrizione);
        QFETCH(QString, kmInizio);
        QFETCH(QString, kmFine);
        QFETCH(QString, notice);
        QFETCH(int, focus);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        e->NewParteUsura();
        w->setTargaCorrente(targa);
        type(descrizione, kmInizio, kmFine);
        e->DTPicker_PartiUsura->setFocus();
        MainFixture::clearPopups();
        QVERIFY(!e->SaveParteUsura());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{notice});
        QCOMPARE(MainFixture::popups().size(), 1);
        QCOMPARE(MainFixture::popups().first().secs, qint16(10));
        QCOMPARE(QApplication::focusWidget(),
                 focus < 0 ? static_cast<QWidget*>(e->DTPicker_PartiUsura) : e->Text_PartiUsura[focus]);
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[0]->text(), kmInizio);
        QCOMPARE(f->sdk().ExistsParteUsura(QStringLiteral("Gomme"), kTarga), false);
    }

    void kmConversions_data() {
        QTest::addColumn<QString>("kmInizio");
        QTest::addColumn<QString>("kmFine");
        QTest::addColumn<qint32>("inizio");
        QTest::addColumn<qint32>("fine");
        QTest::newRow("point rounds") << "100"
                                      << "100.6" << 100 << 101;
        QTest::newRow("half to even") << "2.5"
                                      << "3.5" << 2 << 4;
        QTest::newRow("decimal comma") << "2,5"
                                       << "12,9" << 2 << 13;
        QTest::newRow("blanks ignored") << "12 000"
                                        << "13 000" << 12000 << 13000;
        QTest::newRow("thousands point") << "14.200"
                                         << "15.050" << 14200 << 15050;
        QTest::newRow("no km end") << "500"
                                   << "" << 500 << 0;
        QTest::newRow("largest") << "2147483646"
                                 << "2147483647" << 2147483646 << 2147483647;
    }

    void kmConversions() {
        QFETCH(QString, kmInizio);
        QFETCH(QString, kmFine);
        QFETCH(qint32, inizio);
        QFETCH(qint32, fine);
        e->NewParteUsura();
        type(QStringLiteral("Gomme"), kmInizio, kmFine);
        QVERIFY(e->SaveParteUsura());
        const QList<ParteUsuraRec> p = parti();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().Rilevamenti.size(), 1);
        QCOMPARE(p.first().Rilevamenti.first().KMInizio, inizio);
        QCOMPARE(p.first().Rilevamenti.first().KMFine, fine);
    }

    void kmBeyondAReadingIsAnError_data() {
        QTest::addColumn<QString>("kmInizio");
        QTest::addColumn<QString>("kmFine");
        QTest::newRow("km start beyond 32 bits") << "2147483648"
                                                 << "";
        QTest::newRow("km end beyond 32 bits") << "10"
                                               << "2147483648";
        QTest::newRow("km start beyond a double") << "1e400"
                                                  << "";
        QTest::newRow("km start not a number") << "abc"
                                               << "20";
        QTest::newRow("km end with letters") << "10"
                                             << "1.6abc";
    }

    void kmBeyondAReadingIsAnError() {
        QFETCH(QString, kmInizio);
        QFETCH(QString, kmFine);
        e->NewParteUsura();
        type(QStringLiteral("Gomme"), kmInizio, kmFine);
        QVERIFY(!e->SaveParteUsura());
        QCOMPARE(MainFixture::popupTexts(2).size(), 1);
        // Nothing is written, not even the part.
        QVERIFY(!f->sdk().ExistsParteUsura(QStringLiteral("Gomme"), kTarga));
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[0]->text(), kmInizio);
    }

    void saveWithNothingSelectedInserts() {
        const qint32 first = addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        w->Lists().LoadPartiUsuraRilevamenti();
        QVERIFY(!w->ModoNuovaParteUsura);
        type(QStringLiteral("Gomme"), QStringLiteral("300"), QStringLiteral("400"));
        QVERIFY(e->SaveParteUsura());
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("269")});
        QCOMPARE(f->questions().size(), 0);
        const ParteUsuraRec p = f->sdk().FindParteUsura(QStringLiteral("Gomme"), kTarga, true);
        QCOMPARE(p.Rilevamenti.size(), 2);
        QCOMPARE(f->sdk().ReadRilevamentoParteUsura(first).KMInizio, 100);
    }

    void newReadingWithARowSelectedInserts() {
        const qint32 first = addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        w->Lists().LoadPartiUsuraRilevamenti();
        e->NewParteUsura();
        selectReading(first);
        type(QStringLiteral("Gomme"), QStringLiteral("300"), QStringLiteral("400"));
        QVERIFY(e->SaveParteUsura());
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(MainFixture::popups().size(), 0);
        QCOMPARE(f->sdk().FindParteUsura(QStringLiteral("Gomme"), kTarga, true).Rilevamenti.size(), 2);
    }

    void updateAsksWithTheStoredDate_data() { MainFixture::yesNoRows(); }

    void updateAsksWithTheStoredDate() {
        QFETCH(bool, yes);
        const qint32 id = addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 6, 7));
        w->Lists().LoadPartiUsuraRilevamenti();
        list().clickItem(list().findItem(QStringLiteral("ID:%1").arg(id)));
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Gomme"));
        QCOMPARE(e->Text_PartiUsura[0]->text(), QStringLiteral("100"));
        QCOMPARE(e->Text_PartiUsura[1]->text(), QStringLiteral("200"));
        QCOMPARE(e->DTPicker_PartiUsura->value(), values::fromQDate(QDate(2023, 6, 7)));
        e->Text_PartiUsura[1]->setText(QStringLiteral("250"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        const bool saved = e->SaveParteUsura();
        QCOMPARE(saved, yes);
        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("270") + QStringLiteral("07/06/2023?"));
        QCOMPARE(f->questions().first().title, GetText("271"));
        const ParteUsuraRec p = f->sdk().FindParteUsura(QStringLiteral("Gomme"), kTarga, true);
        QCOMPARE(p.Rilevamenti.size(), 1);
        QCOMPARE(p.Rilevamenti.first().IDParteRilevamento, id);
        QCOMPARE(p.Rilevamenti.first().KMFine, yes ? 250 : 200);
        // No leaves the editor as it was.
        QCOMPARE(e->Text_PartiUsura[1]->text(), yes ? QString() : QStringLiteral("250"));
    }

    void newAndItsQuestion_data() { MainFixture::yesNoRows(); }

    void newAndItsQuestion() {
        QFETCH(bool, yes);
        e->NewParteUsura();
        type(QStringLiteral("Gomme"), QStringLiteral("5"), QStringLiteral("6"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e->NewParteUsura();
        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("259"));
        QCOMPARE(f->questions().first().title, GetText("260"));
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[0]->text(), yes ? QString() : QStringLiteral("5"));
        // The description is kept: the new reading is for the same part.
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Gomme"));
    }

    void newWithoutAVehicleIsRefused() {
        w->setTargaCorrente(QString());
        e->NewParteUsura();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("258")});
        QVERIFY(!w->ModoNuovaParteUsura);
    }

    void deleteRefusalsAndNoSelection() {
        addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        w->Lists().LoadPartiUsuraRilevamenti();
        e->DeleteParteUsura();
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(MainFixture::popups().size(), 0);
        list().selectRow(0);
        w->setTargaCorrente(QString());
        e->ButtonPlus_Delete_ParteUsura->click();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("262")});
        QCOMPARE(f->questions().size(), 0);
        QCOMPARE(f->sdk().FindParteUsura(QStringLiteral("Gomme"), kTarga, true).Rilevamenti.size(), 1);
    }

    void deleteAsksWithTheStoredDate_data() { MainFixture::yesNoRows(); }

    void deleteAsksWithTheStoredDate() {
        QFETCH(bool, yes);
        const qint32 id = addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 6, 7));
        w->Lists().LoadPartiUsuraRilevamenti();
        selectReading(id);
        e->Text_PartiUsura[0]->setText(QStringLiteral("100"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        e->DeleteParteUsura();
        QCOMPARE(f->questions().size(), 1);
        QCOMPARE(f->questions().first().text, GetText("263") + QStringLiteral("07/06/2023?"));
        QCOMPARE(f->questions().first().title, GetText("264"));
        // The part stays, even without readings.
        const ParteUsuraRec p = f->sdk().FindParteUsura(QStringLiteral("Gomme"), kTarga, true);
        QCOMPARE(p.Rilevamenti.size(), yes ? 0 : 1);
        QCOMPARE(list().itemCount(), yes ? 0 : 1);
        QCOMPARE(e->Text_PartiUsura[0]->text(), yes ? QString() : QStringLiteral("100"));
    }

    void unitCaptions() {
        QCOMPARE(e->Label_PartiUsura[1]->text(), QStringLiteral("Km") + GetText("319"));
        QCOMPARE(e->Label_PartiUsura[2]->text(), QStringLiteral("Km") + GetText("320"));
        VeicoloRec v = f->sdk().ReadVeicolo(kTarga);
        v.UnitaDistanza = QStringLiteral("mi");
        QVERIFY(f->sdk().WriteVeicolo(v));
        w->LoadVeicolo();
        QCOMPARE(e->Label_PartiUsura[1]->text(), QStringLiteral("mi") + GetText("319"));
        QCOMPARE(e->Label_PartiUsura[2]->text(), QStringLiteral("mi") + GetText("320"));
    }

    void focusSelectsTheWholeText() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->SelectTab(6);
        e->Text_PartiUsura[2]->setText(QStringLiteral("Gomme"));
        e->Text_PartiUsura[2]->setFocus();
        QCOMPARE(e->Text_PartiUsura[2]->selectedText(), QStringLiteral("Gomme"));
    }

    void readingThatFailsAfterItsPartIsAddedNextSave() {
        execOther(QStringLiteral("CREATE TRIGGER NoReadings BEFORE INSERT ON PartiUsuraRilevamenti "
                                 "BEGIN SELECT RAISE(ABORT, 'readings refused'); END"));
        e->NewParteUsura();
        type(QStringLiteral("Gomme"), QStringLiteral("100"), QStringLiteral("200"));
        QVERIFY(!e->SaveParteUsura());
        QCOMPARE(MainFixture::popupTexts(1).size(), 1);
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[0]->text(), QStringLiteral("100"));
        QVERIFY(f->sdk().ExistsParteUsura(QStringLiteral("Gomme"), kTarga));

        // The next save finds the part and adds the reading to it.
        execOther(QStringLiteral("DROP TRIGGER NoReadings"));
        MainFixture::clearPopups();
        QVERIFY(e->SaveParteUsura());
        QCOMPARE(MainFixture::popups().size(), 0);
        const QList<ParteUsuraRec> p = parti();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().Rilevamenti.size(), 1);
        QCOMPARE(p.first().Rilevamenti.first().KMFine, 200);
        QCOMPARE(list().itemCount(), 1);
    }

    void saveWhileLocked_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new part") << false;
        QTest::newRow("existing part") << true;
    }

    void saveWhileLocked() {
        QFETCH(bool, existing);
        if (existing)
            addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        e->NewParteUsura();
        type(QStringLiteral("Gomme"), QStringLiteral("300"), QStringLiteral("400"));
        MainFixture::clearPopups();
        {
            WriteLock lock(f->databaseFile());
            QVERIFY(!e->SaveParteUsura());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popups().size(), 1);
        }
        QCOMPARE(parti().size(), existing ? 1 : 0);
        if (existing)
            QCOMPARE(parti().first().Rilevamenti.size(), 1);
        QVERIFY(w->ModoNuovaParteUsura);
        QCOMPARE(e->Text_PartiUsura[0]->text(), QStringLiteral("300"));
        QCOMPARE(e->Text_PartiUsura[2]->text(), QStringLiteral("Gomme"));
        QVERIFY(e->SaveParteUsura());
        QCOMPARE(parti().first().Rilevamenti.size(), existing ? 2 : 1);
    }

    void deleteWhileLocked() {
        const qint32 id = addParte(QStringLiteral("Gomme"), true, 100, 200, QDate(2023, 1, 1));
        w->Lists().LoadPartiUsuraRilevamenti();
        selectReading(id);
        e->Text_PartiUsura[0]->setText(QStringLiteral("100"));
        {
            WriteLock lock(f->databaseFile());
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            e->DeleteParteUsura();
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
        }
        QCOMPARE(parti().first().Rilevamenti.size(), 1);
        QCOMPARE(e->Text_PartiUsura[0]->text(), QStringLiteral("100"));
        QCOMPARE(list().itemCount(), 1);
    }
};

QTEST_MAIN(TestPartiUsuraEditor)
#include "test_parti_usura_editor.moc"
