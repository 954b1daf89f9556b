// The fuel-records editor on the real main window: insert with the odometer question, update,
// undo, delete, the automatic total, the fuel type remembered per plate, the boxes' reading of odd
// input, a row click, a database locked by another program and an odometer reading that fails
// after its fuel record was stored.

#include "support/MainFixture.h"
#include "support/WriteLock.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"
#include "records/SchedeCarburanteEditor.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kTarga = QStringLiteral("AB123CD");

template <typename Rec, typename Open, typename Read>
QList<Rec> stored(Open open, Read read, const char* idField, qint32 Rec::*id) {
    QList<Rec> out;
    const Recordset rs = open(out);
    out.clear();
    for (qint32 i = 0; i < rs.RecordCount(); ++i)
        out << read(rs.at(i, QString::fromLatin1(idField)).toInt());
    std::sort(out.begin(), out.end(), [id](const Rec& a, const Rec& b) { return a.*id < b.*id; });
    return out;
}

} // namespace

class TestSchedeEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    qint32 idVeicolo = 0;

    SchedeCarburanteEditor& ed() { return w->SchedeCarburante(); }
    QLineEdit* box(int i) { return ed().Text_SchedaCarb[i]; }
    ListView& list() { return *w->Lists().ListView_SchedeCarburante; }

    QList<SchedaCarburanteRec> schede() {
        VeltranovaSDK& sdk = f->sdk();
        return stored<SchedaCarburanteRec>([&](auto& a) { return sdk.OpenSchedeCarburante(kTarga, a); },
                                           [&](qint32 id) { return sdk.ReadSchedaCarburante(id); }, "IDRifornimento",
                                           &SchedaCarburanteRec::IDRifornimento);
    }
    QList<RilevamentoKMRec> readings() {
        VeltranovaSDK& sdk = f->sdk();
        return stored<RilevamentoKMRec>([&](auto& a) { return sdk.OpenRilevamentiKM(kTarga, a); },
                                        [&](qint32 id) { return sdk.ReadRilevamentoKM(id); }, "IDRilevamento",
                                        &RilevamentoKMRec::IDRilevamento);
    }

    void open() {
        idVeicolo = f->addVehicle(kTarga);
        w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
    }

    qint32 addScheda(qint32 km, float quantita, values::Currency prezzo, values::Currency totale) {
        SchedaCarburanteRec s;
        s.IDVeicolo = idVeicolo;
        s.Carburante = QStringLiteral("Gasolio");
        s.DataRifornimento = values::fromQDate(QDate(2024, 2, 1));
        s.Quantita = quantita;
        s.PrezzoUnitario = prezzo;
        s.Totale = totale;
        s.Km = km;
        s.Driver = QStringLiteral("Anna");
        s.Supplier = QStringLiteral("Q8");
        f->sdk().WriteSchedaCarburante(s);
        return s.IDRifornimento;
    }

    void clickRow(qint32 id) {
        const int row = list().findItem(QStringLiteral("ID:%1").arg(id));
        QVERIFY(row >= 0);
        list().clickItem(row);
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() {
        w.reset();
        f.reset();
    }
    void init() {
        w.reset();
        f->reset();
    }

    void insertWithReading_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("km");
        QTest::newRow("yes") << true << "12000";
        QTest::newRow("no") << false << "12000";
        QTest::newRow("thousands point") << true << "15.050";
        // Asked, but a reading of 0 km is refused as the odometer editor refuses it.
        QTest::newRow("zero km still asks") << true << "0";
    }
    void insertWithReading() {
        QFETCH(bool, yes);
        QFETCH(QString, km);
        open();
        ed().ButtonPlus_New_SchedaCarburante->click();
        QVERIFY(w->ModoNuovaScheda);
        QCOMPARE(w->SmartTab_Main->selectedTab(), 5);
        QCOMPARE(values::toQDateTime(ed().DTPicker_SchedaCarb->value()), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        box(0)->setText(QStringLiteral("Gasolio"));
        QTest::keyClicks(box(1), QStringLiteral("Mario"));
        box(2)->clear();
        QTest::keyClicks(box(2), QStringLiteral("40.5"));
        box(3)->clear();
        QTest::keyClicks(box(3), QStringLiteral("1,859"));
        QCOMPARE(box(4)->text(), QStringLiteral("75,29"));
        box(5)->setText(km);
        box(6)->setText(QStringLiteral("Q8"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().ButtonPlus_Save_SchedaCarburante->click();

        const QList<SchedaCarburanteRec> s = schede();
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].Carburante, QStringLiteral("Gasolio"));
        QCOMPARE(s[0].Driver, QStringLiteral("Mario"));
        QCOMPARE(s[0].Quantita, 40.5f);
        QCOMPARE(s[0].PrezzoUnitario, values::Currency(18590));
        QCOMPARE(s[0].Totale, values::Currency(752900));
        const int kmRead = km == QLatin1String("15.050") ? 15050 : km.toInt();
        QCOMPARE(s[0].Km, kmRead);
        QCOMPARE(s[0].Supplier, QStringLiteral("Q8"));
        QCOMPARE(s[0].IDVeicolo, idVeicolo);
        QCOMPARE(list().itemCount(), 1);
        QVERIFY(!w->ModoNuovaScheda);
        QCOMPARE(sharedSettingsStore().GetStringValue(kTarga), QStringLiteral("Gasolio"));

        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text,
                 QStringLiteral("Desideri inserire anche un rilevamento km per la data 15/mar/2024 e km ") +
                     QString::number(kmRead) + QStringLiteral("?"));
        QCOMPARE(calls[0].title, QStringLiteral("Creazione automatica rilevamento km"));
        QCOMPARE(calls[0].icon, dialogs::Icon::Question);

        const bool reading = yes && kmRead > 0;
        const QList<RilevamentoKMRec> r = readings();
        QCOMPARE(r.size(), reading ? 1 : 0);
        QCOMPARE(w->Lists().ListView_RilevamentiKM->itemCount(), reading ? 1 : 0);
        if (reading) {
            QCOMPARE(r[0].KMRilevati, kmRead);
            QCOMPARE(values::toQDate(r[0].Data), QDate(2024, 3, 15));
            QCOMPARE(r[0].Driver, QString());
        }
        QVERIFY(!w->ModoNuovoRilevamento);
        QCOMPARE(MainFixture::popupTexts(2), yes && !reading ? QStringList{GetText("145")} : QStringList());
    }

    void total_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total"); // what the total box shows after the price is typed
        QTest::newRow("whole") << "2"
                               << "1,5"
                               << "3";
        QTest::newRow("two decimals") << "40.5"
                                      << "1,859"
                                      << "75,29";
        QTest::newRow("half to even") << "0.125"
                                      << "1"
                                      << "0,12";
        QTest::newRow("price with a point") << "2"
                                            << "1.5"
                                            << "3";
        QTest::newRow("blanks in the quantity") << "1 0"
                                                << "2"
                                                << "20";
        QTest::newRow("empty quantity keeps") << ""
                                              << "1,5"
                                              << "keep";
        QTest::newRow("letters keep") << "abc"
                                      << "1,5"
                                      << "keep";
        QTest::newRow("price letters keep") << "2"
                                            << "abc"
                                            << "keep";
        QTest::newRow("product too large keeps") << "1e300"
                                                 << "1e300"
                                                 << "keep";
    }
    void total() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, total);
        open();
        ed().NewSchedaCarburante();
        box(4)->setText(QStringLiteral("keep"));
        box(2)->setText(quantity);
        // The quantity alone does not recompute it.
        QCOMPARE(box(4)->text(), QStringLiteral("keep"));
        box(3)->setText(price);
        QCOMPARE(box(4)->text(), total);
    }

    void boxes_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("km");
        QTest::addColumn<float>("storedQuantity");
        QTest::addColumn<qint64>("storedPrice");
        QTest::addColumn<int>("storedKm"); // -1: an error notice, nothing stored
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0.0f << qint64(0) << 0;
        QTest::newRow("letters") << "abc"
                                 << "abc"
                                 << "abc" << 0.0f << qint64(0) << -1;
        QTest::newRow("point") << "1.6"
                               << "1.6"
                               << "1.6" << 1.6f << qint64(16000) << 2;
        // A comma typed into the quantity is its decimal separator, as into the price.
        QTest::newRow("comma") << "2,5"
                               << "2,5"
                               << "2,5" << 2.5f << qint64(25000) << 2;
        QTest::newRow("blank inside") << "12 000"
                                      << "12 000"
                                      << "12 000" << 12000.0f << qint64(120000000) << 12000;
        QTest::newRow("italian forms") << "40,5"
                                       << "1.859"
                                       << "15.000" << 40.5f << qint64(18590) << 15000;
        QTest::newRow("largest km") << "1"
                                    << "1"
                                    << "2147483647" << 1.0f << qint64(10000) << 2147483647;
        QTest::newRow("km beyond 32 bits") << "1"
                                           << "1"
                                           << "2147483648" << 0.0f << qint64(0) << -1;
        // Far beyond any quantity or km: the save fails.
        QTest::newRow("beyond a double") << "1e400"
                                         << "0"
                                         << "1e400" << 0.0f << qint64(0) << -1;
    }
    void boxes() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, km);
        QFETCH(float, storedQuantity);
        QFETCH(qint64, storedPrice);
        QFETCH(int, storedKm);
        open();
        ed().NewSchedaCarburante();
        box(2)->setText(quantity);
        box(3)->setText(price);
        box(5)->setText(km);
        // The odometer question comes only after a stored record.
        if (storedKm >= 0)
            f->dialogs.queueAnswer(dialogs::Answer::No);
        const bool saved = ed().SaveSchedaCarburante();
        const QList<SchedaCarburanteRec> s = schede();
        if (storedKm < 0) {
            QVERIFY(!saved);
            QVERIFY(s.isEmpty());
            QCOMPARE(MainFixture::popupTexts(2).size(), 1);
            QVERIFY(w->ModoNuovaScheda);
            QCOMPARE(box(5)->text(), km);
            return;
        }
        QVERIFY(saved);
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].Quantita, storedQuantity);
        QCOMPARE(s[0].PrezzoUnitario.tenThousandths(), storedPrice);
        QCOMPARE(s[0].Km, storedKm);
    }

    void refusals_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert") << "save" << true << GetText("282");
        QTest::newRow("update") << "save" << false << GetText("286");
        QTest::newRow("new") << "new" << false << GetText("279");
    }
    void refusals() {
        QFETCH(QString, operation);
        QFETCH(bool, isNew);
        QFETCH(QString, message);
        w = f->newMain();
        MainFixture::clearPopups();
        w->ModoNuovaScheda = isNew;
        box(5)->setText(QStringLiteral("100"));
        if (operation == QLatin1String("save"))
            ed().SaveSchedaCarburante();
        else
            ed().NewSchedaCarburante();
        QCOMPARE(MainFixture::popups().size(), 1);
        QCOMPARE(MainFixture::popups()[0].message, message);
        QCOMPARE(MainFixture::popups()[0].kind, 2);
        QCOMPARE(w->ModoNuovaScheda, isNew);
        QCOMPARE(box(5)->text(), QStringLiteral("100"));
        // Delete without a vehicle does nothing.
        ed().DeleteSchedaCarburante();
        QCOMPARE(MainFixture::popups().size(), 1);
        QVERIFY(f->dialogs.calls().isEmpty());
    }

    void plateNotStored_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert") << true << GetText("283");
        QTest::newRow("update") << false << GetText("287");
    }
    void plateNotStored() {
        QFETCH(bool, isNew);
        QFETCH(QString, message);
        open();
        f->sdk().RemoveVeicolo(kTarga);
        w->ModoNuovaScheda = isNew;
        ed().SaveSchedaCarburante();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{message + kTarga + QStringLiteral("!")});
        QVERIFY(f->dialogs.calls().isEmpty());
    }

    void rememberedFuelType() {
        f->addVehicle(QStringLiteral("ZZ999ZZ"));
        open();
        ed().NewSchedaCarburante();
        QCOMPARE(box(0)->text(), QString());
        box(0)->setText(QStringLiteral("Metano"));
        f->dialogs.queueAnswer(dialogs::Answer::No);
        QVERIFY(ed().SaveSchedaCarburante());
        ed().NewSchedaCarburante();
        QCOMPARE(box(0)->text(), QStringLiteral("Metano"));
        box(0)->setText(QStringLiteral("GPL"));
        ed().ButtonPlus_Undo_SchedaCarburante->click();
        QVERIFY(w->ModoNuovaScheda);
        QCOMPARE(box(0)->text(), QStringLiteral("Metano"));
        QCOMPARE(w->focusWidget(), ed().DTPicker_SchedaCarb);
        // Each plate has its own.
        MainFixture::clickPlate(*w, QStringLiteral("ZZ999ZZ"));
        ed().NewSchedaCarburante();
        QCOMPARE(box(0)->text(), QString());
    }

    void newWhilePendingNoKeepsTyping() {
        open();
        ed().NewSchedaCarburante();
        box(5)->setText(QStringLiteral("777"));
        f->dialogs.queueAnswer(dialogs::Answer::No);
        ed().NewSchedaCarburante();
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text, GetText("280"));
        QCOMPARE(calls[0].title, GetText("281"));
        QCOMPARE(box(5)->text(), QStringLiteral("777"));
        QVERIFY(w->ModoNuovaScheda);
    }

    void showAndSaveBack() {
        open();
        // A stored total that is not quantity x price: the stored one is shown.
        const qint32 id = addScheda(5000, 12.3f, values::Currency(18590), values::Currency(999999));
        w->Lists().LoadSchedeCarburante();
        clickRow(id);
        QCOMPARE(values::toQDate(ed().DTPicker_SchedaCarb->value()), QDate(2024, 2, 1));
        QCOMPARE(box(0)->text(), QStringLiteral("Gasolio"));
        QCOMPARE(box(1)->text(), QStringLiteral("Anna"));
        QCOMPARE(box(2)->text(), QStringLiteral("12,3"));
        QCOMPARE(box(3)->text(), QStringLiteral("1,859"));
        QCOMPARE(box(4)->text(), QStringLiteral("99,9999"));
        QCOMPARE(box(5)->text(), QStringLiteral("5000"));
        QCOMPARE(box(6)->text(), QStringLiteral("Q8"));
        const SchedaCarburanteRec before = schede()[0];
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(ed().UpdateSchedaCarburante());
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text, GetText("289") + values::dateToText(before.DataRifornimento) + QStringLiteral("?"));
        QCOMPARE(calls[0].title, GetText("290"));
        // Saved back unchanged, and no odometer reading offered.
        QCOMPARE(schede()[0], before);
        QVERIFY(readings().isEmpty());
        QCOMPARE(sharedSettingsStore().GetStringValue(kTarga), QStringLiteral("Gasolio"));
    }

    void update_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void update() {
        QFETCH(bool, yes);
        open();
        ed().SaveSchedaCarburante();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("288")});
        const qint32 id = addScheda(5000, 10.0f, values::Currency(20000), values::Currency(200000));
        w->Lists().LoadSchedeCarburante();
        clickRow(id);
        box(5)->setText(QStringLiteral("6000"));
        box(0)->setText(QStringLiteral("GPL"));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().SaveSchedaCarburante();
        QCOMPARE(schede()[0].Km, yes ? 6000 : 5000);
        QCOMPARE(sharedSettingsStore().GetStringValue(kTarga), yes ? QStringLiteral("GPL") : QString());
        QCOMPARE(box(5)->text(), QStringLiteral("6000"));
        QVERIFY(!w->ModoNuovaScheda);
    }

    void remove_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void remove() {
        QFETCH(bool, yes);
        open();
        ed().DeleteSchedaCarburante();
        QVERIFY(f->dialogs.calls().isEmpty());
        const qint32 id = addScheda(5000, 10.0f, values::Currency(20000), values::Currency(200000));
        w->Lists().LoadSchedeCarburante();
        clickRow(id);
        const values::Date picked = ed().DTPicker_SchedaCarb->value();
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().ButtonPlus_Delete_SchedaCarburante->click();
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text, GetText("284") + values::dateToText(picked) + QStringLiteral("?"));
        QCOMPARE(calls[0].title, GetText("285"));
        QCOMPARE(schede().size(), yes ? 0 : 1);
        QCOMPARE(list().itemCount(), yes ? 0 : 1);
        // Clearing leaves every number box at "0" and the date alone.
        QCOMPARE(box(5)->text(), yes ? QStringLiteral("0") : QStringLiteral("5000"));
        if (yes) {
            for (int i : {2, 3, 4, 5})
                QCOMPARE(box(i)->text(), QStringLiteral("0"));
            for (int i : {0, 1, 6})
                QCOMPARE(box(i)->text(), QString());
        }
        QCOMPARE(ed().DTPicker_SchedaCarb->value(), picked);
    }

    void saveWhileLocked() {
        open();
        ed().NewSchedaCarburante();
        box(0)->setText(QStringLiteral("Metano"));
        box(5)->setText(QStringLiteral("300"));
        {
            WriteLock lock(f->databaseFile());
            QVERIFY(!ed().SaveSchedaCarburante());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popups().size(), 1);
        }
        QVERIFY(schede().isEmpty());
        QVERIFY(f->dialogs.calls().isEmpty());
        QVERIFY(w->ModoNuovaScheda);
        QCOMPARE(box(0)->text(), QStringLiteral("Metano"));
        QCOMPARE(box(5)->text(), QStringLiteral("300"));
        QCOMPARE(sharedSettingsStore().GetStringValue(kTarga), QString());
    }

    void readingFailsAfterFuelRecord() {
        open();
        {
            // Another program refuses every new reading.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
            db.setDatabaseName(f->databaseFile());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER no_readings BEFORE INSERT ON RilevamentiKM "
                                                      "BEGIN SELECT RAISE(ABORT, 'letture bloccate'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("trigger"));
        ed().NewSchedaCarburante();
        box(5)->setText(QStringLiteral("4000"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        QVERIFY(ed().SaveSchedaCarburante());
        QCOMPARE(MainFixture::popupTexts(1).size(), 1);
        QVERIFY(readings().isEmpty());
        // The fuel record is stored and listed, and the next Save does not store it again.
        QCOMPARE(schede().size(), 1);
        QCOMPARE(list().itemCount(), 1);
        QVERIFY(!w->ModoNuovaScheda);
        ed().SaveSchedaCarburante();
        QCOMPARE(schede().size(), 1);
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("288")});
    }
};

QTEST_MAIN(TestSchedeEditor)
#include "test_schede_editor.moc"
