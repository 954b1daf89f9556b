#include "interfaces/language/LanguageManager.h"

#include <QtTest>

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(VELTRANOVA_TEST_DATA "/lang/") + name;
}

QStringList languagesOf(const LanguageManager& lm) {
    QStringList out;
    for (qint32 i = 1; i <= lm.GetLanguageCount(); ++i)
        out << lm.GetLanguageName(i);
    return out;
}

} // namespace

class TestLanguageManager : public QObject {
    Q_OBJECT
private slots:
    void loadsLanguagesInFileOrder_data();
    void loadsLanguagesInFileOrder();
    void valueSyntax_data();
    void valueSyntax();
    void messageFallbacks_data();
    void messageFallbacks();
    void setLanguageKeepsCurrentForUnknownNames();
    void captionsOverlayTheFirstLanguage();
    void translateFormMakesTheLanguageCurrent();
    void damagedFileKeepsWhatItCouldRead();
    void unreadableFiles_data();
    void unreadableFiles();
    void reloadReplacesEverything();
    void sharedComponentAndShortForms();
};

void TestLanguageManager::loadsLanguagesInFileOrder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("one") << "one.lan" << QStringList{"Italiano"};
    QTest::newRow("three") << "three.lan" << QStringList{"Italiano", "English", "Deutsch"};
}

void TestLanguageManager::loadsLanguagesInFileOrder() {
    QFETCH(QString, file);
    QFETCH(QStringList, languages);
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(file), 0));
    QCOMPARE(lm.loadErrors(), QStringList());
    QCOMPARE(languagesOf(lm), languages);
    QCOMPARE(lm.GetLanguage(), languages.first());
    QCOMPARE(lm.GetLanguageName(0), QString());
    QCOMPARE(lm.GetLanguageName(lm.GetLanguageCount() + 1), QString());
}

void TestLanguageManager::valueSyntax_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("quoted keeps blanks") << "235"
                                         << "Veicolo: ";
    QTest::newRow("escapes") << "236"
                             << "testo con \"virgolette\" e \\ e\nriga";
    QTest::newRow("leading zeros in the file") << "237"
                                               << "zeri davanti";
    QTest::newRow("leading zeros in the call") << "0237"
                                               << "zeri davanti";
    QTest::newRow("blanks around the call's ID") << " 235 "
                                                 << "Veicolo: ";
}

void TestLanguageManager::valueSyntax() {
    QFETCH(QString, id);
    QFETCH(QString, text);
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("crlf_bom.lan"))));
    QCOMPARE(languagesOf(lm), QStringList{"Italiano"}); // the BOM is not part of the name
    QCOMPARE(lm.GetText(id, 0), text);
}

void TestLanguageManager::messageFallbacks_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("own text") << "English"
                              << "391"
                              << "You are about to leave.";
    QTest::newRow("missing: first language") << "English"
                                             << "393"
                                             << "Uscita";
    QTest::newRow("third language") << "Deutsch"
                                    << "393"
                                    << "Beenden";
    QTest::newRow("missing everywhere: the ID") << "Deutsch"
                                                << "999"
                                                << "999";
    QTest::newRow("not a number: as given") << "English"
                                            << "abc"
                                            << "abc";
}

void TestLanguageManager::messageFallbacks() {
    QFETCH(QString, language);
    QFETCH(QString, id);
    QFETCH(QString, text);
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    lm.SetLanguage(language);
    QCOMPARE(lm.GetLanguage(), language);
    QCOMPARE(lm.GetText(id), text);
}

void TestLanguageManager::setLanguageKeepsCurrentForUnknownNames() {
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    lm.SetLanguage(QStringLiteral("English"));
    lm.SetLanguage(QString()); // first run: nothing stored yet
    QCOMPARE(lm.GetLanguage(), QStringLiteral("English"));
    lm.SetLanguage(QStringLiteral("english")); // names are exact
    QCOMPARE(lm.GetLanguage(), QStringLiteral("English"));
    lm.SetLanguage(QStringLiteral("Klingon"));
    QCOMPARE(lm.GetLanguage(), QStringLiteral("English"));
    QVERIFY(lm.hasLanguage(QStringLiteral("Deutsch")));
    QVERIFY(!lm.hasLanguage(QStringLiteral("deutsch")));
}

void TestLanguageManager::captionsOverlayTheFirstLanguage() {
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    const auto de = lm.formCaptions(QStringLiteral("Form"), QStringLiteral("Deutsch"));
    QCOMPARE(de.value(QStringLiteral("menu_uscita")), QStringLiteral("Beenden"));
    QCOMPARE(de.value(QStringLiteral("Check1(0)")), QStringLiteral("Gebraucht"));
    // What German lacks comes from Italian, so a switch back from English leaves no English.
    QCOMPARE(de.value(QStringLiteral("Check1(1)")), QStringLiteral("Attivo"));
    QCOMPARE(de.value(QStringLiteral("Schede.Tab(1)")), QStringLiteral("Costi"));
    // Captions belong to their window.
    QCOMPARE(lm.formCaptions(QStringLiteral("Altra"), QStringLiteral("English")).value(QStringLiteral("Label_Titolo")),
             QStringLiteral("Di un'altra finestra"));
    QVERIFY(lm.formCaptions(QStringLiteral("Nessuna"), QStringLiteral("English")).isEmpty());
    // An unknown language gives the current one's captions.
    lm.SetLanguage(QStringLiteral("English"));
    QCOMPARE(lm.formCaptions(QStringLiteral("Form"), QString()).value(QStringLiteral("Pulsante")),
             QStringLiteral("Save"));
}

