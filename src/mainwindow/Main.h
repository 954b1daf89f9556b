#pragma once

// The main window: the vehicle bar on the left, the seven tabs on the right (vehicle editor,
// activities, odometer readings, deadlines, costs, fuel records, wear parts), the menus, the
// current vehicle and the new-record states shared with the record editors.
//
// The window loads on its first show (Form_Load) and is never unloaded: closing it asks whether
// to leave, and the program ends only through Uscita. The code is split by subject:
//   Main.cpp            shell and life cycle (load, activation, resize, F5, tabs, close, exit)
//   MainMenus.cpp       the menu bar
//   ReportMenus.cpp     the report and export menus
//   VehicleEditor.cpp   the vehicle tab: editor boxes and their field table, clearing, saving,
//                       logo, statistics, units
//   VehicleLoad.cpp     loading a vehicle
//   VehicleCommands.cpp new, save, duplicate, delete
//   VehicleBar.cpp      the vehicle explorer bar

#include "frame/LookupBindings.h"
#include "interfaces/data/Records.h"
#include "records/RecordsHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AttivitaEditor;
class CostiEditor;
class BarreTipi;
class CostoDaAttivita;
class DeadlineViews;
class ButtonPlus;
class DatePicker;
class ExplorerBar;
class ExplorerBarEntry;
class ExplorerBarSection;
class FramePlus;
class GraficoKm;
class ListView;
class LogoBox;
class QAction;
class QCheckBox;
class QVBoxLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class RecordEditor;
class RecordLists;
class RilevamentiEditor;
class SchedeCarburanteEditor;
class TabStrip;
class UserControl_Comuni;
class UserControl_GenericSense;
class VehicleEditor;
class VeltranovaSDK;

namespace sheet {
class ReportsFlow;
}

// What the main window asks of the record editors, the picker bars and the other windows that
// come with later parts of the program. Each member may stay empty: the call does nothing then.
struct MainHooks {
    // Clearing the record editors (ClearAll).
    std::function<void()> ClearAttivita;
    std::function<void()> ClearParteUsura;
    std::function<void()> ClearRilevamentoKM;
    std::function<void()> ClearSchedaCarburante;
    std::function<void()> ClearCosto;
    // The control panel, shown modeless from the menu; it shows the main window again when the
    // user leaves it.
    std::function<QWidget*()> PannelloDiControllo;
    // The date filter dialog, shown modal when "Filtra per data" switches the filter on.
    std::function<void()> FiltroData;
};

class Main : public QMainWindow, public RecordsHost {
    Q_OBJECT

public:
    static constexpr int kTabCount = 7;
    static constexpr int kTextVeicoloCount = 30;

    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // --- RecordsHost ---
    QString TargaCorrente() const override { return m_targaCorrente; }
    VeltranovaSDK& Sdk() override;
    QWidget* HostWindow() override { return this; }
    void SelectTab(int index) override;

    void setTargaCorrente(const QString& targa) { m_targaCorrente = targa; }

    // Members shared with other parts of the window.
    bool EsportaTutti = false;
    QString SezioneEspansa;
    MainHooks hooks;

    // --- life cycle ---
    bool isLoaded() const { return m_loaded; }
    // Runs Form_Load when it has not run yet (the first show does it too).
    void ensureLoaded();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_KeyDown(int KeyCode, int Shift);
    void SmartTab_Main_TabChange();
    void Form_Unload(bool& Cancel);
    void Uscita();
    void SelectFirstTab();
    QString GetVersione() const;
    void OpenLink(const QString& target);

    // --- menus ---
    void menu_uscita_Click();
    void menu_PannelloDiControllo_Click();
    void menu_guida_Click();
    void menu_supporto_Click();
    void menu_update_Click();
    void menu_info_Click();
    void menu_website_Click();
    void menu_email_Click();
    // The reference windows; the tax-code tool; the date of the reference data. A failure of the
    // reference-data component is shown in a message box.
    void menu_archivetta_banche_Click();
    void menu_archivetta_codici_postali_Click();
    void menu_archivetta_codici_catastali_Click();
    void menu_archivetta_prefissi_telefonici_nazionali_Click();
    void menu_archivetta_prefissi_telefonici_internazionali_Click();
    void menu_archivetta_codice_fiscale_Click();
    void menu_archivetta_data_aggiornamento_Click();
    void BuildLanguageMenu();
    void CheckLanguageMenu(const QString& language);
    void menu_kx_languages_Click(int Index);

