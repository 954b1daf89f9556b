#include "frame/LookupBindings.h"
#include "frame/UserControl_Comuni.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using lookupbindings::Picker;

Q_DECLARE_METATYPE(Picker)

namespace {

QStringList captions(const ButtonPlus* button) {
    QStringList out;
    for (const ButtonPlus::MenuItem& item : button->menuItems())
        out.append(item.caption);
    return out;
}

QStringList keys(const ButtonPlus* button) {
    QStringList out;
    for (const ButtonPlus::MenuItem& item : button->menuItems())
        out.append(item.key);
    return out;
}

// A fresh database file through the data component, with statements run as the console runs them.
struct TempDatabase {
    QTemporaryDir dir;
    SDKDatabase db;

    bool open() {
        db.SetFileDatabase(dir.filePath(QStringLiteral("Veltranova.db")));
        return dir.isValid() && db.CheckConnessione();
    }
    // "" when every statement ran, else the first failure.
    QString run(const QStringList& statements) {
        for (const QString& sql : statements) {
            const EsitoQueryRec esito = db.ExecuteSql(sql, QStringLiteral("test"), false, 5);
            if (esito.Stato != 0)
                return sql + QStringLiteral(": ") + esito.Descrizione;
        }
        return QString();
    }
};

ComuneRec comune(qint32 id, const QString& name, const QString& sigla, const QString& cap) {
    ComuneRec c;
    c.ID = id;
    c.Comune = name;
    c.Provincia.Sigla = sigla;
    c.CAP = cap;
    return c;
}

// A look-up that answers from tables and records what it was asked.
class FakeLookup : public ComuniLookup {
public:
    FakeLookup() : ComuniLookup(QStringLiteral("/nonexistent")) {}

    QHash<QString, QList<ComuneRec>> byFilter;
    QHash<qint32, ComuneRec> byId;
    bool failSearch = false;
    bool failRead = false;
    // A fault that is no failure of the look-up (a bug), raised by either operation.
    bool fault = false;
    QStringList filters;
    QStringList tokens;
    QList<qint32> reads;

