// The reference-data wrapper against a fake component: record strings into records, the postal
// groups of three, the failures shown in the critical box, the separator asked for every string.

#include "platform/Dialogs.h"
#include "reference/FakeArchivetta.h"
#include "reference/KX_Archivetta_COMWrapper.h"

#include <QtTest>

namespace W = KX_Archivetta_COMWrapper;

namespace {

// Every field of a record, joined by "/", so one table checks every kind.
QString describe(const ComuneRec& r) {
    return QStringList{QString::number(r.ID),
                       r.Comune,
                       r.CAP,
                       QString::number(r.Provincia.ID),
                       r.Provincia.ProvinciaEstesa,
                       r.Provincia.Sigla,
                       QString::number(r.Provincia.Regione.ID),
                       r.Provincia.Regione.Regione,
                       QString::number(r.Localita.size()),
                       QString::number(r.Toponimi.size())}
        .join(QLatin1Char('/'));
}
QString describe(const LocalitaRec& r) {
    return QStringList{QString::number(r.ID), r.Localita, r.CAP}.join(QLatin1Char('/'));
}
QString describe(const ToponimoRec& r) {
    return QStringList{QString::number(r.ID), r.Denominazione, r.CAP}.join(QLatin1Char('/'));
}
QString describe(const PrefissoInternazionaleRec& r) {
    return QStringList{QString::number(r.ID), r.Paese, r.Prefisso}.join(QLatin1Char('/'));
}
QString describe(const PrefissoItalianoRec& r) {
    return QStringList{QString::number(r.ID), r.Distretto, r.Provincia, r.Prefisso, r.Regione}.join(QLatin1Char('/'));
}
QString describe(const CodiceCatastaleRec& r) {
    return QStringList{QString::number(r.ID), r.Comune,          r.Territoriale, r.Urbano,
                       r.Provincia,           r.ProvinciaEstesa, r.Localita}
        .join(QLatin1Char('/'));
}
QString describe(const BancaRec& r) {
    return QStringList{QString::number(r.ID), r.ABI,          r.CAB, r.Istituto, r.Filiale, r.Indirizzo, r.Localita,
                       r.Provincia,           r.ABISostituto, r.CAP, r.DataAgg,  r.Stato}
        .join(QLatin1Char('/'));
}

QString parsed(const QString& kind, const QString& record) {
    if (kind == QLatin1String("comune"))
        return describe(W::ParseComune(record));
    if (kind == QLatin1String("localita"))
        return describe(W::ParseLocalita(record));
    if (kind == QLatin1String("toponimo"))
        return describe(W::ParseToponimo(record));
    if (kind == QLatin1String("internazionale"))
        return describe(W::ParsePrefissoInternazionale(record));
    if (kind == QLatin1String("italiano"))
        return describe(W::ParsePrefissoItaliano(record));
    if (kind == QLatin1String("catastale"))
        return describe(W::ParseCodiceCatastale(record));
    if (kind == QLatin1String("banca"))
        return describe(W::ParseBanca(record));
    return QStringLiteral("unknown kind ") + kind;
}

const QString kEmptyComune = describe(ComuneRec{});
const QString kEmptyTriple = describe(LocalitaRec{});
const QString kEmptyBanca = describe(BancaRec{});

const QString kBanca = QStringLiteral("12|Banca Uno|01005|03200|Ag. 4|Via Po 1|Torino|TO|10100|01006|2024-05-01|A");

} // namespace

class TestArchivettaWrapper : public QObject {
    Q_OBJECT

    dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<dialogs::ScopedSeam> m_seam;

    QList<dialogs::ScriptedDialogs::Call> boxes() const { return m_dialogs.callsOf(QStringLiteral("message")); }

private slots:
    void init() {
        m_seam = std::make_unique<dialogs::ScopedSeam>(&m_dialogs);
        m_dialogs.clearCalls();
    }
    void cleanup() { m_seam.reset(); }

    void parse_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("expected");

