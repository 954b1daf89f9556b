// The reference data the program ships, checked file by file as a user meets them: every
// municipality of today under its name in the tax-code tool, texts without broken characters, the
// telephone districts a user is sure to look for, the CAPs of the newest municipalities and the
// country names an Italian user types.

#include "interfaces/refdata/Archivetta.h"
#include "interfaces/refdata/CodiceFiscale.h"
#include "interfaces/refdata/ComuniLookup.h"
#include "interfaces/refdata/CsvTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>

namespace {

QString shippedFolder() {
    return QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata/");
}

Archivetta& shipped() {
    static Archivetta a(shippedFolder());
    return a;
}

// The fields of each record string of an answer.
QList<QStringList> records(const ArchivettaCollection& answer, int step = 1) {
    QList<QStringList> out;
    for (qint32 i = 0; i < answer.Count(); i += step)
        out.append(answer.Item(i).text.split(shipped().GetSeparatore()));
    return out;
}

// The rows of comuni.csv, read here on their own and not through the look-up under test.
struct Municipality {
    QString name;
    QString sigla;
    QString belfiore;
};
QList<Municipality> municipalitiesOfTheFile() {
    QStringList errors;
    const std::optional<csv::Table> t = csv::read(shippedFolder() + QStringLiteral("comuni.csv"), "dei comuni", errors);
    QList<Municipality> out;
    if (!t)
        return out;
    for (const QStringList& row : t->rows)
        out.append(
            {t->cell(row, t->column("nome")), t->cell(row, t->column("sigla")), t->cell(row, t->column("belfiore"))});
    return out;
}

} // namespace