    QList<ComuneRec> SearchComuni(const QString& filter, const QString& token) override {
        filters.append(filter);
        tokens.append(token);
        if (fault)
            throw std::logic_error("bug");
        if (failSearch)
            throw DataError(DataError::DatabaseNonValido, QStringLiteral("Comuni"),
                            QStringLiteral("look-up unavailable"));
        return byFilter.value(filter);
    }
    ComuneRec ReadComune(qint32 id) override {
        reads.append(id);
        if (fault)
            throw std::logic_error("bug");
        if (failRead)
            throw DataError(DataError::DatabaseNonValido, QStringLiteral("Comuni"),
                            QStringLiteral("look-up unavailable"));
        return byId.value(id);
    }
};

QList<ComuneRec> manyComuni(int n) {
    QList<ComuneRec> list;
    for (int i = 1; i <= n; ++i)
        list.append(comune(i, QStringLiteral("Comune %1").arg(i), QStringLiteral("XX"), QStringLiteral("00100")));
    return list;
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Value picker
    void ownEntriesListed_data();
    void ownEntriesListed();
    void pickRaisesValueChosen_data();
    void pickRaisesValueChosen();
    void queryValues_data();
    void queryValues();
    void eachDropRebuilds();
    void clickDropsTheBuiltList();
    void propertiesMarkedChanged();
    void buttonFillsControl_data();
    void buttonFillsControl();

    // Municipality picker
    void entryCaption_data();
    void entryCaption();
    void listsFiltraAndAtMost100_data();
    void listsFiltraAndAtMost100();
    void emptySearchLeavesMenuEmpty();
    void filtraAsksAndSearchesTypedLetters_data();
    void filtraAsksAndSearchesTypedLetters();
    void pickRaisesClickWithReadRecord();
    void failingLookupRaisesNothing_data();
    void failingLookupRaisesNothing();
    void faultIsNotTakenForAFailingLookup();
    void sharedLookupOverShippedData();

    // Bindings
    void bindingTable();
    void pickersReadAnIndex();
    void valueBindingWritesBox_data();
    void valueBindingWritesBox();
    void fuelPickerOffersFixedNames();
    void comuniBindingWritesBox_data();
    void comuniBindingWritesBox();
    void bindingEndsWithTheBox();
};

void TestPickers::initTestCase() {
    ButtonPlus::setMenuPopupsEnabled(false);
}

// ---- Value picker ----------------------------------------------------------------------------

void TestPickers::ownEntriesListed_data() {
    QTest::addColumn<QList<QStringList>>("added"); // value, tag, key
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("count");

    QTest::newRow("trimmed caption and key")
        << QList<QStringList>{{" Didoz ", " t ", " 7 "}} << QStringList{"Didoz"} << QStringList{"thisKey:=7"} << 1;
    QTest::newRow("blank value not added")
        << QList<QStringList>{{"   ", "t", "1"}, {"", "t", "2"}} << QStringList{} << QStringList{} << 0;
    QTest::newRow("blank key gives the bare prefix")
        << QList<QStringList>{{"Uno", "", "  "}} << QStringList{"Uno"} << QStringList{"thisKey:="} << 1;
    QTest::newRow("order kept, no de-duplication")
        << QList<QStringList>{{"B", "", "1"}, {"a", "", "2"}, {"b", "", "3"}} << QStringList{"B", "a", "b"}
        << QStringList{"thisKey:=1", "thisKey:=2", "thisKey:=3"} << 3;
}

void TestPickers::ownEntriesListed() {
    QFETCH(QList<QStringList>, added);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, keys);
    QFETCH(int, count);
    UserControl_GenericSense picker;
    for (const QStringList& a : added)
        picker.itemAdd(a[0], a[1], a[2]);
    QCOMPARE(picker.CountItems(), count);
    picker.Command_ShowValues->showMenu();
    QCOMPARE(::captions(picker.Command_ShowValues), captions);
    QCOMPARE(::keys(picker.Command_ShowValues), keys);
    QCOMPARE(picker.Command_ShowValues->menuShowCount(), 1);
}

void TestPickers::pickRaisesValueChosen_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected"); // value, key, tag

    // Menu: Didoz (own), Weird (own, key holding the prefix), Gasolio (Values).
    QTest::newRow("own entry") << 0 << QStringList{"Didoz", "7", "tg"};
    QTest::newRow("every prefix removed from the key") << 1 << QStringList{"Weird", "ab", ""};
    QTest::newRow("entry from Values: empty key and tag") << 2 << QStringList{"Gasolio", "", ""};
}

void TestPickers::pickRaisesValueChosen() {
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    UserControl_GenericSense picker;
    picker.itemAdd(QStringLiteral(" Didoz "), QStringLiteral("tg"), QStringLiteral(" 7 "));
    picker.itemAdd(QStringLiteral("Weird"), QString(), QStringLiteral("thisKey:=athisKey:=b"));
    picker.Values() = {QStringLiteral("Gasolio")};
    QSignalSpy spy(&picker, &UserControl_GenericSense::ValueChosen);
    picker.Command_ShowValues->showMenu();
    QVERIFY(picker.Command_ShowValues->chooseMenuItem(index));
    QCOMPARE(spy.size(), 1);
    QCOMPARE((QStringList{spy[0][0].toString(), spy[0][1].toString(), spy[0][2].toString()}), expected);
    QCOMPARE(picker.Command_ShowValues->menuItemCount(), 0); // cleared by the pick
}

