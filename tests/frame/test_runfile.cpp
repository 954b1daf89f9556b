// Opening files and pages: the failures and their texts, and the help page.

#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "frame/StartFile.h"
#include "interfaces/data/DataError.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <stdexcept>

namespace {
const QString kTitle = QStringLiteral("RunFile: Errore di esecuzione");

class ThrowingOpener : public UrlOpener {
public:
    explicit ThrowingOpener(bool dataError) : m_dataError(dataError) {}
    bool OpenUrl(const QString&) override {
        if (m_dataError)
            throw DataError(DataError::SolaLettura, QStringLiteral("Apertura"), QStringLiteral("file bloccato"));
        throw std::runtime_error("accesso negato");
    }

private:
    bool m_dataError;
};
} // namespace

class TestRunFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    dialogs::ScriptedDialogs m_dialogs;
    RecordingUrlOpener m_opener;

    QString existingFile() {
        const QString path = m_dir.path() + QStringLiteral("/AB123CD.pdf");
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4\n");
        return path;
    }
    QList<dialogs::ScriptedDialogs::Call> boxes() const { return m_dialogs.callsOf(QStringLiteral("message")); }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_dialogs.clearCalls();
        m_opener.clear();
        m_opener.result = true;
        dialogs::setCurrent(&m_dialogs);
        setSharedUrlOpener(&m_opener);
    }
    void cleanup() {
        dialogs::setCurrent(nullptr);
        setSharedUrlOpener(nullptr);
        setExecutableFolder(QString());
    }

    void failures_data() {
        QTest::addColumn<QString>("file"); // relative to the temporary folder unless absolute
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("expected"); // "" = no box
        const QString where = QStringLiteral("\n\nPercorso: '%1'\n");
        QTest::newRow("missing file") << "manca.pdf"
                                      << ""
                                      << "   " << true << QStringLiteral("Impossibile trovare il file. ") + where;
        QTest::newRow("missing folder") << "non_esiste/manca.pdf"
                                        << ""
                                        << "" << true << QStringLiteral("Impossibile trovare la cartella. ") + where;
        QTest::newRow("no application for the type")
            << "AB123CD.pdf"
            << ""
            << "" << false
            << QStringLiteral("Il sistema in uso non presenta alcuna associazione per questo tipo di file. \n\n"
                              "Installare un'applicazione appropriata oppure creare un'associazione. \n"
                              "Per creare un'associazione, selezionare il file sottoindicato. Tenendo \n"
                              "premuto il tasto Shift, cliccare col pulsante destro del mouse sul file. \n"
                              "Selezionare la voce \"Apri con...\" e spuntare la casella \"Utilizza \n"
                              "sempre...\". Selezionare l'applicazione appropriata e scegliere [Ok]. ") +
                   where;
        QTest::newRow("opened") << "AB123CD.pdf"
                                << ""
                                << "" << true << "";
        QTest::newRow("missing file with parameters")
            << "manca.pdf"
            << " /p "
            << "" << true
            << QStringLiteral("Impossibile trovare il file. ") + where + QStringLiteral("Parametri: '/p'");
    }
    void failures() {
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QString, folder);
        QFETCH(bool, opens);
        QFETCH(QString, expected);
        existingFile();
        m_opener.result = opens;
        const QString path = m_dir.path() + QLatin1Char('/') + file;
        RunFile(nullptr, QStringLiteral(" ") + path + QStringLiteral(" "), parameters, folder, 1);
        if (expected.isEmpty()) {
            QVERIFY(boxes().isEmpty());
        } else {
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(boxes()[0].title, kTitle);
            QCOMPARE(boxes()[0].icon, dialogs::Icon::Critical);
            QCOMPARE(boxes()[0].buttons, dialogs::Buttons::Ok);
            QCOMPARE(boxes()[0].text, expected.arg(path));
            QVERIFY(!boxes()[0].text.contains(QStringLiteral("Cartella:")));
        }
        // The desktop is asked only for a file that exists.
        const bool asked = QFileInfo::exists(path);
        QCOMPARE(m_opener.opened().size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(QUrl(m_opener.opened()[0]).toLocalFile(), path);
    }

    void relativeToTheFolder() {
        existingFile();
        RunFile(nullptr, QStringLiteral("AB123CD.pdf"), QString(), m_dir.path(), 1);
        QVERIFY(boxes().isEmpty());
        QCOMPARE(m_opener.opened().size(), 1);
        QCOMPARE(QUrl(m_opener.opened()[0]).toLocalFile(), m_dir.path() + QStringLiteral("/AB123CD.pdf"));
    }

    void folderThatDoesNotExist() {
        const QString folder = m_dir.path() + QStringLiteral("/sparita");
        RunFile(nullptr, QStringLiteral("AB123CD.pdf"), QStringLiteral("-x"), folder, 1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Impossibile trovare la cartella. \n\nPercorso: 'AB123CD.pdf'\n"
                                                 "Cartella: '") +
                                      folder + QStringLiteral("'\nParametri: '-x'"));
        QVERIFY(m_opener.opened().isEmpty());
    }

    void emptyFileName() {
        RunFile(nullptr, QStringLiteral("   "), QString(), QString(), 1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Impossibile trovare il file. \n\nPercorso: ''\n"));
    }

    void webAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("page") << "https://www.veltranova.example/forum" << true;
        QTest::newRow("mail") << "mailto:info@veltranova.example" << true;
        QTest::newRow("no browser") << "https://www.veltranova.example/" << false;
    }
    void webAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        m_opener.result = opens;
        RunFile(nullptr, address, QString(), QString(), 1);
        QCOMPARE(m_opener.opened(), QList<QString>{address});
        QCOMPARE(boxes().size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY(boxes()[0].text.startsWith(QStringLiteral("Il sistema in uso non presenta alcuna associazione")));
    }

    void failureWhileOpening_data() {
        QTest::addColumn<bool>("dataError");
        QTest::addColumn<QString>("start");
        QTest::newRow("numbered failure") << true << "[1004]: file bloccato";
        QTest::newRow("failure without a number") << false << "[0]: accesso negato";
    }
    void failureWhileOpening() {
        QFETCH(bool, dataError);
        QFETCH(QString, start);
        ThrowingOpener throwing(dataError);
        setSharedUrlOpener(&throwing);
        const QString path = existingFile();
        RunFile(nullptr, path, QString(), QString(), 1);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].title, kTitle);
        QCOMPARE(boxes()[0].text, start + QStringLiteral("\n\nPercorso: '") + path + QStringLiteral("'\n"));
    }

    void shellResultsWithoutText_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("start");
        QTest::newRow("0") << 0 << "Memoria o risorse del sistema esaurite. ";
        QTest::newRow("11") << 11 << "Il formato del file non è valido. ";
        QTest::newRow("5 access denied") << 5 << "";
        QTest::newRow("8") << 8 << "";
        QTest::newRow("32") << 32 << "";
    }
    void shellResultsWithoutText() {
        QFETCH(int, result);
        QFETCH(QString, start);
        QCOMPARE(runfile::textForResult(result), start);
    }

    void openGuidaOpensTheHelpPage() {
        setExecutableFolder(QStringLiteral(VELTRANOVA_PROGRAM_DIR));
        OpenGuida(nullptr);
        QVERIFY(boxes().isEmpty());
        QCOMPARE(m_opener.opened().size(), 1);
        QCOMPARE(QUrl(m_opener.opened()[0]).toLocalFile(),
                 QStringLiteral(VELTRANOVA_PROGRAM_DIR "/Help/Veltranova_help.htm"));
    }

    void openGuidaWithoutTheHelpPage() {
        setExecutableFolder(m_dir.path());
        OpenGuida(nullptr);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes()[0].text, QStringLiteral("Impossibile trovare il file. \n\nPercorso: '") + m_dir.path() +
                                      QStringLiteral("/Help/Veltranova_help.htm'\n"));
        QVERIFY(m_opener.opened().isEmpty());
    }

    // The desktop opener asks xdg-open and believes its status: a desktop that has no browser
    // for the page makes it fail, and that failure is said, naming the file.
    void desktopOpenerTakesXdgOpensAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened") << 0 << true;
        QTest::newRow("no tool for the page") << 3 << false;
        QTest::newRow("the tool failed") << 4 << false;
    }
    void desktopOpenerTakesXdgOpensAnswer() {
        QFETCH(int, status);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString asked = bin.filePath(QStringLiteral("asked.txt"));
        QFile tool(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(asked).arg(status).toUtf8());
        tool.close();
        QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        setSharedUrlOpener(nullptr); // the desktop's own

        setExecutableFolder(QStringLiteral(VELTRANOVA_PROGRAM_DIR));
        const QString page = QStringLiteral(VELTRANOVA_PROGRAM_DIR "/Help/Veltranova_help.htm");
        const bool result = sharedUrlOpener().OpenUrl(QUrl::fromLocalFile(page).toString());
        QFile answer(asked);
        QVERIFY(answer.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(answer.readAll())).toLocalFile(), page);
        QCOMPARE(result, opened);

        OpenGuida(nullptr);
        qputenv("PATH", path);
        if (opened) {
            QVERIFY(boxes().isEmpty());
        } else {
            QCOMPARE(boxes().size(), 1);
            QCOMPARE(boxes()[0].title, kTitle);
            QCOMPARE(boxes()[0].icon, dialogs::Icon::Critical);
            QVERIFY(boxes()[0].text.startsWith(runfile::textForResult(runfile::kNoAssociation)));
            QVERIFY(boxes()[0].text.endsWith(QStringLiteral("Percorso: '") + page + QStringLiteral("'\n")));
        }
    }

    // The help page is the program's own: Italian, and it tells what each window does.
    void helpPageDescribesTheWindows() {
        QFile f(QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/Help/Veltranova_help.htm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(f.readAll());
        QVERIFY(page.contains(QStringLiteral("lang=\"it\"")));
        for (const char* window :
             {"Finestra principale", "Scheda Veicolo", "Scheda Attività", "Scheda Rilevamenti", "Scheda Scadenze",
              "Scheda Costi", "Scheda Schede carburante", "Scheda Usura", "Filtro per data", "Archivetta",
              "Pannello di controllo", "Configurazione del database", "-setup"})
            QVERIFY2(page.contains(QString::fromUtf8(window)), window);
    }
};

QTEST_MAIN(TestRunFile)
#include "test_runfile.moc"