        QTest::newRow("comune") << "comune"
                                << "7|Roma|00118|58|Roma|RM|12|Lazio"
                                << "7/Roma/00118/58/Roma/RM/12/Lazio/0/0";
        QTest::newRow("comune, one element short") << "comune"
                                                   << "7|Roma|00118|58|Roma|RM|12" << kEmptyComune;
        QTest::newRow("comune, extra elements ignored") << "comune"
                                                        << "7|Roma|00118|58|Roma|RM|12|Lazio|x|y"
                                                        << "7/Roma/00118/58/Roma/RM/12/Lazio/0/0";
        QTest::newRow("comune, texts kept as delivered") << "comune"
                                                         << "7| Roma ||58|Roma|RM|12|Lazio"
                                                         << "7/ Roma //58/Roma/RM/12/Lazio/0/0";
        QTest::newRow("separator inside a field shifts the rest") << "comune"
                                                                  << "7|Reggio|Emilia|42100|5|Reggio Emilia|RE|8|Emilia"
                                                                  << "7/Reggio/Emilia/42100/5/Reggio Emilia/0/8/0/0";
        QTest::newRow("empty string") << "comune"
                                      << "" << kEmptyComune;

        QTest::newRow("localita") << "localita"
                                  << "3|Ostia|00121"
                                  << "3/Ostia/00121";
        QTest::newRow("localita, digits then letters") << "localita"
                                                       << "12ab|Ostia|00121"
                                                       << "12/Ostia/00121";
        QTest::newRow("localita, key without number") << "localita"
                                                      << "abc|Ostia|00121"
                                                      << "0/Ostia/00121";
        QTest::newRow("localita, leading blanks and sign") << "localita"
                                                           << "  -4|Ostia|00121"
                                                           << "-4/Ostia/00121";
        QTest::newRow("localita, reading stops at a blank") << "localita"
                                                            << "1 2|A|B"
                                                            << "1/A/B";
        QTest::newRow("localita, blanks before and after the number") << "localita"
                                                                      << " 34 5x|A|B"
                                                                      << "34/A/B";
        QTest::newRow("localita, half goes to even (down)") << "localita"
                                                            << "2.5|A|B"
                                                            << "2/A/B";
        QTest::newRow("localita, half goes to even (up)") << "localita"
                                                          << "3.5|A|B"
                                                          << "4/A/B";
        QTest::newRow("localita, fraction to nearest") << "localita"
                                                       << "3.6|A|B"
                                                       << "4/A/B";
        QTest::newRow("localita, key too large for 32 bits") << "localita"
                                                             << "2147483648|A|B" << kEmptyTriple;
        QTest::newRow("localita, largest key") << "localita"
                                               << "2147483647|A|B"
                                               << "2147483647/A/B";
        QTest::newRow("localita, missing element") << "localita"
                                                   << "3|Ostia" << kEmptyTriple;
        QTest::newRow("toponimo") << "toponimo"
                                  << "9|Via Appia|00178"
                                  << "9/Via Appia/00178";
        QTest::newRow("toponimo, adjacent separators") << "toponimo"
                                                       << "9||00178"
                                                       << "9//00178";
        QTest::newRow("internazionale") << "internazionale"
                                        << "44|Francia|0033"
                                        << "44/Francia/0033";

        QTest::newRow("italiano: prefix and region swap") << "italiano"
                                                          << "5|Roma|RM|Lazio|06"
                                                          << "5/Roma/RM/06/Lazio";
        QTest::newRow("italiano, missing prefix") << "italiano"
                                                  << "5|Roma|RM|Lazio" << describe(PrefissoItalianoRec{});

        QTest::newRow("catastale: locality always empty") << "catastale"
                                                          << "8|Milano|MI|Milano|F205|U1|Brera"
                                                          << "8/Milano/F205/U1/MI/Milano/";
        QTest::newRow("catastale, missing urbano") << "catastale"
                                                   << "8|Milano|MI|Milano|F205" << describe(CodiceCatastaleRec{});

