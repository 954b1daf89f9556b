#include "interfaces/refdata/Archivetta.h"
#include "interfaces/refdata/CodiceFiscale.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

LuoghiNascita& shippedPlaces() {
    static LuoghiNascita places(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata/"));
    return places;
}

const QDate kOggi(2026, 12, 19);

} // namespace

class TestCodiceFiscale : public QObject {
    Q_OBJECT

private slots:
    void knownCodes_data();
    void knownCodes();
    void threeLetters_data();
    void threeLetters();
    void placeValidOnTheBirthDate_data();
    void placeValidOnTheBirthDate();
    void placeOfACodeReadBack_data();
    void placeOfACodeReadBack();
    void refusedData_data();
    void refusedData();
    void omocodicCodes_data();
    void omocodicCodes();
    void readBack_data();
    void readBack();
    void invalidCodes_data();
    void invalidCodes();
    void placesLoadedFromTheComponentFolder();
    void missingPlaceList();
};

void TestCodiceFiscale::knownCodes_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("codice");
    QTest::newRow("the textbook example") << "Rossi"
                                          << "Mario"
                                          << "M" << QDate(1985, 12, 10) << "San Giuliano Terme (PI)"
                                          << "RSSMRA85T10A562S";
    QTest::newRow("born in Milano, 1925") << "Moretti"
                                          << "Matteo"
                                          << "M" << QDate(1925, 4, 9) << "Milano (MI)"
                                          << "MRTMTT25D09F205Z";
    QTest::newRow("woman: day + 40") << "Rossi"
                                     << "Maria"
                                     << "F" << QDate(1980, 1, 1) << "Roma (RM)"
                                     << "RSSMRA80A41H501Y";
    QTest::newRow("short surname filled with X") << "Fo"
                                                 << "Dario"
                                                 << "M" << QDate(1926, 3, 24) << "Besozzo (VA)"
                                                 << "FOXDRA26C24A826W";
    QTest::newRow("short surname and name") << "Bo"
                                            << "Al"
                                            << "M" << QDate(2001, 2, 28) << "Milano"
                                            << "BOXLAX01B28F205Q";
    QTest::newRow("name of 4+ consonants: 1st, 3rd, 4th") << "Ferrari"
                                                          << "Francesco"
                                                          << "m" << QDate(1999, 7, 31) << "Torino (TO)"
                                                          << "FRRFNC99L31L219K";
    QTest::newRow("another name of 4+ consonants") << "Verdi"
                                                   << "Alessandro"
                                                   << "M" << QDate(1960, 11, 5) << "Napoli (NA)"
                                                   << "VRDLSN60S05F839C";
    QTest::newRow("apostrophe and accent") << "D'Amico"
                                           << "Nicolò"
                                           << "M" << QDate(1977, 5, 15) << "Palermo (PA)"
                                           << "DMCNCL77E15G273V";
    QTest::newRow("blanks, two names, a woman") << "De Luca"
                                                << "Maria Teresa"
                                                << "F" << QDate(1950, 8, 2) << "Roma (RM)"
                                                << "DLCMTR50M42H501W";
    QTest::newRow("born abroad, umlauts") << QStringLiteral("Müller") << QStringLiteral("Jürgen") << "M"
                                          << QDate(1970, 6, 12) << "Germania (Stato estero)"
                                          << "MLLJGN70H12Z112L";
    QTest::newRow("born in a state that is no more") << "Ivanova"
                                                     << "Olga"
                                                     << "F" << QDate(1970, 9, 30) << "Unione Sovietica (Stato estero)"
                                                     << "VNVLGO70P70Z135M";
    QTest::newRow("vowels only, 29 February, abroad")
        << QStringLiteral("Oé") << QStringLiteral("Ué") << "F" << QDate(2004, 2, 29) << "Svizzera"
        << "OEXUEX04B69Z133D";
    QTest::newRow("born in a municipality merged since") << "Bianchi"
                                                         << "Anna"
                                                         << "F" << QDate(1990, 10, 11) << "Porretta Terme (BO)"
                                                         << "BNCNNA90R51A558S";
}

