#include "records/RecordLists.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/ListViewHandling.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/Recordset.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "records/RecordsHost.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

class FakeHost : public RecordsHost {
public:
    QString targa;
    VeltranovaSDK* sdk = nullptr;
    QWidget window;
    QList<int> tabs;

    QString TargaCorrente() const override { return targa; }
    VeltranovaSDK& Sdk() override { return *sdk; }
    QWidget* HostWindow() override { return &window; }
    void SelectTab(int index) override { tabs.append(index); }
};

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList rowKeys(const ListView& list) {
    QStringList keys;
    for (int r = 0; r < list.itemCount(); ++r)
        keys << list.itemKey(r);
    return keys;
}

QStringList columnTexts(const ListView& list, const QString& key) {
    QStringList texts;
    for (int r = 0; r < list.itemCount(); ++r)
        texts << (key.isEmpty() ? list.itemText(r, 0) : list.subItem(r, key));
    return texts;
}

// A recordset of cost rows: "IDCosto", "TipoCosto", then the given further fields. Ids count from
// `firstId`, the row texts are `tipo` and the row's number.
Recordset costRows(int rows, const QString& tipo = "Tipo", int firstId = 1) {
    QList<QVariant> cells;
    for (int i = 1; i <= rows; ++i)
        cells << QVariant(qlonglong(firstId + i - 1)) << QVariant(QStringLiteral("%1 %2").arg(tipo).arg(i))
              << QVariant(u("Descr")) << QVariant(10.5 * i) << QVariant(QDate(2025, 1, i % 28 + 1))
              << QVariant(qlonglong(1000 * i));
    return Recordset({"IDCosto", "TipoCosto", "Descrizione", "Importo", "Data", "Km"}, cells);
}

void execSql(const QString& sql) {
    QSqlQuery q(sharedSDKDatabase().connection());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + ": " + q.lastError().text()));
}

} // namespace