    // --- report and export menus ---
    void menu_report_stampa_corrente_Click();
    void menu_report_stampa_tutti_Click();
    void menu_report_stampa_opzioni_filtraData_Click();
    // The option toggles: each inverts its entry's check mark and copies it into its option.
    void menu_report_stampa_opzioni_costi_Click();
    void menu_report_stampa_schedeCarburante_Click();
    void menu_report_stampa_opzioni_Scadenze_Click();
    void menu_report_stampa_opzioni_rilevazioni_Click();
    void menu_report_stampa_opzioni_partiUsura_Click();
    void menu_export_Excel_Click();
    void menu_export_HTML_Click();
    void menu_export_PDF_Click();
    void menu_export_TIFF_Click();
    void menu_export_Word_Click();
    void menu_export_tutti_Click();
    // Preview, printing and export of the vehicle sheet.
    sheet::ReportsFlow& Reports() { return *m_reports; }
    // Stores the date filter's days; whether it is on is not touched.
    void set_FiltroData(values::Date DataInizio, values::Date DataFine);

    // --- vehicle editor ---
    void ClearVeicolo();
    void ClearAll();
    bool SaveVeicolo();
    // The make's logo from the "logos" folder; a null picture when there is none.
    QPixmap GetLogoMarca(const QString& marca) const;
    // The file GetLogoMarca reads: "logos/" in the program folder, the make trimmed and in
    // lower case, ".gif".
    static QString LogoPath(const QString& marca);
    void Text_Veicolo_Change(int Index);
    void Text_Veicolo_GotFocus(int Index);
    void VeltranovaSDK_Error(const QString& message);
    void ShowStatistiche(const QString& targa);
    // Reads the vehicle's units and has every record editor put them on its captions.
    void SetUnitaMisura(const QString& targa);
    // A record editor of the window: it is asked for its unit captions at every vehicle load.
    void addRecordEditor(RecordEditor* editor);

    // --- loading and commands ---
    void LoadVeicolo();
    // The caption and the editor frame's caption name the loaded vehicle and the km of its last
    // reading; the km are read again after every load of the odometer list.
    void ShowKmVeicolo();
    void NewVeicolo();
    void SaveAndReloadVeicolo();
    void DuplicateVeicolo();
    void DeleteVeicolo();
    void LoadVeicoloPredefinito();

    // --- vehicle bar ---
    void BarInitGestioneVeicoli();
    ExplorerBarSection* BarGetVeicoli();
    void BarSetTitoloVeicoli(ExplorerBarSection* section);
    void BarFillVeicoli();
    void BarAddVeicolo(const QString& targa, bool soloSeMancante);
    bool BarExistsVeicolo(const QString& targa);
    void BarAddVeicoloItems(VeicoloRec& veicolo, ExplorerBarSection* section);
    // The same with the answer of HasScadenze already known.
    void BarAddVeicoloItems(const VeicoloRec& veicolo, ExplorerBarSection* section, bool scadenze);
    void BarRemoveSub(const QString& CarTag);
    // The bar's texts in the current language, entries and states kept.
    void BarRetranslate();
    void BarExpandSection(const QString& key, bool chiudi);
    void vbalExplorerBarCtl_Main_ItemClick(ExplorerBarEntry* entry);
    void vbalExplorerBarCtl_Main_BarStateChange(ExplorerBarSection* section);

    // Places one of the window's value pickers beside `box` (in the box's row layout when it has
    // one), shows it and makes its pick write into the box; a second call moves it to the new box.
    void BindLookupPicker(lookupbindings::Picker which, QLineEdit* box);
    // The window's value picker for `which` (nullptr for the two municipality pickers).
    UserControl_GenericSense* valuePicker(lookupbindings::Picker which) const;

