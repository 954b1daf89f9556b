// A cost made from the selected activity on the real main window: the refusals, the confirmation,
// the five input boxes with their proposals and order, Cancel in each of them, answers that do not
// read, and the cost written and listed.

#include "support/MainFixture.h"

#include "frame/FunzioniVeltranova.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/ListView.h"
#include "records/AttivitaEditor.h"
#include "records/CostoDaAttivita.h"
#include "records/RecordLists.h"

#include <QLineEdit>

#include <optional>

namespace {

const QString kTarga = QStringLiteral("CO001ST");
const QString kCancel = QStringLiteral("<cancel>");

} // namespace

class TestCostFromActivity : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    qint32 idVeicolo = 0;
    qint32 idAttivita = 0;
    // Stand-ins for the cost editor's amount and km boxes.
    QLineEdit costoImporto;
    QLineEdit costoKm;

    QList<CostoRec> costs() {
        QList<CostoRec> out;
        f->sdk().OpenCosti(kTarga, out);
        return out;
    }

    void queueInputs(const QStringList& answers) {
        for (const QString& a : answers)
            f->dialogs.queueInput(a == kCancel ? std::nullopt : std::optional<QString>(a));
    }

    // The vehicle loaded and its activity clicked in the list (so the editor shows it).
    void loadAndSelect() {
        w->setTargaCorrente(kTarga);
        w->LoadVeicolo();
        ListView& list = *w->Lists().ListView_AttivitaProgrammate;
        const int row = list.findItem(QStringLiteral("ID:%1").arg(idAttivita));
        QVERIFY(row >= 0);
        list.clickItem(row);
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void init() {
        f->reset();
        idVeicolo = f->addVehicle(kTarga);
        AttivitaRec a = f->newActivity(idVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Officina"));
        a.DataScadenza = values::fromQDate(QDate(2024, 6, 1));
        a.UsaData = true;
        a.KMScadenza = 15000;
        a.Importo = values::Currency(1234500);
        a.Note = QStringLiteral("Olio e filtri");
        f->sdk().WriteAttivita(a);
        idAttivita = a.IDAttivitaProgrammata;
        w = f->newMain();
        costoImporto.clear();
        costoKm.clear();
        w->CostoAttivita().setCostBoxes(&costoImporto, &costoKm);
    }
    void cleanup() { w.reset(); }

    void buttonBesideTheEditor() {
        ButtonPlus* b = w->CostoAttivita().ButtonPlus_Delete_CreaCosto;
        QVERIFY(b);
        QVERIFY(w->Attivita().panel()->isAncestorOf(b));
        QCOMPARE(b->toolTip(), QStringLiteral("Crea un costo basato sulla corrente attività"));
        loadAndSelect();
        f->dialogs.queueAnswer(dialogs::Answer::No);
        b->click();
        QCOMPARE(f->dialogs.callsOf(QStringLiteral("message")).size(), 1);
    }

    // The confirmation names the activity; the five boxes come in order with their prompts,
    // titles and the editor's values as proposals.
    void promptsAndProposals() {
        loadAndSelect();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        queueInputs({"01/06/2024", "Olio e filtri", "Manutenzione", "123,45", "15000"});
        w->CreateCostoFromAttivita();

        const auto asked = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, GetText("158") + QStringLiteral("Tagliando"));
        QCOMPARE(asked[0].title, GetText("159"));
        QCOMPARE(asked[0].buttons, dialogs::Buttons::YesNo);
        QCOMPARE(asked[0].icon, dialogs::Icon::Question);

        const auto inputs = f->dialogs.callsOf(QStringLiteral("input"));
        QCOMPARE(inputs.size(), 5);
        const QStringList proposals{"01/06/2024", "Olio e filtri", GetText("166"),
                                    w->Attivita().Text_Attivita_programmata[4]->text(), "15000"};
        const int prompt[5] = {160, 162, 164, 167, 169};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(inputs[i].text, GetText(prompt[i]));
            QCOMPARE(inputs[i].title, GetText(prompt[i] + 1));
            QCOMPARE(inputs[i].defaultText, proposals[i]);
        }
        QCOMPARE(ParseCurrency(proposals[3]), std::optional<values::Currency>(1234500));

        const QList<CostoRec> c = costs();
        QCOMPARE(c.size(), 1);
        QCOMPARE(values::toQDate(c[0].Data), QDate(2024, 6, 1));
        QCOMPARE(c[0].Descrizione, QStringLiteral("Olio e filtri"));
        QCOMPARE(c[0].TipoCosto, GetText("166"));
        QCOMPARE(c[0].Importo, values::Currency(1234500));
        QCOMPARE(c[0].Km, 15000);
        QCOMPARE(c[0].IDVeicolo, idVeicolo);
        QVERIFY(c[0].Note.isEmpty());
        // The cost list shows it at once; the activity is left as it was.
        ListView& list = *w->Lists().ListView_Costi;
        QCOMPARE(list.itemCount(), 1);
        QCOMPARE(list.itemKey(0), QStringLiteral("ID:%1").arg(c[0].IDCosto));
        QCOMPARE(f->sdk().ReadAttivita(idAttivita).Importo, values::Currency(1234500));
        QVERIFY(!w->ModoNuovaAttivita);
    }

    // The proposals are the editor's boxes as they stand, not the stored activity.
    void proposalsFollowTheEditor() {
        loadAndSelect();
        AttivitaEditor& e = w->Attivita();
        e.Text_Attivita_programmata[1]->clear();
        e.Text_Attivita_programmata[3]->setText(QStringLiteral("20000"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        queueInputs({"01/06/2024", "", "", "", kCancel});
        w->CreateCostoFromAttivita();
        const auto inputs = f->dialogs.callsOf(QStringLiteral("input"));
        QCOMPARE(inputs.size(), 5);
        QCOMPARE(inputs[1].defaultText, QString());
        QCOMPARE(inputs[4].defaultText, QStringLiteral("20000"));
        QVERIFY(costs().isEmpty());
    }

    void answers_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("asked");    // input boxes shown
        QTest::addColumn<bool>("written"); // one cost written, with the values below
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<qint64>("importo");
        QTest::addColumn<int>("km");
        QTest::addColumn<QString>("refusal"); // what the notice of a refused answer says; empty: none

        const QDate d(2024, 7, 2);
        const QStringList typed{"02/07/2024", "Fattura 12", "Officina", "80,5", "15200"};
        QTest::newRow("typed") << true << typed << 5 << true << d << "Fattura 12" << qint64(805000) << 15200 << "";
        QTest::newRow("No to the question") << false << typed << 0 << false << QDate() << "" << qint64(0) << 0 << "";
        for (int i = 0; i < 5; ++i) {
            QStringList answers = typed.mid(0, i);
            answers << kCancel;
            QTest::addRow("Cancel in box %d", i + 1)
                << true << answers << i + 1 << false << QDate() << "" << qint64(0) << 0 << "";
        }
        const auto withAnswer = [&](int box, const QString& text) {
            QStringList a = typed;
            a[box] = text;
            return a;
        };
        for (const char* bad : {"", "abc", "31/02/2024", "2024-07-02x"})
            QTest::addRow("date \"%s\"", bad) << true << withAnswer(0, QString::fromUtf8(bad)) << 1 << false << QDate()
                                              << "" << qint64(0) << 0 << "non è stato creato";
        QTest::newRow("two-digit year") << true << withAnswer(0, "1/7/26") << 5 << true << QDate(2026, 7, 1)
                                        << "Fattura 12" << qint64(805000) << 15200 << "";
        QTest::newRow("empty description")
            << true << withAnswer(1, "") << 5 << true << d << "" << qint64(805000) << 15200 << "";
        QTest::newRow("amount with a point")
            << true << withAnswer(3, "12.50") << 5 << true << d << "Fattura 12" << qint64(125000) << 15200 << "";
        QTest::newRow("italian amount") << true << withAnswer(3, "1.234,56") << 5 << true << d << "Fattura 12"
                                        << qint64(12345600) << 15200 << "";
        QTest::newRow("empty amount") << true << withAnswer(3, "") << 5 << true << d << "Fattura 12" << qint64(0)
                                      << 15200 << "";
        QTest::newRow("amount not a number")
            << true << withAnswer(3, "tanti") << 5 << false << QDate() << "" << qint64(0) << 0 << "\"tanti\"";
        QTest::newRow("km with a thousands point")
            << true << withAnswer(4, "15.000") << 5 << true << d << "Fattura 12" << qint64(805000) << 15000 << "";
        QTest::newRow("km with decimals rounded down")
            << true << withAnswer(4, "980,9") << 5 << true << d << "Fattura 12" << qint64(805000) << 980 << "";
        QTest::newRow("negative km rounded down")
            << true << withAnswer(4, "-0,5") << 5 << true << d << "Fattura 12" << qint64(805000) << -1 << "";
        QTest::newRow("km not a number") << true << withAnswer(4, "molti") << 5 << false << QDate() << "" << qint64(0)
                                         << 0 << "\"molti\"";
        QTest::newRow("km beyond 32 bits")
            << true << withAnswer(4, "3000000000") << 5 << false << QDate() << "" << qint64(0) << 0 << "\"3000000000\"";
    }

    void answers() {
        QFETCH(bool, yes);
        QFETCH(QStringList, answers);
        QFETCH(int, asked);
        QFETCH(bool, written);
        QFETCH(QDate, data);
        QFETCH(QString, descrizione);
        QFETCH(qint64, importo);
        QFETCH(int, km);
        QFETCH(QString, refusal);

        loadAndSelect();
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        queueInputs(answers);
        w->CreateCostoFromAttivita();

        QCOMPARE(f->dialogs.callsOf(QStringLiteral("input")).size(), asked);
        const QList<CostoRec> c = costs();
        QCOMPARE(c.size(), written ? 1 : 0);
        QCOMPARE(w->Lists().ListView_Costi->itemCount(), written ? 1 : 0);
        if (written) {
            QCOMPARE(values::toQDate(c[0].Data), data);
            QCOMPARE(c[0].Descrizione, descrizione);
            QCOMPARE(c[0].TipoCosto, QStringLiteral("Officina"));
            QCOMPARE(c[0].Importo, values::Currency(importo));
            QCOMPARE(c[0].Km, km);
        }
        const QStringList notices = MainFixture::popupTexts(2);
        QCOMPARE(notices.size(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty())
            QVERIFY2(notices[0].contains(refusal), qPrintable(notices[0]));
        // The cost editor's empty boxes receive "0" once the user confirms, whatever follows.
        QCOMPARE(costoImporto.text(), yes ? QStringLiteral("0") : QString());
        QCOMPARE(costoKm.text(), yes ? QStringLiteral("0") : QString());
    }

    void costBoxesWithTextKeepIt() {
        loadAndSelect();
        costoImporto.setText(QStringLiteral("5,00"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        w->CreateCostoFromAttivita();
        QCOMPARE(costoImporto.text(), QStringLiteral("5,00"));
        QCOMPARE(costoKm.text(), QStringLiteral("0"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("notice"); // "" for none
        QTest::newRow("no vehicle") << "none" << GetText("156");
        QTest::newRow("new activity being entered") << "new" << GetText("157");
        QTest::newRow("no row selected") << "unselected" << QString();
    }

    void refusals() {
        QFETCH(QString, state);
        QFETCH(QString, notice);
        if (state != QLatin1String("none"))
            loadAndSelect();
        if (state == QLatin1String("new"))
            w->Attivita().NewAttivita();
        if (state == QLatin1String("unselected"))
            w->Lists().ListView_AttivitaProgrammate->selectRow(-1);
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        queueInputs({"02/07/2024", "x", "y", "1", "2"});
        w->CreateCostoFromAttivita();

        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(costs().isEmpty());
        QCOMPARE(MainFixture::popupTexts(2), notice.isEmpty() ? QStringList() : QStringList{notice});
        QVERIFY(costoImporto.text().isEmpty());
    }
};

QTEST_MAIN(TestCostFromActivity)
#include "test_cost_from_activity.moc"