void TestLanguageManager::translateFormMakesTheLanguageCurrent() {
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    const auto en = lm.TranslateForm(QStringLiteral("Veltranova"), QStringLiteral("Form"), QStringLiteral("English"));
    QCOMPARE(en.value(QStringLiteral("Caption")), QStringLiteral("Window"));
    QCOMPARE(lm.GetLanguage(), QStringLiteral("English"));
    QCOMPARE(lm.GetText(QStringLiteral("392")), QStringLiteral("Do you want to leave?"));
    // A name the file lacks changes nothing.
    const auto same = lm.TranslateForm(QStringLiteral("Veltranova"), QStringLiteral("Form"), QString());
    QCOMPARE(same, en);
    QCOMPARE(lm.GetLanguage(), QStringLiteral("English"));
}

void TestLanguageManager::damagedFileKeepsWhatItCouldRead() {
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("damaged.lan"))));
    QCOMPARE(languagesOf(lm), (QStringList{"Italiano", "English"}));
    QCOMPARE(lm.GetText(QStringLiteral("235")), QStringLiteral("Veicolo non trovato: "));
    QCOMPARE(lm.GetText(QStringLiteral("236")), QStringLiteral("seconda")); // the last one holds
    QCOMPARE(lm.GetText(QStringLiteral("237")), QStringLiteral("bad \\q escape"));
    QVERIFY(lm.GetText(QStringLiteral("238")).startsWith(QStringLiteral("byte ")));
    QVERIFY(lm.GetText(QStringLiteral("238")).contains(QChar::ReplacementCharacter));
    // Lines under an unreadable header are not given to the language before it.
    QCOMPARE(lm.GetText(QStringLiteral("239")), QStringLiteral("239"));
    QCOMPARE(lm.GetText(QStringLiteral("240")), QStringLiteral("240"));
    lm.SetLanguage(QStringLiteral("English"));
    QCOMPARE(lm.GetText(QStringLiteral("235")), QStringLiteral("Vehicle not found: "));
    QCOMPARE(lm.formCaptions(QStringLiteral("Form"), QStringLiteral("English")).value(QStringLiteral("Label_Titolo")),
             QStringLiteral("Title"));

    const QString errors = lm.loadErrors().join(QLatin1Char('\n'));
    QVERIFY2(errors.contains(QStringLiteral("UTF-8")), qPrintable(errors));
    for (const char* line :
         {"line 1:", "line 4:", "line 5:", "line 6:", "line 8:", "line 9:", "line 11:", "line 13:", "line 18:"})
        QVERIFY2(errors.contains(QLatin1String(line)), line);
    QVERIFY(!errors.contains(QStringLiteral("line 12:"))); // skipped quietly under the broken header
}

void TestLanguageManager::unreadableFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << fixture(QStringLiteral("no-such-file.lan"));
    QTest::newRow("comments only") << fixture(QStringLiteral("empty.lan"));
    QTest::newRow("binary") << fixture(QStringLiteral("binary.lan"));
    QTest::newRow("a folder") << fixture(QString());
}

void TestLanguageManager::unreadableFiles() {
    QFETCH(QString, path);
    LanguageManager lm;
    QVERIFY(!lm.LoadLanguageFile(path, 0));
    QVERIFY(!lm.loadErrors().isEmpty());
    QCOMPARE(lm.GetLanguageCount(), 0);
    QCOMPARE(lm.GetLanguage(), QString());
    QCOMPARE(lm.GetText(QStringLiteral("235")), QStringLiteral("235"));
    lm.SetLanguage(QStringLiteral("Italiano"));
    QCOMPARE(lm.GetLanguage(), QString());
    QVERIFY(
        lm.TranslateForm(QStringLiteral("Veltranova"), QStringLiteral("Form"), QStringLiteral("Italiano")).isEmpty());
}

void TestLanguageManager::reloadReplacesEverything() {
    LanguageManager lm;
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    lm.SetLanguage(QStringLiteral("Deutsch"));
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("one.lan"))));
    QCOMPARE(languagesOf(lm), QStringList{"Italiano"});
    QCOMPARE(lm.GetLanguage(), QStringLiteral("Italiano"));
    QCOMPARE(lm.GetText(QStringLiteral("391")), QStringLiteral("391"));
    QVERIFY(!lm.LoadLanguageFile(fixture(QStringLiteral("no-such-file.lan"))));
    QCOMPARE(lm.GetLanguageCount(), 0);
}

void TestLanguageManager::sharedComponentAndShortForms() {
    LanguageManager& lm = sharedLanguageManager();
    QCOMPARE(&lm, &sharedLanguageManager());
    QVERIFY(lm.LoadLanguageFile(fixture(QStringLiteral("three.lan"))));
    lm.SetLanguage(QStringLiteral("English"));
    QCOMPARE(GetText("392"), QStringLiteral("Do you want to leave?"));
    QCOMPARE(GetText(QStringLiteral("236")), QStringLiteral(" km (last reading)"));
    QCOMPARE(GetText(390 + 1), QStringLiteral("You are about to leave."));
    // Never cached: a switch shows at the next call.
    lm.SetLanguage(QStringLiteral("Deutsch"));
    QCOMPARE(GetText(391), QStringLiteral("Sie verlassen das Programm."));
    QVERIFY(!lm.LoadLanguageFile(fixture(QStringLiteral("no-such-file.lan"))));
}

QTEST_GUILESS_MAIN(TestLanguageManager)
#include "test_language_manager.moc"
