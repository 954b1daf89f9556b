// What a user types into the number boxes of every editor and prompt, key by key, and what the
// database file then holds: one table of typed texts, each typed into one box of each kind of each
// editor. The test runs under the C locale and again under it_IT.UTF-8 (see CMakeLists.txt): the
// desktop's locale changes nothing. Then every editor's shown record, saved back unchanged, stores
// the same values.

#include "support/EditorFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "records/AttivitaEditor.h"
#include "records/CostiEditor.h"
#include "records/PartiUsuraEditor.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"
#include "records/SchedeCarburanteEditor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <functional>

namespace {

const QString kTarga = QStringLiteral("AB123CD");

// How a box reads what was typed.
enum class Kind {
    Whole,    // km and intervals, rounded half to even
    Positive, // a km that must be above 0 once rounded (odometer reading, wear-part start)
    Floor,    // the km prompt of a cost from an activity, rounded down
    Amount,   // four decimals
    Quantity, // a Single
};

struct Box {
    const char* name;
    Kind kind;
    const char* table;
    const char* column;
    // Starts a new record with the other boxes filled; gives the box to type into (nullptr for a
    // prompt, whose answer is queued instead).
    std::function<QLineEdit*(Main&, MainFixture&, const QString& typed)> start;
    std::function<void(Main&, MainFixture&)> save;
};

// The editor into the new-record state, a new record it holds already dropped.
void startNew(MainFixture& f, RecordEditor& e) {
    if (e.isNew())
        f.dialogs.queueAnswer(dialogs::Answer::Yes);
    e.New();
}

// A new vehicle with its number boxes as a new vehicle has them ("0").
void startVehicle(Main& w, int plate) {
    if (!w.ModoNuovoVeicolo)
        w.NewVeicolo();
    w.Text_Veicolo[7]->setText(QStringLiteral("ZZ%1").arg(plate));
    for (int box : {21, 22, 23, 24, 25})
        w.Text_Veicolo[box]->setText(QStringLiteral("0"));
}

const QList<Box>& boxes() {
    static int plates = 0;
    static const QList<Box> list{
        {"activity km", Kind::Whole, "[Attivita Programmate]", "KMScadenza",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.Attivita());
             w.Attivita().Text_Attivita_programmata[0]->setText(QStringLiteral("Olio"));
             return w.Attivita().Text_Attivita_programmata[3];
         },
         [](Main& w, MainFixture&) { w.Attivita().SaveAttivita(); }},
        {"activity amount", Kind::Amount, "[Attivita Programmate]", "Importo",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.Attivita());
             w.Attivita().Text_Attivita_programmata[0]->setText(QStringLiteral("Olio"));
             return w.Attivita().Text_Attivita_programmata[4];
         },
         [](Main& w, MainFixture&) { w.Attivita().SaveAttivita(); }},
        {"activity every km", Kind::Whole, "[Attivita Programmate]", "OgniKm",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.Attivita());
             w.Attivita().Text_Attivita_programmata[0]->setText(QStringLiteral("Olio"));
             return w.Attivita().Text_Attivita_programmata[7];
         },
         [](Main& w, MainFixture&) { w.Attivita().SaveAttivita(); }},
        {"odometer km", Kind::Positive, "RilevamentiKM", "KMRilevati",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.Rilevamenti());
             return w.Rilevamenti().Text_KmRilevati;
         },
         [](Main& w, MainFixture&) { w.Rilevamenti().SaveRilevamentoKM(); }},
        {"fuel quantity", Kind::Quantity, "SchedeCarburante", "Quantita",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.SchedeCarburante());
             return w.SchedeCarburante().Text_SchedaCarb[2];
         },
         [](Main& w, MainFixture& f) {
             f.dialogs.queueAnswer(dialogs::Answer::No);
             w.SchedeCarburante().SaveSchedaCarburante();
         }},
        {"fuel unit price", Kind::Amount, "SchedeCarburante", "PrezzoUnitario",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.SchedeCarburante());
             return w.SchedeCarburante().Text_SchedaCarb[3];
         },
         [](Main& w, MainFixture& f) {
             f.dialogs.queueAnswer(dialogs::Answer::No);
             w.SchedeCarburante().SaveSchedaCarburante();
         }},
        {"fuel km", Kind::Whole, "SchedeCarburante", "Km",
         [](Main& w, MainFixture& f, const QString&) {
             startNew(f, w.SchedeCarburante());
             return w.SchedeCarburante().Text_SchedaCarb[5];
         },
         [](Main& w, MainFixture& f) {
             f.dialogs.queueAnswer(dialogs::Answer::No);
             w.SchedeCarburante().SaveSchedaCarburante();
         }},
        {"wear-part km start", Kind::Positive, "PartiUsuraRilevamenti", "KMInizio",
         [](Main& w, MainFixture& f, const QString&) {
             auto* e = w.findChild<PartiUsuraEditor*>();
             startNew(f, *e);
             e->Text_PartiUsura[2]->setText(QStringLiteral("Gomme"));
             return e->Text_PartiUsura[0];
         },
         [](Main& w, MainFixture&) { w.findChild<PartiUsuraEditor*>()->SaveParteUsura(); }},
        {"cost amount", Kind::Amount, "Costi", "Importo",
         [](Main& w, MainFixture& f, const QString&) {
             auto* e = w.findChild<CostiEditor*>();
             startNew(f, *e);
             e->Text_Costi[0]->setText(QStringLiteral("Gomme"));
             return e->Text_Costi[2];
         },
         [](Main& w, MainFixture&) { w.findChild<CostiEditor*>()->SaveCosto(); }},
        {"cost km", Kind::Whole, "Costi", "Km",
         [](Main& w, MainFixture& f, const QString&) {
             auto* e = w.findChild<CostiEditor*>();
             startNew(f, *e);
             e->Text_Costi[0]->setText(QStringLiteral("Gomme"));
             return e->Text_Costi[3];
         },
         [](Main& w, MainFixture&) { w.findChild<CostiEditor*>()->SaveCosto(); }},
        {"cost from activity: amount prompt", Kind::Amount, "Costi", "Importo",
         [](Main&, MainFixture& f, const QString& typed) {
             f.dialogs.queueAnswer(dialogs::Answer::Yes);
             for (const QString& a : {QStringLiteral("1/7/26"), QStringLiteral("Tagliando"), QStringLiteral("Officina"),
                                      typed, QStringLiteral("0")})
                 f.dialogs.queueInput(a);
             return nullptr;
         },
         [](Main& w, MainFixture&) { w.CreateCostoFromAttivita(); }},
        {"cost from activity: km prompt", Kind::Floor, "Costi", "Km",
         [](Main&, MainFixture& f, const QString& typed) {
             f.dialogs.queueAnswer(dialogs::Answer::Yes);
             for (const QString& a : {QStringLiteral("1/7/26"), QStringLiteral("Tagliando"), QStringLiteral("Officina"),
                                      QStringLiteral("0"), typed})
                 f.dialogs.queueInput(a);
             return nullptr;
         },
         [](Main& w, MainFixture&) { w.CreateCostoFromAttivita(); }},
        // The vehicle editor last: a vehicle saved becomes the current one.
        {"vehicle starting km", Kind::Whole, "Veicoli", "KmIniziali",
         [](Main& w, MainFixture&, const QString&) {
             startVehicle(w, ++plates);
             return w.Text_Veicolo[22];
         },
         [](Main& w, MainFixture&) { w.SaveVeicolo(); }},
        {"vehicle purchase cost", Kind::Amount, "Veicoli", "CostoAcquisto",
         [](Main& w, MainFixture&, const QString&) {
             startVehicle(w, ++plates);
             return w.Text_Veicolo[21];
         },
         [](Main& w, MainFixture&) { w.SaveVeicolo(); }},
        {"vehicle consumption", Kind::Quantity, "Veicoli", "ConsumoMedio",
         [](Main& w, MainFixture&, const QString&) {
             startVehicle(w, ++plates);
             return w.Text_Veicolo[24];
         },
         [](Main& w, MainFixture&) { w.SaveVeicolo(); }},
    };
    return list;
}