void TestPickers::queryValues_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");

    // Own entry "Metano", Values {"Gasolio", " Metano ", "  "}; fuel supplies stored:
    // NULL, "", "  ", "Benzina", "GASOLIO", "Gasolio ", "benzina".
    const QStringList fixedPart = {"Metano", "Gasolio", "Metano"};
    QTest::newRow("query values after the fixed ones, case-insensitive duplicates and blanks left out")
        << lookupbindings::binding(Picker::Alimentazione).sqlString << fixedPart + QStringList{"Benzina", "Gasolio "};
    QTest::newRow("no rows") << QStringLiteral("SELECT Marca FROM Veicoli WHERE 0") << fixedPart;
    QTest::newRow("query that fails") << QStringLiteral("SELECT Nulla FROM TabellaCheNonEsiste") << fixedPart;
    QTest::newRow("not a query") << QStringLiteral("DELETE FROM Veicoli") << fixedPart;
    QTest::newRow("blank query") << QStringLiteral("   ") << fixedPart;
    QTest::newRow("query values against every entry listed, ignoring case")
        << QStringLiteral("SELECT 'METANO' UNION ALL SELECT 'gasolio' UNION ALL SELECT 'Benzina' UNION ALL "
                          "SELECT 'BENZINA' UNION ALL SELECT 'benzina ' UNION ALL SELECT 'Metano '")
        << fixedPart + QStringList{"Benzina", "benzina ", "Metano "};
    QTest::newRow("numbers as text, first column only")
        << QStringLiteral("SELECT KmIniziali, Marca FROM Veicoli WHERE KmIniziali > 0 ORDER BY KmIniziali")
        << fixedPart + QStringList{"1500", "20000"};
}

void TestPickers::queryValues() {
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    TempDatabase t;
    QVERIFY(t.open());
    QCOMPARE(t.run({"INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A1', NULL)",
                    "INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A2', '')",
                    "INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A3', '  ')",
                    "INSERT INTO Veicoli (Targa, Alimentazione, KmIniziali) VALUES ('A4', 'Benzina', 20000)",
                    "INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A5', 'GASOLIO')",
                    "INSERT INTO Veicoli (Targa, Alimentazione, KmIniziali) VALUES ('A6', 'Gasolio ', 1500)",
                    "INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A7', 'benzina')",
                    "INSERT INTO Veicoli (Targa, Alimentazione) VALUES ('A8', 'Benzina')"}),
             QString());
    UserControl_GenericSense picker;
    picker.setDatabase(&t.db);
    picker.itemAdd(QStringLiteral("Metano"), QString(), QString());
    picker.setValues({QStringLiteral("Gasolio"), QStringLiteral(" Metano "), QStringLiteral("  ")});
    picker.setSqlString(sql);
    picker.Command_ShowValues->showMenu();
    QCOMPARE(captions(picker.Command_ShowValues), expected);
    QCOMPARE(picker.Command_ShowValues->menuShowCount(), 1); // dropped down also after a failure
    // The database was only read.
    qint32 righe = 0;
    QCOMPARE(t.db.OpenQuery(QStringLiteral("SELECT Targa FROM Veicoli"), QStringLiteral("test"), righe).RecordCount(),
             8);
}

void TestPickers::eachDropRebuilds() {
    TempDatabase t;
    QVERIFY(t.open());
    QCOMPARE(t.run({"INSERT INTO Veicoli (Targa, Marca) VALUES ('A1', 'Fiat')"}), QString());
    UserControl_GenericSense picker;
    picker.setDatabase(&t.db);
    picker.setSqlString(lookupbindings::binding(Picker::Marca).sqlString);
    picker.Command_ShowValues->showMenu();
    picker.Command_ShowValues->showMenu();
    QCOMPARE(captions(picker.Command_ShowValues), QStringList{"Fiat"});
    QCOMPARE(t.run({"INSERT INTO Veicoli (Targa, Marca) VALUES ('A2', 'Alfa Romeo')"}), QString());
    picker.Command_ShowValues->showMenu();
    QCOMPARE(captions(picker.Command_ShowValues), (QStringList{"Alfa Romeo", "Fiat"}));
}

