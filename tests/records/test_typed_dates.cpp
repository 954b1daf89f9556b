// A date typed whole into the date box of every editor, the box entered with a click, then left in
// each of the ways a user leaves it (a click on Salva, which takes no focus; Save from the
// keyboard; Tab; Enter; a click into another box; the program setting the box meanwhile; a text
// that is no date; Escape), and what the database file then holds. The test runs under the C
// locale and again under it_IT.UTF-8 (see CMakeLists.txt).

#include "support/EditorFixture.h"

#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "platform/TabStrip.h"
#include "records/AttivitaEditor.h"
#include "records/CostiEditor.h"
#include "records/PartiUsuraEditor.h"
#include "records/RilevamentiEditor.h"
#include "records/SchedeCarburanteEditor.h"

#include <functional>

namespace {

const QString kTarga = QStringLiteral("AB123CD");
// The date each box holds before the user types, and the one typed.
const QDate kBefore(2025, 5, 5);
const QDate kTyped(2026, 7, 1);

struct Editor {
    const char* name;
    int tab;
    const char* table;
    const char* column;
    // A tick the editor sets when the user changes the date (nullptr: none).
    const char* tick;
    // Starts a new record with its other boxes filled; gives the date box.
    std::function<DatePicker*(Main&, MainFixture&)> start;
    // Another box of the same editor.
    std::function<QLineEdit*(Main&)> otherBox;
    // The editor's Salva button; nullptr where saving is a command of the vehicle bar.
    std::function<ButtonPlus*(Main&)> saveButton;
    // Saves as the editor's Save command does, with the answers its questions need queued.
    std::function<void(Main&, MainFixture&)> save;
};

void startNew(MainFixture& f, RecordEditor& e) {
    if (e.isNew())
        f.dialogs.queueAnswer(dialogs::Answer::Yes);
    e.New();
}

PartiUsuraEditor& wearParts(Main& w) {
    return *w.findChild<PartiUsuraEditor*>();
}
CostiEditor& costs(Main& w) {
    return *w.findChild<CostiEditor*>();
}

const QList<Editor>& editors() {
    static const QList<Editor> list{
        {"activity", AttivitaEditor::kTab, "[Attivita Programmate]", "DataScadenza", "UsaData",
         [](Main& w, MainFixture& f) {
             startNew(f, w.Attivita());
             w.Attivita().Text_Attivita_programmata[0]->setText(QStringLiteral("Olio"));
             return w.Attivita().DTPicker_Programmata;
         },
         [](Main& w) { return w.Attivita().Text_Attivita_programmata[0]; },
         [](Main& w) { return w.Attivita().ButtonPlus_Save_Attivita; },
         [](Main& w, MainFixture&) { w.Attivita().SaveAttivita(); }},
        {"odometer", 2, "RilevamentiKM", "Data", nullptr,
         [](Main& w, MainFixture& f) {
             startNew(f, w.Rilevamenti());
             w.Rilevamenti().Text_KmRilevati->setText(QStringLiteral("15.000"));
             return w.Rilevamenti().DTPicker_KmRilevati;
         },
         [](Main& w) { return w.Rilevamenti().Text_KmRilevati; },
         [](Main& w) { return w.Rilevamenti().ButtonPlus_Save_Rilevamento; },
         [](Main& w, MainFixture&) { w.Rilevamenti().SaveRilevamentoKM(); }},
        {"fuel", 5, "SchedeCarburante", "DataRifornimento", nullptr,
         [](Main& w, MainFixture& f) {
             startNew(f, w.SchedeCarburante());
             w.SchedeCarburante().Text_SchedaCarb[2]->setText(QStringLiteral("40,5"));
             // No automatic odometer reading.
             f.dialogs.queueAnswer(dialogs::Answer::No);
             return w.SchedeCarburante().DTPicker_SchedaCarb;
         },
         [](Main& w) { return w.SchedeCarburante().Text_SchedaCarb[2]; },
         [](Main& w) { return w.SchedeCarburante().ButtonPlus_Save_SchedaCarburante; },
         [](Main& w, MainFixture&) { w.SchedeCarburante().SaveSchedaCarburante(); }},
        {"wear part", 6, "PartiUsuraRilevamenti", "Data", nullptr,
         [](Main& w, MainFixture& f) {
             startNew(f, wearParts(w));
             wearParts(w).Text_PartiUsura[2]->setText(QStringLiteral("Gomme"));
             wearParts(w).Text_PartiUsura[0]->setText(QStringLiteral("1.000"));
             return wearParts(w).DTPicker_PartiUsura;
         },
         [](Main& w) { return wearParts(w).Text_PartiUsura[2]; },
         [](Main& w) { return wearParts(w).ButtonPlus_Save_ParteUsura; },
         [](Main& w, MainFixture&) { wearParts(w).SaveParteUsura(); }},
        {"cost", 4, "Costi", "Data", nullptr,
         [](Main& w, MainFixture& f) {
             startNew(f, costs(w));
             costs(w).Text_Costi[0]->setText(QStringLiteral("Gomme"));
             costs(w).Text_Costi[2]->setText(QStringLiteral("250"));
             return costs(w).DTPicker_Costi;
         },
         [](Main& w) { return costs(w).Text_Costi[0]; }, [](Main& w) { return costs(w).ButtonPlus_Save_Costo; },
         [](Main& w, MainFixture&) { costs(w).SaveCosto(); }},
        {"vehicle", 0, "Veicoli", "Data_Acquisto", nullptr,
         [](Main& w, MainFixture&) {
             if (!w.ModoNuovoVeicolo)
                 w.NewVeicolo();
             w.Text_Veicolo[7]->setText(QStringLiteral("ZZ999ZZ"));
             for (int box : {21, 22, 23, 24, 25})
                 w.Text_Veicolo[box]->setText(QStringLiteral("0"));
             // The page of the dates.
             w.SmartTab_VeicoloDettagli->selectTab(1);
             return w.DTPicker_Veicoli[2];
         },
         [](Main& w) { return w.Text_Veicolo[9]; }, [](Main&) { return nullptr; },
         [](Main& w, MainFixture&) { w.SaveVeicolo(); }},
    };
    return list;
}

QDate storedDay(const QString& file, const QString& table, const QString& column) {
    const QVariant v = editortest::newestInFile(file, table, column);
    return v.typeId() == QMetaType::QString ? QDate::fromString(v.toString().left(10), Qt::ISODate)
                                            : values::toQDate(values::Date(v.toDouble()));
}

// The editing line of a date box, clicked on the year as a user clicks into it.
QLineEdit* clickYear(DatePicker* picker) {
    auto* line = picker->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() * 3 / 4, line->height() / 2));
    return line;
}

