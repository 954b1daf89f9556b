// The shipped language file: every message the main window asks for has a text in every language.

#include "interfaces/language/LanguageManager.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString shippedFile() {
    return QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Veltranova.lan");
}

// The message IDs of the main window's design, with their role, so that a missing text is caught
// before the code that shows it exists.
const QList<int>& designIds() {
    static const QList<int> ids = [] {
        QList<int> out{117, 143, 144, 145, 146, 148, 149, 151, 155};
        for (int i = 156; i <= 224; ++i)
            if (i != 192)
                out << i;
        out << 230 << 231;
        for (int i = 232; i <= 241; ++i)
            out << i;
        out << 245;
        for (int i = 258; i <= 295; ++i)
            if (i != 261)
                out << i;
        for (int i = 308; i <= 322; ++i)
            out << i;
        for (int i = 324; i <= 390; i += 2) // list headers
            out << i;
        for (int i = 391; i <= 400; ++i)
            out << i;
        out << 402 << 403 << 405 << 406 << 408 << 409 << 411 << 412 << 414 << 415;
        out << 503 << 524 << 525 << 526 << 527 << 528 << 529 << 532;
        return out;
    }();
    return ids;
}

// A call of a message by a fixed ID: GetText("235"), GetText(235), x.GetText("235", 0).
const QRegularExpression& callPattern() {
    static const QRegularExpression call(QStringLiteral("\\bGetText\\s*\\(\\s*(?:\"(\\d+)\"|(\\d+))\\s*[,)]"));
    return call;
}

// The question of a record editor, confirm(187, subject, ...): prompt 187, title 188.
const QRegularExpression& questionPattern() {
    static const QRegularExpression call(QStringLiteral("\\bconfirm\\s*\\(\\s*(\\d+)\\s*,"));
    return call;
}

// Every such call in the sources, with where it was found.
QMap<QString, QString> idsUsedInSources() {
    QMap<QString, QString> found;
    const QRegularExpression& call = callPattern();
    const QRegularExpression& question = questionPattern();
    QDirIterator it(QStringLiteral(VELTRANOVA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const QString id = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            found.insert(QString::number(id.toInt()),
                         QDir(QStringLiteral(VELTRANOVA_SOURCE_DIR)).relativeFilePath(path));
        }
        for (auto m = question.globalMatch(text); m.hasNext();) {
            const int prompt = m.next().captured(1).toInt();
            for (int id : {prompt, prompt + 1})
                found.insert(QString::number(id), QDir(QStringLiteral(VELTRANOVA_SOURCE_DIR)).relativeFilePath(path));
        }
    }
    return found;
}

} // namespace

class TestLanguageFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileReadsCleanly();
    void designIdsHaveTextsInEveryLanguage();
    void idsUsedInCodeHaveTextsInEveryLanguage();
    void languagesHoldTheSameKeys();
    void sectionKeysAreTheSameInEveryLanguage();
    void joinedTextsKeepTheirBlanks_data();
    void joinedTextsKeepTheirBlanks();
    void scannerFindsBothCallForms();

private:
    LanguageManager m_lm;
};

void TestLanguageFile::initTestCase() {
    QVERIFY(m_lm.LoadLanguageFile(shippedFile(), 0));
}

void TestLanguageFile::fileReadsCleanly() {
    QCOMPARE(m_lm.loadErrors(), QStringList());
    QCOMPARE(m_lm.GetLanguageName(1), QStringLiteral("Italiano")); // the program's own comes first
    QVERIFY(m_lm.hasLanguage(QStringLiteral("English")));
}

void TestLanguageFile::designIdsHaveTextsInEveryLanguage() {
    QCOMPARE(designIds().size(), 204);
    for (qint32 l = 1; l <= m_lm.GetLanguageCount(); ++l) {
        const QString language = m_lm.GetLanguageName(l);
        for (int id : designIds()) {
            const QString key = QString::number(id);
            QVERIFY2(m_lm.hasText(language, key), qPrintable(language + QStringLiteral(": no text for ") + key));
            m_lm.SetLanguage(language);
            QVERIFY2(!m_lm.GetText(key).trimmed().isEmpty(), qPrintable(language + QStringLiteral(": empty ") + key));
        }
    }
}

void TestLanguageFile::idsUsedInCodeHaveTextsInEveryLanguage() {
    const auto used = idsUsedInSources();
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        for (qint32 l = 1; l <= m_lm.GetLanguageCount(); ++l) {
            const QString language = m_lm.GetLanguageName(l);
            QVERIFY2(m_lm.hasText(language, it.key()),
                     qPrintable(QStringLiteral("%1 (used in %2): no %3 text").arg(it.key(), it.value(), language)));
        }
    }
}

