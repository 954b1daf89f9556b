// The vehicle sheet laid out from a real database: its document (blocks, tables, totals, title,
// logo, footer) and its pages (italics), the print options, the date filter and odd plates.

#include "support/MainFixture.h"

#include "interfaces/services/AppConfig.h"
#include "reports/ReportOptions.h"
#include "reports/SchedaVeicolo.h"
#include "reports/SectionReports.h"

#include <QTest>

using namespace report;

namespace {

values::Date day(int y, int m, int d) {
    return values::fromQDate(QDate(y, m, d));
}

const Table* table(const PageModel& m, const QString& title) {
    for (const Block& b : m.document.blocks)
        if (const Table* t = std::get_if<Table>(&b); t && t->title == title)
            return t;
    return nullptr;
}

QStringList tableTitles(const PageModel& m) {
    QStringList out;
    for (const Block& b : m.document.blocks)
        if (const Table* t = std::get_if<Table>(&b))
            out << t->title;
    return out;
}

// "caption=shown" of every field of the block.
QStringList blockFields(const PageModel& m, const QString& heading) {
    QStringList out;
    for (const Block& b : m.document.blocks)
        if (const FieldBlock* f = std::get_if<FieldBlock>(&b); f && f->heading == heading)
            for (const QList<Field>& row : f->rows)
                for (const Field& field : row)
                    out << field.caption + QLatin1Char('=') + field.shown;
    return out;
}

QStringList column(const Table& t, int c) {
    QStringList out;
    for (const TableRow& r : t.rows)
        out << r.shown.value(c);
    return out;
}

// The printed texts of every page and whether each is in italics.
QList<std::pair<QString, bool>> printed(const PageModel& m) {
    QList<std::pair<QString, bool>> out;
    for (const Page& p : m.pages)
        for (const PageItem& item : p.items)
            if (const TextItem* t = std::get_if<TextItem>(&item))
                out.append({t->text, t->italic});
    return out;
}

} // namespace

class TestSchedaVeicolo : public QObject {
    Q_OBJECT

    MainFixture fx;
    qint32 m_id = 0;

    void addCost(const QString& descrizione, values::Date data, qint32 km, values::Currency importo) {
        CostoRec c;
        c.IDVeicolo = m_id;
        c.Descrizione = descrizione;
        c.TipoCosto = QStringLiteral("Tasse");
        c.Data = data;
        c.Km = km;
        c.Importo = importo;
        fx.sdk().WriteCosto(c);
    }

    void addFuel(values::Date data, float quantita, values::Currency totale) {
        SchedaCarburanteRec s;
        s.IDVeicolo = m_id;
        s.Carburante = QStringLiteral("Gasolio");
        s.DataRifornimento = data;
        s.Quantita = quantita;
        s.PrezzoUnitario = values::Currency(18590);
        s.Totale = totale;
        s.Km = 12500;
        fx.sdk().WriteSchedaCarburante(s);
    }

    void addDeadline(const QString& nome, values::Date scadenza, bool fatta) {
        AttivitaRec a;
        a.IDVeicolo = m_id;
        a.TipoAttivita.Attivita = nome;
        a.TipoAttivita.Tipo = QStringLiteral("Manutenzione");
        qint32 add = -1;
        a.TipoAttivita.ID = fx.sdk().GetIDTipoAttivita(a.TipoAttivita, add);
        a.DataScadenza = scadenza;
        a.UsaData = true;
        a.Importo = values::Currency(500000);
        a.Controllata = fatta;
        fx.sdk().WriteAttivita(a);
    }