void TestPickers::clickDropsTheBuiltList() {
    UserControl_GenericSense picker;
    picker.setValues({QStringLiteral("Uno")});
    picker.show();
    QTest::mouseClick(picker.Command_ShowValues, Qt::LeftButton);
    QCOMPARE(picker.Command_ShowValues->menuShowCount(), 1);
    QCOMPARE(captions(picker.Command_ShowValues), QStringList{"Uno"});
}

void TestPickers::propertiesMarkedChanged() {
    UserControl_GenericSense picker;
    QSignalSpy spy(&picker, &UserControl_GenericSense::propertyChanged);
    QVERIFY(picker.setProperty("SqlString", QStringLiteral("SELECT 1")));
    QVERIFY(picker.setProperty("Values", QStringList{"a", "b"}));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0][0].toString(), QStringLiteral("SqlString"));
    QCOMPARE(spy[1][0].toString(), QStringLiteral("Values"));
    QCOMPARE(picker.SqlString(), QStringLiteral("SELECT 1"));
    QCOMPARE(picker.property("Values").toStringList(), (QStringList{"a", "b"}));
    // A new picker owns an empty collection.
    UserControl_GenericSense fresh;
    QVERIFY(fresh.Values().isEmpty());
    QCOMPARE(fresh.SqlString(), QString());
}

void TestPickers::buttonFillsControl_data() {
    QTest::addColumn<bool>("municipality");
    QTest::newRow("value picker") << false;
    QTest::newRow("municipality picker") << true;
}

void TestPickers::buttonFillsControl() {
    QFETCH(bool, municipality);
    std::unique_ptr<QWidget> picker;
    ButtonPlus* button = nullptr;
    if (municipality) {
        auto* p = new UserControl_Comuni;
        button = p->Command_ShowComuni;
        picker.reset(p);
    } else {
        auto* p = new UserControl_GenericSense;
        button = p->Command_ShowValues;
        picker.reset(p);
    }
    QCOMPARE(picker->size(), QSize(40, 20)); // 600 x 300 twips
    picker->show();
    QCOMPARE(button->geometry(), QRect(0, 0, 40, 20));
    picker->resize(75, 33);
    QCOMPARE(button->geometry(), QRect(0, 0, 75, 33));
}

// ---- Municipality picker ---------------------------------------------------------------------

void TestPickers::entryCaption_data() {
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("caption");
    QTest::newRow("name, province and CAP") << "RM"
                                            << "00100"
                                            << "Roma (RM) - 00100";
    QTest::newRow("no province") << ""
                                 << "00100"
                                 << "Roma - 00100";
    QTest::newRow("blank province") << "  "
                                    << "00100"
                                    << "Roma - 00100";
    QTest::newRow("no CAP") << "RM"
                            << ""
                            << "Roma (RM)";
    QTest::newRow("blank CAP") << "RM"
                               << " "
                               << "Roma (RM)";
    QTest::newRow("name alone") << ""
                                << ""
                                << "Roma";
}

void TestPickers::entryCaption() {
    QFETCH(QString, sigla);
    QFETCH(QString, cap);
    QFETCH(QString, caption);
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), {comune(58091, QStringLiteral("Roma"), sigla, cap)});
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    picker.Command_ShowComuni->showMenu();
    QCOMPARE(captions(picker.Command_ShowComuni), (QStringList{"**Filtra", caption}));
    QCOMPARE(keys(picker.Command_ShowComuni), (QStringList{"ID:-1", "ID:58091"}));
}

void TestPickers::listsFiltraAndAtMost100_data() {
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("listed");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("99") << 99 << 99;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("101") << 101 << 100;
    QTest::newRow("250") << 250 << 100;
}

