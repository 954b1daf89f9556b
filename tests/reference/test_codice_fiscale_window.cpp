#include "interfaces/refdata/Archivetta.h"
#include "interfaces/services/Clock.h"
#include "reference/CodiceFiscaleWindow.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString shippedFolder() {
    return QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/refdata");
}
} // namespace

class TestCodiceFiscaleWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void openedByTheComponentOnce();
    void computes_data();
    void computes();
    void checks_data();
    void checks();
    void completionOverThePlaces();
    void withoutPlaceList();
    void outcomeShownWhole_data();
    void outcomeShownWhole();

private:
    QWidget m_owner;
};

void TestCodiceFiscaleWindow::initTestCase() {
    appclock::setNow(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
    useSharedArchivetta(std::make_unique<Archivetta>(shippedFolder()));
    Archivetta::setCodiceFiscaleOpener([this] { CodiceFiscaleWindow::mostra(&m_owner); });
}

void TestCodiceFiscaleWindow::cleanup() {
    if (CodiceFiscaleWindow* w = CodiceFiscaleWindow::aperta())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestCodiceFiscaleWindow::openedByTheComponentOnce() {
    QCOMPARE(CodiceFiscaleWindow::aperta(), nullptr);
    sharedArchivetta().ShowCodiceFiscale();
    CodiceFiscaleWindow* w = CodiceFiscaleWindow::aperta();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &m_owner);
    QCOMPARE(w->windowTitle(), QStringLiteral("Codice fiscale"));
    QCOMPARE(w->bottoneCalcola->text(), QStringLiteral("Calcola"));
    QCOMPARE(w->bottoneVerifica->text(), QStringLiteral("Verifica"));
    QVERIFY(!w->isModal());
    // Asked again while open: the same window, with what it shows.
    w->cognome->setText(QStringLiteral("Rossi"));
    sharedArchivetta().ShowCodiceFiscale();
    QCOMPARE(CodiceFiscaleWindow::aperta(), w);
    QCOMPARE(w->cognome->text(), QStringLiteral("Rossi"));
    // Closed, it is gone; the next opening makes a new one.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(CodiceFiscaleWindow::aperta(), nullptr);
    sharedArchivetta().ShowCodiceFiscale();
    QVERIFY(CodiceFiscaleWindow::aperta());
    QCOMPARE(CodiceFiscaleWindow::aperta()->cognome->text(), QString());
}

void TestCodiceFiscaleWindow::computes_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("sesso");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("from the list") << "Rossi"
                                   << "Mario" << 0 << QDate(1985, 12, 10) << "San Giuliano Terme (PI)"
                                   << "RSSMRA85T10A562S"
                                   << "";
    QTest::newRow("name alone, without the accent, a woman") << "Rossi"
                                                             << "Maria" << 1 << QDate(1980, 1, 1) << "roma"
                                                             << "RSSMRA80A41H501Y"
                                                             << "";
    QTest::newRow("abroad") << QStringLiteral("Müller") << QStringLiteral("Jürgen") << 0 << QDate(1970, 6, 12)
                            << "Germania (Stato estero)"
                            << "MLLJGN70H12Z112L"
                            << "";
    QTest::newRow("a name of several places") << "Rossi"
                                              << "Mario" << 0 << QDate(1985, 12, 10) << "Samone"
                                              << ""
                                              << "Luogo di nascita sconosciuto o ambiguo: \"Samone\"";
    QTest::newRow("today's name of a place the historic list names otherwise")
        << "Rossi"
        << "Mario" << 0 << QDate(1980, 1, 1) << "Caravino"
        << "RSSMRA80A01B733C"
        << "";
    QTest::newRow("a label typed in lower case") << "Rossi"
                                                 << "Mario" << 0 << QDate(1980, 1, 1) << "caravino (to)"
                                                 << "RSSMRA80A01B733C"
                                                 << "";
    QTest::newRow("the second name of a bilingual municipality") << "Rossi"
                                                                 << "Mario" << 0 << QDate(1980, 1, 1) << "Bozen"
                                                                 << "RSSMRA80A01A952F"
                                                                 << "";
    QTest::newRow("no place") << "Rossi"
                              << "Mario" << 0 << QDate(1985, 12, 10) << " "
                              << ""
                              << "Indicare il luogo di nascita.";
    QTest::newRow("no surname") << ""
                                << "Mario" << 0 << QDate(1985, 12, 10) << "Roma (RM)"
                                << ""
                                << "Il cognome non ha lettere.";
}

void TestCodiceFiscaleWindow::computes() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(int, sesso);
    QFETCH(QDate, nascita);
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    QFETCH(QString, messaggio);
    CodiceFiscaleWindow* w = CodiceFiscaleWindow::mostra(&m_owner);
    w->codiceCalcolato->setText(QStringLiteral("OLD"));
    w->cognome->setText(cognome);
    w->nome->setText(nome);
    w->sesso->setCurrentIndex(sesso);
    w->dataNascita->setDate(nascita);
    w->luogoNascita->setText(luogo);
    QTest::mouseClick(w->bottoneCalcola, Qt::LeftButton);
    QCOMPARE(w->codiceCalcolato->text(), codice);
    if (messaggio.isEmpty())
        QCOMPARE(w->esitoCalcolo->text(), QString());
    else
        QVERIFY2(w->esitoCalcolo->text().startsWith(messaggio), qPrintable(w->esitoCalcolo->text()));
}

