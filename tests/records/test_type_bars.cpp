// The activity-type and cost-type picker bars on the real main window: grouping, empty data, the
// clicks that fill the editors, the stored section state and the rebuild at every refresh.

#include "support/MainFixture.h"

#include "interfaces/language/LanguageManager.h"
#include "platform/ListView.h"
#include "records/AttivitaEditor.h"
#include "records/BarreTipi.h"
#include "records/RecordLists.h"

#include <QBoxLayout>
#include <QLineEdit>

#include <tuple>

namespace {

const QString kTarga = QStringLiteral("TB001AA");
const QString kAltra = QStringLiteral("TB002BB");

// A catalogue written as "activity|group" entries.
QList<TipoAttivitaRec> catalogue(const QStringList& voci) {
    QList<TipoAttivitaRec> out;
    qint32 id = 0;
    for (const QString& v : voci) {
        TipoAttivitaRec t;
        t.ID = ++id;
        t.Attivita = v.section(QLatin1Char('|'), 0, 0);
        t.Tipo = v.section(QLatin1Char('|'), 1);
        out.append(t);
    }
    return out;
}

QStringList asTexts(const QList<TipoAttivitaRec>& voci) {
    QStringList out;
    for (const TipoAttivitaRec& t : voci)
        out << t.Attivita + QLatin1Char('|') + t.Tipo;
    return out;
}

// A bar as "key=title[state]: entry key|entry text, ..." per section.
QStringList layoutOf(const ExplorerBar* bar) {
    QStringList out;
    for (const ExplorerBarSection* s : bar->sections()) {
        QStringList entries;
        for (const ExplorerBarEntry* e : s->entries())
            entries << e->key() + QLatin1Char('|') + e->text();
        out << s->key() + QLatin1Char('=') + s->title() + QLatin1Char('[') + QString::number(s->state()) +
                   QStringLiteral("]: ") + entries.join(QStringLiteral(", "));
    }
    return out;
}

} // namespace

class TestTypeBars : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    std::unique_ptr<Main> w;
    qint32 idVeicolo = 0;
    qint32 idAltra = 0;
    // Stand-ins for the description and cost-type boxes of the cost editor.
    QLineEdit descrizioneCosto;
    QLineEdit tipoCosto;

    BarreTipi& bars() { return w->Barre(); }
    ExplorerBar* activityBar() { return bars().vbalExplorerBarCtl_Attivita; }
    ExplorerBar* costBar() { return bars().vbalExplorerBarCtl_Costi; }
    QLineEdit* activityBox(int i) { return w->Attivita().Text_Attivita_programmata[i]; }

    qint32 addCatalogueEntry(const QString& attivita, const QString& tipo) {
        TipoAttivitaRec t;
        t.Attivita = attivita;
        t.Tipo = tipo;
        qint32 add = -1;
        return f->sdk().GetIDTipoAttivita(t, add);
    }

    qint32 addCost(qint32 veicolo, const QString& descrizione, const QString& tipo) {
        CostoRec c;
        c.IDVeicolo = veicolo;
        c.Data = values::fromQDate(QDate(2024, 2, 1));
        c.Descrizione = descrizione;
        c.TipoCosto = tipo;
        f->sdk().WriteCosto(c);
        return c.IDCosto;
    }

    void loadVehicle(const QString& targa) {
        w->setTargaCorrente(targa);
        w->LoadVeicolo();
        MainFixture::clearPopups();
    }

    void newWindow() {
        w = f->newMain();
        bars().setCostiBoxes(&descrizioneCosto, &tipoCosto);
    }

    ExplorerBarEntry* entryIn(ExplorerBar* bar, const QString& section, const QString& text) {
        const ExplorerBarSection* s = bar->section(section);
        if (s)
            for (ExplorerBarEntry* e : s->entries())
                if (e->text() == text)
                    return e;
        return nullptr;
    }

