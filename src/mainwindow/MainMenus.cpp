// The menu bar of the main window.

#include "mainwindow/Main.h"

#include "frame/KX_Language_shared.h"
#include "interfaces/data/DataError.h"
#include "interfaces/refdata/Archivetta.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/Dialogs.h"
#include "reference/ArchivettaWindows.h"
#include "reference/Archivetta_CodiciPostali.h"
#include "reference/KX_Archivetta_COMWrapper.h"

#include <QApplication>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("_action"));
    return m;
}

QMenu* addSubMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* addEntry(QMenu* menu, const char* name, const QString& caption, bool enabled = true,
                  const QKeySequence& shortcut = QKeySequence()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(enabled);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QAction* addCheckEntry(QMenu* menu, const char* name, const QString& caption, bool checked) {
    QAction* a = addEntry(menu, name, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

void addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

void Main::buildMenus() {
    QMenuBar* bar = menuBar();

    Main_menu_base = addMenu(bar, "Main_menu_base", QStringLiteral("&Navigazione"));
    menu_PannelloDiControllo =
        addEntry(Main_menu_base, "menu_PannelloDiControllo", QStringLiteral("Pannello di controllo"), false);
    menu_languages = addSubMenu(Main_menu_base, "menu_languages", QStringLiteral("&Lingua"));
    QAction* defaultLanguage = menu_languages->addAction(QStringLiteral("Default"));
    defaultLanguage->setObjectName(QStringLiteral("menu_kx_languages_0"));
    defaultLanguage->setCheckable(true);
    defaultLanguage->setChecked(true);
    menu_kx_languages.append(defaultLanguage);
    connect(defaultLanguage, &QAction::triggered, this, [this] { menu_kx_languages_Click(0); });
    addSeparator(Main_menu_base, "split15");
    menu_uscita =
        addEntry(Main_menu_base, "menu_uscita", QStringLiteral("Uscita"), true, QKeySequence(Qt::CTRL | Qt::Key_U));

    menu_scadenze = addMenu(bar, "menu_scadenze", QStringLiteral("&Scadenze"));
    menu_scadenze_visualizza = addEntry(menu_scadenze, "menu_scadenze_visualizza", QStringLiteral("Visualizza"));
    menu_scadenze_visualizza_tutte =
        addEntry(menu_scadenze, "menu_scadenze_visualizza_tutte", QStringLiteral("Visualizza tutte"));

    menu_report = addMenu(bar, "menu_report", QStringLiteral("&Report"));
    menu_report_stampa_corrente =
        addEntry(menu_report, "menu_report_stampa_corrente", QStringLiteral("Stampa veicolo corrente"), true,
                 QKeySequence(Qt::CTRL | Qt::Key_P));
    menu_report_stampa_tutti =
        addEntry(menu_report, "menu_report_stampa_tutti", QStringLiteral("Stampa tutti i veicoli"));
    menu_report_opzioni = addSubMenu(menu_report, "menu_report_opzioni", QStringLiteral("Opzioni"));
    menu_report_stampa_opzioni_filtraData = addCheckEntry(menu_report_opzioni, "menu_report_stampa_opzioni_filtraData",
                                                          QStringLiteral("Filtra per data"), false);
    menu_report_stampa_opzioni_costi =
        addCheckEntry(menu_report_opzioni, "menu_report_stampa_opzioni_costi", QStringLiteral("Stampa costi"), true);
    menu_report_stampa_schedeCarburante = addCheckEntry(menu_report_opzioni, "menu_report_stampa_schedeCarburante",
                                                        QStringLiteral("Stampa schede carburanti"), true);
    menu_report_stampa_opzioni_Scadenze = addCheckEntry(menu_report_opzioni, "menu_report_stampa_opzioni_Scadenze",
                                                        QStringLiteral("Stampa scadenze"), true);
    menu_report_stampa_opzioni_rilevazioni = addCheckEntry(
        menu_report_opzioni, "menu_report_stampa_opzioni_rilevazioni", QStringLiteral("Stampa rilevazioni"), true);
    menu_report_stampa_opzioni_partiUsura = addCheckEntry(menu_report_opzioni, "menu_report_stampa_opzioni_partiUsura",
                                                          QStringLiteral("Stampa parti ad usura"), true);

    menu_export = addMenu(bar, "menu_export", QStringLiteral("E&xport"));
    menu_export_Excel = addEntry(menu_export, "menu_export_Excel", QStringLiteral("Esporta in Excel"));
    menu_export_HTML = addEntry(menu_export, "menu_export_HTML", QStringLiteral("Esporta in HTML"));
    menu_export_PDF = addEntry(menu_export, "menu_export_PDF", QStringLiteral("Esporta in PDF"));
    menu_export_TIFF = addEntry(menu_export, "menu_export_TIFF", QStringLiteral("Esporta in TIFF"));
    menu_export_Word = addEntry(menu_export, "menu_export_Word", QStringLiteral("Esporta in Word"));
    addSeparator(menu_export, "split30");
    menu_export_tutti =
        addCheckEntry(menu_export, "menu_export_tutti", QStringLiteral("Esporta tutti i veicoli"), false);

    menu_archivetta = addMenu(bar, "menu_archivetta", QStringLiteral("&Archivetta"));
    menu_archivetta_banche = addEntry(menu_archivetta, "menu_archivetta_banche", QStringLiteral("Banche"));
    menu_archivetta_codici_postali =
        addEntry(menu_archivetta, "menu_archivetta_codici_postali", QStringLiteral("Codici postali"));
    menu_archivetta_codici_catastali =
        addEntry(menu_archivetta, "menu_archivetta_codici_catastali", QStringLiteral("Codici catastali"));
    menu_archivetta_prefissi_telefonici_nazionali =
        addEntry(menu_archivetta, "menu_archivetta_prefissi_telefonici_nazionali",
                 QStringLiteral("Prefissi telefonici nazionali"));
    menu_archivetta_prefissi_telefonici_internazionali =
        addEntry(menu_archivetta, "menu_archivetta_prefissi_telefonici_internazionali",
                 QStringLiteral("Prefissi telefonici internazionali"));
    menu_archivetta_codice_fiscale =
        addEntry(menu_archivetta, "menu_archivetta_codice_fiscale", QStringLiteral("Codice fiscale"));
    addSeparator(menu_archivetta, "menu_archivetta_split1");
    menu_archivetta_data_aggiornamento =
        addEntry(menu_archivetta, "menu_archivetta_data_aggiornamento", QStringLiteral("Data aggiornamento"));

    menu_help = addMenu(bar, "menu_help", QStringLiteral("&Help"));
    menu_guida = addEntry(menu_help, "menu_guida", QStringLiteral("Guida"));
    addSeparator(menu_help, "split7");
    menu_supporto = addEntry(menu_help, "menu_supporto", QStringLiteral("Supporto tecnico on line"));
    menu_update = addEntry(menu_help, "menu_update", QStringLiteral("Aggiornamenti"));
    menu_info = addEntry(menu_help, "menu_info", QStringLiteral("Info commerciali"));
    menu_email = addEntry(menu_help, "menu_email", QStringLiteral("Manda una email"));
    menu_website = addEntry(menu_help, "menu_website", QStringLiteral("Sito web"));

    connect(menu_PannelloDiControllo, &QAction::triggered, this, &Main::menu_PannelloDiControllo_Click);
    connect(menu_uscita, &QAction::triggered, this, &Main::menu_uscita_Click);
    connect(menu_scadenze_visualizza, &QAction::triggered, this, &Main::menu_scadenze_visualizza_Click);
    connect(menu_scadenze_visualizza_tutte, &QAction::triggered, this, &Main::menu_scadenze_visualizza_tutte_Click);
    connect(menu_archivetta_banche, &QAction::triggered, this, &Main::menu_archivetta_banche_Click);
    connect(menu_archivetta_codici_postali, &QAction::triggered, this, &Main::menu_archivetta_codici_postali_Click);
    connect(menu_archivetta_codici_catastali, &QAction::triggered, this, &Main::menu_archivetta_codici_catastali_Click);
    connect(menu_archivetta_prefissi_telefonici_nazionali, &QAction::triggered, this,
            &Main::menu_archivetta_prefissi_telefonici_nazionali_Click);
    connect(menu_archivetta_prefissi_telefonici_internazionali, &QAction::triggered, this,
            &Main::menu_archivetta_prefissi_telefonici_internazionali_Click);
    connect(menu_archivetta_codice_fiscale, &QAction::triggered, this, &Main::menu_archivetta_codice_fiscale_Click);
    connect(menu_archivetta_data_aggiornamento, &QAction::triggered, this,
            &Main::menu_archivetta_data_aggiornamento_Click);
    connect(menu_guida, &QAction::triggered, this, &Main::menu_guida_Click);
    connect(menu_supporto, &QAction::triggered, this, &Main::menu_supporto_Click);
    connect(menu_update, &QAction::triggered, this, &Main::menu_update_Click);
    connect(menu_info, &QAction::triggered, this, &Main::menu_info_Click);
    connect(menu_email, &QAction::triggered, this, &Main::menu_email_Click);
    connect(menu_website, &QAction::triggered, this, &Main::menu_website_Click);
    connectReportMenus();
}

void Main::BuildLanguageMenu() {
    const qsizetype before = menu_kx_languages.size();
    ::BuildLanguageMenu(menu_languages, menu_kx_languages);
    for (qsizetype i = before; i < menu_kx_languages.size(); ++i) {
        QAction* item = menu_kx_languages[i];
        item->setObjectName(QStringLiteral("menu_kx_languages_%1").arg(i));
        const int index = int(i);
        connect(item, &QAction::triggered, this, [this, index] { menu_kx_languages_Click(index); });
    }
}

void Main::CheckLanguageMenu(const QString& language) {
    ::CheckLanguageMenu(menu_kx_languages, language);
}

void Main::menu_kx_languages_Click(int Index) {
    LanguageMenuClick(this, menu_kx_languages, Index, Impostazioni().Lingua);
    // The translation puts back the captions' default units: the loaded vehicle's units go on
    // them again.
    if (!TargaCorrente().isEmpty())
        skipOnDataError([this] { SetUnitaMisura(TargaCorrente()); });
}

namespace {
// The component answers for its own data and tool: when it fails the user reads why, and the
// program goes on.
template <typename Step> void showArchivettaFailure(QWidget* owner, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        dialogs::msgBox(owner, QString::fromUtf8(e.what()), QApplication::applicationName(), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation);
    }
}
} // namespace

void Main::menu_archivetta_banche_Click() {
    ShowArchivettaWindow<Archivetta_Banche>(this);
}

void Main::menu_archivetta_codici_postali_Click() {
    ShowArchivettaWindow<Archivetta_CodiciPostali>(this);
}

void Main::menu_archivetta_codici_catastali_Click() {
    ShowArchivettaWindow<Archivetta_CodiciCatastali>(this);
}

void Main::menu_archivetta_prefissi_telefonici_nazionali_Click() {
    ShowArchivettaWindow<Archivetta_PrefissiItaliani>(this);
}

void Main::menu_archivetta_prefissi_telefonici_internazionali_Click() {
    ShowArchivettaWindow<Archivetta_PrefissiInternazionali>(this);
}

void Main::menu_archivetta_codice_fiscale_Click() {
    showArchivettaFailure(this, [] { KX_Archivetta_COMWrapper::OpenCodiceFiscale(); });
}

void Main::menu_archivetta_data_aggiornamento_Click() {
    showArchivettaFailure(this, [this] {
        const QString date = KX_Archivetta_COMWrapper::GetDataAggiornamento();
        dialogs::msgBox(this, date, QApplication::applicationName(), dialogs::Buttons::Ok, dialogs::Icon::None);
    });
}
