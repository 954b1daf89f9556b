// Every caption and every value of the record lists shows whole in its column, on the real main
// window with a vehicle whose records hold long texts and big figures; a width the user chose
// (dragged, or brought back by the saved layout) holds.

#include "support/MainFixture.h"

#include "frame/ListViewHandling.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

namespace {

const QString kTarga = QStringLiteral("AB123CD");

// What a cell's text needs beside its own width: the item view's margins on both sides.
int cellMargins(const QTreeView& view) {
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

} // namespace

class TestRecordListWidths : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;

    // A vehicle with one record in every list: a responsible's long name, 30000 km, a
    // long description, amounts in the thousands.
    void addVehicle() {
        const qint32 id = f->addVehicle(kTarga, QStringLiteral("Mercedes-Benz"), QStringLiteral("Sprinter 316 CDI"));
        RilevamentoKMRec r;
        r.IDVeicolo = id;
        r.Data = values::fromQDate(QDate(2024, 3, 1));
        r.KMRilevati = 30000;
        r.Driver = QStringLiteral("Francesca Bianchi");
        f->sdk().WriteRilevamentoKM(r);

        AttivitaRec a = f->newActivity(id, QStringLiteral("Revisione ministeriale"), QStringLiteral("Manutenzione"));
        a.DataScadenza = values::fromQDate(QDate(2024, 3, 10));
        a.UsaData = true;
        a.KMScadenza = 30000;
        a.PreavvisoKm = 500;
        a.UsaKm = true;
        a.Driver = QStringLiteral("Officina Bianchi");
        f->sdk().WriteAttivita(a);

        CostoRec c;
        c.IDVeicolo = id;
        c.Data = values::fromQDate(QDate(2024, 2, 20));
        c.Km = 30000;
        c.Importo = values::Currency(12345678900); // 1.234.567,89
        c.Descrizione = QStringLiteral("Sostituzione pastiglie freni anteriori");
        c.TipoCosto = QStringLiteral("Manutenzione straordinaria");
        f->sdk().WriteCosto(c);

        SchedaCarburanteRec s;
        s.IDVeicolo = id;
        s.DataRifornimento = values::fromQDate(QDate(2024, 2, 25));
        s.Quantita = 65.43f;
        s.PrezzoUnitario = values::Currency(18590);
        s.Totale = values::Currency(1216340);
        s.Km = 30000;
        s.Carburante = QStringLiteral("Gasolio");
        s.Driver = QStringLiteral("Francesca Bianchi");
        s.Supplier = QStringLiteral("Distributore Via Emilia");
        f->sdk().WriteSchedaCarburante(s);

        ParteUsuraRec p;
        p.Descrizione = QStringLiteral("Pneumatici anteriori");
        p.Attiva = true;
        p.Rilevamenti.append({.KMInizio = 30000, .KMFine = 130000, .Data = values::fromQDate(QDate(2024, 1, 5))});
        if (!f->sdk().AddParteUsura(p, kTarga))
            qFatal("part not written");
    }

    std::unique_ptr<Main> openVehicle() {
        addVehicle();
        auto w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        return w;
    }

    static ListView* listNamed(Main& w, const QString& name) {
        for (ListView* list : w.Lists().lists())
            if (list->objectName() == name)
                return list;
        return nullptr;
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->reset(); }

    void everyTextShowsWhole_data() {
        QTest::addColumn<QString>("list");
        for (const char* name :
             {"ListView_AttivitaProgrammate", "ListView_RilevamentiKM", "ListView_PartiUsuraRilevamenti",
              "ListView_ScadenzeData", "ListView_ScadenzeKM", "ListView_Costi", "ListView_SchedeCarburante"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyTextShowsWhole() {
        QFETCH(QString, list);
        auto w = openVehicle();
        ListView* l = listNamed(*w, list);
        QVERIFY(l);
        QVERIFY2(l->itemCount() > 0, "the fixture's row is listed");
        QTreeView& view = *l->view();
        QHeaderView& header = *view.header();
        // The caption with room for the sort mark, as a clicked header shows it.
        header.setSortIndicatorShown(true);
        const QFontMetrics cells = view.fontMetrics();
        for (int c = 0; c < l->columnCount(); ++c) {
            const int pixels = l->columnPixels(c);
            QVERIFY2(header.sectionSizeHint(c) <= pixels, qPrintable(QStringLiteral("caption \"%1\": %2 px in %3")
                                                                         .arg(l->columnText(c))
                                                                         .arg(header.sectionSizeHint(c))
                                                                         .arg(pixels)));
            for (int r = 0; r < l->itemCount(); ++r) {
                const QString text = l->itemText(r, c);
                const int need = cells.horizontalAdvance(text) + cellMargins(view);
                QVERIFY2(need <= pixels, qPrintable(QStringLiteral("\"%1\" under \"%2\": %3 px in %4")
                                                        .arg(text, l->columnText(c))
                                                        .arg(need)
                                                        .arg(pixels)));
            }
        }
        // The figures of the fixture are there to be seen: a list shows 30000 km somewhere.
        if (list != QLatin1String("ListView_ScadenzeData")) {
            bool km = false;
            for (int c = 0; c < l->columnCount(); ++c)
                km = km || l->itemText(0, c).remove(QLatin1Char('.')).contains(QLatin1String("30000"));
            QVERIFY2(km, "30000 km listed");
        }
    }

    // A width the user chose holds, narrower than the texts too; one the program set grows to
    // them. Through an exit and a new start: the layout stored brings the user's width back.
    void chosenWidthHolds_data() {
        QTest::addColumn<int>("dragTo");  // pixels the user drags the column to; 0: not dragged
        QTest::addColumn<bool>("narrow"); // the column shows narrower than its texts need
        QTest::newRow("not dragged: widened to its texts") << 0 << false;
        QTest::newRow("dragged narrower: holds") << 30 << true;
        QTest::newRow("dragged wider: holds") << 300 << false;
    }

    void chosenWidthHolds() {
        QFETCH(int, dragTo);
        QFETCH(bool, narrow);
        const QString name = QStringLiteral("ListView_RilevamentiKM");
        const QString key = QStringLiteral("Driver");
        int need = 0;
        {
            auto w = openVehicle();
            ListView* l = listNamed(*w, name);
            const int c = l->columnIndex(key);
            need = view_need(*l, c);
            if (dragTo > 0)
                l->view()->header()->resizeSection(c, dragTo); // what a drag of the section's edge does
            QCOMPARE(l->columnUserWidth(c), dragTo > 0);
            SaveColumns(*l);
        }
        auto w = f->newMain();
        MainFixture::clickPlate(*w, kTarga);
        ListView* l = listNamed(*w, name);
        const int c = l->columnIndex(key);
        QCOMPARE(l->columnUserWidth(c), dragTo > 0);
        if (dragTo > 0)
            QCOMPARE(l->columnPixels(c), dragTo);
        QCOMPARE(l->columnPixels(c) < need, narrow);
    }

private:
    // What the column's caption and texts need, measured as the test above measures them.
    static int view_need(ListView& l, int c) {
        const QTreeView& view = *l.view();
        int need = view.header()->sectionSizeHint(c);
        for (int r = 0; r < l.itemCount(); ++r)
            need = std::max(need, view.fontMetrics().horizontalAdvance(l.itemText(r, c)) + cellMargins(view));
        return need;
    }
};

QTEST_MAIN(TestRecordListWidths)
#include "test_record_list_widths.moc"