        QTest::newRow("banca") << "banca" << kBanca
                               << "12/01005/03200/Banca Uno/Ag. 4/Via Po 1/Torino/TO/01006/10100/2024-05-01/A";
        QTest::newRow("banca, key with letters")
            << "banca" << QString(kBanca).replace(0, 2, QStringLiteral("12x")) << kEmptyBanca;
        QTest::newRow("banca, key without number")
            << "banca" << QString(kBanca).replace(0, 2, QStringLiteral("abc")) << kEmptyBanca;
        QTest::newRow("banca, key 2^31") << "banca" << QString(kBanca).replace(0, 2, QStringLiteral("2147483648"))
                                         << kEmptyBanca;
        QTest::newRow("banca, missing status")
            << "banca" << kBanca.left(kBanca.lastIndexOf(QLatin1Char('|'))) << kEmptyBanca;
    }
    void parse() {
        QFETCH(QString, kind);
        QFETCH(QString, record);
        QFETCH(QString, expected);
        FakeArchivetta::Installed fake;
        QCOMPARE(parsed(kind, record), expected);
        QCOMPARE(fake->separatorAsks, 1);
        QVERIFY(boxes().isEmpty());
    }

    // The separator is whatever the component says at the time of each string.
    void separatorAskedForEveryString() {
        FakeArchivetta::Installed fake;
        fake->separators = {QStringLiteral("|"), QStringLiteral(";"), QStringLiteral("#"), QStringLiteral("~~"),
                            QStringLiteral("$")};
        fake->answer = [](const FakeArchivetta::Call&) {
            auto c = collectionOf({QStringLiteral("1|Roma|00118|58|Roma|RM|12|Lazio")});
            c->append(nested({QStringLiteral("2;Ostia;00121"), QStringLiteral("3#Acilia#00125")}));
            c->append(nested({QStringLiteral("4~~Via Appia~~00178")}));
            c->append(QStringLiteral("5$Tivoli$00019$58$Roma$RM$12$Lazio"));
            return c;
        };
        const QList<ComuneRec> found = W::SearchCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
        QCOMPARE(fake->separatorAsks, 5);
        QCOMPARE(found.size(), 1); // the second group is cut short
        QCOMPARE(describe(found[0]), QStringLiteral("1/Roma/00118/58/Roma/RM/12/Lazio/2/1"));
        QCOMPARE(describe(found[0].Localita[0]), QStringLiteral("2/Ostia/00121"));
        QCOMPARE(describe(found[0].Localita[1]), QStringLiteral("3/Acilia/00125"));
        QCOMPARE(describe(found[0].Toponimi[0]), QStringLiteral("4/Via Appia/00178"));
    }

    void postalGroupsOfThree() {
        FakeArchivetta::Installed fake;
        fake->answer = [](const FakeArchivetta::Call&) {
            auto c = collectionOf({QStringLiteral("1|Roma|00118|58|Roma|RM|12|Lazio")});
            c->append(nested({QStringLiteral("2|Ostia|00121")}));
            c->append(nested({QStringLiteral("4|Via Appia|00178"), QStringLiteral("5|Via Tuscolana|00178")}));
            c->append(QStringLiteral("6|Tivoli|00019|58|Roma|RM|12|Lazio"));
            c->append(nested({}));
            c->append(nested({}));
            c->append(QStringLiteral("7|Anzio|00042|58|Roma|RM|12|Lazio"));
            return c;
        };
        const QList<ComuneRec> found = W::SearchCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
        QCOMPARE(found.size(), 2);
        QCOMPARE(describe(found[0]), QStringLiteral("1/Roma/00118/58/Roma/RM/12/Lazio/1/2"));
        QCOMPARE(describe(found[0].Toponimi[1]), QStringLiteral("5/Via Tuscolana/00178"));
        QCOMPARE(describe(found[1]), QStringLiteral("6/Tivoli/00019/58/Roma/RM/12/Lazio/0/0"));
        QVERIFY(boxes().isEmpty());
    }

    // The second group's lists are its own, not what the first group had.
    void postalGroupListsDoNotCarryOver() {
        FakeArchivetta::Installed fake;
        fake->answer = [](const FakeArchivetta::Call&) {
            auto c = collectionOf({QStringLiteral("1|Roma|00118|58|Roma|RM|12|Lazio")});
            c->append(nested({QStringLiteral("2|Ostia|00121")}));
            c->append(nested({QStringLiteral("4|Via Appia|00178")}));
            c->append(QStringLiteral("6|Tivoli|00019|58|Roma|RM|12|Lazio"));
            c->append(nested({QStringLiteral("8|Villa Adriana|00010")}));
            c->append(nested({}));
            return c;
        };
        const QList<ComuneRec> found = W::SearchCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[1].Localita.size(), 1);
        QCOMPARE(describe(found[1].Localita[0]), QStringLiteral("8/Villa Adriana/00010"));
        QVERIFY(found[1].Toponimi.isEmpty());
    }

    void failureKeepsWhatWasRead_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("text");
        QTest::newRow("query fails") << "query" << 0 << "Archivio non trovato";
        QTest::newRow("count fails") << "count" << 0 << "Conteggio non disponibile";
        QTest::newRow("fourth item fails") << "item" << 3 << "Errore di lettura al record 3";
        QTest::newRow("a list where a string belongs")
            << "nested" << 3 << "Tipo non corrispondente: un elenco dove era atteso un record";
    }
    void failureKeepsWhatWasRead() {
        QFETCH(QString, how);
        QFETCH(int, records);
        QFETCH(QString, text);
        FakeArchivetta::Installed fake;
        fake->answer = [how](const FakeArchivetta::Call&) -> std::unique_ptr<ArchivettaCollection> {
            if (how == QLatin1String("query"))
                throw ArchivettaError(QStringLiteral("Archivio non trovato"));
            auto c = std::make_unique<FailingCollection>();
            for (int i = 1; i <= 5; ++i)
                c->append(QStringLiteral("%1|Paese %1|00%1").arg(i));
            c->failCount = how == QLatin1String("count");
            c->failAt = how == QLatin1String("item") ? 3 : -1;
            if (how == QLatin1String("nested")) {
                auto n = std::make_unique<FailingCollection>();
                for (int i = 0; i < 3; ++i)
                    n->append(c->Item(i).text);
                n->append(nested({QStringLiteral("9|x|y")}));
                n->append(c->Item(4).text);
                return n;
            }
            return c;
        };
        const QList<PrefissoInternazionaleRec> found =
            W::SearchPrefissiInternazionali(QString(), QString(), 100000, -1, 40, 20);
        QCOMPARE(found.size(), records);
        for (int i = 0; i < found.size(); ++i)
            QCOMPARE(describe(found[i]), QStringLiteral("%1/Paese %1/00%1").arg(i + 1));
        const auto shown = boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, text);
        QCOMPARE(shown[0].title, QStringLiteral("KX_Archivetta_COMWrapper"));
        QCOMPARE(shown[0].icon, dialogs::Icon::Critical);
        QCOMPARE(shown[0].buttons, dialogs::Buttons::Ok);
    }

    // A postal search that breaks inside the localities of its second group keeps the first group.
    void postalFailureInsideAGroup() {
        FakeArchivetta::Installed fake;
        fake->answer = [](const FakeArchivetta::Call&) {
            auto c = collectionOf({QStringLiteral("1|Roma|00118|58|Roma|RM|12|Lazio")});
            c->append(nested({}));
            c->append(nested({}));
            c->append(QStringLiteral("6|Tivoli|00019|58|Roma|RM|12|Lazio"));
            c->append(QStringLiteral("not a list"));
            c->append(nested({}));
            return c;
        };
        const QList<ComuneRec> found = W::SearchCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].ID, 1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Tipo non corrispondente: un record dove era atteso un elenco"));
    }

    // An unreadable record string is a blank row, not a failure.
    void unreadableStringIsABlankRecord() {
        FakeArchivetta::Installed fake;
        fake->answer = [](const FakeArchivetta::Call&) { return collectionOf({kBanca, QStringLiteral("12x|short")}); };
        const QList<BancaRec> found = W::SearchBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 10);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].Istituto, QStringLiteral("Banca Uno"));
        QVERIFY(found[1] == BancaRec{});
        QVERIFY(boxes().isEmpty());
    }

    void noAnswerIsEmpty_data() {
        QTest::addColumn<bool>("nullAnswer");
        QTest::newRow("no object") << true;
        QTest::newRow("empty collection") << false;
    }
    void noAnswerIsEmpty() {
        QFETCH(bool, nullAnswer);
        FakeArchivetta::Installed fake;
        fake->answer = [nullAnswer](const FakeArchivetta::Call&) {
            return nullAnswer ? nullptr : std::make_unique<ArchivettaCollection>();
        };
        QVERIFY(W::SearchCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20).isEmpty());
        QVERIFY(W::SearchBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20).isEmpty());
        QVERIFY(W::SearchCodiciCatastali({}, {}, {}, {}, {}, {}, 100000, -1, 40, 20).isEmpty());
        QVERIFY(W::SearchPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20).isEmpty());
        QVERIFY(W::SearchPrefissiInternazionali({}, {}, 100000, -1, 40, 20).isEmpty());
        QCOMPARE(fake->calls.size(), 5);
        QVERIFY(boxes().isEmpty());
    }

    void filtersReachTheComponentTrimmed_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("postal") << "QueryCodiciPostali" << QStringList{"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
        QTest::newRow("banks") << "QueryBanche" << QStringList{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
        QTest::newRow("cadastral") << "QueryCodiciCatastali" << QStringList{"a1", "a2", "a3", "a4", "a5", "a6"};
        QTest::newRow("italian prefixes") << "QueryPrefissiItaliani" << QStringList{"a1", "a2", "a3", "a4"};
        QTest::newRow("foreign prefixes") << "QueryPrefissiInternazionali" << QStringList{"a1", "a2"};
    }
    void filtersReachTheComponentTrimmed() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        FakeArchivetta::Installed fake;
        QStringList f;
        for (int i = 1; i <= 8; ++i)
            f << QStringLiteral("  a%1 ").arg(i);
        if (query == QLatin1String("QueryCodiciPostali"))
            W::SearchCodiciPostali(f[0], f[1], f[2], f[3], f[4], f[5], f[6], 100000, -1, 40, 10);
        else if (query == QLatin1String("QueryBanche"))
            W::SearchBanche(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], 100000, -1, 40, 10);
        else if (query == QLatin1String("QueryCodiciCatastali"))
            W::SearchCodiciCatastali(f[0], f[1], f[2], f[3], f[4], f[5], 100000, -1, 40, 10);
        else if (query == QLatin1String("QueryPrefissiItaliani"))
            W::SearchPrefissiItaliani(f[0], f[1], f[2], f[3], 100000, -1, 40, 10);
        else
            W::SearchPrefissiInternazionali(f[0], f[1], 100000, -1, 40, 10);
        QCOMPARE(fake->calls.size(), 1);
        QCOMPARE(fake->calls[0].query, query);
        QCOMPARE(fake->calls[0].filters, expected);
        QCOMPARE(fake->calls[0].numbers, (QList<qint32>{100000, -1, 40, 10}));
    }

    void ensureItems() {
        auto two = nested({QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(W::EnsureItems(two), two);

        auto none = nested({});
        const auto fromNone = W::EnsureItems(none);
        QVERIFY(fromNone);
        QVERIFY(fromNone != none);
        QCOMPARE(fromNone->Count(), 0);

        const auto fromMissing = W::EnsureItems(nullptr);
        QVERIFY(fromMissing);
        QCOMPARE(fromMissing->Count(), 0);

        auto uncountable = std::make_shared<FailingCollection>();
        uncountable->append(QStringLiteral("a"));
        uncountable->failCount = true;
        const auto fromUncountable = W::EnsureItems(uncountable);
        QVERIFY(fromUncountable);
        QVERIFY(fromUncountable != uncountable);
        QCOMPARE(fromUncountable->Count(), 0);
    }

    void newComune() {
        const ComuneRec c = W::NewComune();
        QVERIFY(c == ComuneRec{});
    }

    void dateAndTaxCodeToolReachTheComponent() {
        FakeArchivetta::Installed fake;
        fake->date = QStringLiteral(" 3 giugno 2024, rev. 7 ");
        QCOMPARE(W::GetDataAggiornamento(), QStringLiteral(" 3 giugno 2024, rev. 7 "));
        W::OpenCodiceFiscale();
        QCOMPARE(fake->codiceFiscaleShown, 1);
        fake->failing = true;
        QVERIFY_THROWS_EXCEPTION(ArchivettaError, W::GetDataAggiornamento());
        QVERIFY_THROWS_EXCEPTION(ArchivettaError, W::OpenCodiceFiscale());
        QVERIFY(boxes().isEmpty());
    }
};

QTEST_MAIN(TestArchivettaWrapper)
#include "test_archivetta_wrapper.moc"