private slots:
    void initTestCase() { f = std::make_unique<MainFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() {
        f->reset();
        idVeicolo = f->addVehicle(kTarga);
        idAltra = f->addVehicle(kAltra, QStringLiteral("Opel"), QStringLiteral("Corsa"));
        descrizioneCosto.setText(QStringLiteral("prima"));
        tipoCosto.setText(QStringLiteral("tipo di prima"));
    }
    void cleanup() { w.reset(); }

    void distinctGroups_data() {
        QTest::addColumn<QStringList>("voci");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A B A") << QStringList{"x|A", "y|B", "z|A"} << QStringList{"x|A", "y|B"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("groups differing in case")
            << QStringList{"x|Auto", "y|auto", "z|Auto"} << QStringList{"x|Auto", "y|auto"};
        QTest::newRow("empty group") << QStringList{"x|", "y|B", "z|"} << QStringList{"x|", "y|B"};
    }
    void distinctGroups() {
        QFETCH(QStringList, voci);
        QFETCH(QStringList, expected);
        QCOMPARE(asTexts(BarreTipi::DistinctTipiAttivita(catalogue(voci))), expected);
    }

    // Each bar stands beside the column of its tab's editor and list, as tall as the tab: its
    // open sections have room down to the tab's bottom instead of the editor's height.
    void barsSitBesideTheirEditors() {
        newWindow();
        const std::tuple<int, ExplorerBar*, ListView*> bars[] = {
            {AttivitaEditor::kTab, activityBar(), w->Lists().ListView_AttivitaProgrammate},
            {4, costBar(), w->Lists().ListView_Costi},
        };
        for (const auto& [tab, bar, list] : bars) {
            QWidget* page = w->TabPage(tab);
            QWidget* column = list->parentWidget();
            QCOMPARE(bar->parentWidget(), page);
            QCOMPARE(column->parentWidget(), page);
            auto* row = qobject_cast<QBoxLayout*>(page->layout());
            QVERIFY(row->indexOf(column) >= 0);
            QVERIFY(row->indexOf(column) < row->indexOf(bar));
            w->SelectTab(tab);
            row->activate();
            QCOMPARE(bar->geometry().top(), column->geometry().top());
            QCOMPARE(bar->geometry().bottom(), column->geometry().bottom());
            QVERIFY(bar->x() >= column->geometry().right());
        }
        QVERIFY(w->Lists().ListView_AttivitaProgrammate->parentWidget()->isAncestorOf(w->Attivita().panel()));
        QCOMPARE(activityBar()->toolTip(), QStringLiteral("Seleziona l'attività fra quelli già esistenti"));
    }

    // The catalogue lists "Manutenzione" and "manutenzione" side by side (it sorts without case),
    // with the activities of the two groups interleaved: two sections, each with its own entries.
    void activityBarGroupsTheCatalogueAtStart() {
        const qint32 a = addCatalogueEntry(QStringLiteral("Cambio olio"), QStringLiteral("Manutenzione"));
        const qint32 b = addCatalogueEntry(QStringLiteral("Filtri"), QStringLiteral("manutenzione"));
        const qint32 c = addCatalogueEntry(QStringLiteral("Gomme"), QStringLiteral("Manutenzione"));
        const qint32 d = addCatalogueEntry(QStringLiteral("Bollo"), QStringLiteral("Tasse"));
        newWindow();
        const QString title = GetText("322");
        QCOMPARE(layoutOf(activityBar()),
                 (QStringList{
                     QStringLiteral("Manutenzione=%1Manutenzione[0]: ID:%2|Cambio olio, ID:%3|Gomme")
                         .arg(title)
                         .arg(a)
                         .arg(c),
                     QStringLiteral("manutenzione=%1manutenzione[0]: ID:%2|Filtri").arg(title).arg(b),
                     QStringLiteral("Tasse=%1Tasse[0]: ID:%2|Bollo").arg(title).arg(d),
                 }));
        QVERIFY(!title.isEmpty());
        QVERIFY(activityBar()->redraw());
        // No vehicle yet: the cost bar waits for the first refresh with one.
        QCOMPARE(costBar()->sectionCount(), 0);
    }

    void emptyDataGiveEmptyBars() {
        newWindow();
        loadVehicle(kTarga);
        QCOMPARE(activityBar()->sectionCount(), 0);
        QCOMPARE(costBar()->sectionCount(), 0);
        QVERIFY(activityBar()->redraw());
        QVERIFY(costBar()->redraw());
    }

    void costBarGroupsTheVehiclesCosts() {
        addCost(idVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Officina"));
        addCost(idVeicolo, QStringLiteral("Assicurazione"), QStringLiteral("Polizze"));
        addCost(idVeicolo, QStringLiteral("Freni"), QStringLiteral("Officina"));
        addCost(idVeicolo, QStringLiteral("Freni"), QStringLiteral("Officina"));
        addCost(idAltra, QStringLiteral("Multa"), QStringLiteral("Sanzioni"));
        newWindow();
        loadVehicle(kTarga);
        const QString title = GetText("321");
        QVERIFY(!title.isEmpty());
        QCOMPARE(layoutOf(costBar()), (QStringList{
                                          QStringLiteral("Officina=%1Officina[0]: |Freni, |Tagliando").arg(title),
                                          QStringLiteral("Polizze=%1Polizze[0]: |Assicurazione").arg(title),
                                      }));
        // Another vehicle: the bar shows its costs only.
        loadVehicle(kAltra);
        QCOMPARE(layoutOf(costBar()), QStringList{QStringLiteral("Sanzioni=%1Sanzioni[0]: |Multa").arg(title)});
    }

    // A section the user opens has its state stored under its key; the next refresh rebuilds the
    // bar from the data and closes it again.
    void refreshRebuildsAndClosesOpenedSections() {
        addCost(idVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Officina"));
        addCatalogueEntry(QStringLiteral("Bollo"), QStringLiteral("Tasse"));
        newWindow();
        loadVehicle(kTarga);
        for (ExplorerBar* bar : {activityBar(), costBar()}) {
            ExplorerBarSection* s = bar->sectionAt(0);
            QVERIFY(s);
            s->clickHeader();
            QVERIFY(s->isOpen());
            QCOMPARE(sharedSettingsStore().GetIntValue(s->key()), qint16(1));
        }
        addCost(idVeicolo, QStringLiteral("Bollo auto"), QStringLiteral("Tasse"));
        addCatalogueEntry(QStringLiteral("Revisione"), QStringLiteral("Legale"));
        w->Lists().RefreshDatiVeicolo();
        QCOMPARE(layoutOf(costBar()), (QStringList{
                                          QStringLiteral("Officina=%1Officina[0]: |Tagliando").arg(GetText("321")),
                                          QStringLiteral("Tasse=%1Tasse[0]: |Bollo auto").arg(GetText("321")),
                                      }));
        QCOMPARE(activityBar()->sectionCount(), 2);
        QVERIFY(activityBar()->section(QStringLiteral("Legale")));
        QVERIFY(!activityBar()->section(QStringLiteral("Tasse"))->isOpen());
    }

    void activityClick_data() {
        QTest::addColumn<bool>("withVehicle");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expectedActivity");
        QTest::addColumn<QString>("expectedGroup");
        QTest::newRow("vehicle") << true << "Tasse"
                                 << "Bollo"
                                 << "Tasse";
        // The same name under two groups: the group of the section clicked.
        QTest::newRow("name in two groups, first") << true << "Auto"
                                                   << "Bollo"
                                                   << "Auto";
        QTest::newRow("name in two groups, second") << true << "Tasse"
                                                    << "Bollo"
                                                    << "Tasse";
        QTest::newRow("no vehicle") << false << "Tasse"
                                    << "typed"
                                    << "typed group";
    }
    void activityClick() {
        QFETCH(bool, withVehicle);
        QFETCH(QString, group);
        QFETCH(QString, expectedActivity);
        QFETCH(QString, expectedGroup);
        if (QByteArray(QTest::currentDataTag()).startsWith("name in two"))
            addCatalogueEntry(QStringLiteral("Bollo"), QStringLiteral("Auto"));
        addCatalogueEntry(QStringLiteral("Bollo"), QStringLiteral("Tasse"));
        newWindow();
        if (withVehicle)
            loadVehicle(kTarga);
        MainFixture::clearPopups();
        activityBox(0)->setText(QStringLiteral("typed"));
        activityBox(2)->setText(QStringLiteral("typed group"));
        const bool wasNew = w->ModoNuovaAttivita;
        ExplorerBarEntry* e = entryIn(activityBar(), group, QStringLiteral("Bollo"));
        QVERIFY(e);
        e->click();
        QCOMPARE(activityBox(0)->text(), expectedActivity);
        QCOMPARE(activityBox(2)->text(), expectedGroup);
        QCOMPARE(w->ModoNuovaAttivita, wasNew);
        QCOMPARE(MainFixture::popupTexts(2), withVehicle ? QStringList{} : QStringList{GetText("503")});
    }

    void costClick_data() {
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::addColumn<QString>("expectedType");
        QTest::newRow("plain") << "Tagliando" << false << "Officina";
        QTest::newRow("single quote") << "Olio dell'anno" << false << "Officina";
        QTest::newRow("cost removed since the build") << "Tagliando" << true << "tipo di prima";
    }
    void costClick() {
        QFETCH(QString, descrizione);
        QFETCH(bool, removedMeanwhile);
        QFETCH(QString, expectedType);
        const qint32 id = addCost(idVeicolo, descrizione, QStringLiteral("Officina"));
        // The other vehicle's cost of the same description has another type: it is not looked at.
        addCost(idAltra, descrizione, QStringLiteral("Altro"));
        newWindow();
        loadVehicle(kTarga);
        if (removedMeanwhile)
            f->sdk().RemoveCosto(id);
        ExplorerBarEntry* e = entryIn(costBar(), QStringLiteral("Officina"), descrizione);
        QVERIFY(e);
        e->click();
        QCOMPARE(descrizioneCosto.text(), descrizione);
        QCOMPARE(tipoCosto.text(), expectedType);
        QCOMPARE(MainFixture::popups().size(), 0);
    }
};

QTEST_MAIN(TestTypeBars)
#include "test_type_bars.moc"
