// The vehicle editor fed what users really type: odd characters, long texts, extreme numbers and
// dates, and command sequences that leave no vehicle current.

#include "support/MainFixture.h"

#include "platform/DatePicker.h"
#include "platform/ExplorerBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

class TestVehicleOddInput : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;

    // The editor's text boxes that the save writes as typed.
    static QList<int> textBoxes() { return {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}; }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        f->reset();
        w = f->newMain();
        MainFixture::clearPopups();
    }
    void cleanup() { w.reset(); }

    void oddTextsComeBackAsTyped_data() {
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes and backslash") << QStringLiteral("AB'1\"2\\") << QStringLiteral("l'auto \"blu\" \\n");
        QTest::newRow("like wildcards") << QStringLiteral("A%_B") << QStringLiteral("100% _x_");
        QTest::newRow("emoji") << QStringLiteral("🚗12") << QStringLiteral("Fiat 🚗 Ünïcødé");
        QTest::newRow("control characters") << QStringLiteral("AB\t12")
                                            << QStringLiteral("a\x01"
                                                              "b\x1f"
                                                              "c");
        QTest::newRow("blanks around") << QStringLiteral("  AB12  ") << QStringLiteral("  x  ");
        QTest::newRow("long") << QString(300, QLatin1Char('P')) << QString(10000, QLatin1Char('z'));
    }
    void oddTextsComeBackAsTyped() {
        QFETCH(QString, targa);
        QFETCH(QString, text);
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(targa);
        for (int i : textBoxes())
            w->Text_Veicolo[i]->setText(text + QString::number(i));
        w->SaveAndReloadVeicolo();
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        QCOMPARE(w->TargaCorrente(), targa);
        QVERIFY(!w->ModoNuovoVeicolo);
        QCOMPARE(w->Text_Veicolo[7]->text(), targa);
        for (int i : textBoxes())
            QCOMPARE(w->Text_Veicolo[i]->text(), text + QString::number(i));
        // A second window finds it again in its bar and loads it.
        w.reset();
        w = f->newMain();
        MainFixture::clickPlate(*w, targa);
        QCOMPARE(w->TargaCorrente(), targa);
        QCOMPARE(w->Text_Veicolo[1]->text(), text + QStringLiteral("1"));
    }

    void extremeNumbers_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("km max") << 22 << QStringLiteral("2147483647") << true << QStringLiteral("2147483647");
        QTest::newRow("km over max") << 22 << QStringLiteral("2147483648") << false << QString();
        QTest::newRow("km negative") << 22 << QStringLiteral("-5") << true << QStringLiteral("-5");
        QTest::newRow("km 1e400") << 22 << QStringLiteral("1e400") << false << QString();
        QTest::newRow("km text") << 23 << QStringLiteral("tanti") << false << QString();
        QTest::newRow("km 12,5.3") << 25 << QStringLiteral("12,5.3") << false << QString();
        QTest::newRow("consumption 1e400") << 24 << QStringLiteral("1e400") << false << QString();
        QTest::newRow("consumption nan") << 24 << QStringLiteral("nan") << false << QString();
        QTest::newRow("consumption inf") << 24 << QStringLiteral("inf") << false << QString();
        QTest::newRow("consumption 1e38") << 24 << QStringLiteral("1e38") << false << QString();
        QTest::newRow("cost huge") << 21 << QStringLiteral("99999999999999999999") << false << QString();
        QTest::newRow("cost 1e400") << 21 << QStringLiteral("1e400") << false << QString();
        QTest::newRow("cost text") << 21 << QStringLiteral("tanto") << false << QString();
    }
    void extremeNumbers() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("AB123CD"));
        w->Text_Veicolo[box]->setText(typed);
        w->SaveAndReloadVeicolo();
        QCOMPARE(f->sdk().ExistsVeicolo(QStringLiteral("AB123CD")), accepted);
        if (!accepted) {
            QCOMPARE(MainFixture::popupTexts(2).size(), 1);
            QCOMPARE(w->Text_Veicolo[box]->text(), typed);
            QVERIFY(w->ModoNuovoVeicolo);
            return;
        }
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        if (!shown.isEmpty())
            QCOMPARE(w->Text_Veicolo[box]->text(), shown);
        // What the editor shows saves again unchanged.
        const QString again = w->Text_Veicolo[box]->text();
        MainFixture::clearPopups();
        w->SaveAndReloadVeicolo();
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        QCOMPARE(w->Text_Veicolo[box]->text(), again);
    }

    void extremeDates_data() {
        QTest::addColumn<QDate>("date");
        QTest::newRow("1900") << QDate(1900, 1, 1);
        QTest::newRow("1899 base") << QDate(1899, 12, 30);
        QTest::newRow("1601") << QDate(1601, 1, 1);
        QTest::newRow("9999") << QDate(9999, 12, 31);
        QTest::newRow("29 Feb") << QDate(2024, 2, 29);
    }
    void extremeDates() {
        QFETCH(QDate, date);
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("AB123CD"));
        for (DatePicker* p : w->DTPicker_Veicoli)
            p->setValue(values::fromQDate(date));
        w->SaveAndReloadVeicolo();
        QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(MainFixture::popupTexts(1).join(QLatin1Char('|'))));
        for (DatePicker* p : w->DTPicker_Veicoli) {
            QCOMPARE(values::toQDate(p->value()), date);
            QCOMPARE(p->date(), date);
        }
    }

    void markupInUnitsIsShownAsText() {
        VeicoloRec v;
        v.Targa = QStringLiteral("AB123CD");
        v.UnitaDistanza = QStringLiteral("<b>mi");
        v.UnitaCapacita = QStringLiteral("<i>gal");
        v.Data_Possesso = values::fromQDate(QDate(2023, 3, 15));
        QVERIFY(f->sdk().WriteVeicolo(v));
        w.reset();
        w = f->newMain();
        MainFixture::clickPlate(*w, QStringLiteral("AB123CD"));
        for (const QString& name : {QStringLiteral("Label_Veicolo_20"), QStringLiteral("Label_Veicolo_22"),
                                    QStringLiteral("Label_Veicolo_36")}) {
            auto* label = w->findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            QVERIFY2(label->text().contains(QLatin1String("<b>mi")), qPrintable(label->text()));
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void sequencesWithoutAVehicle() {
        // No vehicle at all: every command and F5 refuse or do nothing, nothing crashes.
        w->SaveAndReloadVeicolo();
        w->DuplicateVeicolo();
        w->DeleteVeicolo();
        QTest::keyClick(w.get(), Qt::Key_F5);
        QCOMPARE(w->TargaCorrente(), QString());
        QCOMPARE(f->sdk().CountVeicoli(), 0);
        QVERIFY(MainFixture::popupTexts(1).isEmpty());
    }

    void newDeleteNewSave() {
        f->addVehicle(QStringLiteral("AA111AA"));
        w.reset();
        w = f->newMain();
        w->NewVeicolo();
        w->Text_Veicolo[7]->setText(QStringLiteral("BB222BB"));
        w->SaveAndReloadVeicolo();
        QCOMPARE(w->TargaCorrente(), QStringLiteral("BB222BB"));
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        w->DeleteVeicolo();
        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("BB222BB")));
        QCOMPARE(w->TargaCorrente(), QStringLiteral("AA111AA"));
        QCOMPARE(w->Text_Veicolo[7]->text(), QStringLiteral("AA111AA"));
        // Saving now writes the vehicle that is shown, not the deleted one.
        w->SaveAndReloadVeicolo();
        QVERIFY(!f->sdk().ExistsVeicolo(QStringLiteral("BB222BB")));
        QCOMPARE(f->sdk().CountVeicoli(), 1);
        // Duplicating twice gives two new vehicles with the shown vehicle's data.
        for (const QString& p : {QStringLiteral("CC1"), QStringLiteral("CC2")}) {
            f->dialogs.queueAnswer(dialogs::Answer::Yes);
            f->dialogs.queueInput(p);
            w->DuplicateVeicolo();
            QCOMPARE(w->TargaCorrente(), p);
            QCOMPARE(f->sdk().ReadVeicolo(p).Marca, QStringLiteral("Fiat"));
        }
        QCOMPARE(f->sdk().CountVeicoli(), 3);
        QCOMPARE(f->sdk().ReadVeicolo(QStringLiteral("AA111AA")).Targa, QStringLiteral("AA111AA"));
    }
};

QTEST_MAIN(TestVehicleOddInput)
#include "test_vehicle_odd_input.moc"