    // --- scheduled-activity editor (activities tab) ---
    AttivitaEditor& Attivita() { return *m_attivitaEditor; }
    void ShowAttivita(qint32 ID);
    void ClearAttivita();
    qint32 GetSelectedAttivitaID() const;
    // A cost of the current vehicle from the selected activity (the button beside the editor).
    void CreateCostoFromAttivita();
    CostoDaAttivita& CostoAttivita() { return *m_costoDaAttivita; }

    // --- deadlines tab: the current vehicle's deadlines or every vehicle's ---
    void ShowScadenze(bool tuttiVeicoli);
    void menu_scadenze_visualizza_Click();
    void menu_scadenze_visualizza_tutte_Click();
    // A deadline row's activity; another vehicle's row makes that vehicle current first.
    void ShowAttivitaScadenza(qint32 ID, QString targa);

    // The page of a tab of SmartTab_Main (where the record editors of that tab go).
    QWidget* TabPage(int index) const;
    RecordLists& Lists() { return *m_lists; }
    // The editors of the odometer and fuel tabs.
    RilevamentiEditor& Rilevamenti() const { return *m_rilevamentiEditor; }
    SchedeCarburanteEditor& SchedeCarburante() const { return *m_schedeEditor; }
    // The odometer chart of the odometer tab, redrawn after every load of the odometer list.
    GraficoKm& Grafico() const { return *m_graficoKm; }
    void DrawKmChart();
    // The activity-type and cost-type picker bars beside the activity and cost editors.
    BarreTipi& Barre() const { return *m_barre; }

    // --- controls ---
    ExplorerBar* vbalExplorerBarCtl_Main = nullptr;
    QWidget* Picture_Container = nullptr;
    TabStrip* SmartTab_Main = nullptr;
    TabStrip* SmartTab_VeicoloDettagli = nullptr;
    QGroupBox* Frame4 = nullptr;
    FramePlus* FramePlusS[5] = {};
    QLineEdit* Text_Veicolo[kTextVeicoloCount] = {};
    // Captions of the boxes and pickers without a name of their own in the window design.
    QLabel* Label_Text_Veicolo[kTextVeicoloCount] = {};
    QLabel* Label_DTPicker_Veicoli[4] = {};
    // Captions the program rewrites (units, statistics): indices 20, 21, 22, 25, 36 and 37.
    QLabel* Label_Veicolo[38] = {};
    QCheckBox* Check1[3] = {};
    DatePicker* DTPicker_Veicoli[4] = {};
    LogoBox* LogoCar = nullptr;
    QPixmap picRes;

    // Lookup pickers beside the boxes. All eleven are made with the window, with their queries
    // (and the fuel names, at the load); those of the vehicle tab write into its boxes. The six of
    // the record tabs wait, hidden, until the editor of their tab hands over its box with
    // BindLookupPicker.
    UserControl_Comuni* UserControl_Comuni1 = nullptr;
    UserControl_Comuni* UserControl_Comuni2 = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Marca = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Alimentazione = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_AttualeProprietario = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_ResponsabileAttivita = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Conducente = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Carburante = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Schede_Conducente = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_Distributore = nullptr;
    UserControl_GenericSense* UserControl_GenericSense_PartiUsura = nullptr;