    // A vehicle with records of every kind: the dated ones on 31/12/2023, 1/1/2024 and 31/1/2024.
    void fullVehicle(const QString& targa, const QString& marca = QStringLiteral("Fiat")) {
        m_id = fx.addVehicle(targa, marca);
        VeicoloRec v = fx.sdk().ReadVeicolo(targa);
        v.Data_Costruzione = day(2019, 3, 5);
        v.Cilindrata = QStringLiteral("1242");
        v.Informazioni_attuale_proprietario = QStringLiteral("Via Roma 1");
        QVERIFY(fx.sdk().WriteVeicolo(v));
        const values::Date days[] = {day(2023, 12, 31), day(2024, 1, 1), day(2024, 1, 31)};
        for (int i = 0; i < 3; ++i) {
            addCost(QStringLiteral("Costo %1").arg(i + 1), days[i], 12000 + i, values::Currency(12345000 * (i + 1)));
            addFuel(days[i], 40.6f, values::Currency(754800));
            fx.addReading(m_id, values::toQDate(days[i]), 12345 + i);
        }
        addDeadline(QStringLiteral("Revisione"), day(2024, 1, 10), true);
        addDeadline(QStringLiteral("Tagliando"), day(2024, 1, 20), false);
        ParteUsuraRec p;
        p.Descrizione = QStringLiteral("Freni");
        p.Attiva = true;
        p.Rilevamenti = {RilevamentoParteUsuraRec{.KMInizio = 1000, .KMFine = 5000, .Data = day(2023, 6, 1)}};
        QVERIFY(fx.sdk().AddParteUsura(p, targa));
        ParteUsuraRec old;
        old.Descrizione = QStringLiteral("Frizione");
        old.Rilevamenti = {RilevamentoParteUsuraRec{.KMInizio = 0, .KMFine = 90000, .Data = day(2022, 6, 1)}};
        QVERIFY(fx.sdk().AddParteUsura(old, targa));
    }

private slots:
    void init() {
        fx.reset();
        printOptions() = PrintOptions();
        FiltroDataReport() = FiltroDataRec();
    }