void TestCodiceFiscale::knownCodes() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, sesso);
    QFETCH(QDate, nascita);
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    const QString place = shippedPlaces().codice(luogo, nascita);
    QVERIFY2(!place.isEmpty(), qPrintable(luogo));
    QString error = QStringLiteral("not cleared");
    QCOMPARE(codicefiscale::calcola({cognome, nome, sesso[0], nascita, place}, &error), codice);
    QCOMPARE(error, QString());
    // And read back.
    const codicefiscale::Lettura r = codicefiscale::leggi(codice.toLower(), kOggi);
    QVERIFY2(r.valido, qPrintable(r.motivo));
    // The code does not tell the century: 1925 reads back as 2025 (the latest not to come yet).
    QVERIFY2(r.nascita == nascita || r.nascita == nascita.addYears(100), qPrintable(r.nascita.toString()));
    QCOMPARE(r.sesso, sesso[0].toUpper());
    QCOMPARE(r.codiceLuogo, place);
    QVERIFY(!r.omocodico);
    const LuogoNascita* where = shippedPlaces().luogo(r.codiceLuogo, nascita);
    QVERIFY(where);
    QVERIFY2(where->etichetta().startsWith(luogo.section(u' ', 0, 0)), qPrintable(where->etichetta()));
}

void TestCodiceFiscale::threeLetters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::newRow("three consonants") << "Rossi"
                                      << "RSS"
                                      << "RSS";
    QTest::newRow("four consonants") << "Gianfranco"
                                     << "GNF"
                                     << "GFR";
    QTest::newRow("two consonants") << "Maria"
                                    << "MRA"
                                    << "MRA";
    QTest::newRow("one letter") << "O"
                                << "OXX"
                                << "OXX";
    QTest::newRow("typographic apostrophe") << QStringLiteral("Dell\u2019Orto") << "DLL"
                                            << "DLR";
    QTest::newRow("blank and capitals") << "DI  PIETRO"
                                        << "DPT"
                                        << "DTR";
    QTest::newRow("accented capital") << QStringLiteral("ÈLIA") << "LEI"
                                      << "LEI";
    QTest::newRow("no letter at all") << "123 '"
                                      << "XXX"
                                      << "XXX";
}

void TestCodiceFiscale::threeLetters() {
    QFETCH(QString, text);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QCOMPARE(codicefiscale::codiceCognome(text), cognome);
    QCOMPARE(codicefiscale::codiceNome(text), nome);
}

void TestCodiceFiscale::placeValidOnTheBirthDate_data() {
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("codice");
    QTest::newRow("before a new code") << "Bellagio (CO)" << QDate(1990, 1, 1) << "A744";
    QTest::newRow("on the day of the new code") << "Bellagio (CO)" << QDate(2014, 2, 4) << "M335";
    QTest::newRow("after it") << "Bellagio (CO)" << QDate(2020, 5, 5) << "M335";
    QTest::newRow("name alone, when one place has it") << "bellagio" << QDate(1950, 1, 1) << "A744";
    QTest::newRow("before the list begins: the nearest") << "Roma (RM)" << QDate(1870, 1, 1) << "H501";
    QTest::newRow("after a merger: the old code still the nearest")
        << "Porretta Terme (BO)" << QDate(2020, 1, 1) << "A558";
    QTest::newRow("the municipality after the merger") << "Alto Reno Terme (BO)" << QDate(2020, 1, 1) << "M369";
    QTest::newRow("a name of several places") << "Samone" << QDate(1980, 1, 1) << "";
    // Today's name of a code still valid, where the historic list keeps an older one.
    QTest::newRow("today's name") << "Caravino" << QDate(1980, 1, 1) << "B733";
    QTest::newRow("today's label, today's province") << "Caravino (TO)" << QDate(1980, 1, 1) << "B733";
    QTest::newRow("the older name still finds it") << "Masino" << QDate(1900, 1, 1) << "B733";
    QTest::newRow("a longer name of today") << "Cervignano del Friuli" << QDate(1980, 1, 1) << "C556";
    QTest::newRow("a name of today in another province") << "Piedimonte Matese (CE)" << QDate(1980, 1, 1) << "G596";
    // Case, accents, apostrophes and blanks do not count.
    QTest::newRow("label in lower case") << "milano (mi)" << QDate(1980, 1, 1) << "F205";
    QTest::newRow("name in capitals") << "MILANO" << QDate(1980, 1, 1) << "F205";
    QTest::newRow("foreign state in lower case") << "Germania (stato estero)" << QDate(1980, 1, 1) << "Z112";
    QTest::newRow("spelt as today's list spells it") << "Borgofranco d'Ivrea (TO)" << QDate(1980, 1, 1) << "B015";
    QTest::newRow("without apostrophe and accent") << "borgofranco divrea" << QDate(1980, 1, 1) << "B015";
    // Either name of a bilingual municipality.
    QTest::newRow("second name") << "Bozen" << QDate(1980, 1, 1) << "A952";
    QTest::newRow("second name and province") << "Bozen (BZ)" << QDate(1980, 1, 1) << "A952";
    QTest::newRow("both names") << "Bolzano/Bozen (BZ)" << QDate(1980, 1, 1) << "A952";
    QTest::newRow("first name") << "bolzano (bz)" << QDate(1980, 1, 1) << "A952";
    QTest::newRow("unknown") << "Atlantide" << QDate(1980, 1, 1) << "";
}

