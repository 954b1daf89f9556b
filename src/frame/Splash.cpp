#include "frame/Splash.h"

#include "frame/AppEnd.h"
#include "frame/FunzioniShared.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/MainHook.h"
#include "frame/PrevInstance.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"
#include "platform/SplashControl.h"

#include <QCloseEvent>
#include <QDir>
#include <QScreen>
#include <QVBoxLayout>

bool VersioneBeta = false;
qint16 NumeroBeta = 0;

values::Date GetEmptyDate() {
    return values::kEmptyDate;
}

Splash::Splash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Veltranova"));
    setAttribute(Qt::WA_DeleteOnClose);
    KX_Splash_1 = new SplashControl(this);
    KX_Splash_1->setObjectName(QStringLiteral("KX_Splash_1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(KX_Splash_1);
    setFixedSize(480, 270);
    connect(KX_Splash_1, &SplashControl::onScreen, this, &Splash::PrepareMain);
    connect(KX_Splash_1, &SplashControl::finished, this, &Splash::KX_Splash_1_Complete);
    connect(KX_Splash_1, &SplashControl::aborted, this, &Splash::KX_Splash_1_Abort);
}

Splash* Splash::Start(const QString& commandLine) {
    auto* splash = new Splash;
    splash->setCommandLine(commandLine);
    splash->Form_Load();
    if (splash->isUnloaded())
        return nullptr;
    if (!splash->hasEndedProgram()) {
        // Centred and active, so Escape reaches the splash control at once.
        if (const QScreen* screen = splash->screen())
            splash->move(screen->availableGeometry().center() - splash->rect().center());
        splash->show();
        splash->raise();
        splash->activateWindow();
    }
    return splash;
}

void Splash::Form_Load() {
    const QString command = m_commandLine.trimmed().toLower();
    if (command.contains(QStringLiteral("-setup"))) {
        // Setup mode: the control panel alone. A setup start still takes the instance lock when
        // it is free, so a normal start meanwhile sees it running, but is never refused itself.
        AppPrevInstance();
        if (ControlPanel* panel = controlPanel()) {
            skipOnDataError([&] { panel->set_OnlySetUp(); });
            panel->panelWidget()->show();
        }
        Unload();
        return;
    }

    if (AppPrevInstance()) {
        ShowPopUpMessage(QStringLiteral("Il software è già attivo su questo computer!"), 10, 0);
        sharedAppUtility().Wait(5000);
        endProgram();
        return;
    }

    if (!CheckDatabase())
        return;
    skipOnDataError([] { sharedSDKDatabase().InitSDK(); });
    InitImpostazioni();

    skipOnDataError([&] {
        KX_Splash_1->setProductName(QStringLiteral("Veltranova"));
        KX_Splash_1->setDescription(QStringLiteral("Gestione veicoli"));
        KX_Splash_1->setVersion(VersionText());
        KX_Splash_1->setPictureStyle(1);
        KX_Splash_1->setBeta(false);
        KX_Splash_1->setBetaNumber(1);
        VersioneBeta = KX_Splash_1->beta();
        NumeroBeta = KX_Splash_1->betaNumber();
        KX_Splash_1->start();
    });
}

bool Splash::CheckDatabase() {
    bool reachable = false;
    QString why;
    // A check that fails outright counts as a database that cannot be reached.
    try {
        reachable = sharedSDKDatabase().CheckConnessione();
        why = sharedSDKDatabase().lastError();
    } catch (const DataError& e) {
        why = e.description();
    }
    if (reachable)
        return true;
    // Why the file was refused follows the notice and goes into the error log (the settings are
    // not read at this point: the record names this program's version all the same).
    if (Impostazioni().Versione.isEmpty())
        Impostazioni().Versione = VersionText();
    AppendErrorLog(BuildErrorRecord(QStringLiteral("Splash"), QStringLiteral("CheckDatabase"),
                                    DataError::DatabaseNonValido, QStringLiteral("SDKDatabase"), why,
                                    QDir::toNativeSeparators(sharedSDKDatabase().GetFileDatabase()), QString(), true,
                                    QString()));
    dialogs::msgBox(this, QStringLiteral("Problemi con la connessione al database.\r\n") + why,
                    QStringLiteral("Problema critico di collegamento al database!"), dialogs::Buttons::Ok,
                    dialogs::Icon::Critical);
    endProgram();
    return false;
}

void Splash::InitImpostazioni() {
    skipOnDataError([this] { CreateComponents(); });

    ImpostazioniRec& rec = Impostazioni();
    if (!skipOnDataError([&] { rec = sharedSettingsStore().ReadImpostazioni(true); }))
        rec = ImpostazioniRec{};
    rec.Versione = VersionText();
    if (rec.NumeroAvvii < 1)
        if (ControlPanel* panel = controlPanel())
            skipOnDataError([&] { panel->ScriviReportInfo(true); });
    // A 16-bit counter: at its ceiling the addition fails and the count stays.
    if (rec.NumeroAvvii < 32767)
        ++rec.NumeroAvvii;
    rec.UltimoAvvio = values::fromQDateTime(appclock::now());
    skipOnDataError([&] { sharedSettingsStore().WriteImpostazioni(rec, false); });
}

void Splash::CreateComponents() {
    InitSDKDatabase();
}

void Splash::InitSDKDatabase() {
    sharedDatabaseConfig().AttachSDKDatabase(sharedSDKDatabase());
}

void Splash::PrepareMain() {
    // The main window is built behind the splash, which finishes once it is ready.
    prepareMainWindow();
    KX_Splash_1->setReady();
}

void Splash::KX_Splash_1_Complete() {
    ShowMain();
}

void Splash::KX_Splash_1_Abort() {
    endProgram();
}

void Splash::ShowMain() {
    QString version = Impostazioni().Versione;
    if (VersioneBeta)
        version += QStringLiteral(" Beta") + QString::number(NumeroBeta);
    sharedAppUtility().RegisterApplicazione(QStringLiteral("Veltranova"), version, QString());
    showMainWindow();
    Unload();
}

void Splash::Form_Unload() {
    if (KX_Splash_1->beta())
        ShowPopUpMessage(QStringLiteral("Questa è una versione in lavorazione (Beta) di Veltranova: controlla fra "
                                        "qualche giorno, l'esistenza di una nuova versione: ") +
                             appconfig::withoutScheme(appconfig::web().download),
                         10, 2);
}

void Splash::Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    Form_Unload();
    hide();
    deleteLater();
}

void Splash::closeEvent(QCloseEvent* event) {
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    event->accept();
}

void Splash::endProgram() {
    m_ended = true;
    EndProgram(0);
}