void TestPickers::listsFiltraAndAtMost100() {
    QFETCH(int, found);
    QFETCH(int, listed);
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), manyComuni(found));
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    picker.Command_ShowComuni->showMenu();
    const QStringList k = keys(picker.Command_ShowComuni);
    QCOMPARE(k.size(), listed + 1);
    QCOMPARE(k.first(), QStringLiteral("ID:-1"));
    QCOMPARE(k.last(), QStringLiteral("ID:%1").arg(listed)); // the first ones, in the look-up's order
    QCOMPARE(lookup.filters, QStringList{QString()});
    QCOMPARE(lookup.tokens, QStringList{UserControl_Comuni::kAccessToken});
}

void TestPickers::emptySearchLeavesMenuEmpty() {
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), manyComuni(3));
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedSeam seam(&scripted);
    scripted.queueInput(QStringLiteral("zz"));
    picker.Command_ShowComuni->showMenu();
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(0)); // **Filtra, then "zz": nothing found
    QCOMPARE(lookup.filters, (QStringList{"", "zz"}));
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 0);
    QCOMPARE(picker.Command_ShowComuni->menuShowCount(), 2); // dropped down empty
    // Opening again starts over with the unfiltered list.
    picker.Command_ShowComuni->showMenu();
    QCOMPARE(lookup.filters.last(), QString());
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 4);
}

void TestPickers::filtraAsksAndSearchesTypedLetters_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QStringList>("listed");
    const QStringList roLabels = {"**Filtra", "Roma (RM) - 00118", "Rovigo (RO) - 45100"};
    QTest::newRow("typed between blanks and in capitals")
        << std::optional<QString>(QStringLiteral("  RO ")) << QStringList{"", "ro"} << roLabels;
    QTest::newRow("lower case as typed") << std::optional<QString>(QStringLiteral("ro")) << QStringList{"", "ro"}
                                         << roLabels;
    QTest::newRow("blank answer") << std::optional<QString>(QStringLiteral("   ")) << QStringList{""} << QStringList{};
    QTest::newRow("cancel") << std::optional<QString>() << QStringList{""} << QStringList{};
}

void TestPickers::filtraAsksAndSearchesTypedLetters() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, searches);
    QFETCH(QStringList, listed);
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), manyComuni(5));
    lookup.byFilter.insert(QStringLiteral("ro"),
                           {comune(58091, QStringLiteral("Roma"), QStringLiteral("RM"), QStringLiteral("00118")),
                            comune(29041, QStringLiteral("Rovigo"), QStringLiteral("RO"), QStringLiteral("45100"))});
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedSeam seam(&scripted);
    scripted.queueInput(answer);
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    QSignalSpy clicks(&picker, &UserControl_Comuni::click);
    picker.show();
    QTest::mouseClick(picker.Command_ShowComuni, Qt::LeftButton); // the user drops the menu down
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 6);
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(0));

    const QList<dialogs::ScriptedDialogs::Call> asked = scripted.callsOf(QStringLiteral("input"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Iniziali comune ricercato?"));
    QCOMPARE(asked[0].title, QStringLiteral("Filtra comuni"));
    QCOMPARE(lookup.filters, searches);
    QCOMPARE(captions(picker.Command_ShowComuni), listed);
    QCOMPARE(picker.Command_ShowComuni->menuShowCount(), searches.size());
    QCOMPARE(lookup.tokens, QStringList(searches.size(), UserControl_Comuni::kAccessToken));
    QVERIFY(lookup.reads.isEmpty());
    QCOMPARE(clicks.size(), 0);
}

void TestPickers::pickRaisesClickWithReadRecord() {
    FakeLookup lookup;
    lookup.byFilter.insert(
        QString(), {comune(1, QStringLiteral("Uno"), QStringLiteral("AA"), QString()),
                    comune(58091, QStringLiteral("Roma (elenco)"), QStringLiteral("RM"), QStringLiteral("00100"))});
    ComuneRec read = comune(58091, QStringLiteral("Roma"), QStringLiteral("RM"), QStringLiteral("00118"));
    read.Provincia.ProvinciaEstesa = QStringLiteral("Roma");
    read.CodiceCatastale = QStringLiteral("H501");
    lookup.byId.insert(58091, read);
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    QList<ComuneRec> got;
    connect(&picker, &UserControl_Comuni::click, this, [&](const ComuneRec& c) { got.append(c); });
    picker.Command_ShowComuni->showMenu();
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(2));
    QCOMPARE(lookup.reads, QList<qint32>{58091});
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0], read);
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 0);
}