void TestCodiceFiscale::placeValidOnTheBirthDate() {
    QFETCH(QString, luogo);
    QFETCH(QDate, nascita);
    QFETCH(QString, codice);
    QCOMPARE(shippedPlaces().codice(luogo, nascita), codice);
}

void TestCodiceFiscale::placeOfACodeReadBack_data() {
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<bool>("inUso");
    QTest::newRow("today's name and province") << "B733" << QDate(1980, 1, 1) << "Caravino (TO)" << true;
    QTest::newRow("today's spelling") << "A115" << QDate(1980, 1, 1) << "Alà dei Sardi (SS)" << true;
    QTest::newRow("a name mended") << "C744" << QDate(1980, 1, 1) << "Città della Pieve (PG)" << true;
    QTest::newRow("a code not yet in use") << "M335" << QDate(1980, 1, 1) << "Bellagio (CO)" << false;
    QTest::newRow("a code no longer in use") << "A558" << QDate(2020, 1, 1) << "Porretta Terme (BO)" << false;
}

void TestCodiceFiscale::placeOfACodeReadBack() {
    QFETCH(QString, codice);
    QFETCH(QDate, nascita);
    QFETCH(QString, etichetta);
    QFETCH(bool, inUso);
    const LuogoNascita* p = shippedPlaces().luogo(codice, nascita);
    QVERIFY(p);
    QCOMPARE(p->etichetta(), etichetta);
    QCOMPARE(p->validoIl(nascita), inUso);
}

void TestCodiceFiscale::refusedData_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no surname") << "  "
                                << "Mario"
                                << "M" << QDate(1980, 1, 1) << "H501"
                                << "cognome";
    QTest::newRow("no name") << "Rossi"
                             << "'"
                             << "M" << QDate(1980, 1, 1) << "H501"
                             << "nome";
    QTest::newRow("no sex") << "Rossi"
                            << "Mario"
                            << "X" << QDate(1980, 1, 1) << "H501"
                            << "sesso";
    QTest::newRow("no date") << "Rossi"
                             << "Mario"
                             << "M" << QDate() << "H501"
                             << "data";
    QTest::newRow("no place") << "Rossi"
                              << "Mario"
                              << "M" << QDate(1980, 1, 1) << ""
                              << "luogo";
    QTest::newRow("not a place code") << "Rossi"
                                      << "Mario"
                                      << "M" << QDate(1980, 1, 1) << "HH01"
                                      << "luogo";
}

void TestCodiceFiscale::refusedData() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, sesso);
    QFETCH(QDate, nascita);
    QFETCH(QString, luogo);
    QFETCH(QString, reason);
    QString error;
    QCOMPARE(codicefiscale::calcola({cognome, nome, sesso[0], nascita, luogo}, &error), QString());
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
}

void TestCodiceFiscale::omocodicCodes_data() {
    QTest::addColumn<int>("livello");
    QTest::addColumn<QString>("codice");
    QTest::newRow("last digit") << 1 << "RSSMRA85T10A56NH";
    QTest::newRow("the place's digits") << 3 << "RSSMRA85T10ARSNO";
    QTest::newRow("every digit") << 7 << "RSSMRAURTMLARSNL";
}

void TestCodiceFiscale::omocodicCodes() {
    QFETCH(int, livello);
    QFETCH(QString, codice);
    QCOMPARE(codicefiscale::omocodico(QStringLiteral("RSSMRA85T10A562S"), livello), codice);
    const codicefiscale::Lettura r = codicefiscale::leggi(codice, kOggi);
    QVERIFY2(r.valido, qPrintable(r.motivo));
    QVERIFY(r.omocodico);
    QCOMPARE(r.nascita, QDate(1985, 12, 10));
    QCOMPARE(r.sesso, QChar(u'M'));
    QCOMPARE(r.codiceLuogo, QStringLiteral("A562"));
}

void TestCodiceFiscale::readBack_data() {
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("sesso");
    QTest::newRow("blanks and lower case") << " rssmra85t10 a562s " << kOggi << QDate(1985, 12, 10) << "M";
    QTest::newRow("this century") << "RSSLCU26T10H501R" << kOggi << QDate(2026, 12, 10) << "M";
    QTest::newRow("later this year is the last century") << "RSSLCU26T25H501E" << kOggi << QDate(1926, 12, 25) << "M";
    QTest::newRow("a year still to come") << "CNTVIO30A01I911U" << kOggi << QDate(1930, 1, 1) << "M";
    QTest::newRow("29 February of 2000") << "GLLPIA00B69F205L" << kOggi << QDate(2000, 2, 29) << "F";
    QTest::newRow("29 February, before 2000 came")
        << "GLLPIA00B69F205L" << QDate(1999, 1, 1) << QDate(2000, 2, 29) << "F";
}