    // --- menus ---
    QMenu* Main_menu_base = nullptr;
    QAction* menu_PannelloDiControllo = nullptr;
    QMenu* menu_languages = nullptr;
    QList<QAction*> menu_kx_languages;
    QAction* menu_uscita = nullptr;
    QMenu* menu_scadenze = nullptr;
    QAction* menu_scadenze_visualizza = nullptr;
    QAction* menu_scadenze_visualizza_tutte = nullptr;
    QMenu* menu_report = nullptr;
    QAction* menu_report_stampa_corrente = nullptr;
    QAction* menu_report_stampa_tutti = nullptr;
    QMenu* menu_report_opzioni = nullptr;
    QAction* menu_report_stampa_opzioni_filtraData = nullptr;
    QAction* menu_report_stampa_opzioni_costi = nullptr;
    QAction* menu_report_stampa_schedeCarburante = nullptr;
    QAction* menu_report_stampa_opzioni_Scadenze = nullptr;
    QAction* menu_report_stampa_opzioni_rilevazioni = nullptr;
    QAction* menu_report_stampa_opzioni_partiUsura = nullptr;
    QMenu* menu_export = nullptr;
    QAction* menu_export_Excel = nullptr;
    QAction* menu_export_HTML = nullptr;
    QAction* menu_export_PDF = nullptr;
    QAction* menu_export_TIFF = nullptr;
    QAction* menu_export_Word = nullptr;
    QAction* menu_export_tutti = nullptr;
    QMenu* menu_archivetta = nullptr;
    QAction* menu_archivetta_banche = nullptr;
    QAction* menu_archivetta_codici_postali = nullptr;
    QAction* menu_archivetta_codici_catastali = nullptr;
    QAction* menu_archivetta_prefissi_telefonici_nazionali = nullptr;
    QAction* menu_archivetta_prefissi_telefonici_internazionali = nullptr;
    QAction* menu_archivetta_codice_fiscale = nullptr;
    QAction* menu_archivetta_data_aggiornamento = nullptr;
    QMenu* menu_help = nullptr;
    QAction* menu_guida = nullptr;
    QAction* menu_supporto = nullptr;
    QAction* menu_update = nullptr;
    QAction* menu_info = nullptr;
    QAction* menu_email = nullptr;
    QAction* menu_website = nullptr;

    // The explorer bar's section with this key (nullptr when none).
    ExplorerBarSection* barSection(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The seven lists' column sets, in the current language.
    void InitColumnsListe();
    // What the window composes itself from message texts, in the current language.
    void retranslate();
    void buildWindow();
    void buildMenus();
    void connectReportMenus();
    // The window's own shortcuts (F5) and the list of every shortcut of the window.
    void buildShortcuts();
    // Whether the key is the shortcut of one of the window's entries.
    bool isWindowShortcut(const QKeyEvent* key) const;
    void focusMoved(QWidget* old, QWidget* now);
    void buildVehicleTab(QWidget* page);
    void buildRecordTabs();
    void buildRecordPickers();
    void buildAttivitaEditor();
    // The picker bars, each beside the column of its tab's editor and list.
    void buildTypeBars();
    // Puts a record editor's panel on its tab and registers it for the unit captions.
    void placeRecordEditor(int tab, RecordEditor* editor, QWidget* panel);
    void buildKmFuelEditors();
    void buildKmChart();
    // The cost editor and the wear-parts editor, above their lists.
    void buildCostAndWearEditors();
    void placeContainer();
    std::unique_ptr<VeltranovaSDK> m_sdk;
    QHash<int, QMetaObject::Connection> m_pickerBindings;
    QList<QAction*> m_windowShortcuts;
    // Watches the focused control for the window's shortcut keys.
    QObject* m_shortcutKeeper = nullptr;
    QMetaObject::Connection m_focusWatch;
    std::unique_ptr<RecordLists> m_lists;
    std::unique_ptr<sheet::ReportsFlow> m_reports;
    // The vehicle editor (a child of the window) and every record editor, for the unit captions.
    VehicleEditor* m_vehicleEditor = nullptr;
    AttivitaEditor* m_attivitaEditor = nullptr;
    CostoDaAttivita* m_costoDaAttivita = nullptr;
    std::unique_ptr<DeadlineViews> m_deadlineViews;
    RilevamentiEditor* m_rilevamentiEditor = nullptr;
    SchedeCarburanteEditor* m_schedeEditor = nullptr;
    CostiEditor* m_costiEditor = nullptr;
    GraficoKm* m_graficoKm = nullptr;
    BarreTipi* m_barre = nullptr;
    // The column of each tab with a picker bar, beside the bar: the editor's panel over the list.
    QHash<int, QVBoxLayout*> m_barColumns;
    QList<QPointer<RecordEditor>> m_editors;
    QString m_targaCorrente;
    // The vehicle the caption names ("make model : plate"), set when a vehicle is loaded.
    QString m_targaCaption;
    QString m_veicoloCaption;
    bool m_loaded = false;
    bool m_loading = false;
};