void TestCodiceFiscaleWindow::checks_data() {
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("esito");
    QTest::newRow("valid") << "RSSMRA85T10A562S"
                           << "Codice valido.\nNato il 10/12/1985, sesso maschile, a San Giuliano Terme (PI).";
    QTest::newRow("a woman born abroad") << "vnvlgo70p70z135m"
                                         << "Codice valido.\nNata il 30/09/1970, sesso femminile, a Unione "
                                            "Sovietica (Stato estero).";
    QTest::newRow("omocodic") << "RSSMRA85T10ARSNO"
                              << "Codice valido (omocodico).\nNato il 10/12/1985, sesso maschile, a San Giuliano "
                                 "Terme (PI).";
    QTest::newRow("a code no place has") << "RSSMRA85T10A000W"
                                         << "Codice valido.\nNato il 10/12/1985, sesso maschile, a un luogo "
                                            "sconosciuto (codice A000).";
    QTest::newRow("today's name of the place")
        << "RSSMRA80A01B733C"
        << "Codice valido.\nNato il 01/01/1980, sesso maschile, a Caravino (TO).";
    QTest::newRow("a place code not in use on the birth date")
        << "RSSMRA80A01M335J"
        << "Codice valido.\nNato il 01/01/1980, sesso maschile, a Bellagio (CO).\nAttenzione: il codice del luogo "
           "M335 non era in uso il 01/01/1980.";
    QTest::newRow("wrong check character")
        << "RSSMRA85T10A562T"
        << "Codice non valido. Carattere di controllo errato: \"T\" invece di \"S\".";
    QTest::newRow("too short") << "RSSMRA85"
                               << "Codice non valido. Il codice deve avere 16 caratteri (ne ha 8).";
}

void TestCodiceFiscaleWindow::checks() {
    QFETCH(QString, codice);
    QFETCH(QString, esito);
    CodiceFiscaleWindow* w = CodiceFiscaleWindow::mostra(&m_owner);
    w->codiceDaVerificare->setText(codice);
    QTest::mouseClick(w->bottoneVerifica, Qt::LeftButton);
    QCOMPARE(w->esitoVerifica->text(), esito);
    // Enter in the box checks too.
    w->esitoVerifica->clear();
    QTest::keyClick(w->codiceDaVerificare, Qt::Key_Return);
    QCOMPARE(w->esitoVerifica->text(), esito);
}

void TestCodiceFiscaleWindow::completionOverThePlaces() {
    CodiceFiscaleWindow* w = CodiceFiscaleWindow::mostra(&m_owner);
    QCOMPARE(w->luogoNascita->completer(), w->luoghi);
    w->luoghi->setCompletionPrefix(QStringLiteral("giuliano ter"));
    QStringList offered;
    for (int i = 0; w->luoghi->setCurrentRow(i); ++i)
        offered.append(w->luoghi->currentCompletion());
    QVERIFY2(offered.contains(QStringLiteral("San Giuliano Terme (PI)")), qPrintable(offered.join(u',')));
    w->luoghi->setCompletionPrefix(QStringLiteral("svizz"));
    QCOMPARE(w->luoghi->currentCompletion(), QStringLiteral("Svizzera (Stato estero)"));
    QCOMPARE(w->dataNascita->maximumDate(), QDate(2026, 12, 19));
}

void TestCodiceFiscaleWindow::withoutPlaceList() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Archivetta empty(dir.path());
    CodiceFiscaleWindow w(empty);
    QVERIFY(w.esitoCalcolo->text().contains(QStringLiteral("File dei luoghi di nascita non trovato")));
    w.cognome->setText(QStringLiteral("Rossi"));
    w.nome->setText(QStringLiteral("Mario"));
    w.luogoNascita->setText(QStringLiteral("Roma (RM)"));
    w.calcola();
    QCOMPARE(w.codiceCalcolato->text(), QString());
    QVERIFY(w.esitoCalcolo->text().startsWith(QStringLiteral("Luogo di nascita sconosciuto")));
    // The check needs no list.
    w.codiceDaVerificare->setText(QStringLiteral("RSSMRA85T10H501O"));
    w.verifica();
    QVERIFY2(w.esitoVerifica->text().startsWith(QStringLiteral("Codice valido.")), qPrintable(w.esitoVerifica->text()));
}

// An outcome that wraps onto more lines than the window had room for makes it taller: every line
// of it lies inside the window.
void TestCodiceFiscaleWindow::outcomeShownWhole_data() {
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("codice");
    QTest::newRow("unknown place") << QStringLiteral("Pieve di Nessundove") << QString();
    QTest::newRow("unknown place, long")
        << QStringLiteral("Comune immaginario di Sant'Andrea delle Fratte Superiori e Inferiori in Val di Nulla")
        << QString();
    QTest::newRow("both outcomes") << QStringLiteral("Pieve di Nessundove") << QStringLiteral("RSSMRA85T10A562X");
}

void TestCodiceFiscaleWindow::outcomeShownWhole() {
    QFETCH(QString, luogo);
    QFETCH(QString, codice);
    CodiceFiscaleWindow* w = CodiceFiscaleWindow::mostra(&m_owner);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->luogoNascita->setText(luogo);
    QTest::mouseClick(w->bottoneCalcola, Qt::LeftButton);
    QVERIFY(w->esitoCalcolo->text().contains(luogo));
    if (!codice.isEmpty()) {
        w->codiceDaVerificare->setText(codice);
        QTest::mouseClick(w->bottoneVerifica, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    for (const QLabel* esito : {w->esitoCalcolo, w->esitoVerifica}) {
        const int needed = esito->heightForWidth(esito->width());
        QVERIFY2(esito->height() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(esito->height()).arg(needed)));
        QVERIFY(esito->mapTo(w, QPoint(0, esito->height())).y() <= w->height());
    }
}

QTEST_MAIN(TestCodiceFiscaleWindow)
#include "test_codice_fiscale_window.moc"
