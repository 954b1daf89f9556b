#pragma once

// A temporary program folder (language file, logos), settings folder and database for the tests
// of the real main window, with the dialog seam, the web opener and the program's end recorded.
// One fixture per test executable; each test may start with a fresh database (freshDatabase())
// and settings (freshSettings()), and make as many main windows on them as it likes.

#include "frame/AppEnd.h"
#include "frame/DesktopOpener.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/ExplorerBar.h"
#include "support/ValuePrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class MainFixture {
public:
    QTemporaryDir tmp;
    dialogs::ScriptedDialogs dialogs;
    RecordingUrlOpener opener;
    QList<int> endCodes; // one per EndProgram call

    MainFixture() : m_seam(&dialogs), m_opener(&opener) {
        appclock::setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        // The popup's short pauses cost time only.
        sharedAppUtility().setWaitFunction([](qint32) {});
        setEndProgramHandler([this](int code) { endCodes.append(code); });

        const QString program = tmp.filePath(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/logos"));
        const QString source = QStringLiteral(VELTRANOVA_SOURCE_DIR "/data/files/");
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        QFile::copy(source + QStringLiteral("Veltranova.lan"),
                    program + QStringLiteral("/") + exe + QStringLiteral(".lan"));
        for (const QFileInfo& logo : QDir(source + QStringLiteral("logos")).entryInfoList(QDir::Files))
            QFile::copy(logo.filePath(), program + QStringLiteral("/logos/") + logo.fileName());
        setExecutableFolder(program);
        setUserProgramFolder(tmp.filePath(QStringLiteral("user")));
        SettingsStore::setFolder(tmp.filePath(QStringLiteral("settings")));
        DatabaseConfig::setConfigFolder(tmp.filePath(QStringLiteral("config")));
        freshDatabase();
        freshSettings();
    }

    ~MainFixture() {
        setEndProgramHandler({});
        sharedAppUtility().setWaitFunction({});
        appclock::setNow(QDateTime());
    }

    // What each test starts from: an empty database, no stored settings, nothing recorded.
    void reset() {
        freshDatabase();
        freshSettings();
        endCodes.clear();
        opener.clear();
        dialogs.clearCalls();
        // A test that failed before its questions came must not leave answers to the next one.
        dialogs.clearQueued();
        clearPopups();
    }

    QString programFolder() const { return tmp.filePath(QStringLiteral("program")) + QStringLiteral("/"); }

    // A new, empty database file for the shared database object.
    void freshDatabase() {
        ++m_databases;
        useSharedDatabaseFile(tmp.filePath(QStringLiteral("Veltranova%1.db").arg(m_databases)));
        sharedSDKDatabase().InitSDK();
        m_sdk = std::make_unique<VeltranovaSDK>();
    }

    // No stored settings and an empty settings record, as at the first start.
    void freshSettings() {
        QFile::remove(sharedSettingsStore().filePath());
        Impostazioni() = ImpostazioniRec{};
    }

    // The file of the test database (for another program to lock it).
    QString databaseFile() const { return tmp.filePath(QStringLiteral("Veltranova%1.db").arg(m_databases)); }

    // The message boxes asked so far, in order.
    QList<dialogs::ScriptedDialogs::Call> questions() const { return dialogs.callsOf(QStringLiteral("message")); }

    // The rows of a test run once with the answer Yes and once with No (column "yes").
    static void yesNoRows() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // The data component on the test database, for setting data up and reading it back.
    VeltranovaSDK& sdk() { return *m_sdk; }

    std::unique_ptr<Main> newMain() {
        SharedForm::instance().clearCalls();
        dialogs.clearCalls();
        // A test that failed before its questions came must not leave answers to the next one.
        dialogs.clearQueued();
        auto w = std::make_unique<Main>();
        w->show();
        return w;
    }

    // Writes a vehicle with the make, model and units given; returns its id.
    qint32 addVehicle(const QString& targa, const QString& marca = QStringLiteral("Fiat"),
                      const QString& modello = QStringLiteral("Panda")) {
        VeicoloRec v;
        v.Targa = targa;
        v.Marca = marca;
        v.Modello = modello;
        v.Data_Possesso = values::fromQDate(QDate(2023, 3, 15));
        v.UnitaDistanza = QStringLiteral("Km");
        v.UnitaCapacita = QStringLiteral("l");
        v.Attivo = true;
        if (!sdk().WriteVeicolo(v))
            qFatal("vehicle %s not written", qPrintable(targa));
        return v.IDVeicolo;
    }

    // An activity of the vehicle, not written yet, with its catalogue entry found or added.
    AttivitaRec newActivity(qint32 idVeicolo, const QString& attivita, const QString& tipo) {
        AttivitaRec a;
        a.IDVeicolo = idVeicolo;
        a.TipoAttivita.Attivita = attivita;
        a.TipoAttivita.Tipo = tipo;
        qint32 add = -1;
        a.TipoAttivita.ID = sdk().GetIDTipoAttivita(a.TipoAttivita, add);
        return a;
    }

    // An activity due by date `giorniFa` days before today (not done).
    void addDueActivity(qint32 idVeicolo, int giorniFa = 5) {
        AttivitaRec a = newActivity(idVeicolo, QStringLiteral("Tagliando"), QStringLiteral("Manutenzione"));
        a.DataScadenza = values::fromQDate(appclock::today().addDays(-giorniFa));
        a.UsaData = true;
        sdk().WriteAttivita(a);
    }

    void addReading(qint32 idVeicolo, const QDate& d, qint32 km) {
        RilevamentoKMRec r;
        r.IDVeicolo = idVeicolo;
        r.Data = values::fromQDate(d);
        r.KMRilevati = km;
        sdk().WriteRilevamentoKM(r);
    }

    // --- what the window showed ---
    static const QList<SharedForm::Call>& popups() { return SharedForm::instance().calls(); }
    static void clearPopups() { SharedForm::instance().clearCalls(); }
    static QStringList popupTexts(int kind) {
        QStringList texts;
        for (const SharedForm::Call& c : popups())
            if (c.kind == kind)
                texts << c.message;
        return texts;
    }

    // The entries of a bar section, as "key|text|tag".
    static QStringList entries(const ExplorerBarSection* s) {
        QStringList out;
        for (const ExplorerBarEntry* e : s->entries())
            out << e->key() + QLatin1Char('|') + e->text() + QLatin1Char('|') + e->tag();
        return out;
    }

    // Clicks the bar entry whose key is `key` (first match in any section).
    static void clickEntry(Main& w, const QString& key) {
        ExplorerBarEntry* e = w.vbalExplorerBarCtl_Main->findEntry(key);
        QVERIFY2(e, qPrintable(key));
        e->click();
    }

    // Clicks the plate entry of a vehicle.
    static void clickPlate(Main& w, const QString& targa) {
        ExplorerBarSection* s = w.barSection(QStringLiteral("Veicoli"));
        QVERIFY(s);
        for (ExplorerBarEntry* e : s->entries())
            if (e->key().startsWith(QLatin1String("[#VeicoloDaLeggere#]")) && e->text() == targa) {
                e->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no bar entry for ") + targa));
    }

private:
    dialogs::ScopedSeam m_seam;
    ScopedUrlOpener m_opener;
    std::unique_ptr<VeltranovaSDK> m_sdk;
    int m_databases = 0;
};