// The rows of a table and the value of `column` in its newest row, read from the file itself.
struct Stored {
    int rows = 0;
    QVariant newest;
};
Stored readFile(const QString& file, const QString& table, const QString& column) {
    const QVariant rows = editortest::fileValue(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    if (!rows.isValid())
        qFatal("cannot count %s", qPrintable(table));
    return {rows.toInt(), editortest::newestInFile(file, table, column)};
}

// What the file holds for a number read as `read` by a box of kind `kind`; nullopt when the save
// must be refused.
std::optional<double> expected(Kind kind, double read) {
    if (std::isnan(read))
        return std::nullopt;
    switch (kind) {
    case Kind::Amount:
        return values::currencyToDouble(values::currencyFromDouble(read).value());
    case Kind::Quantity:
        return values::shortestDecimal(float(read));
    case Kind::Floor:
        read = std::floor(read);
        break;
    default:
        read = values::roundHalfEven(read);
        break;
    }
    if (read > 2147483647.0 || read < -2147483648.0 || (kind == Kind::Positive && read <= 0))
        return std::nullopt;
    return read;
}

// Every row of a table as the file holds it, in the order of its keys.
QList<QVariantList> rowsOf(const QString& file, const QString& table) {
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(file));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
            qFatal("cannot read %s", qPrintable(table));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return rows;
}

} // namespace