QString shown(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TestTypedDates : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void typedThenLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QDate>("stored");
        QTest::newRow("click on Salva") << "1/7/26"
                                        << "button" << kTyped;
        QTest::newRow("Save through the editor") << "1/7/26"
                                                 << "save" << kTyped;
        QTest::newRow("Tab") << "1/7/26"
                             << "tab" << kTyped;
        QTest::newRow("Enter") << "01/07/2026"
                               << "enter" << kTyped;
        QTest::newRow("click into another box") << "010726"
                                                << "box" << kTyped;
        QTest::newRow("set from code, then typed again") << "1/7/26"
                                                         << "code" << kTyped;
        QTest::newRow("no such date, Tab") << "31/02/2026"
                                           << "tab" << kBefore;
        QTest::newRow("no date at all, Tab") << "1/7/261/7/26"
                                             << "tab" << kBefore;
        QTest::newRow("no date at all, click on Salva") << "1/7/261/7/26"
                                                        << "button" << kBefore;
        QTest::newRow("Escape") << "1/7/26"
                                << "escape" << kBefore;
    }

    void typedThenLeft() {
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QDate, stored);
        qint32 idVeicolo = 0;
        auto w = editortest::windowWithVehicle(*f, kTarga, idVeicolo);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (const Editor& e : editors()) {
            const QString what = QString::fromLatin1(e.name);
            ButtonPlus* button = e.saveButton(*w);
            if (leave == QLatin1String("button") && !button)
                continue;
            MainFixture::clearPopups();
            w->SelectTab(e.tab);
            DatePicker* picker = e.start(*w, *f);
            picker->setValue(values::fromQDateTime(QDateTime(kBefore, QTime(10, 30))));
            QVERIFY2(picker->isVisible() && picker->isEnabled(), qPrintable(what));
            QLineEdit* line = clickYear(picker);
            QVERIFY2(picker->hasFocus(), qPrintable(what));
            QTest::keyClicks(picker, typed);
            // What is typed shows as it is typed.
            QVERIFY2(line->text() == typed, qPrintable(what + QStringLiteral(": ") + line->text()));
            bool saved = false;
            if (leave == QLatin1String("button")) {
                QTest::mouseClick(button, Qt::LeftButton);
                saved = true;
            } else if (leave == QLatin1String("save")) {
                e.save(*w, *f);
                saved = true;
            } else if (leave == QLatin1String("tab")) {
                QTest::keyClick(picker, Qt::Key_Tab);
                QVERIFY2(!picker->hasFocus(), qPrintable(what));
            } else if (leave == QLatin1String("enter")) {
                QTest::keyClick(picker, Qt::Key_Return);
            } else if (leave == QLatin1String("box")) {
                QTest::mouseClick(e.otherBox(*w), Qt::LeftButton);
            } else if (leave == QLatin1String("escape")) {
                QTest::keyClick(picker, Qt::Key_Escape);
            } else if (leave == QLatin1String("code")) {
                // The program sets the box while the user types (a record shown, Nuova): that date
                // is the box's, and the next typing starts a fresh text.
                const QDate set(2024, 2, 29);
                picker->setValue(values::fromQDate(set));
                QVERIFY2(line->text() == shown(set), qPrintable(what + QStringLiteral(": ") + line->text()));
                QVERIFY2(values::toQDate(picker->value()) == set, qPrintable(what));
                clickYear(picker);
                QTest::keyClicks(picker, typed);
                QVERIFY2(line->text() == typed, qPrintable(what + QStringLiteral(": ") + line->text()));
                QTest::keyClick(picker, Qt::Key_Tab);
            }
            if (!saved) {
                QVERIFY2(line->text() == shown(stored), qPrintable(what + QStringLiteral(": ") + line->text()));
                QVERIFY2(values::toQDate(picker->value()) == stored, qPrintable(what));
                e.save(*w, *f);
            }
            QVERIFY2(MainFixture::popupTexts(1).isEmpty() && MainFixture::popupTexts(2).isEmpty(), qPrintable(what));
            const QDate day = storedDay(f->databaseFile(), QString::fromLatin1(e.table), QString::fromLatin1(e.column));
            QVERIFY2(day == stored, qPrintable(what + QStringLiteral(": ") + day.toString(Qt::ISODate)));
            // A date the user typed is his change of the box, whichever way he left it.
            if (e.tick) {
                const bool ticked = editortest::newestInFile(f->databaseFile(), QString::fromLatin1(e.table),
                                                             QString::fromLatin1(e.tick))
                                        .toInt() != 0;
                QVERIFY2(ticked == (stored == kTyped),
                         qPrintable(what + QStringLiteral(": ") + QString::fromLatin1(e.tick)));
            }
        }
    }
};

QTEST_MAIN(TestTypedDates)
#include "test_typed_dates.moc"
