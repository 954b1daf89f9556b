// The odometer-readings editor on the real main window: insert (also by Enter in the km box),
// update, undo, delete, the refusals and questions, the km box's reading of odd input, a row
// click, the unit caption and a database locked by another program.

#include "support/MainFixture.h"
#include "support/WriteLock.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

const QString kTarga = QStringLiteral("AB123CD");

// The vehicle's readings in the order they were stored.
QList<RilevamentoKMRec> storedReadings(VeltranovaSDK& sdk) {
    QList<RilevamentoKMRec> out;
    const Recordset rs = sdk.OpenRilevamentiKM(kTarga, out);
    out.clear();
    for (qint32 i = 0; i < rs.RecordCount(); ++i)
        out << sdk.ReadRilevamentoKM(rs.at(i, QStringLiteral("IDRilevamento")).toInt());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.IDRilevamento < b.IDRilevamento; });
    return out;
}

} // namespace

class TestRilevamentiEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    qint32 idVeicolo = 0;

    RilevamentiEditor& ed() { return w->Rilevamenti(); }
    ListView& list() { return *w->Lists().ListView_RilevamentiKM; }

    // A vehicle with readings of these km, loaded in a new window.
    void openWith(const QList<qint32>& km) {
        idVeicolo = f->addVehicle(kTarga);
        for (int i = 0; i < km.size(); ++i)
            f->addReading(idVeicolo, QDate(2024, 1, 1 + i), km[i]);
        w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        MainFixture::clearPopups();
        f->dialogs.clearCalls();
    }

    void clickRowOf(qint32 km) {
        for (int r = 0; r < list().itemCount(); ++r)
            if (list().subItem(r, QStringLiteral("KMRilevati")) == QString::number(km)) {
                list().clickItem(r);
                return;
            }
        QFAIL("no row with those km");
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

    void insertTypedReading() {
        openWith({});
        ed().NewRilevamentoKM();
        QVERIFY(w->ModoNuovoRilevamento);
        QCOMPARE(w->SmartTab_Main->selectedTab(), 2);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("0"));
        // New sets the date and the time of day.
        QCOMPARE(values::toQDateTime(ed().DTPicker_KmRilevati->value()), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        ed().Text_KmRilevati->clear();
        QTest::keyClicks(ed().Text_KmRilevati, QStringLiteral("12 500"));
        QTest::keyClicks(ed().Text_KmRilevati_Conducente, QStringLiteral("Mario"));
        ed().ButtonPlus_Save_Rilevamento->click();
        const QList<RilevamentoKMRec> r = storedReadings(f->sdk());
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].KMRilevati, 12500);
        QCOMPARE(r[0].Driver, QStringLiteral("Mario"));
        QCOMPARE(r[0].IDVeicolo, idVeicolo);
        QCOMPARE(values::toQDate(r[0].Data), QDate(2024, 3, 15));
        QCOMPARE(list().itemCount(), 1);
        QVERIFY(!w->ModoNuovoRilevamento);
        // The editor keeps what was typed; a second Save is an update of the selected row.
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("12 500"));
        ed().SaveRilevamentoKM();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("208")});
        QCOMPARE(storedReadings(f->sdk()).size(), 1);
    }

    void kmBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // -1: refused with message 145; -2: an error notice
        QTest::newRow("letters") << "abc" << -2;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("negative") << "-5" << -1;
        QTest::newRow("point three") << "0.3" << -1;
        QTest::newRow("comma three") << "0,3" << -1;
        QTest::newRow("half to even down") << "12.5" << 12;
        QTest::newRow("half to even up") << "13.5" << 14;
        QTest::newRow("point groups three digits") << "1.250" << 1250;
        QTest::newRow("point rounds") << "1.6" << 2;
        QTest::newRow("decimal comma") << "2,5" << 2;
        QTest::newRow("blank inside") << "12 000" << 12000;
        QTest::newRow("trailing letters") << "12abc" << -2;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("beyond 32 bits") << "2147483648" << -2;
        QTest::newRow("beyond a double") << "1e400" << -2;
    }
    void kmBox() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        openWith({});
        ed().NewRilevamentoKM();
        ed().Text_KmRilevati->setText(typed);
        const bool saved = ed().SaveRilevamentoKM();
        const QList<RilevamentoKMRec> r = storedReadings(f->sdk());
        if (stored >= 0) {
            QVERIFY(saved);
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].KMRilevati, stored);
            return;
        }
        QVERIFY(!saved);
        QVERIFY(r.isEmpty());
        QVERIFY(w->ModoNuovoRilevamento);
        QCOMPARE(ed().Text_KmRilevati->text(), typed);
        if (stored == -1) {
            QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("145")});
        } else {
            QCOMPARE(MainFixture::popupTexts(2).size(), 1);
            QVERIFY(MainFixture::popupTexts(1).isEmpty());
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("message");
        QTest::newRow("insert") << "save" << true << GetText("143");
        QTest::newRow("update") << "save" << false << GetText("207");
        QTest::newRow("delete") << "delete" << false << GetText("183");
        QTest::newRow("new") << "new" << false << GetText("214");
    }
    void refusals() {
        QFETCH(QString, operation);
        QFETCH(bool, isNew);
        QFETCH(QString, message);
        w = f->newMain();
        MainFixture::clearPopups();
        w->ModoNuovoRilevamento = isNew;
        ed().Text_KmRilevati->setText(QStringLiteral("100"));
        if (operation == QLatin1String("save"))
            ed().SaveRilevamentoKM();
        else if (operation == QLatin1String("delete"))
            ed().DeleteRilevamentoKM();
        else
            ed().NewRilevamentoKM();
        QCOMPARE(MainFixture::popups().size(), 1);
        QCOMPARE(MainFixture::popups()[0].message, message);
        QCOMPARE(MainFixture::popups()[0].secs, qint16(10));
        QCOMPARE(MainFixture::popups()[0].kind, 2);
        QCOMPARE(w->ModoNuovoRilevamento, isNew);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("100"));
    }

    void undoWithoutVehicle() {
        w = f->newMain();
        ed().Text_KmRilevati->setText(QStringLiteral("100"));
        ed().Text_KmRilevati_Conducente->setText(QStringLiteral("Mario"));
        ed().UndoRilevamentoKM();
        QVERIFY(w->ModoNuovoRilevamento);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("0"));
        QCOMPARE(ed().Text_KmRilevati_Conducente->text(), QString());
        QCOMPARE(w->focusWidget(), ed().DTPicker_KmRilevati);
    }

    void plateNotStored() {
        openWith({});
        f->sdk().RemoveVeicolo(kTarga);
        ed().NewRilevamentoKM();
        ed().Text_KmRilevati->setText(QStringLiteral("100"));
        ed().SaveRilevamentoKM();
        QCOMPARE(MainFixture::popupTexts(2), QStringList{GetText("144") + kTarga + QStringLiteral("!")});
        QVERIFY(w->ModoNuovoRilevamento);
    }

    void newWhilePending_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the typing") << false;
        QTest::newRow("yes starts afresh") << true;
    }
    void newWhilePending() {
        QFETCH(bool, yes);
        openWith({});
        ed().NewRilevamentoKM();
        ed().Text_KmRilevati->setText(QStringLiteral("777"));
        w->SelectTab(0);
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().ButtonPlus_New_Rilevamento->click();
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text, GetText("215"));
        QCOMPARE(calls[0].title, GetText("216"));
        QCOMPARE(calls[0].icon, dialogs::Icon::Question);
        QVERIFY(w->ModoNuovoRilevamento);
        QCOMPARE(ed().Text_KmRilevati->text(), yes ? QStringLiteral("0") : QStringLiteral("777"));
        QCOMPARE(w->SmartTab_Main->selectedTab(), yes ? 2 : 0);
    }

    void update_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("no") << false << "900" << 200;
        QTest::newRow("yes") << true << "900" << 900;
        QTest::newRow("empty saves 0") << true << "" << 0;
    }
    void update() {
        QFETCH(bool, yes);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        openWith({100, 200});
        clickRowOf(200);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("200"));
        // A fuel record stored behind the window's back shows up only if every list is reloaded.
        SchedaCarburanteRec s;
        s.IDVeicolo = idVeicolo;
        s.Km = 5;
        f->sdk().WriteSchedaCarburante(s);
        ed().Text_KmRilevati->setText(typed);
        ed().DTPicker_KmRilevati->setValue(values::fromQDate(QDate(2024, 2, 10)));
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().ButtonPlus_Save_Rilevamento->click();
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text,
                 GetText("209") + values::dateToText(values::fromQDate(QDate(2024, 1, 2))) + QStringLiteral("?"));
        QCOMPARE(calls[0].title, GetText("210"));
        const QList<RilevamentoKMRec> r = storedReadings(f->sdk());
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].KMRilevati, stored);
        QCOMPARE(r[1].Data, values::fromQDate(yes ? QDate(2024, 2, 10) : QDate(2024, 1, 2)));
        QCOMPARE(r[0].KMRilevati, 100);
        QCOMPARE(w->Lists().ListView_SchedeCarburante->itemCount(), yes ? 1 : 0);
        QVERIFY(!w->ModoNuovoRilevamento);
        QVERIFY(MainFixture::popups().isEmpty());
    }

    void remove_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void remove() {
        QFETCH(bool, yes);
        openWith({100, 200});
        ed().DeleteRilevamentoKM();
        QVERIFY(f->dialogs.calls().isEmpty());
        clickRowOf(100);
        f->dialogs.queueAnswer(yes ? dialogs::Answer::Yes : dialogs::Answer::No);
        ed().ButtonPlus_Delete_Rilevamento->click();
        const auto calls = f->dialogs.callsOf(QStringLiteral("message"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].text,
                 GetText("184") + values::dateToText(values::fromQDate(QDate(2024, 1, 1))) + QStringLiteral(" ?"));
        QCOMPARE(calls[0].title, GetText("185"));
        const QList<RilevamentoKMRec> r = storedReadings(f->sdk());
        QCOMPARE(r.size(), yes ? 1 : 2);
        QCOMPARE(r.last().KMRilevati, 200);
        QCOMPARE(list().itemCount(), yes ? 1 : 2);
        QCOMPARE(ed().Text_KmRilevati->text(), yes ? QStringLiteral("0") : QStringLiteral("100"));
    }

    void enterAlwaysInserts() {
        openWith({100});
        clickRowOf(100);
        QCOMPARE(values::toQDate(ed().DTPicker_KmRilevati->value()), QDate(2024, 1, 1));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        ed().Text_KmRilevati->setFocus();
        // The whole text is selected on focus: typing replaces it.
        QCOMPARE(ed().Text_KmRilevati->selectedText(), QStringLiteral("100"));
        QTest::keyClicks(ed().Text_KmRilevati, QStringLiteral("150"));
        QTest::keyClick(ed().Text_KmRilevati, Qt::Key_Return);
        const QList<RilevamentoKMRec> r = storedReadings(f->sdk());
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].KMRilevati, 100);
        QCOMPARE(r[1].KMRilevati, 150);
        QVERIFY(f->dialogs.calls().isEmpty());
    }

    void rowClickWhileNewIsRefused() {
        openWith({100});
        ed().NewRilevamentoKM();
        ed().Text_KmRilevati->setText(QStringLiteral("5"));
        list().clickItem(0);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("5"));
        QCOMPARE(MainFixture::popups().size(), 1);
        QVERIFY(MainFixture::popups()[0].message.startsWith(QStringLiteral("E' già in inserimento")));
    }

    void unitCaptionAndVehicleClear() {
        VeicoloRec v;
        v.Targa = kTarga;
        v.UnitaDistanza = QStringLiteral("<b>mi");
        QVERIFY(f->sdk().WriteVeicolo(v));
        w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        QCOMPARE(ed().Label_KmRilevati[1]->text(), QStringLiteral("<b>mi") + GetText("318"));
        QCOMPARE(ed().Label_KmRilevati[1]->textFormat(), Qt::PlainText);
        // Clearing the vehicle editor brings the reading's date to today, without a time.
        ed().NewRilevamentoKM();
        w->ClearVeicolo();
        QCOMPARE(ed().DTPicker_KmRilevati->value(), values::fromQDate(QDate(2024, 3, 15)));
    }

    void saveWhileLocked() {
        openWith({100});
        ed().NewRilevamentoKM();
        ed().Text_KmRilevati->setText(QStringLiteral("300"));
        ed().Text_KmRilevati_Conducente->setText(QStringLiteral("Anna"));
        {
            WriteLock lock(f->databaseFile());
            QVERIFY(!ed().SaveRilevamentoKM());
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
            QCOMPARE(MainFixture::popups().size(), 1);
        }
        QCOMPARE(storedReadings(f->sdk()).size(), 1);
        QVERIFY(w->ModoNuovoRilevamento);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("300"));
        QCOMPARE(ed().Text_KmRilevati_Conducente->text(), QStringLiteral("Anna"));
        // The same save goes through once the lock is gone.
        QVERIFY(ed().SaveRilevamentoKM());
        QCOMPARE(storedReadings(f->sdk()).size(), 2);
    }

    void deleteWhileLocked() {
        openWith({100});
        clickRowOf(100);
        {
            WriteLock lock(f->databaseFile());
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            ed().DeleteRilevamentoKM();
            QCOMPARE(MainFixture::popupTexts(1).size(), 1);
        }
        QCOMPARE(storedReadings(f->sdk()).size(), 1);
        QCOMPARE(ed().Text_KmRilevati->text(), QStringLiteral("100"));
        QCOMPARE(list().itemCount(), 1);
    }
};

QTEST_MAIN(TestRilevamentiEditor)
#include "test_rilevamenti_editor.moc"