void TestPickers::failingLookupRaisesNothing_data() {
    QTest::addColumn<bool>("searchFails");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<bool>("unknownId");
    QTest::newRow("search throws") << true << false << false;
    QTest::newRow("read throws") << false << true << false;
    QTest::newRow("read finds nothing") << false << false << true;
}

void TestPickers::failingLookupRaisesNothing() {
    QFETCH(bool, searchFails);
    QFETCH(bool, readFails);
    QFETCH(bool, unknownId);
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), manyComuni(3));
    if (!unknownId)
        lookup.byId.insert(2, comune(2, QStringLiteral("Due"), QStringLiteral("XX"), QString()));
    lookup.failSearch = searchFails;
    lookup.failRead = readFails;
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    QSignalSpy clicks(&picker, &UserControl_Comuni::click);
    picker.Command_ShowComuni->showMenu();
    if (searchFails) {
        QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 0);
        QCOMPARE(picker.Command_ShowComuni->menuShowCount(), 1);
        return;
    }
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(2));
    QCOMPARE(lookup.reads, QList<qint32>{2});
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 0);
}

void TestPickers::faultIsNotTakenForAFailingLookup() {
    // Only the look-up's own failures leave the menu empty; a bug is not hidden behind an empty list.
    FakeLookup lookup;
    lookup.byFilter.insert(QString(), manyComuni(3));
    UserControl_Comuni picker;
    picker.setLookup(&lookup);
    lookup.fault = true;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, picker.ElencaComuni(QString()));
    lookup.fault = false;
    picker.ElencaComuni(QString());
    lookup.fault = true;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, picker.Command_ShowComuni->chooseMenuItem(1));
}

void TestPickers::sharedLookupOverShippedData() {
    useSharedComuniFolder(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata"));
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedSeam seam(&scripted);
    scripted.queueInput(QStringLiteral("Sant'Angelo Lod"));
    UserControl_Comuni picker;
    QList<ComuneRec> got;
    connect(&picker, &UserControl_Comuni::click, this, [&](const ComuneRec& c) { got.append(c); });
    picker.Command_ShowComuni->showMenu();
    QCOMPARE(picker.Command_ShowComuni->menuItemCount(), 101);
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(0));
    QCOMPARE(captions(picker.Command_ShowComuni), (QStringList{"**Filtra", "Sant'Angelo Lodigiano (LO) - 26866"}));
    QVERIFY(picker.Command_ShowComuni->chooseMenuItem(1));
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].ID, 98050);
    QCOMPARE(got[0].Provincia.ProvinciaEstesa, QStringLiteral("Lodi"));
    QCOMPARE(got[0].Provincia.Regione.Regione, QStringLiteral("Lombardia"));
    QCOMPARE(got[0].CodiceCatastale, QStringLiteral("I274"));
    useSharedComuniFolder(QString());
}

// ---- Bindings --------------------------------------------------------------------------------