    void sheetShowsEveryBlockAndSection() {
        fullVehicle(QStringLiteral("AB123CD"));
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));

        QCOMPARE(m.document.titleLines,
                 QStringList({QStringLiteral("Fiat Panda - AB123CD"), QStringLiteral("12.347 Km")}));
        QVERIFY(blockFields(m, QStringLiteral("Dati identificativi")).contains(QStringLiteral("Marca=Fiat")));
        QVERIFY(blockFields(m, QStringLiteral("Dati tecnici")).contains(QStringLiteral("Cilindrata=1242")));
        const QStringList stats = blockFields(m, QStringLiteral("Statistiche"));
        QVERIFY2(stats.contains(QStringLiteral("Costruz.=05-mar-2019")), qPrintable(stats.join(u'|')));
        QVERIFY2(stats.contains(QStringLiteral("Possesso=15/03/2023")), qPrintable(stats.join(u'|')));
        // Dates never entered print nothing, with or without a format.
        QVERIFY2(stats.contains(QStringLiteral("Immatr.=")), qPrintable(stats.join(u'|')));
        QVERIFY2(stats.contains(QStringLiteral("Acquisto=")), qPrintable(stats.join(u'|')));
        QVERIFY2(!stats.join(u'|').contains(QLatin1String("1899")), qPrintable(stats.join(u'|')));
        QCOMPARE(blockFields(m, QStringLiteral("Dati proprietà")).value(1), QStringLiteral("Info=Via Roma 1"));
        QCOMPARE(m.document.footer, QStringLiteral("Stampato il 15/mar/2024 con Veltranova (") +
                                        appconfig::withoutScheme(appconfig::web().home) + QStringLiteral(")"));

        QCOMPARE(tableTitles(m), QStringList({QStringLiteral("Costi"), QStringLiteral("Schede carburante"),
                                              QStringLiteral("Scadenze a data"), QStringLiteral("Scadenze a distanze"),
                                              QStringLiteral("Rilevazioni"), QStringLiteral("Schede parti usura"),
                                              QStringLiteral("Schede parti usura")}));
        const Table* costs = table(m, QStringLiteral("Costi"));
        QCOMPARE(costs->columns.size(), 5);
        QCOMPARE(costs->columns[3].caption, QStringLiteral("Distanza"));
        // The last entered first.
        QCOMPARE(column(*costs, 0),
                 QStringList({QStringLiteral("Costo 3"), QStringLiteral("Costo 2"), QStringLiteral("Costo 1")}));
        QCOMPARE(costs->rows[0].shown,
                 QStringList({QStringLiteral("Costo 3"), QStringLiteral("Tasse"), QStringLiteral("31-gen-2024"),
                              QStringLiteral("12.002"), QStringLiteral("3.703,50")}));
        QCOMPARE(costs->totals, QStringList({QStringLiteral("Totale"), QStringLiteral("7.407,00")}));

        const Table* fuel = table(m, QStringLiteral("Schede carburante"));
        QCOMPARE(fuel->columns[3].caption, QStringLiteral("Q.tà"));
        QCOMPARE(fuel->rows[0].shown.mid(1),
                 QStringList({QStringLiteral("31-gen-2024"), QStringLiteral("12.500"), QStringLiteral("41"),
                              QStringLiteral("1,86"), QStringLiteral("75,48")}));
        QCOMPARE(fuel->totals, QStringList({QStringLiteral("Totale"), QStringLiteral("226,44")}));

        const Table* km = table(m, QStringLiteral("Rilevazioni"));
        QCOMPARE(column(*km, 1),
                 QStringList({QStringLiteral("12.347"), QStringLiteral("12.346"), QStringLiteral("12.345")}));
        QVERIFY(km->totals.isEmpty());
        // Unfiltered, the deadlines are the due ones that are not done.
        QCOMPARE(column(*table(m, QStringLiteral("Scadenze a data")), 0), QStringList({QStringLiteral("Tagliando")}));
    }

    void wearPartsPrintAHeaderPerActiveState() {
        fullVehicle(QStringLiteral("AB123CD"));
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        int headers = 0;
        for (const auto& [text, italic] : printed(m))
            headers += text == QLatin1String("Schede parti usura");
        QCOMPARE(headers, 2);
        QStringList descriptions;
        for (const Block& b : m.document.blocks)
            if (const Table* t = std::get_if<Table>(&b); t && t->title == QLatin1String("Schede parti usura"))
                descriptions << column(*t, 0) + column(*t, 3);
        QCOMPARE(descriptions.size(), 4);
        QVERIFY(descriptions.contains(QStringLiteral("Freni")));
        QVERIFY(descriptions.contains(QStringLiteral("90.000")));
    }

    void optionsSwitchSectionsOff_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("costi") << 0 << QStringList{QStringLiteral("Costi")};
        QTest::newRow("carburante") << 1 << QStringList{QStringLiteral("Schede carburante")};
        QTest::newRow("scadenze a data") << 2 << QStringList{QStringLiteral("Scadenze a data")};
        QTest::newRow("scadenze a distanze") << 3 << QStringList{QStringLiteral("Scadenze a distanze")};
        QTest::newRow("rilevazioni") << 4 << QStringList{QStringLiteral("Rilevazioni")};
        QTest::newRow("parti usura") << 5 << QStringList{QStringLiteral("Schede parti usura")};
    }

    void optionsSwitchSectionsOff() {
        QFETCH(int, option);
        QFETCH(QStringList, missing);
        fullVehicle(QStringLiteral("AB123CD"));
        bool PrintOptions::*const flags[] = {&PrintOptions::Costi,        &PrintOptions::SchedeCarburante,
                                             &PrintOptions::ScadenzeDate, &PrintOptions::ScadenzeKm,
                                             &PrintOptions::Rilevamenti,  &PrintOptions::PartiUsura};
        printOptions().*flags[option] = false;
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        const QStringList titles = tableTitles(m);
        for (const QString& t : missing)
            QVERIFY2(!titles.contains(t), qPrintable(titles.join(u'|')));
        QCOMPARE(titles.size(), 7 - (option == 5 ? 2 : 1));
        for (const auto& [text, italic] : printed(m))
            QVERIFY(!missing.contains(text));
    }

    void allOptionsOffLeaveTheRegistryBlocks() {
        fullVehicle(QStringLiteral("AB123CD"));
        printOptions() = PrintOptions{false, false, false, false, false, false, false};
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        QVERIFY(tableTitles(m).isEmpty());
        QCOMPARE(m.document.blocks.size(), 4);
        QCOMPARE(m.pages.size(), 1);
        QVERIFY(!m.document.titleLines.isEmpty());
    }

    void dateFilterKeepsBothBounds() {
        fullVehicle(QStringLiteral("AB123CD"));
        FiltroDataReport() = FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 1), .DataFine = day(2024, 1, 31)};
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        QCOMPARE(column(*table(m, QStringLiteral("Costi")), 2),
                 QStringList({QStringLiteral("31-gen-2024"), QStringLiteral("01-gen-2024")}));
        QCOMPARE(column(*table(m, QStringLiteral("Schede carburante")), 1),
                 QStringList({QStringLiteral("31-gen-2024"), QStringLiteral("01-gen-2024")}));
        QCOMPARE(column(*table(m, QStringLiteral("Rilevazioni")), 0),
                 QStringList({QStringLiteral("31-gen-2024"), QStringLiteral("01-gen-2024")}));
        QCOMPARE(table(m, QStringLiteral("Costi"))->totals.value(1), QStringLiteral("6.172,50"));
        // The wear-part readings are never limited by date.
        int wear = 0;
        for (const Block& b : m.document.blocks)
            if (const Table* t = std::get_if<Table>(&b); t && t->title == QLatin1String("Schede parti usura"))
                wear += t->rows.size();
        QCOMPARE(wear, 2);
    }

    void doneDeadlinesPrintInItalics() {
        fullVehicle(QStringLiteral("AB123CD"));
        // Filtered, the period's deadlines come done or not.
        FiltroDataReport() = FiltroDataRec{.Attivo = true, .DataInizio = day(2024, 1, 1), .DataFine = day(2024, 1, 31)};
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        const Table* t = table(m, QStringLiteral("Scadenze a data"));
        QCOMPARE(column(*t, 0), QStringList({QStringLiteral("Revisione"), QStringLiteral("Tagliando")}));
        QCOMPARE(t->rows[0].italic, true);
        QCOMPARE(t->rows[1].italic, false);
        QCOMPARE(t->rows[0].shown.mid(2), QStringList({QStringLiteral("10-gen-2024"), QStringLiteral("50,00")}));
        const auto texts = printed(m);
        QVERIFY(texts.contains(std::pair(QStringLiteral("Revisione"), true)));
        QVERIFY(texts.contains(std::pair(QStringLiteral("Tagliando"), false)));
        QVERIFY(texts.contains(std::pair(QStringLiteral("10-gen-2024"), true)));
    }

    // A row with no answer keeps the style of the row before it; the first row starts upright.
    void deadlineWithoutAnswerKeepsThePreviousStyle_data() {
        QTest::addColumn<QVariantList>("done");
        QTest::addColumn<QList<bool>>("italic");
        QTest::newRow("after a done one") << QVariantList{true, QVariant(), false} << QList<bool>{true, true, false};
        QTest::newRow("after an open one") << QVariantList{false, QVariant(), true} << QList<bool>{false, false, true};
        QTest::newRow("first row") << QVariantList{QVariant(), true} << QList<bool>{false, true};
    }

    void deadlineWithoutAnswerKeepsThePreviousStyle() {
        QFETCH(QVariantList, done);
        QFETCH(QList<bool>, italic);
        for (const sheet::Sezione kind : {sheet::Sezione::ScadenzeDate, sheet::Sezione::ScadenzeKm}) {
            std::shared_ptr<ReportDefinition> section = sheet::makeSection(kind);
            QList<QVariant> cells;
            for (const QVariant& d : done)
                cells << QStringLiteral("Attività") << QStringLiteral("Tipo") << 1.5 << QDate(2024, 1, 1) << 100 << d;
            section->data =
                Recordset({QStringLiteral("Attivita"), QStringLiteral("Tipo"), QStringLiteral("Importo"),
                           QStringLiteral("DataScadenza"), QStringLiteral("KMScadenza"), QStringLiteral("Controllata")},
                          cells);
            const PageModel m = runReport(*section);
            const Table* t = table(m, sheet::sectionTitle(kind));
            QVERIFY(t);
            QList<bool> shown;
            for (const TableRow& r : t->rows)
                shown << r.italic;
            QCOMPARE(shown, italic);
        }
    }

    void plateWithAnApostrophe() {
        fullVehicle(QStringLiteral("AB'12"));
        fx.addVehicle(QStringLiteral("AB"));
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB'12"));
        QCOMPARE(m.document.title, QStringLiteral("Fiat Panda - AB'12"));
        QCOMPARE(table(m, QStringLiteral("Costi"))->rows.size(), 3);
        QCOMPARE(table(m, QStringLiteral("Rilevazioni"))->rows.size(), 3);
    }

    void vehicleWithoutRecords() {
        fx.addVehicle(QStringLiteral("ZZ999ZZ"), QStringLiteral("Fiat"));
        const PageModel m = SchedaVeicolo::run(QStringLiteral("ZZ999ZZ"));
        // "#,###" prints nothing for 0: only the blank and the unit.
        QCOMPARE(m.document.titleLines.value(1), QStringLiteral(" Km"));
        const Table* costs = table(m, QStringLiteral("Costi"));
        QVERIFY(costs);
        QVERIFY(costs->rows.isEmpty());
        QCOMPARE(costs->columns.size(), 5);
        QCOMPARE(costs->totals, QStringList({QStringLiteral("Totale"), QStringLiteral("0,00")}));
        const auto texts = printed(m);
        QVERIFY(texts.contains(std::pair(QStringLiteral("Costi"), false)));
        QVERIFY(texts.contains(std::pair(QStringLiteral("Descrizione"), false)) ||
                texts.contains(std::pair(QStringLiteral("Descrizione"), true)));
    }

    void logoFromTheMakeOrBuiltIn_data() {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("file"); // "" : the built-in picture
        QTest::newRow("fiat") << QStringLiteral("Fiat") << QStringLiteral("fiat.gif");
        QTest::newRow("upper case, blanks") << QStringLiteral(" ALFA ROMEO ") << QStringLiteral("alfa romeo.gif");
        QTest::newRow("no file") << QStringLiteral("Trabant") << QString();
        QTest::newRow("outside the folder") << QStringLiteral("../fiat") << QString();
    }

    void logoFromTheMakeOrBuiltIn() {
        QFETCH(QString, marca);
        QFETCH(QString, file);
        fx.addVehicle(QStringLiteral("AB123CD"), marca);
        const PageModel m = SchedaVeicolo::run(QStringLiteral("AB123CD"));
        const QImage expected = file.isEmpty() ? SchedaVeicolo::builtInLogo()
                                               : QImage(fx.programFolder() + QStringLiteral("logos/") + file);
        QVERIFY(!expected.isNull());
        QCOMPARE(m.document.logo, expected);
        bool drawn = false;
        for (const PageItem& item : m.pages.value(0).items)
            if (const ImageItem* i = std::get_if<ImageItem>(&item))
                drawn = drawn || i->image == expected;
        QVERIFY(drawn);
    }

    void unknownPlatePrintsAnEmptySheet() {
        const PageModel m = SchedaVeicolo::run(QStringLiteral("NONE"));
        QCOMPARE(m.pages.size(), 1);
        QVERIFY(tableTitles(m).isEmpty());
    }
};

QTEST_MAIN(TestSchedaVeicolo)
#include "test_scheda_veicolo.moc"