class TestRecordLists : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VeltranovaSDK> m_sdk;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<RecordLists> m_lists;
    dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;
    int m_db = 0;

    ListView* list(const QString& name) const {
        const QMap<QString, ListView*> lists{
            {"ListView_AttivitaProgrammate", m_lists->ListView_AttivitaProgrammate},
            {"ListView_RilevamentiKM", m_lists->ListView_RilevamentiKM},
            {"ListView_ScadenzeData", m_lists->ListView_ScadenzeData},
            {"ListView_ScadenzeKM", m_lists->ListView_ScadenzeKM},
            {"ListView_Costi", m_lists->ListView_Costi},
            {"ListView_SchedeCarburante", m_lists->ListView_SchedeCarburante},
            {"ListView_PartiUsuraRilevamenti", m_lists->ListView_PartiUsuraRilevamenti},
        };
        return lists.value(name);
    }

    // A vehicle with its plate; returns its id.
    qint32 addVeicolo(const QString& targa, const QString& marca = "Fiat", const QString& modello = "Panda") {
        VeicoloRec v;
        v.Targa = targa;
        v.Marca = marca;
        v.Modello = modello;
        v.Attivo = true;
        v.Data_Possesso = values::fromQDate(QDate(2020, 1, 1));
        if (!m_sdk->WriteVeicolo(v))
            qWarning("vehicle not written");
        return m_sdk->GetIDVeicolo(targa);
    }

    qint32 addAttivita(const QString& targa, const QString& attivita, const QString& tipo, const QDate& scadenza,
                       qint32 km, bool usaData = true, bool usaKm = false) {
        AttivitaRec a;
        a.IDVeicolo = m_sdk->GetIDVeicolo(targa);
        a.TipoAttivita.Attivita = attivita;
        a.TipoAttivita.Tipo = tipo;
        qint32 aggiungi = -1;
        a.TipoAttivita.ID = m_sdk->GetIDTipoAttivita(a.TipoAttivita, aggiungi);
        a.DataScadenza = values::fromQDate(scadenza);
        a.KMScadenza = km;
        a.UsaData = usaData;
        a.UsaKm = usaKm;
        a.Importo = values::Currency(1255000); // 125,5
        a.Driver = "Mario";
        m_sdk->WriteAttivita(a);
        return a.IDAttivitaProgrammata;
    }

    // `n` records of every kind for the vehicle: odometer readings, fuel records, costs, wear-part
    // readings, activities due by km, and `dueByDate` activities due by date.
    void addRecordsOfEveryKind(const QString& targa, int n, int dueByDate) {
        const qint32 id = m_sdk->GetIDVeicolo(targa);
        ParteUsuraRec parte;
        parte.Descrizione = "Freni " + targa;
        QVERIFY(m_sdk->AddParteUsura(parte, targa));
        parte = m_sdk->FindParteUsura(parte.Descrizione, targa);
        for (int i = 1; i <= n; ++i) {
            RilevamentoKMRec km;
            km.IDVeicolo = id;
            km.Data = values::fromQDate(QDate(2025, 1, i));
            km.KMRilevati = 1000 * i;
            km.Driver = targa;
            m_sdk->WriteRilevamentoKM(km);
            SchedaCarburanteRec scheda;
            scheda.IDVeicolo = id;
            scheda.Carburante = targa;
            scheda.DataRifornimento = values::fromQDate(QDate(2025, 2, i));
            scheda.Km = 1000 * i;
            m_sdk->WriteSchedaCarburante(scheda);
            CostoRec costo;
            costo.IDVeicolo = id;
            costo.TipoCosto = targa;
            costo.Data = values::fromQDate(QDate(2025, 3, i));
            m_sdk->WriteCosto(costo);
            RilevamentoParteUsuraRec lettura;
            lettura.IDParte = parte.IDParte;
            lettura.KMInizio = i;
            lettura.KMFine = i + 1;
            lettura.Data = values::fromQDate(QDate(2025, 4, i));
            bool inserito = false;
            QVERIFY(m_sdk->WriteRilevamentoParteUsura(lettura, inserito));
            addAttivita(targa, QStringLiteral("Km %1").arg(i), targa, QDate(), 100 * i, false, true);
        }
        for (int i = 1; i <= dueByDate; ++i)
            addAttivita(targa, QStringLiteral("Data %1").arg(i), targa, QDate(2025, 5, i), 0);
    }

    // The host's new-record states by name.
    QMap<QString, bool*> newRecordFlags() const {
        return {{"ModoNuovaAttivita", &m_host->ModoNuovaAttivita},
                {"ModoNuovoRilevamento", &m_host->ModoNuovoRilevamento},
                {"ModoNuovoCosto", &m_host->ModoNuovoCosto},
                {"ModoNuovaScheda", &m_host->ModoNuovaScheda},
                {"ModoNuovaParteUsura", &m_host->ModoNuovaParteUsura}};
    }

    // The list's rows, each "own text|cell|cell..." in column order.
    static QStringList rows(const ListView& list) {
        QStringList out;
        for (int r = 0; r < list.itemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c)
                cells << list.itemText(r, c);
            out << cells.join('|');
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(sharedLanguageManager().LoadLanguageFile(VELTRANOVA_TEST_DATA "/records/lists.lan"));
        sharedLanguageManager().SetLanguage("Italiano");
        appclock::setNow(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // A fresh database file for every test: some tests break tables on purpose.
        useSharedDatabaseFile(m_dir->filePath(QStringLiteral("lists%1.db").arg(++m_db)));
        QVERIFY2(sharedSDKDatabase().CheckConnessione(), qPrintable(sharedSDKDatabase().lastError()));
        m_sdk = std::make_unique<VeltranovaSDK>();
        m_host = std::make_unique<FakeHost>();
        m_host->sdk = m_sdk.get();
        m_lists = std::make_unique<RecordLists>(*m_host, &m_host->window);
        m_lists->InitAllColumns();
        SharedForm::instance().clearCalls();
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_dialogs);
        m_dialogs.clearCalls();
    }

    void cleanup() {
        // Nothing here asks a question or opens a message box.
        QVERIFY(m_dialogs.calls().isEmpty());
        m_seam.reset();
        m_lists.reset();
        m_host.reset();
        m_sdk.reset();
        sharedSDKDatabase().close();
        m_dir.reset();
        QCOMPARE(LockedWindow(), nullptr);
    }

    // --- columns ---

    void columns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("alignments");
        QTest::addColumn<QList<double>>("widths");
        const int L = 0, R = 1, C = 2;
        QTest::newRow("activities") << "ListView_AttivitaProgrammate"
                                    << QStringList{"Tipo",       u("Attività"), "DataScadenza",
                                                   "KmScadenza", "Svolta",      "Driver"}
                                    << QStringList{"H324", "H326", "H328", "H330", "H117", "H524"}
                                    << QList<int>{L, L, R, C, C, C} << QList<double>{1800, 3000, 1400, 600, 600, 2000};
        QTest::newRow("odometer") << "ListView_RilevamentiKM" << QStringList{"Data", "KMRilevati", "Driver"}
                                  << QStringList{"H332", "H334", "H525"} << QList<int>{R, C, C}
                                  << QList<double>{1400, 600, 2000};
        QTest::newRow("wear parts") << "ListView_PartiUsuraRilevamenti"
                                    << QStringList{"Descrizione", "KMInizio", "KMFine", "Data"}
                                    << QStringList{"H336", "H338", "H340", "H342"} << QList<int>{L, R, C, R}
                                    << QList<double>{2000, 1200, 1200, 1400};
        QTest::newRow("deadlines by date")
            << "ListView_ScadenzeData"
            << QStringList{"Targa", "Marca", "Modello", "Tipo", u("Attività"), "DataScadenza", "Importo"}
            << QStringList{"H344", "H346", "H348", "H350", "H352", "H354", "H356"} << QList<int>{L, L, L, L, L, R, C}
            << QList<double>{1800, 1800, 1800, 1800, 1800, 1400, 830};
        QTest::newRow("deadlines by km") << "ListView_ScadenzeKM"
                                         << QStringList{"Targa",       "Marca",      "Modello", "Tipo",
                                                        u("Attività"), "KMScadenza", "Importo"}
                                         << QStringList{"H358", "H360", "H362", "H364", "H366", "H368", "H370"}
                                         << QList<int>{L, L, L, L, L, C, C}
                                         << QList<double>{1800, 1800, 1800, 1800, 1800, 1400, 830};
        QTest::newRow("costs") << "ListView_Costi" << QStringList{"TipoCosto", "Descrizione", "Importo", "Data", "KM"}
                               << QStringList{"H372", "H374", "H376", "H378", "H380"} << QList<int>{L, L, C, R, C}
                               << QList<double>{1800, 3000, 830, 1400, 600};
        QTest::newRow("fuel") << "ListView_SchedeCarburante"
                              << QStringList{"DataRifornimento", u("Quantità"), "Totale",  "Km",
                                             "Carburante",       "Driver",      "Supplier"}
                              << QStringList{"H382", "H384", "H386", "H388", "H390", "H525", "H526"}
                              << QList<int>{R, R, R, C, L, L, L}
                              << QList<double>{1400, 600, 600, 600, 1800, 1800, 1800};
    }
    void columns() {
        QFETCH(QString, name);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, alignments);
        QFETCH(QList<double>, widths);
        ListView* lv = list(name);
        QVERIFY(lv);
        QCOMPARE(lv->objectName(), name);
        QVERIFY(lv->headerClickable());
        QCOMPARE(lv->columnCount(), keys.size());
        for (int c = 0; c < keys.size(); ++c) {
            QCOMPARE(lv->columnKey(c), keys[c]);
            QCOMPARE(lv->columnText(c), headers[c]);
            QCOMPARE(lv->columnAlignment(c), alignments[c]);
            QCOMPARE(lv->columnWidth(c), widths[c]);
        }
        // A second build gives the same set, not a doubled one.
        m_lists->InitAllColumns();
        QCOMPARE(lv->columnCount(), keys.size());
    }

    void headerMessagesHaveTextsInEveryShippedLanguage() {
        // The test language file gives message N the text "HN": the built headers name their IDs.
        LanguageManager shipped;
        QVERIFY(shipped.LoadLanguageFile(VELTRANOVA_SOURCE_DIR "/data/files/Veltranova.lan"));
        QVERIFY(shipped.GetLanguageCount() >= 2);
        int checked = 0;
        for (ListView* lv : m_lists->lists()) {
            for (int c = 0; c < lv->columnCount(); ++c) {
                const QString header = lv->columnText(c);
                QVERIFY2(header.startsWith('H'), qPrintable(header));
                for (qint32 l = 1; l <= shipped.GetLanguageCount(); ++l)
                    QVERIFY2(shipped.hasText(shipped.GetLanguageName(l), header.mid(1)),
                             qPrintable(shipped.GetLanguageName(l) + ": no " + header.mid(1)));
                ++checked;
            }
        }
        QCOMPARE(checked, 6 + 3 + 4 + 7 + 7 + 5 + 7);
    }

    void headersFollowTheLanguage() {
        sharedLanguageManager().SetLanguage("English");
        m_lists->InitColumnsRilevamentiKM(*m_lists->ListView_RilevamentiKM);
        sharedLanguageManager().SetLanguage("Italiano");
        QCOMPARE(m_lists->ListView_RilevamentiKM->columnText(0), QString("E332"));
        QCOMPARE(m_lists->ListView_RilevamentiKM->columnText(2), QString("E525"));
        // The other lists keep the texts they were built with.
        QCOMPARE(m_lists->ListView_Costi->columnText(0), QString("H372"));
    }

    void rebuildingColumnsKeepsTheRows() {
        // The window rebuilds the activities' columns after a vehicle load has filled the list.
        QList<QVariant> cells{qlonglong(4), "Motore", u("Cambio olio"), QDate(2025, 9, 1), qlonglong(15000),
                              "Anna",       true};
        m_lists->FillListViewAttivitaProgrammate(*m_lists->ListView_AttivitaProgrammate,
                                                 Recordset({"IDAttivitaProgrammata", "Tipo", "Attivita", "DataScadenza",
                                                            "KMScadenza", "Driver", "Controllata"},
                                                           cells));
        const QStringList before = rows(*m_lists->ListView_AttivitaProgrammate);
        m_lists->InitColumnsAttivitaProgrammate(*m_lists->ListView_AttivitaProgrammate);
        QCOMPARE(rows(*m_lists->ListView_AttivitaProgrammate), before);
        QCOMPARE(before, QStringList{u("Motore|Cambio olio|01/09/2025|15000|Sì|Anna")});
    }

    void vehicleLoadKeepsTheUsersActivityLayout() {
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        addVeicolo("XY987ZW");
        addAttivita("AB123CD", "Cambio olio", "Motore", QDate(2025, 9, 1), 15000);
        addAttivita("XY987ZW", "Revisione", "Legale", QDate(2025, 10, 1), 0);
        m_host->window.show();
        ListView* lv = m_lists->ListView_AttivitaProgrammate;
        m_lists->RefreshDatiVeicolo();

        // The user drags one column wider and two columns into other places.
        QHeaderView* h = lv->view()->header();
        h->resizeSection(1, 333);
        lv->setColumnWidth(5, 2500);
        h->moveSection(h->visualIndex(5), 0);
        h->moveSection(h->visualIndex(2), 1);
        const QList<int> order = lv->columnOrder();
        QCOMPARE(order, (QList<int>{5, 2, 0, 1, 3, 4}));
        QList<double> widths;
        for (int c = 0; c < lv->columnCount(); ++c)
            widths << lv->columnWidth(c);
        QCOMPARE(widths[1], 333 * lv->twipsPerPixel());

        // Loading another vehicle refills the lists, then builds the activities' columns again,
        // here in another language.
        m_host->targa = "XY987ZW";
        sharedLanguageManager().SetLanguage("English");
        m_lists->RefreshDatiVeicolo();
        m_lists->InitColumnsAttivitaProgrammate(*lv);
        sharedLanguageManager().SetLanguage("Italiano");
        QCOMPARE(lv->columnText(0), QString("E324"));
        QCOMPARE(rows(*lv), QStringList{"Legale|Revisione|01/10/2025|0|No|Mario"});
        QCOMPARE(lv->columnOrder(), order);
        for (int c = 0; c < lv->columnCount(); ++c)
            QCOMPARE(lv->columnWidth(c), widths[c]);
        QCOMPARE(h->sectionSize(1), 333);

        // What the exit saves is the user's layout.
        QTemporaryDir folder;
        SettingsStore store(folder.path());
        SaveColumns(*lv, store);
        const QString path = lv->containerName() + ".ListView_AttivitaProgrammate";
        for (int c = 0; c < lv->columnCount(); ++c) {
            const QString col = path + "." + QString::number(c);
            QCOMPARE(store.GetKeyStore().ReadValue(store.GetRootKey(), col, "Position"), QString::number(order[c]));
            QCOMPARE(store.GetKeyStore().ReadValue(store.GetRootKey(), col, "Width").toDouble(), widths[c]);
        }
        m_host->window.hide();
    }

    void buildingAnotherColumnSetStartsFromItsOwnLayout() {
        // A list that held another set (the costs' columns) gets the activities' widths and order.
        ListView* lv = m_lists->ListView_AttivitaProgrammate;
        lv->clearColumns();
        for (const char* key : {"Tipo", "Descrizione", "Importo", "Data", "KM", "Driver"})
            lv->addColumn(key, key, 4000);
        QVERIFY(lv->setColumnOrder({5, 4, 3, 2, 1, 0}));
        m_lists->InitColumnsAttivitaProgrammate(*lv);
        QCOMPARE(lv->columnOrder(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(lv->columnWidth(0), 1800.0);
        QCOMPARE(lv->columnWidth(5), 2000.0);
    }

    // --- filling from the database ---

    void fillsFromRealRecords() {
        m_host->targa = "AB123CD";
        const qint32 idVeicolo = addVeicolo("AB123CD");
        addVeicolo("ZZ999ZZ");

        CostoRec costo;
        costo.IDVeicolo = idVeicolo;
        costo.TipoCosto = "Bollo";
        costo.Descrizione = "Bollo annuale";
        costo.Importo = values::Currency(125000); // 12,5
        costo.Data = values::fromQDate(QDate(2025, 3, 7));
        costo.Km = 12000;
        m_sdk->WriteCosto(costo);

        SchedaCarburanteRec scheda;
        scheda.IDVeicolo = idVeicolo;
        scheda.Carburante = "Gasolio";
        scheda.DataRifornimento = values::fromQDate(QDate(2025, 4, 2));
        scheda.Quantita = 40.5f;
        scheda.Totale = values::Currency(700000); // 70
        scheda.Km = 12500;
        scheda.Supplier = "Distributore";
        m_sdk->WriteSchedaCarburante(scheda);

        RilevamentoKMRec km;
        km.IDVeicolo = idVeicolo;
        km.Data = values::fromQDate(QDate(2025, 5, 1));
        km.KMRilevati = 13000;
        km.Driver = "Luca";
        m_sdk->WriteRilevamentoKM(km);

        const qint32 idAttivita = addAttivita("AB123CD", "Cambio olio", "Motore", QDate(2025, 9, 1), 15000);

        ParteUsuraRec parte;
        parte.Descrizione = "Freni";
        parte.Attiva = true;
        QVERIFY(m_sdk->AddParteUsura(parte, "AB123CD"));
        parte = m_sdk->FindParteUsura("Freni", "AB123CD");
        RilevamentoParteUsuraRec lettura;
        lettura.IDParte = parte.IDParte;
        lettura.KMInizio = 100;
        lettura.KMFine = 250;
        lettura.Data = values::fromQDate(QDate(2025, 3, 5));
        bool inserito = false;
        QVERIFY(m_sdk->WriteRilevamentoParteUsura(lettura, inserito));

        // Null fields leave their cells empty and the rest of the row filled.
        execSql("UPDATE SchedeCarburante SET Driver = NULL");
        execSql("UPDATE [Attivita Programmate] SET Driver = NULL");

        m_lists->RefreshDatiVeicolo();

        QCOMPARE(rows(*m_lists->ListView_Costi), QStringList{"Bollo|Bollo annuale|12,5|07/03/2025|12000"});
        QCOMPARE(rowKeys(*m_lists->ListView_Costi), QStringList{QStringLiteral("ID:%1").arg(costo.IDCosto)});
        QCOMPARE(rows(*m_lists->ListView_SchedeCarburante),
                 QStringList{"02/04/2025|40,5|70|12500|Gasolio||Distributore"});
        QCOMPARE(rows(*m_lists->ListView_RilevamentiKM), QStringList{"01/05/2025|13000|Luca"});
        QCOMPARE(rows(*m_lists->ListView_AttivitaProgrammate), QStringList{"Motore|Cambio olio|01/09/2025|15000|No|"});
        QCOMPARE(rowKeys(*m_lists->ListView_AttivitaProgrammate), QStringList{QStringLiteral("ID:%1").arg(idAttivita)});
        // The wear-part reading's date is the locale's short date, not the list date form.
        QCOMPARE(rows(*m_lists->ListView_PartiUsuraRilevamenti),
                 QStringList{"Freni|100|250|" + values::dateToText(values::fromQDate(QDate(2025, 3, 5)))});
        for (ListView* lv : {m_lists->ListView_Costi.data(), m_lists->ListView_SchedeCarburante.data(),
                             m_lists->ListView_RilevamentiKM.data(), m_lists->ListView_AttivitaProgrammate.data(),
                             m_lists->ListView_PartiUsuraRilevamenti.data()})
            QVERIFY2(!lv->isHidden(), qPrintable(lv->objectName()));
    }

    void doneCell_data() {
        QTest::addColumn<QVariant>("controllata");
        QTest::addColumn<QString>("cell");
        QTest::newRow("true") << QVariant(true) << u("Sì");
        QTest::newRow("false") << QVariant(false) << "No";
        QTest::newRow("null") << QVariant() << "";
    }
    void doneCell() {
        QFETCH(QVariant, controllata);
        QFETCH(QString, cell);
        m_lists->FillListViewAttivitaProgrammate(
            *m_lists->ListView_AttivitaProgrammate,
            Recordset(
                {"IDAttivitaProgrammata", "Tipo", "Attivita", "DataScadenza", "KMScadenza", "Driver", "Controllata"},
                {qlonglong(1), "Motore", "Olio", QVariant(), qlonglong(0), "Anna", controllata}));
        QCOMPARE(m_lists->ListView_AttivitaProgrammate->subItem(0, "Svolta"), cell);
        // A null due date leaves its cell empty, the rest is filled.
        QCOMPARE(m_lists->ListView_AttivitaProgrammate->subItem(0, "DataScadenza"), QString());
        QCOMPARE(m_lists->ListView_AttivitaProgrammate->subItem(0, "Driver"), QString("Anna"));
    }

    void plainDateShowsTheTimeOnlyWhenNotMidnight() {
        m_lists->FillListViewPartiUsuraRilevamenti(
            *m_lists->ListView_PartiUsuraRilevamenti,
            Recordset({"IDParteRilevamento", "Descrizione", "KmInizio", "KmFine", "Data"},
                      {qlonglong(1), "Freni", qlonglong(10), qlonglong(20), QDateTime(QDate(2025, 3, 5), QTime(0, 0)),
                       qlonglong(2), "Freni", qlonglong(20), qlonglong(30),
                       QDateTime(QDate(2025, 3, 6), QTime(14, 30))}));
        QCOMPARE(m_lists->ListView_PartiUsuraRilevamenti->subItem(0, "Data"),
                 values::dateToText(values::fromQDate(QDate(2025, 3, 5))));
        QCOMPARE(m_lists->ListView_PartiUsuraRilevamenti->subItem(1, "Data"),
                 values::dateToText(values::fromQDateTime(QDateTime(QDate(2025, 3, 6), QTime(14, 30)))));
        QVERIFY(m_lists->ListView_PartiUsuraRilevamenti->subItem(1, "Data").contains("14:30"));
        QVERIFY(!m_lists->ListView_PartiUsuraRilevamenti->subItem(0, "Data").contains(":"));
    }

    void fieldWithoutItsColumnIsSkipped() {
        // The user's layout can't remove columns, but a list built with another set can lack one.
        ListView* lv = m_lists->ListView_Costi;
        lv->clearColumns();
        lv->addColumn("TipoCosto", "T");
        lv->addColumn("km", "K"); // found ignoring case
        m_lists->FillListViewCosti(*lv, costRows(2));
        QCOMPARE(lv->itemCount(), 2);
        QCOMPARE(rows(*lv), (QStringList{"Tipo 1|1000", "Tipo 2|2000"}));
    }

    // --- hidden, locked, shown ---

    void rowCountDecidesHidingAndLocking_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("yields");
        QTest::newRow("1") << 1 << false;
        QTest::newRow("10") << 10 << false;
        QTest::newRow("11") << 11 << true;
        QTest::newRow("300") << 300 << true;
    }
    void rowCountDecidesHidingAndLocking() {
        QFETCH(int, count);
        QFETCH(bool, yields);
        ListView* lv = m_lists->ListView_Costi;
        m_host->window.show();
        bool ran = false, hidden = false, locked = false;
        int rowsThen = -1;
        // Runs at the fill's one yield, or after the fill when it does not yield.
        QTimer::singleShot(0, lv, [&] {
            ran = true;
            hidden = lv->isHidden();
            locked = LockedWindow() == lv;
            rowsThen = lv->itemCount();
        });
        m_lists->FillListViewCosti(*lv, costRows(count));
        QCOMPARE(ran, yields);
        if (yields) {
            QVERIFY(hidden);
            QVERIFY(locked);
            QCOMPARE(rowsThen, 0);
        }
        QCOMPARE(lv->itemCount(), count);
        QVERIFY(!lv->isHidden());
        QCOMPARE(LockedWindow(), nullptr);
        QVERIFY(lv->view()->updatesEnabled());
        QCoreApplication::processEvents();
        m_host->window.hide();
    }

    void emptyRecordsetHidesUntilRowsCome() {
        ListView* lv = m_lists->ListView_Costi;
        m_lists->FillListViewCosti(*lv, costRows(3));
        m_lists->FillListViewCosti(*lv, costRows(0));
        QCOMPARE(lv->itemCount(), 0);
        QVERIFY(lv->isHidden());
        m_lists->FillListViewCosti(*lv, costRows(2));
        QCOMPARE(lv->itemCount(), 2);
        QVERIFY(!lv->isHidden());
    }

    void closedRecordsetEndsEmptyAndVisible() {
        ListView* lv = m_lists->ListView_Costi;
        m_lists->FillListViewCosti(*lv, costRows(0));
        QVERIFY(lv->isHidden());
        m_lists->FillListViewCosti(*lv, Recordset());
        QCOMPARE(lv->itemCount(), 0);
        QVERIFY(!lv->isHidden());
    }

    // A click during a large fill's yield loads another vehicle, whose fill of the same list runs
    // to its end first: the list ends with the newer fill's rows only.
    void newerFillDuringTheYieldWins_data() {
        QTest::addColumn<int>("newer");
        QTest::newRow("newer fill with rows") << 2;
        QTest::newRow("newer fill without rows") << 0;
        QTest::newRow("newer fill large too") << 12;
    }
    void newerFillDuringTheYieldWins() {
        QFETCH(int, newer);
        ListView* lv = m_lists->ListView_Costi;
        m_host->window.show();
        bool ran = false;
        QTimer::singleShot(0, lv, [&] {
            ran = true;
            m_lists->FillListViewCosti(*lv, costRows(newer, "B", 100));
        });
        m_lists->FillListViewCosti(*lv, costRows(11, "A"));
        QVERIFY(ran);
        QStringList expected;
        for (int i = 1; i <= newer; ++i)
            expected << QStringLiteral("B %1").arg(i);
        QCOMPARE(columnTexts(*lv, QString()), expected);
        // Hidden only when the newer fill found nothing; never left locked.
        QCOMPARE(lv->isHidden(), newer == 0);
        QCOMPARE(LockedWindow(), nullptr);
        QVERIFY(lv->view()->updatesEnabled());
        m_host->window.hide();
    }

    // --- failures ---

    // A cell equal to the one above it takes that cell's text; each row must still show exactly
    // what it shows when filled alone, from the engine's cells and from given values.
    void equalCellsAboveShowTheirOwnText_data() {
        QTest::addColumn<QString>("rows"); // VALUES rows: IDCosto, TipoCosto, Descrizione, Importo, Data, Km
        QTest::newRow("repeats and nulls") << "(1,'T','a',1.5,'2025-01-01',5), (2,'T','a',1.5,'2025-01-01',5), "
                                              "(3,'T',NULL,NULL,NULL,NULL), (4,'T','a',1.5,'2025-01-01',5), "
                                              "(5,'U',NULL,2,NULL,7), (6,'U',NULL,2,NULL,7), (7,'T','b',NULL,"
                                              "'2025-01-02',NULL)";
        QTest::newRow("equal in value, not in type") << "(1,'T','1',1,'2025-01-01',1), (2,'T',1,1.0,'2025-01-01',1.0), "
                                                        "(3,'T','1 ','1','2025-01-01','1'), (4,'T','1',-0.0,"
                                                        "'2025-01-01',0), (5,'T','1',0.0,'2025-01-01',0)";
        QTest::newRow("texts differing in case or space") << "(1,'t','Olio',3,'2025-01-01 ',1), (2,'T','olio',3,"
                                                             "'2025-01-01',1), (3,'T','olio ',3,'2025-1-1',1), "
                                                             "(4,'T ','olio ',3,'nessuna',1)";
    }
    void equalCellsAboveShowTheirOwnText() {
        QFETCH(QString, rows);
        const QString all = QStringLiteral("SELECT column1 AS IDCosto, column2 AS TipoCosto, column3 AS Descrizione, "
                                           "column4 AS Importo, column5 AS Data, column6 AS Km FROM (VALUES %1)")
                                .arg(rows);
        const Recordset engine = m_sdk->OpenRecordset(all);
        QList<QVariant> given;
        for (qint32 r = 0; r < engine.RecordCount(); ++r)
            for (int c = 0; c < engine.FieldCount(); ++c)
                given << engine.at(r, c);
        ListView* lv = m_lists->ListView_Costi;
        ListView alone;
        m_lists->InitColumnsCosti(alone);
        for (const Recordset& rs : {engine, Recordset(engine.fieldNames(), given)}) {
            m_lists->FillListViewCosti(*lv, rs);
            QCOMPARE(lv->itemCount(), engine.RecordCount());
            for (qint32 r = 0; r < engine.RecordCount(); ++r) {
                m_lists->FillListViewCosti(
                    alone,
                    m_sdk->OpenRecordset(QStringLiteral("SELECT * FROM (%1) WHERE IDCosto = %2").arg(all).arg(r + 1)));
                QCOMPARE(alone.itemCount(), 1);
                for (int c = 0; c < lv->columnCount(); ++c)
                    QCOMPARE(lv->itemText(r, c), alone.itemText(0, c));
            }
        }
    }

    void failingFillKeepsItsRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("badRow");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kept");
        QTest::newRow("null row text, small list") << 5 << 3 << "null text" << 3;
        QTest::newRow("null row text, locked list") << 15 << 6 << "null text" << 6;
        QTest::newRow("same record key twice") << 4 << 2 << "duplicate" << 2;
        // The row is added before its cells are read: the first row stays.
        QTest::newRow("missing field") << 12 << 0 << "missing field" << 1;
    }
    void failingFillKeepsItsRows() {
        QFETCH(int, rows);
        QFETCH(int, badRow);
        QFETCH(QString, fault);
        QFETCH(int, kept);
        QStringList fields{"IDCosto", "TipoCosto", "Descrizione", "Importo", "Data", "Km"};
        if (fault == "missing field")
            fields[2] = "Altro";
        QList<QVariant> cells;
        for (int i = 1; i <= rows; ++i) {
            const bool bad = i == badRow + 1;
            cells << qlonglong(bad && fault == "duplicate" ? 1 : i)
                  << (bad && fault == "null text" ? QVariant() : QVariant(QStringLiteral("T%1").arg(i))) << "D" << 1.0
                  << QDate(2025, 1, 1) << qlonglong(i);
        }
        ListView* lv = m_lists->ListView_Costi;
        m_lists->FillListViewCosti(*lv, costRows(1));
        m_lists->FillListViewCosti(*lv, Recordset(fields, cells));
        QCOMPARE(lv->itemCount(), kept);
        for (int r = 0; r < kept; ++r)
            QCOMPARE(lv->itemText(r, 0), QStringLiteral("T%1").arg(r + 1));
        QVERIFY(!lv->isHidden());
        QCOMPARE(LockedWindow(), nullptr);
        QVERIFY(lv->view()->updatesEnabled());
        QVERIFY(SharedForm::instance().calls().isEmpty());
    }

    void failingDataCallKeepsThePreviousRows() {
        m_host->targa = "AB123CD";
        const qint32 id = addVeicolo("AB123CD");
        CostoRec costo;
        costo.IDVeicolo = id;
        costo.TipoCosto = "Bollo";
        costo.Data = values::fromQDate(QDate(2025, 1, 2));
        m_sdk->WriteCosto(costo);
        RilevamentoKMRec km;
        km.IDVeicolo = id;
        km.Data = values::fromQDate(QDate(2025, 1, 2));
        km.KMRilevati = 10;
        m_sdk->WriteRilevamentoKM(km);
        m_lists->LoadCosti();
        m_lists->LoadRilevamentiKM();
        QCOMPARE(m_lists->ListView_Costi->itemCount(), 1);

        execSql("DROP TABLE Costi");
        execSql("DROP TABLE RilevamentiKM");
        int charts = 0;
        m_lists->hooks.DrawKmChart = [&] { ++charts; };
        m_lists->LoadCosti();
        m_lists->LoadRilevamentiKM();
        QCOMPARE(rows(*m_lists->ListView_Costi), QStringList{"Bollo||0|02/01/2025|0"});
        QCOMPARE(m_lists->ListView_RilevamentiKM->itemCount(), 1);
        // The chart is redrawn whatever the list's load did.
        QCOMPARE(charts, 1);
        QVERIFY(SharedForm::instance().calls().isEmpty());
    }

    void wearPartFailureReachesTheRefreshCaller() {
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        addAttivita("AB123CD", "Cambio olio", "Motore", QDate(2025, 9, 1), 15000);
        execSql("DROP TABLE PartiUsuraRilevamenti");
        QVERIFY_THROWS_EXCEPTION(DataError, m_lists->RefreshDatiVeicolo());
        // It is the last step: the other lists are loaded by then.
        QCOMPARE(m_lists->ListView_AttivitaProgrammate->itemCount(), 1);
    }

    // --- refresh ---

    void refreshWithoutVehicleTouchesNothing() {
        m_lists->FillListViewCosti(*m_lists->ListView_Costi, costRows(2));
        QStringList calls;
        m_lists->hooks.BarInitAttivita = [&] { calls << "BarInitAttivita"; };
        m_lists->hooks.BarInitCosti = [&] { calls << "BarInitCosti"; };
        m_lists->hooks.DrawKmChart = [&] { calls << "DrawKmChart"; };
        m_lists->RefreshDatiVeicolo();
        QVERIFY(calls.isEmpty());
        QCOMPARE(m_lists->ListView_Costi->itemCount(), 2);
    }

    void refreshRunsBarsThenLoaders() {
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        QStringList calls;
        m_lists->hooks.BarInitAttivita = [&] { calls << "BarInitAttivita"; };
        m_lists->hooks.BarInitCosti = [&] { calls << "BarInitCosti"; };
        m_lists->hooks.DrawKmChart = [&] { calls << "DrawKmChart"; };
        m_lists->hooks.AttivitaSvoltePremuto = [&] {
            calls << "toggle";
            return false;
        };
        m_lists->hooks.DescrizioneParteUsura = [&] {
            calls << "descrizione";
            return QString();
        };
        m_lists->RefreshDatiVeicolo();
        QCOMPARE(calls, (QStringList{"BarInitAttivita", "BarInitCosti", "DrawKmChart", "toggle", "descrizione"}));
        // No records: every list is hidden.
        QVERIFY(m_lists->ListView_Costi->isHidden());
        QVERIFY(m_lists->ListView_ScadenzeData->isHidden());
    }

    void vehicleLoadedDuringAFillYield_data() {
        QTest::addColumn<QString>("interrupted");
        QTest::addColumn<int>("dueByDate"); // the first vehicle's deadlines by date
        QTest::newRow("refresh") << "RefreshDatiVeicolo" << 12;
        QTest::newRow("odometer") << "LoadRilevamentiKM" << 12;
        QTest::newRow("fuel") << "LoadSchedeCarburante" << 12;
        QTest::newRow("activities") << "LoadAttivitaProgrammate" << 12;
        QTest::newRow("deadlines by date") << "LoadScadenze" << 12;
        QTest::newRow("deadlines by km") << "LoadScadenze" << 3;
        QTest::newRow("costs") << "LoadCosti" << 12;
        QTest::newRow("wear parts") << "LoadPartiUsuraRilevamenti" << 12;
    }
    void vehicleLoadedDuringAFillYield() {
        QFETCH(QString, interrupted);
        QFETCH(int, dueByDate);
        const QMap<QString, void (RecordLists::*)()> loads{
            {"RefreshDatiVeicolo", &RecordLists::RefreshDatiVeicolo},
            {"LoadRilevamentiKM", &RecordLists::LoadRilevamentiKM},
            {"LoadSchedeCarburante", &RecordLists::LoadSchedeCarburante},
            {"LoadAttivitaProgrammate", &RecordLists::LoadAttivitaProgrammate},
            {"LoadScadenze", &RecordLists::LoadScadenze},
            {"LoadCosti", &RecordLists::LoadCosti},
            {"LoadPartiUsuraRilevamenti", &RecordLists::LoadPartiUsuraRilevamenti},
        };
        addVeicolo("AA111AA");
        addVeicolo("BB222BB");
        addRecordsOfEveryKind("AA111AA", 12, dueByDate);
        addRecordsOfEveryKind("BB222BB", 2, 2);
        m_host->window.show();

        // The first vehicle's load yields at its first list of more than 10 rows; a click there
        // loads the second vehicle.
        m_host->targa = "AA111AA";
        bool ran = false;
        QTimer::singleShot(0, m_lists.get(), [&] {
            ran = true;
            m_host->targa = "BB222BB";
            m_lists->RefreshDatiVeicolo();
        });
        (m_lists.get()->*loads.value(interrupted))();
        QVERIFY(ran);

        // Every list holds what a load of the second vehicle alone gives.
        QList<QStringList> got;
        for (ListView* lv : m_lists->lists())
            got << rows(*lv);
        m_lists->RefreshDatiVeicolo();
        for (int i = 0; i < m_lists->lists().size(); ++i) {
            ListView* lv = m_lists->lists()[i];
            QCOMPARE(got[i], rows(*lv));
            QVERIFY2(lv->itemCount() > 0, qPrintable(lv->objectName()));
            QVERIFY2(!lv->isHidden(), qPrintable(lv->objectName()));
        }
        m_host->window.hide();
    }

    void deadlinesOfAllVehiclesWithoutCurrentOne() {
        addVeicolo("AB123CD", "Fiat", "Panda");
        addVeicolo("XY987ZW", "Lancia", "Ypsilon");
        addAttivita("AB123CD", "Revisione", "Legale", QDate(2025, 6, 1), 0);
        addAttivita("XY987ZW", "Bollo", "Tasse", QDate(2025, 6, 10), 0);
        m_host->targa = "";
        m_lists->LoadScadenze();
        QCOMPARE(m_lists->ListView_ScadenzeData->itemCount(), 0);
        m_host->ScadenzeTuttiVeicoli = true;
        m_lists->LoadScadenze();
        QStringList plates = columnTexts(*m_lists->ListView_ScadenzeData, QString());
        plates.sort();
        QCOMPARE(plates, (QStringList{"AB123CD", "XY987ZW"}));
        // Each row carries its own vehicle's plate, make and model.
        QVERIFY(rows(*m_lists->ListView_ScadenzeData).contains("XY987ZW|Lancia|Ypsilon|Tasse|Bollo|10/06/2025|125,5"));
        QVERIFY(rows(*m_lists->ListView_ScadenzeData).contains("AB123CD|Fiat|Panda|Legale|Revisione|01/06/2025|125,5"));
        QVERIFY(!m_lists->ListView_ScadenzeData->isHidden());
        // No deadline by km is due: that list is hidden.
        QCOMPARE(m_lists->ListView_ScadenzeKM->itemCount(), 0);
        QVERIFY(m_lists->ListView_ScadenzeKM->isHidden());
    }

    void deadlinesByKm() {
        m_host->targa = "AB123CD";
        const qint32 id = addVeicolo("AB123CD");
        RilevamentoKMRec km;
        km.IDVeicolo = id;
        km.Data = values::fromQDate(QDate(2025, 6, 1));
        km.KMRilevati = 15100;
        m_sdk->WriteRilevamentoKM(km);
        addAttivita("AB123CD", "Cinghia", "Motore", QDate(), 15000, false, true);
        m_lists->LoadScadenze();
        QCOMPARE(rows(*m_lists->ListView_ScadenzeKM), QStringList{"AB123CD|Fiat|Panda|Motore|Cinghia|15000|125,5"});
    }

    void activitiesToggleAsksForTheNotDoneOnly_data() {
        QTest::addColumn<bool>("premuto");
        QTest::addColumn<int>("rows");
        QTest::newRow("up: all") << false << 2;
        QTest::newRow("down: not done only") << true << 1;
    }
    void activitiesToggleAsksForTheNotDoneOnly() {
        QFETCH(bool, premuto);
        QFETCH(int, rows);
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        const qint32 done = addAttivita("AB123CD", "Cambio olio", "Motore", QDate(2025, 9, 1), 15000);
        addAttivita("AB123CD", "Revisione", "Legale", QDate(2025, 10, 1), 0);
        m_sdk->MarkAttivitaSvolta(done);
        m_lists->hooks.AttivitaSvoltePremuto = [=] { return premuto; };
        m_lists->LoadAttivitaProgrammate();
        QCOMPARE(m_lists->ListView_AttivitaProgrammate->itemCount(), rows);
        if (premuto)
            QCOMPARE(m_lists->ListView_AttivitaProgrammate->subItem(0, u("Attività")), QString("Revisione"));
    }

    void wearPartListFollowsTheDescription_data() {
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all parts") << "" << QStringList{"Freni", "Frizione"};
        QTest::newRow("one part") << "Frizione" << QStringList{"Frizione"};
    }
    void wearPartListFollowsTheDescription() {
        QFETCH(QString, descrizione);
        QFETCH(QStringList, texts);
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        for (const QString& d : {QString("Freni"), QString("Frizione")}) {
            ParteUsuraRec p;
            p.Descrizione = d;
            QVERIFY(m_sdk->AddParteUsura(p, "AB123CD"));
            RilevamentoParteUsuraRec r;
            r.IDParte = m_sdk->FindParteUsura(d, "AB123CD").IDParte;
            r.KMInizio = 1;
            r.KMFine = 2;
            r.Data = values::fromQDate(QDate(2025, 1, 1));
            bool inserito = false;
            QVERIFY(m_sdk->WriteRilevamentoParteUsura(r, inserito));
        }
        m_lists->hooks.DescrizioneParteUsura = [=] { return descrizione; };
        m_lists->LoadPartiUsuraRilevamenti();
        QStringList got = columnTexts(*m_lists->ListView_PartiUsuraRilevamenti, QString());
        got.sort();
        QCOMPARE(got, texts);
    }

    // --- sorting ---

    void headerClickCyclesTheOrder() {
        ListView* lv = m_lists->ListView_AttivitaProgrammate;
        QList<QVariant> cells;
        const QList<QDate> dates{QDate(2026, 3, 5), QDate(2025, 1, 20), QDate(2025, 11, 11)};
        const QStringList tipi{"B", "C", "A"};
        for (int i = 0; i < 3; ++i)
            cells << qlonglong(i + 1) << tipi[i] << "X" << dates[i] << qlonglong(0) << "D" << false;
        m_lists->FillListViewAttivitaProgrammate(*lv, Recordset({"IDAttivitaProgrammata", "Tipo", "Attivita",
                                                                 "DataScadenza", "KMScadenza", "Driver", "Controllata"},
                                                                cells));
        const int data = lv->columnIndex("DataScadenza");
        const QStringList ascending{"20/01/2025", "11/11/2025", "05/03/2026"};
        const QStringList descending{"05/03/2026", "11/11/2025", "20/01/2025"};
        lv->clickColumn(data);
        QCOMPARE(columnTexts(*lv, "DataScadenza"), ascending);
        lv->clickColumn(data);
        QCOMPARE(columnTexts(*lv, "DataScadenza"), descending);
        lv->clickColumn(data);
        QCOMPARE(columnTexts(*lv, "DataScadenza"), ascending);
        lv->clickColumn(data);
        QCOMPARE(columnTexts(*lv, "DataScadenza"), descending);
        // Another column starts at ascending, whatever the first one's state.
        lv->clickColumn(lv->columnIndex("Tipo"));
        QCOMPARE(columnTexts(*lv, QString()), (QStringList{"A", "B", "C"}));
        QCOMPARE(lv->columnSortOrder(data), ListView::SortDescending);
        // The order survives a refill.
        m_lists->FillListViewAttivitaProgrammate(*lv, Recordset({"IDAttivitaProgrammata", "Tipo", "Attivita",
                                                                 "DataScadenza", "KMScadenza", "Driver", "Controllata"},
                                                                cells));
        lv->clickColumn(data);
        QCOMPARE(columnTexts(*lv, "DataScadenza"), ascending);
    }

    void sortTypeOfEachKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        const int T = ListView::SortText, N = ListView::SortNumeric, D = ListView::SortDate;
        const QList<std::tuple<const char*, const char*, int>> table{
            {"ListView_AttivitaProgrammate", "Tipo", T},
            {"ListView_AttivitaProgrammate", "Attività", T},
            {"ListView_AttivitaProgrammate", "DataScadenza", D},
            {"ListView_AttivitaProgrammate", "KmScadenza", N},
            {"ListView_AttivitaProgrammate", "Svolta", T},
            {"ListView_AttivitaProgrammate", "Driver", T},
            {"ListView_RilevamentiKM", "Data", D},
            {"ListView_RilevamentiKM", "KMRilevati", N},
            {"ListView_RilevamentiKM", "Driver", T},
            {"ListView_PartiUsuraRilevamenti", "Descrizione", T},
            {"ListView_PartiUsuraRilevamenti", "KMInizio", N},
            {"ListView_PartiUsuraRilevamenti", "KMFine", N},
            {"ListView_PartiUsuraRilevamenti", "Data", D},
            {"ListView_ScadenzeData", "Targa", T},
            {"ListView_ScadenzeData", "Marca", T},
            {"ListView_ScadenzeData", "Modello", T},
            {"ListView_ScadenzeData", "Tipo", T},
            {"ListView_ScadenzeData", "Attività", T},
            {"ListView_ScadenzeData", "DataScadenza", D},
            {"ListView_ScadenzeData", "Importo", N},
            {"ListView_ScadenzeKM", "Targa", T},
            {"ListView_ScadenzeKM", "KMScadenza", N},
            {"ListView_ScadenzeKM", "Importo", N},
            {"ListView_ScadenzeKM", "Attività", T},
            {"ListView_Costi", "TipoCosto", T},
            {"ListView_Costi", "Descrizione", T},
            {"ListView_Costi", "Importo", N},
            {"ListView_Costi", "Data", D},
            {"ListView_Costi", "KM", N},
            {"ListView_SchedeCarburante", "DataRifornimento", D},
            {"ListView_SchedeCarburante", "Quantità", N},
            {"ListView_SchedeCarburante", "Totale", N},
            {"ListView_SchedeCarburante", "Km", N},
            {"ListView_SchedeCarburante", "Carburante", T},
            {"ListView_SchedeCarburante", "Driver", T},
            {"ListView_SchedeCarburante", "Supplier", T},
        };
        for (const auto& [name, key, type] : table)
            QTest::addRow("%s %s", name, key) << QString(name) << u(key) << type;
    }
    void sortTypeOfEachKey() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(int, type);
        ListView* lv = list(name);
        const int column = lv->columnIndex(key);
        QVERIFY(column >= 0);
        lv->clickColumn(column);
        QCOMPARE(int(lv->columnSortType(column)), type);
        QCOMPARE(lv->columnSortOrder(column), ListView::SortAscending);
    }

    void amountsSortAsNumbers() {
        ListView* lv = m_lists->ListView_Costi;
        m_lists->FillListViewCosti(
            *lv, Recordset({"IDCosto", "TipoCosto", "Descrizione", "Importo", "Data", "Km"},
                           {qlonglong(1), "a", "", 100.0, QVariant(), qlonglong(9), qlonglong(2), "b", "", 9.5,
                            QVariant(), qlonglong(100), qlonglong(3), "c", "", 20.0, QVariant(), qlonglong(20)}));
        lv->clickColumn(lv->columnIndex("Importo"));
        QCOMPARE(columnTexts(*lv, "Importo"), (QStringList{"9,5", "20", "100"}));
        lv->clickColumn(lv->columnIndex("KM"));
        QCOMPARE(columnTexts(*lv, "KM"), (QStringList{"9", "20", "100"}));
    }

    // --- row clicks ---

    void rowClickRefusedWhileNewRecordPending_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("activities") << "ListView_AttivitaProgrammate"
                                    << "ModoNuovaAttivita" << u("E' già in inserimento una attività programmata");
        QTest::newRow("odometer") << "ListView_RilevamentiKM"
                                  << "ModoNuovoRilevamento" << u("E' già in inserimento un rilevamento");
        QTest::newRow("costs") << "ListView_Costi"
                               << "ModoNuovoCosto" << u("E' già in inserimento un costo");
        QTest::newRow("fuel") << "ListView_SchedeCarburante"
                              << "ModoNuovaScheda" << u("E' già in inserimento una scheda carburante");
        QTest::newRow("deadlines by date")
            << "ListView_ScadenzeData"
            << "ModoNuovaAttivita" << u("E' già in inserimento una attività programmata");
        QTest::newRow("deadlines by km") << "ListView_ScadenzeKM"
                                         << "ModoNuovaAttivita" << u("E' già in inserimento una attività programmata");
        QTest::newRow("wear parts") << "ListView_PartiUsuraRilevamenti"
                                    << "ModoNuovaParteUsura" << u("E' già in inserimento una parte usura");
    }
    void rowClickRefusedWhileNewRecordPending() {
        QFETCH(QString, name);
        QFETCH(QString, flag);
        QFETCH(QString, refusal);
        ListView* lv = list(name);
        lv->addItem("ID:42", "XY987ZW");
        QStringList shown;
        m_lists->hooks.ShowAttivita = [&](qint32 id) { shown << QStringLiteral("ShowAttivita %1").arg(id); };
        m_lists->hooks.ShowRilevamentoKM = [&](qint32 id) { shown << QStringLiteral("ShowRilevamentoKM %1").arg(id); };
        m_lists->hooks.ShowCosto = [&](qint32 id) { shown << QStringLiteral("ShowCosto %1").arg(id); };
        m_lists->hooks.ShowSchedaCarburante = [&](qint32 id) {
            shown << QStringLiteral("ShowSchedaCarburante %1").arg(id);
        };
        m_lists->hooks.ShowAttivitaScadenza = [&](qint32 id, const QString& targa) {
            shown << QStringLiteral("ShowAttivitaScadenza %1 %2").arg(id).arg(targa);
        };
        m_lists->hooks.ShowRilevamentoParteUsura = [&](const QString&, const QString&, const QString&, values::Date) {
            shown << "ShowRilevamentoParteUsura";
        };
        const QMap<QString, bool*> flags = newRecordFlags();
        *flags.value(flag) = true;
        lv->clickItem(0);
        QVERIFY(shown.isEmpty());
        QCOMPARE(SharedForm::instance().calls().size(), 1);
        const SharedForm::Call call = SharedForm::instance().calls().first();
        QCOMPARE(call.message, refusal);
        QCOMPARE(call.secs, qint16(10));
        QCOMPARE(call.kind, 0);
        QVERIFY(call.message.startsWith(u("E' già in inserimento")));

        // Another editor's flag does not refuse this list.
        *flags.value(flag) = false;
        for (auto it = flags.cbegin(); it != flags.cend(); ++it)
            if (it.key() != flag)
                *it.value() = true;
        SharedForm::instance().clearCalls();
        lv->clickItem(0);
        if (name == "ListView_PartiUsuraRilevamenti")
            return; // its click reads the data component; tested below
        QVERIFY(SharedForm::instance().calls().isEmpty());
        const QMap<QString, QString> expected{
            {"ListView_AttivitaProgrammate", "ShowAttivita 42"},
            {"ListView_RilevamentiKM", "ShowRilevamentoKM 42"},
            {"ListView_Costi", "ShowCosto 42"},
            {"ListView_SchedeCarburante", "ShowSchedaCarburante 42"},
            {"ListView_ScadenzeData", "ShowAttivitaScadenza 42 XY987ZW"},
            {"ListView_ScadenzeKM", "ShowAttivitaScadenza 42 XY987ZW"},
        };
        QCOMPARE(shown, QStringList{expected.value(name)});
    }

    // What an editor uses of its list: the widget, the selected row's key and id, its own load and
    // the refusal while it holds a new record.
    void editorReachesItsList_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flag");
        QTest::newRow("activities") << int(RecordList::AttivitaProgrammate) << "ListView_AttivitaProgrammate"
                                    << "ModoNuovaAttivita";
        QTest::newRow("odometer") << int(RecordList::RilevamentiKM) << "ListView_RilevamentiKM"
                                  << "ModoNuovoRilevamento";
        QTest::newRow("deadlines by date") << int(RecordList::ScadenzeData) << "ListView_ScadenzeData"
                                           << "ModoNuovaAttivita";
        QTest::newRow("deadlines by km") << int(RecordList::ScadenzeKM) << "ListView_ScadenzeKM"
                                         << "ModoNuovaAttivita";
        QTest::newRow("costs") << int(RecordList::Costi) << "ListView_Costi"
                               << "ModoNuovoCosto";
        QTest::newRow("fuel") << int(RecordList::SchedeCarburante) << "ListView_SchedeCarburante"
                              << "ModoNuovaScheda";
        QTest::newRow("wear parts") << int(RecordList::PartiUsuraRilevamenti) << "ListView_PartiUsuraRilevamenti"
                                    << "ModoNuovaParteUsura";
    }
    void editorReachesItsList() {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, flag);
        const auto w = RecordList(which);
        ListView* lv = m_lists->list(w);
        QCOMPARE(lv, list(name));
        QCOMPARE(m_lists->lists().size(), kRecordListCount);
        QCOMPARE(m_lists->lists().at(which), lv);

        QCOMPARE(m_lists->selectedKey(w), QString());
        QCOMPARE(m_lists->selectedId(w), 0);
        lv->addItem("ID:7", "AB123CD");
        lv->addItem("ID:42", "AB123CD");
        QCOMPARE(m_lists->selectedId(w), 0);
        lv->selectRow(1);
        QCOMPARE(m_lists->selectedKey(w), QString("ID:42"));
        QCOMPARE(m_lists->selectedId(w), 42);

        const QMap<QString, bool*> flags = newRecordFlags();
        // Every other editor's flag set: this list is not refused.
        for (auto it = flags.cbegin(); it != flags.cend(); ++it)
            *it.value() = it.key() != flag;
        QVERIFY(!m_lists->refusedWhileNew(w));
        QVERIFY(SharedForm::instance().calls().isEmpty());
        *flags.value(flag) = true;
        QVERIFY(m_lists->refusedWhileNew(w));
        // The same notice as a row click on the list gives.
        lv->clickItem(0);
        const QList<SharedForm::Call> calls = SharedForm::instance().calls();
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls[0].message.startsWith(u("E' già in inserimento")));
        QCOMPARE(calls[1].message, calls[0].message);
        QCOMPARE(calls[0].kind, 0);
        QCOMPARE(calls[0].secs, qint16(10));

        // Its own load empties and refills this list only.
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        list(name == "ListView_Costi" ? "ListView_SchedeCarburante" : "ListView_Costi")->addItem("ID:9", "other");
        m_lists->load(w);
        QCOMPARE(lv->itemCount(), 0);
        QVERIFY(lv->isHidden());
        for (ListView* other : m_lists->lists())
            if (other != lv)
                QVERIFY2(!other->isHidden(), qPrintable(other->objectName()));
        QCOMPARE(rowKeys(*list(name == "ListView_Costi" ? "ListView_SchedeCarburante" : "ListView_Costi")),
                 QStringList{"ID:9"});
    }

    void emptyHooksDoNothing() {
        for (ListView* lv : {m_lists->ListView_AttivitaProgrammate.data(), m_lists->ListView_Costi.data(),
                             m_lists->ListView_ScadenzeKM.data()}) {
            lv->addItem("ID:1", "x");
            lv->clickItem(0);
        }
        QVERIFY(SharedForm::instance().calls().isEmpty());
    }

    void editorErrorOnRowClickIsShownAsErrorPopup() {
        m_lists->ListView_Costi->addItem("ID:5", "Bollo");
        m_lists->hooks.ShowCosto = [](qint32) { throw DataError(DataError::NonTrovato, "ReadCosto", "Costo assente"); };
        m_lists->ListView_Costi->clickItem(0);
        QCOMPARE(SharedForm::instance().calls().size(), 1);
        QCOMPARE(SharedForm::instance().calls().first().message, QString("Costo assente"));
        QCOMPARE(SharedForm::instance().calls().first().kind, 1);
    }

    void wearPartRowClickFillsTheEditor() {
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        ParteUsuraRec p;
        p.Descrizione = "Pneumatici";
        QVERIFY(m_sdk->AddParteUsura(p, "AB123CD"));
        RilevamentoParteUsuraRec r;
        r.IDParte = m_sdk->FindParteUsura("Pneumatici", "AB123CD").IDParte;
        r.KMInizio = 1200;
        r.KMFine = 45000;
        r.Data = values::fromQDate(QDate(2025, 2, 14));
        bool inserito = false;
        QVERIFY(m_sdk->WriteRilevamentoParteUsura(r, inserito));
        m_lists->LoadPartiUsuraRilevamenti();
        QStringList got;
        m_lists->hooks.ShowRilevamentoParteUsura = [&](const QString& d, const QString& a, const QString& b,
                                                       values::Date data) {
            got << d << a << b << values::formatDate(data, "dd/mm/yyyy");
        };
        QCOMPARE(m_lists->GetSelectedParteUsuraID(), 0);
        m_lists->ListView_PartiUsuraRilevamenti->clickItem(0);
        QCOMPARE(m_lists->GetSelectedParteUsuraID(), r.IDParteRilevamento);
        QCOMPARE(got, (QStringList{"Pneumatici", "1200", "45000", "14/02/2025"}));
    }

    void wearPartRowClickWithUnreadableReadingShowsEmptyRecord() {
        m_host->targa = "AB123CD";
        addVeicolo("AB123CD");
        m_lists->ListView_PartiUsuraRilevamenti->addItem("ID:77", "Sparita");
        QStringList got;
        m_lists->hooks.ShowRilevamentoParteUsura = [&](const QString& d, const QString& a, const QString& b,
                                                       values::Date data) {
            got << d << a << b << QString::number(data.days());
        };
        m_lists->ListView_PartiUsuraRilevamenti->clickItem(0);
        QCOMPARE(got, (QStringList{"", "0", "0", "0"}));
        QVERIFY(SharedForm::instance().calls().isEmpty());
    }
};

QTEST_MAIN(TestRecordLists)
#include "test_record_lists.moc"