void TestPickers::bindingTable() {
    const QList<lookupbindings::Binding>& table = lookupbindings::bindings();
    QCOMPARE(table.size(), 11);
    QSet<QString> names, boxes;
    int municipality = 0;
    for (const lookupbindings::Binding& b : table) {
        names.insert(b.pickerName);
        boxes.insert(b.boxArray + QString::number(b.boxIndex));
        QCOMPARE(lookupbindings::binding(b.picker).pickerName, b.pickerName);
        if (b.municipality) {
            ++municipality;
            QVERIFY(b.sqlString.isEmpty());
        }
    }
    QCOMPARE(names.size(), 11);
    QCOMPARE(boxes.size(), 11);
    QCOMPARE(municipality, 2);
    QCOMPARE(lookupbindings::binding(Picker::Comuni1).boxIndex, 13);
    QCOMPARE(lookupbindings::binding(Picker::Comuni2).boxIndex, 14);
    QVERIFY(lookupbindings::binding(Picker::Carburante).sqlString.isEmpty());
}

// Each value picker's list comes out of an index in its order: no scan of the whole table and no
// sort of it, whatever the fleet's size.
void TestPickers::pickersReadAnIndex() {
    TempDatabase t;
    QVERIFY(t.open());
    int checked = 0;
    for (const lookupbindings::Binding& b : lookupbindings::bindings()) {
        if (b.sqlString.isEmpty())
            continue;
        QSqlQuery q(t.db.connection());
        QVERIFY2(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + b.sqlString), qPrintable(b.pickerName));
        QStringList plan;
        while (q.next())
            plan.append(q.value(3).toString());
        const QString all = plan.join(QStringLiteral("; "));
        QVERIFY2(all.contains(QStringLiteral("COVERING INDEX")), qPrintable(b.pickerName + QStringLiteral(": ") + all));
        QVERIFY2(!all.contains(QStringLiteral("TEMP B-TREE")), qPrintable(b.pickerName + QStringLiteral(": ") + all));
        ++checked;
    }
    QCOMPARE(checked, 8);
}

void TestPickers::valueBindingWritesBox_data() {
    QTest::addColumn<Picker>("picker");
    QTest::addColumn<QString>("stored");
    QTest::newRow("make") << Picker::Marca << "Lancia";
    QTest::newRow("fuel supply") << Picker::Alimentazione << "Metano";
    QTest::newRow("current owner") << Picker::AttualeProprietario << "Rossi Mario";
    QTest::newRow("activity responsible") << Picker::ResponsabileAttivita << "Officina Bianchi";
    QTest::newRow("odometer driver") << Picker::Conducente << "Verdi Anna";
    QTest::newRow("fuel record driver") << Picker::Schede_Conducente << "Neri Luca";
    QTest::newRow("filling station") << Picker::Distributore << "Stazione Nord";
    QTest::newRow("wear part") << Picker::PartiUsura << "Pastiglie freni";
}

void TestPickers::valueBindingWritesBox() {
    QFETCH(Picker, picker);
    QFETCH(QString, stored);
    TempDatabase t;
    QVERIFY(t.open());
    // Each column holds its value on a vehicle other than the one the box belongs to.
    const QString v = stored;
    QCOMPARE(
        t.run(
            {QStringLiteral("INSERT INTO Veicoli (IDVeicolo, Targa) VALUES (1, 'AA000AA')"),
             QStringLiteral("INSERT INTO Veicoli (IDVeicolo, Targa, Marca, Alimentazione, Attuale_Proprietario) "
                            "VALUES (2, 'BB000BB', '%1', '%1', '%1')")
                 .arg(v),
             QStringLiteral("INSERT INTO TipiAttivita (ID, Attivita) VALUES (1, 'Tagliando')"),
             QStringLiteral("INSERT INTO [Attivita Programmate] (IDVeicolo, IDTipoAttivita, Driver) "
                            "VALUES (2, 1, '%1')")
                 .arg(v),
             QStringLiteral("INSERT INTO RilevamentiKM (IDVeicolo, Driver) VALUES (2, '%1')").arg(v),
             QStringLiteral("INSERT INTO SchedeCarburante (IDVeicolo, Driver, Supplier) VALUES (2, '%1', '%1')").arg(v),
             QStringLiteral("INSERT INTO PartiUsura (IDVeicolo, Descrizione) VALUES (2, '%1')").arg(v),
             QStringLiteral("INSERT INTO PartiUsura (IDVeicolo, Descrizione) VALUES (1, 'Altro')")}),
        QString());
    UserControl_GenericSense sense;
    sense.setDatabase(&t.db);
    QLineEdit box;
    box.setText(QStringLiteral("scritto a mano"));
    QSignalSpy changed(&box, &QLineEdit::textChanged);
    lookupbindings::bindValuePicker(&sense, &box, picker);
    QCOMPARE(sense.objectName(), lookupbindings::binding(picker).pickerName);
    QCOMPARE(sense.SqlString(), lookupbindings::binding(picker).sqlString);

    sense.Command_ShowValues->showMenu();
    const int index = captions(sense.Command_ShowValues).indexOf(stored);
    QVERIFY2(index >= 0, qPrintable(captions(sense.Command_ShowValues).join(u'|')));
    QVERIFY(sense.Command_ShowValues->chooseMenuItem(index));
    QCOMPARE(box.text(), stored);
    QCOMPARE(changed.size(), 1);
}