void TestCodiceFiscale::readBack() {
    QFETCH(QString, codice);
    QFETCH(QDate, oggi);
    QFETCH(QDate, nascita);
    QFETCH(QString, sesso);
    const codicefiscale::Lettura r = codicefiscale::leggi(codice, oggi);
    QVERIFY2(r.valido, qPrintable(r.motivo));
    QCOMPARE(r.nascita, nascita);
    QCOMPARE(r.sesso, sesso[0]);
    QCOMPARE(r.codice, codice.remove(u' ').toUpper());
}

void TestCodiceFiscale::invalidCodes_data() {
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << ""
                           << "16 caratteri (ne ha 0)";
    QTest::newRow("too short") << "RSSMRA85T10A562"
                               << "16 caratteri (ne ha 15)";
    QTest::newRow("too long") << "RSSMRA85T10A562SS"
                              << "16 caratteri (ne ha 17)";
    QTest::newRow("wrong check character") << "RSSMRA85T10A562T"
                                           << "controllo errato: \"T\" invece di \"S\"";
    QTest::newRow("digit among the surname letters") << "R5SMRA85T10A562S"
                                                     << "posizione 2";
    QTest::newRow("letter no omocodia uses") << "RSSMRA8AT10A562S"
                                             << "posizione 8";
    QTest::newRow("digit for the month") << "RSSMRA85110A562S"
                                         << "posizione 9";
    QTest::newRow("no such month") << "RSSMRA85F10A562S"
                                   << "mese";
    QTest::newRow("day 32") << "RSSMRA85T32A562S"
                            << "Giorno";
    QTest::newRow("day 0") << "RSSMRA85T00A562S"
                           << "Giorno";
    QTest::newRow("women's day 72") << "RSSMRA85T72A562S"
                                    << "Giorno";
    QTest::newRow("31 April") << "RSSMRA85D31A562S"
                              << "Giorno";
    QTest::newRow("29 February of no leap year") << "RSSMRA85B29A562S"
                                                 << "Giorno";
    QTest::newRow("place code without its letter") << "RSSMRA85T107562S"
                                                   << "posizione 12";
    QTest::newRow("sign in the place code") << "RSSMRA85T10A5-2S"
                                            << "posizione 14";
}

void TestCodiceFiscale::invalidCodes() {
    QFETCH(QString, codice);
    QFETCH(QString, reason);
    const codicefiscale::Lettura r = codicefiscale::leggi(codice, kOggi);
    QVERIFY(!r.valido);
    QVERIFY2(r.motivo.contains(reason, Qt::CaseInsensitive), qPrintable(r.motivo));
}

void TestCodiceFiscale::placesLoadedFromTheComponentFolder() {
    Archivetta a(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata"));
    LuoghiNascita& places = a.luoghiNascita();
    QCOMPARE(&places, &a.luoghiNascita());
    QVERIFY2(places.load(), qPrintable(places.errorString()));
    const QStringList labels = places.etichette();
    QVERIFY(labels.contains(QStringLiteral("Milano (MI)")));
    QVERIFY(labels.contains(QStringLiteral("Germania (Stato estero)")));
    QCOMPARE(labels.count(QStringLiteral("Bellagio (CO)")), 1);
    // The current province, not the one of the historic list.
    const LuogoNascita* monza = places.luogo(QStringLiteral("F704"), QDate(1980, 1, 1));
    QVERIFY(monza);
    QCOMPARE(monza->etichetta(), QStringLiteral("Monza (MB)"));
    QCOMPARE(places.luogo(QStringLiteral("Q999"), QDate(1980, 1, 1)), nullptr);
}

void TestCodiceFiscale::missingPlaceList() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LuoghiNascita places(dir.path() + u'/');
    QVERIFY(!places.load());
    QVERIFY(places.etichette().isEmpty());
    QCOMPARE(places.codice(QStringLiteral("Milano (MI)"), QDate(1980, 1, 1)), QString());
    QVERIFY2(places.errorString().contains(QStringLiteral("File dei luoghi di nascita non trovato")),
             qPrintable(places.errorString()));
}

QTEST_GUILESS_MAIN(TestCodiceFiscale)
#include "test_codice_fiscale.moc"
