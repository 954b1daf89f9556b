#include "admin/ConfiguraAccess.h"

#include "admin/cmnDlg.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/ReportsControl.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/SDKDatabase.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"
#include "platform/TabStrip.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kNomeProposto = QStringLiteral("Veltranova.db");
}

ConfiguraAccess::ConfiguraAccess(DatabaseConfig& config, QWidget* parent) : QDialog(parent), m_config(config) {
    setWindowTitle(QStringLiteral("Configurazione database"));
    SmartTab_SqlServer = new TabStrip(this);
    auto* page = new QWidget;
    SmartTab_SqlServer->addTab(QStringLiteral("Database"), QString(), page);

    for (int i : {2, 4})
        Labels[i] = new QLabel(page);
    Labels[4]->setText(QStringLiteral("Locazione file database"));
    Labels[2]->setText(QStringLiteral("Path"));
    Images[2] = new QLabel(page);
    Image_db = new QLabel(page);
    Text_hostname = new QLineEdit(page);
    ButtonPlus_Browse = new ButtonPlus(page);
    ButtonPlus_Browse->setText(QStringLiteral("..."));
    ButtonPlus_Browse->setToolTip(QStringLiteral("Seleziona il file database"));
    ButtonPlus_verifica = new ButtonPlus(QStringLiteral("Verifica connessione"), page);
    ButtonPlus_verifica->setToolTip(QStringLiteral("Verifica il collegamento con il database"));
    ButtonPlus_Conferma = new ButtonPlus(QStringLiteral("Conferma"), page);
    ButtonPlus_Conferma->setToolTip(QStringLiteral("Conferma i dati inseriti"));

    auto* grid = new QGridLayout(page);
    grid->addWidget(Images[2], 0, 0);
    grid->addWidget(Labels[4], 0, 1, 1, 3);
    grid->addWidget(Labels[2], 1, 0);
    grid->addWidget(Text_hostname, 1, 1, 1, 2);
    grid->addWidget(ButtonPlus_Browse, 1, 3);
    grid->addWidget(Image_db, 2, 0);
    grid->addWidget(ButtonPlus_verifica, 2, 1);
    grid->addWidget(ButtonPlus_Conferma, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(SmartTab_SqlServer);
    resize(480, 180);

    connect(ButtonPlus_Browse, &ButtonPlus::clicked, this, &ConfiguraAccess::ButtonPlus_Browse_Click);
    connect(ButtonPlus_verifica, &ButtonPlus::clicked, this, &ConfiguraAccess::ButtonPlus_verifica_Click);
    connect(ButtonPlus_Conferma, &ButtonPlus::clicked, this, &ConfiguraAccess::ButtonPlus_Conferma_Click);
    Form_Load();
}

void ConfiguraAccess::mostra(DatabaseConfig& config, QWidget* parent) {
    ConfiguraAccess dialog(config, parent);
    dialog.exec();
}

void ConfiguraAccess::Form_Load() {
    // PrepareForm makes every text box select its text when entered (Text_hostname_GotFocus).
    PrepareForm(this, true, false);
    // With no file configured the default one is in use: the box names it rather than stay empty.
    Text_hostname->setText(m_config.percorsoEffettivo());
}

void ConfiguraAccess::Text_hostname_GotFocus() {
    SelectAllText();
}

void ConfiguraAccess::ButtonPlus_Browse_Click() {
    try {
        cmnDlg dlg(this);
        dlg.CancelError = false;
        dlg.DialogTitle = QStringLiteral("Locazione base dati Veltranova");
        dlg.FileName = kNomeProposto;
        dlg.InitDir = GetCartella(5);
        dlg.Filter = QStringLiteral("Base dati Veltranova (*.db)|*.db");
        dlg.ShowOpen();
        // After a cancel the preset name is still there.
        if (dlg.FileName != kNomeProposto)
            Text_hostname->setText(dlg.FileName);
    } catch (const DataError&) {
        // A path too long for the dialog changes nothing.
    }
}

void ConfiguraAccess::ButtonPlus_verifica_Click() {
    // A separate object that only looks: the test creates or upgrades nothing.
    SDKDatabase prova;
    m_config.AttachSDKDatabase(prova);
    prova.SetOpzioneConnessione(false);
    prova.SetFileDatabase(Text_hostname->text());
    const QString title = QStringLiteral("Verifica connessione con il database");
    if (prova.CheckConnessione()) {
        dialogs::msgBox(this, QStringLiteral("Connessione con il database valida"), title, dialogs::Buttons::Ok,
                        dialogs::Icon::Information);
        return;
    }
    // The reason in the words a start would refuse the file with.
    QString text = QStringLiteral("Connessione con il database fallita!");
    if (!prova.lastError().isEmpty())
        text += QStringLiteral("\n\n") + prova.lastError() + QLatin1Char('.');
    dialogs::msgBox(this, text, title, dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

void ConfiguraAccess::ButtonPlus_Conferma_Click() {
    QString percorso = Text_hostname->text().trimmed();
    const bool isDefault =
        !percorso.isEmpty() &&
        QFileInfo(percorso).absoluteFilePath() == QFileInfo(DatabaseConfig::defaultDatabasePath()).absoluteFilePath();
    // The default file is stored as no path: it stays the default, wherever that is.
    if (isDefault)
        percorso.clear();
    // A path that names no file is likely mistyped: the next start would put an empty database
    // there in place of the fleet.
    if (!percorso.isEmpty() && !isDefault && !QFileInfo::exists(percorso)) {
        const dialogs::Answer answer = dialogs::msgBox(
            this,
            QStringLiteral(
                "Il file %1 non esiste: al prossimo avvio Veltranova lo creerà come nuovo database vuoto.\n\n"
                "Memorizzare comunque questo percorso?")
                .arg(percorso),
            windowTitle(), dialogs::Buttons::YesNo, dialogs::Icon::Question);
        if (answer != dialogs::Answer::Yes)
            return;
    }
    try {
        m_config.SetPercorsoDatabase(percorso);
    } catch (const DataError& e) {
        // Nothing stored: the dialog stays open for another try.
        dialogs::msgBox(this,
                        e.description() + QStringLiteral(".\n\nIl percorso del database non è stato memorizzato."),
                        windowTitle(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    accept();
}