void TestPickers::fuelPickerOffersFixedNames() {
    TempDatabase t;
    QVERIFY(t.open()); // an empty database
    UserControl_GenericSense sense;
    sense.setDatabase(&t.db);
    QLineEdit box;
    lookupbindings::bindValuePicker(&sense, &box, Picker::Carburante);
    lookupbindings::addFuelNames(&sense);
    sense.Command_ShowValues->showMenu();
    QCOMPARE(captions(sense.Command_ShowValues),
             (QStringList{"Benzina rossa", "Benzina verde", "Blu diesel", "Energia elettrica", "Eco diesel", "Gasolio",
                          "GPL", "Idrogeno", "Metano"}));
    QVERIFY(sense.Command_ShowValues->chooseMenuItem(6));
    QCOMPARE(box.text(), QStringLiteral("GPL"));
}

void TestPickers::comuniBindingWritesBox_data() {
    QTest::addColumn<Picker>("picker");
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("written");
    QTest::newRow("place of registration") << Picker::Comuni1 << "MI"
                                           << "Milano (MI)";
    QTest::newRow("place of purchase") << Picker::Comuni2 << "MI"
                                       << "Milano (MI)";
    QTest::newRow("no province abbreviation") << Picker::Comuni1 << ""
                                              << "Milano ()";
}

void TestPickers::comuniBindingWritesBox() {
    QFETCH(Picker, picker);
    QFETCH(QString, sigla);
    QFETCH(QString, written);
    FakeLookup lookup;
    const ComuneRec milano = comune(15146, QStringLiteral("Milano"), sigla, QStringLiteral("20121"));
    lookup.byFilter.insert(QString(), {milano});
    lookup.byId.insert(15146, milano);
    UserControl_Comuni comuni;
    comuni.setLookup(&lookup);
    QLineEdit box;
    box.setText(QStringLiteral("Milan"));
    lookupbindings::bindComuniPicker(&comuni, &box, picker);
    QCOMPARE(comuni.objectName(), lookupbindings::binding(picker).pickerName);
    comuni.Command_ShowComuni->showMenu();
    QVERIFY(comuni.Command_ShowComuni->chooseMenuItem(1));
    QCOMPARE(box.text(), written);
}

void TestPickers::bindingEndsWithTheBox() {
    UserControl_GenericSense sense;
    sense.setValues({QStringLiteral("Uno")});
    auto box = std::make_unique<QLineEdit>();
    QVERIFY(bool(lookupbindings::bindValuePicker(&sense, box.get(), Picker::Carburante)));
    box.reset();
    QSignalSpy spy(&sense, &UserControl_GenericSense::ValueChosen);
    sense.Command_ShowValues->showMenu();
    QVERIFY(sense.Command_ShowValues->chooseMenuItem(0)); // no box left to write: nothing breaks
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