class TestTypedBoxes : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void typedIntoEveryBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("whole");   // as a km box reads it, before rounding; nan: no number
        QTest::addColumn<double>("decimal"); // as an amount, price or quantity box reads it
        const double no = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("1.234,56") << "1.234,56" << 1234.56 << 1234.56;
        QTest::newRow("1.234.567") << "1.234.567" << 1234567.0 << 1234567.0;
        QTest::newRow("40,5") << "40,5" << 40.5 << 40.5;
        QTest::newRow("15.000") << "15.000" << 15000.0 << 15.0;
        QTest::newRow("14.200") << "14.200" << 14200.0 << 14.2;
        QTest::newRow("1.6") << "1.6" << 1.6 << 1.6;
        QTest::newRow("12.50") << "12.50" << 12.5 << 12.5;
        QTest::newRow("1.859") << "1.859" << 1859.0 << 1.859;
        QTest::newRow("0,3") << "0,3" << 0.3 << 0.3;
        QTest::newRow("28.500,00") << "28.500,00" << 28500.0 << 28500.0;
        QTest::newRow("99999999999") << "99999999999" << 99999999999.0 << 99999999999.0;
        QTest::newRow("12abc") << "12abc" << no << no;
        QTest::newRow("letters") << "molti" << no << no;
        QTest::newRow("two commas") << "1,2,3" << no << no;
    }

    void typedIntoEveryBox() {
        QFETCH(QString, typed);
        QFETCH(double, whole);
        QFETCH(double, decimal);
        qint32 idVeicolo = 0;
        auto w = editortest::windowWithVehicle(*f, kTarga, idVeicolo);
        // The activity a cost is made from, selected in its list.
        AttivitaRec a = f->newActivity(idVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Manutenzione"));
        f->sdk().WriteAttivita(a);
        w->Lists().RefreshDatiVeicolo();

        for (const Box& b : boxes()) {
            const QString what = QString::fromLatin1(b.name);
            const Stored before =
                readFile(f->databaseFile(), QString::fromLatin1(b.table), QString::fromLatin1(b.column));
            MainFixture::clearPopups();
            f->dialogs.clearQueued();
            QLineEdit* box = b.start(*w, *f, typed);
            if (box) {
                box->clear();
                box->setFocus();
                QTest::keyClicks(box, typed);
            } else {
                // A prompt: its answers are queued; the activity is chosen in its list.
                w->Attivita().setNew(false);
                editortest::selectRecord(*w->Lists().ListView_AttivitaProgrammate, a.IDAttivitaProgrammata);
            }
            b.save(*w, *f);
            const Stored after =
                readFile(f->databaseFile(), QString::fromLatin1(b.table), QString::fromLatin1(b.column));
            const std::optional<double> stored =
                expected(b.kind, b.kind == Kind::Amount || b.kind == Kind::Quantity ? decimal : whole);
            if (stored) {
                QVERIFY2(after.rows == before.rows + 1, qPrintable(what));
                QVERIFY2(after.newest.toDouble() == *stored,
                         qPrintable(what + QStringLiteral(": ") + after.newest.toString()));
                QVERIFY2(MainFixture::popupTexts(1).isEmpty() && MainFixture::popupTexts(2).isEmpty(),
                         qPrintable(what));
                continue;
            }
            // Refused: nothing written, the reason shown, the text still in the box.
            QVERIFY2(after.rows == before.rows, qPrintable(what));
            if (box)
                QVERIFY2(box->text() == typed, qPrintable(what));
            // A notice the user reads (an error popup shows only where to report it).
            QVERIFY2(MainFixture::popupTexts(1).isEmpty(), qPrintable(what));
            const QStringList said = MainFixture::popupTexts(2);
            QVERIFY2(said.size() == 1, qPrintable(what));
            if (std::isnan(whole))
                QVERIFY2(said.first().contains(QLatin1Char('"') + typed + QLatin1Char('"')),
                         qPrintable(what + QStringLiteral(": ") + said.first()));
        }
    }

    // A record shown in its editor and saved back as it shows stores what it held, in every editor.
    void shownRecordsSaveBackUnchanged_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("activity") << "[Attivita Programmate]";
        QTest::newRow("odometer reading") << "RilevamentiKM";
        QTest::newRow("fuel record") << "SchedeCarburante";
        QTest::newRow("wear-part reading") << "PartiUsuraRilevamenti";
        QTest::newRow("cost") << "Costi";
        QTest::newRow("vehicle") << "Veicoli";
    }
    void shownRecordsSaveBackUnchanged() {
        QFETCH(QString, table);
        f->reset();
        VeicoloRec v;
        v.Targa = kTarga;
        v.Marca = QStringLiteral("Fiat");
        v.CostoAcquisto = values::Currency(285001234); // 28.500,1234
        v.KmIniziali = 15000;
        v.KmPrevistiMese = 1250;
        v.ConsumoMedio = 6.35f;
        v.ProspettivaVitaKm = 250000;
        v.Usato = true;
        v.Attivo = true;
        f->sdk().WriteVeicolo(v);
        AttivitaRec a = f->newActivity(v.IDVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Manutenzione"));
        a.Importo = values::Currency(12345600);
        a.KMScadenza = 15000;
        a.OgniKm = 20000;
        a.OgniMesi = 12;
        a.PreavvisoKm = 1500;
        a.PreavvisoGiorni = 30;
        a.Periodica = a.UsaData = a.UsaKm = true;
        a.DataScadenza = values::fromQDate(QDate(2026, 7, 1));
        f->sdk().WriteAttivita(a);
        f->addReading(v.IDVeicolo, QDate(2024, 3, 1), 14200);
        SchedaCarburanteRec fuel;
        fuel.IDVeicolo = v.IDVeicolo;
        fuel.DataRifornimento = values::fromQDate(QDate(2024, 3, 2));
        fuel.Carburante = QStringLiteral("Gasolio");
        fuel.Quantita = 40.57f;
        fuel.PrezzoUnitario = values::Currency(18590);
        fuel.Totale = values::Currency(754200);
        fuel.Km = 15050;
        f->sdk().WriteSchedaCarburante(fuel);
        ParteUsuraRec parte;
        parte.Descrizione = QStringLiteral("Gomme");
        parte.Attiva = true;
        parte.Rilevamenti.append({.KMInizio = 14200, .KMFine = 38500, .Data = values::fromQDate(QDate(2024, 3, 3))});
        QVERIFY(f->sdk().AddParteUsura(parte, kTarga));
        CostoRec c;
        c.IDVeicolo = v.IDVeicolo;
        c.Data = values::fromQDate(QDate(2024, 3, 4));
        c.Descrizione = QStringLiteral("Gomme");
        c.Importo = values::Currency(12345678);
        c.Km = 14500;
        f->sdk().WriteCosto(c);

        auto w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        const QList<QVariantList> before = rowsOf(f->databaseFile(), table);
        QCOMPARE(before.size(), 1);
        RecordLists& lists = w->Lists();
        const auto click = [](ListView& list) {
            QVERIFY(list.itemCount() == 1);
            list.clickItem(0);
        };
        f->dialogs.queueAnswer(dialogs::Answer::Yes);
        if (table == QLatin1String("[Attivita Programmate]")) {
            click(*lists.ListView_AttivitaProgrammate);
            QVERIFY(w->Attivita().SaveAttivita());
        } else if (table == QLatin1String("RilevamentiKM")) {
            click(*lists.ListView_RilevamentiKM);
            QVERIFY(w->Rilevamenti().SaveRilevamentoKM());
        } else if (table == QLatin1String("SchedeCarburante")) {
            click(*lists.ListView_SchedeCarburante);
            QVERIFY(w->SchedeCarburante().SaveSchedaCarburante());
        } else if (table == QLatin1String("PartiUsuraRilevamenti")) {
            click(*lists.ListView_PartiUsuraRilevamenti);
            QVERIFY(w->findChild<PartiUsuraEditor*>()->SaveParteUsura());
        } else if (table == QLatin1String("Costi")) {
            click(*lists.ListView_Costi);
            QVERIFY(w->findChild<CostiEditor*>()->UpdateCosto());
        } else {
            f->dialogs.clearQueued();
            QVERIFY(w->SaveVeicolo());
        }
        QCOMPARE(MainFixture::popupTexts(1), QStringList());
        QCOMPARE(rowsOf(f->databaseFile(), table), before);
    }
};

QTEST_MAIN(TestTypedBoxes)
#include "test_typed_boxes.moc"