void TestLanguageFile::languagesHoldTheSameKeys() {
    QStringList reference = m_lm.messageIds(m_lm.GetLanguageName(1));
    reference.sort();
    const auto refCaptions = m_lm.formCaptions(QStringLiteral("Main"), m_lm.GetLanguageName(1));
    for (qint32 l = 2; l <= m_lm.GetLanguageCount(); ++l) {
        QStringList ids = m_lm.messageIds(m_lm.GetLanguageName(l));
        ids.sort();
        QCOMPARE(ids, reference);
    }
    // Each caption of the first language, of every window, is translated in the others with a
    // text of its own: the file's own text is checked line by line, since formCaptions() fills
    // gaps from the first language.
    QFile f(shippedFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QMap<QString, QSet<QString>> captionKeys;
    QString block;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        const QString key = t.section(QLatin1Char('='), 0, 0).trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            block = t;
        } else if (!t.startsWith(QLatin1Char('#')) && !t.startsWith(QLatin1Char(';')) &&
                   key.contains(QLatin1Char('.'))) {
            captionKeys[block].insert(key);
            QVERIFY2(!t.section(QLatin1Char('='), 1).trimmed().isEmpty(), qPrintable(block + key));
        }
    }
    QVERIFY(captionKeys.size() >= 2);
    for (const auto& keys : captionKeys)
        QCOMPARE(keys, captionKeys.first());
    qsizetype mainKeys = 0;
    for (const QString& key : captionKeys.first())
        mainKeys += key.startsWith(QLatin1String("Main.")) ? 1 : 0;
    QCOMPARE(mainKeys, refCaptions.size());
    // The control panel's captions are in the file too.
    QVERIFY(!m_lm.formCaptions(QStringLiteral("PannelloDiControllo"), QStringLiteral("English")).isEmpty());
}

void TestLanguageFile::sectionKeysAreTheSameInEveryLanguage() {
    // Keys of the vehicle bar's sections, looked up by their text.
    const QStringList sections{QStringLiteral("GestioneVeicoli"), QStringLiteral("Veicoli")};
    for (qint32 l = 1; l <= m_lm.GetLanguageCount(); ++l) {
        m_lm.SetLanguage(m_lm.GetLanguageName(l));
        QCOMPARE(m_lm.GetText(QStringLiteral("394")), QStringLiteral("GestioneVeicoli"));
        for (int id = 395; id <= 400; ++id)
            QVERIFY(sections.contains(m_lm.GetText(QString::number(id))));
        QCOMPARE(m_lm.GetText(QStringLiteral("245")), QStringLiteral("Veicoli"));
    }
}

void TestLanguageFile::joinedTextsKeepTheirBlanks_data() {
    // Texts that the program joins with a plate, a date, a number or a unit.
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("blankBefore");
    QTest::addColumn<bool>("blankAfter");
    for (const char* id : {"144", "146", "148", "149", "173", "181", "184", "187", "191", "205", "209",
                           "221", "235", "237", "241", "263", "270", "275", "277", "283", "284", "287",
                           "289", "292", "294", "311", "314", "315", "316", "317", "321", "322"})
        QTest::newRow(id) << QString::fromLatin1(id) << false << true;
    for (const char* id :
         {"196", "199", "200", "222", "236", "238", "309", "310", "312", "313", "318", "319", "320", "527"})
        QTest::newRow(id) << QString::fromLatin1(id) << true << false;
}

void TestLanguageFile::joinedTextsKeepTheirBlanks() {
    QFETCH(QString, id);
    QFETCH(bool, blankBefore);
    QFETCH(bool, blankAfter);
    for (qint32 l = 1; l <= m_lm.GetLanguageCount(); ++l) {
        m_lm.SetLanguage(m_lm.GetLanguageName(l));
        const QString text = m_lm.GetText(id);
        if (blankBefore)
            QVERIFY2(text.startsWith(QLatin1Char(' ')), qPrintable(text));
        if (blankAfter)
            QVERIFY2(text.endsWith(QLatin1Char(' ')), qPrintable(text));
    }
}

void TestLanguageFile::scannerFindsBothCallForms() {
    // The scanner must see the forms the code uses, or the check above proves nothing.
    const QRegularExpression& call = callPattern();
    QCOMPARE(call.match(QStringLiteral("x = GetText(\"235\");")).captured(1), QStringLiteral("235"));
    QCOMPARE(call.match(QStringLiteral("GetText( 236 )")).captured(2), QStringLiteral("236"));
    QCOMPARE(call.match(QStringLiteral("lm.GetText(\"237\", 0)")).captured(1), QStringLiteral("237"));
    QVERIFY(!call.match(QStringLiteral("GetText(394 + t)")).hasMatch());
    QVERIFY(!call.match(QStringLiteral("MyGetText(\"238\")")).hasMatch());
    const QRegularExpression& question = questionPattern();
    QCOMPARE(question.match(QStringLiteral("!confirm(187, targa, QStringLiteral(\"? \"))")).captured(1),
             QStringLiteral("187"));
    QCOMPARE(question.match(QStringLiteral("m_editor->confirm( 173 , x)")).captured(1), QStringLiteral("173"));
    QVERIFY(!question.match(QStringLiteral("confirm(promptId, subject)")).hasMatch());
}

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_language_file.moc"