class TestRefdataShipped : public QObject {
    Q_OBJECT

private slots:
    // Every municipality of today resolves in the tax-code tool to its own cadastral code, by its
    // label, by each of its names with its province and, where no other place has that name, by
    // its name alone.
    void everyMunicipalityInTheTaxCodeTool_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("label") << "label";
        QTest::newRow("label typed in lower case, apostrophes and accents left out") << "plain label";
        QTest::newRow("each name with its province") << "name (province)";
        QTest::newRow("name alone") << "name";
    }
    void everyMunicipalityInTheTaxCodeTool() {
        QFETCH(QString, how);
        LuoghiNascita& places = shipped().luoghiNascita();
        const QList<Municipality> all = municipalitiesOfTheFile();
        QCOMPARE(all.size(), 7896);
        const QStringList offered = places.etichette();
        const QSet<QString> labels(offered.begin(), offered.end());
        // How many places of the list carry each name (as a user types it, without its province).
        QHash<QString, QSet<QString>> codesByName;
        for (const QString& label : labels)
            for (const QString& name : label.left(label.lastIndexOf(u'(')).split(u'/'))
                codesByName[ComuniLookup::searchKey(name)].insert(places.codice(label, QDate(2024, 6, 1)));
        const QDate today(2024, 6, 1);
        QStringList wrong;
        for (const Municipality& m : all) {
            const QString label = m.name + QStringLiteral(" (") + m.sigla + u')';
            QStringList typed;
            if (how == "label") {
                if (!labels.contains(label))
                    wrong.append(label + QStringLiteral(": not offered"));
                typed = {label};
            } else if (how == "plain label") {
                QString plain = label.toLower();
                plain.remove(u'\'');
                typed = {plain.normalized(QString::NormalizationForm_KD).remove(QRegularExpression("\\p{Mn}"))};
            } else {
                for (const QString& name : m.name.split(u'/')) {
                    if (how == "name (province)")
                        typed.append(name + QStringLiteral(" (") + m.sigla + u')');
                    else if (codesByName.value(ComuniLookup::searchKey(name)).size() == 1)
                        typed.append(name);
                }
            }
            for (const QString& t : typed)
                if (const QString code = places.codice(t, today); code != m.belfiore)
                    wrong.append(t + QStringLiteral(" -> ") + code + QStringLiteral(" instead of ") + m.belfiore);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + u' ' + wrong.mid(0, 20).join(u'\n')));
    }

    // No shipped text carries the marks of a text decoded with the wrong character set.
    void noBrokenCharacters_data() {
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (QStringList{"csv", "txt", "md", "htm", "lan"}.contains(suffix))
                QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }
    void noBrokenCharacters() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString text = decode(file.readAll());
        QVERIFY(!decode.hasError());
        QStringList marks;
        int line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\n')
                ++line;
            const bool questionInAWord =
                c == u'?' && i > 0 && i + 1 < text.size() && text[i - 1].isLetter() && text[i + 1].isLetter();
            if (c == QChar(0xC3) || c == QChar(0xC2) || c == QChar(0x102) || questionInAWord)
                marks.append(QStringLiteral("line %1: %2").arg(line).arg(text.mid(std::max<qsizetype>(0, i - 15), 30)));
        }
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
    }

    // The districts of the main towns, each with its prefix and town.
    void majorTelephoneDistricts_data() {
        QTest::addColumn<QString>("prefisso");
        QTest::addColumn<QString>("distretto");
        QTest::addColumn<QString>("provincia");
        const char* rows[][3] = {
            {"02", "Milano", "Milano"},    {"06", "Roma", "Roma"},          {"010", "Genova", "Genova"},
            {"011", "Torino", "Torino"},   {"041", "Venezia", "Venezia"},   {"051", "Bologna", "Bologna"},
            {"055", "Firenze", "Firenze"}, {"070", "Cagliari", "Cagliari"}, {"080", "Bari", "Bari"},
            {"081", "Napoli", "Napoli"},   {"091", "Palermo", "Palermo"},   {"095", "Catania", "Catania"},
            {"099", "Taranto", "Taranto"}};
        for (const auto& r : rows)
            QTest::newRow(r[0]) << r[0] << r[1] << r[2];
    }
    void majorTelephoneDistricts() {
        QFETCH(QString, prefisso);
        QFETCH(QString, distretto);
        QFETCH(QString, provincia);
        QStringList found;
        for (const QStringList& r : records(*shipped().QueryPrefissiItaliani({}, {}, prefisso, {}, 100000, -1, 40, 20)))
            if (r.value(4) == prefisso)
                found.append(r.value(1) + u'|' + r.value(2));
        QCOMPARE(found, QStringList{distretto + u'|' + provincia});
    }

    // The municipalities made after the CAP list have the CAPs of those they were made from.
    void capsOfTheNewestMunicipalities_data() {
        QTest::addColumn<QString>("comune");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("Moransengo-Tonengo") << "Moransengo-Tonengo" << QStringList{"14023"};
        QTest::newRow("Misiliscemi") << "Misiliscemi" << QStringList{"91100"};
        QTest::newRow("Uggiate con Ronago") << "Uggiate con Ronago" << QStringList{"22027", "22029"};
        QTest::newRow("Bardello con Malgesso e Bregano") << "Bardello con Malgesso e Bregano" << QStringList{"21020"};
        QTest::newRow("Setteville") << "Setteville" << QStringList{"32031", "32038"};
        QTest::newRow("Santa Caterina d'Este") << "Santa Caterina d'Este" << QStringList{"35040"};
    }
    void capsOfTheNewestMunicipalities() {
        QFETCH(QString, comune);
        QFETCH(QStringList, caps);
        QStringList found;
        for (const QStringList& r :
             records(*shipped().QueryCodiciPostali(comune, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20), 3))
            if (r.value(1) == comune)
                found.append(r.value(2));
        QCOMPARE(found, caps);
    }

    // The names an Italian user types find the country, besides the list's own name.
    void countriesByTheirCommonNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("paese");
        QTest::addColumn<QString>("prefisso");
        QTest::newRow("Turchia") << "Turchia"
                                 << "Türkiye"
                                 << "+90";
        QTest::newRow("Repubblica Ceca") << "Repubblica Ceca"
                                         << "Cechia"
                                         << "+420";
        QTest::newRow("Ceca") << "ceca"
                              << "Cechia"
                              << "+420";
        QTest::newRow("Moldavia") << "Moldavia"
                                  << "Moldavia"
                                  << "+373";
        QTest::newRow("Moldova") << "Moldova"
                                 << "Moldavia"
                                 << "+373";
        QTest::newRow("Olanda") << "Olanda"
                                << "Paesi Bassi"
                                << "+31";
        QTest::newRow("Inghilterra") << "Inghilterra"
                                     << "Regno Unito"
                                     << "+44";
        QTest::newRow("the list's own name still") << "Paesi Bassi"
                                                   << "Paesi Bassi"
                                                   << "+31";
    }
    void countriesByTheirCommonNames() {
        QFETCH(QString, typed);
        QFETCH(QString, paese);
        QFETCH(QString, prefisso);
        QStringList found;
        for (const QStringList& r : records(*shipped().QueryPrefissiInternazionali(typed, {}, 100000, -1, 40, 20)))
            found.append(r.value(1) + u'|' + r.value(2));
        QVERIFY2(found.contains(paese + u'|' + prefisso), qPrintable(found.join(u'\n')));
    }

    // "Data aggiornamento" gives each source with the date of its own data, and no date of its own
    // over all of them.
    void updateTextDatesEachSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("date");
        QTest::newRow("municipalities") << "ISTAT"
                                        << "2024";
        QTest::newRow("CAP") << "CAP:"
                             << "dicembre 2019";
        QTest::newRow("historic codes") << "ANPR"
                                        << "22/01/2024";
        QTest::newRow("telephone prefixes") << "libphonenumber"
                                            << "2026";
        QTest::newRow("country names") << "iso-codes"
                                       << "4.15.0";
    }
    void updateTextDatesEachSource() {
        QFETCH(QString, source);
        QFETCH(QString, date);
        const QStringList lines = shipped().ReadDataAggiornamento().split(u'\n');
        QStringList naming;
        for (const QString& line : lines)
            if (line.contains(source))
                naming.append(line);
        QCOMPARE(naming.size(), 1);
        QVERIFY2(naming.first().contains(date), qPrintable(naming.first()));
        // Every line speaks of a source of its own.
        for (const QString& line : lines)
            QVERIFY2(line.contains(u':'), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestRefdataShipped)
#include "test_refdata_shipped.moc"
