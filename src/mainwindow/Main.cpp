#include "mainwindow/Main.h"

#include "frame/AppEnd.h"
#include "frame/DesktopOpener.h"
#include "frame/FunzioniVeltranova.h"
#include "frame/KX_Language_shared.h"
#include "frame/ListViewHandling.h"
#include "frame/LookupBindings.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/StartFile.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppConfig.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/MainSupport.h"
#include "platform/Dialogs.h"
#include "platform/ExplorerBar.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "platform/WindowFit.h"
#include "records/AttivitaEditor.h"
#include "records/BarreTipi.h"
#include "records/CostiEditor.h"
#include "records/CostoDaAttivita.h"
#include "records/DeadlineViews.h"
#include "records/GraficoKm.h"
#include "records/PartiUsuraEditor.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"
#include "records/SchedeCarburanteEditor.h"
#include "reports/ReportOptions.h"
#include "reports/ReportsFlow.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using mainwindow::reportOnDataError;
using mainwindow::WaitCursor;

namespace {

constexpr int kBarWidth = 230;
constexpr int kKeyF5 = 116;

struct TabDef {
    const char* caption;
    const char* tooltip;
};

// Captions and tooltips as the window defines them; the language file may replace them.
const TabDef kTabs[Main::kTabCount] = {
    {"Veicolo", "Informazioni generiche del mezzo"},
    {"Attività", "Inserisci qui le azioni manutentive del tuo mezzo"},
    {"Rilevamenti", "Inserisci qui i rilevamenti periodici"},
    {"Scadenze", "Elenco delle scadenze relative al mezzo selezionato"},
    {"Costi", "Insrisci qui i costi relativi al mezzo selezionato"},
    {"Schede carburante", "Inserisci qui i rifornimenti"},
    {"Usura", "Inserisci qui le parti ad usura ed il loro utilizzo"},
};

const char* const kTabPageNames[Main::kTabCount] = {
    "Tab_Veicolo", "Tab_Attivita", "Tab_Rilevamenti", "Tab_Scadenze", "Tab_Costi", "Tab_SchedeCarburante", "Tab_Usura"};

// The name under which the record lists keep their column layouts: the tab strip holds them.
const char* const kListsContainer = "SmartTab_Main";

// Watches the control that has the focus, where the keys arrive first: the window's shortcuts win
// over the control's own binding of the same keys (in a text box Ctrl+U would delete up to the
// line start). The control neither claims such a key nor, when the shortcut's entry is disabled,
// receives it.
class ShortcutKeeper : public QObject {
public:
    ShortcutKeeper(QObject* parent, std::function<bool(const QKeyEvent*)> isShortcut)
        : QObject(parent), m_isShortcut(std::move(isShortcut)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (!m_isShortcut(static_cast<const QKeyEvent*>(event)))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            event->ignore();
        else
            event->accept();
        return true;
    }

private:
    std::function<bool(const QKeyEvent*)> m_isShortcut;
};

} // namespace

Main::Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Veltranova"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    buildWindow();
    m_reports = std::make_unique<sheet::ReportsFlow>(this, [this]() -> VeltranovaSDK& { return Sdk(); });
    buildMenus();
    buildShortcuts();
    // The shared database's own problems (the console, compaction) reach the user as the data
    // component's do.
    connect(&sharedSDKDatabase(), &SDKDatabase::Error, this, &Main::VeltranovaSDK_Error);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &Main::focusMoved);
}

Main::~Main() {
    // The controls lose the focus while the window is taken apart: nothing of it is to run then.
    disconnect(m_focusWatch);
}

void Main::buildShortcuts() {
    // F5 anywhere in the window reloads the current vehicle's records, whichever of Shift, Ctrl
    // and Alt is held with it.
    auto* refresh = new QAction(this);
    refresh->setObjectName(QStringLiteral("Shortcut_F5"));
    const Qt::KeyboardModifier modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    QList<QKeySequence> f5;
    for (int held = 0; held < 8; ++held) {
        Qt::KeyboardModifiers with;
        for (int m = 0; m < 3; ++m)
            if (held & (1 << m))
                with |= modifiers[m];
        f5.append(QKeySequence(QKeyCombination(with, Qt::Key_F5)));
    }
    refresh->setShortcuts(f5);
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, [this] { Form_KeyDown(kKeyF5, 0); });

    for (QAction* a : findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            m_windowShortcuts.append(a);
    m_shortcutKeeper = new ShortcutKeeper(this, [this](const QKeyEvent* key) { return isWindowShortcut(key); });
}

bool Main::isWindowShortcut(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* a : m_windowShortcuts)
        if (a->shortcuts().contains(pressed))
            return true;
    return false;
}

void Main::focusMoved(QWidget* old, QWidget* now) {
    if (old)
        old->removeEventFilter(m_shortcutKeeper);
    if (!now || now->window() != this)
        return;
    now->installEventFilter(m_shortcutKeeper);
    for (int i = 0; i < kTextVeicoloCount; ++i)
        if (now == Text_Veicolo[i]) {
            Text_Veicolo_GotFocus(i);
            break;
        }
}

VeltranovaSDK& Main::Sdk() {
    if (!m_sdk) {
        m_sdk = std::make_unique<VeltranovaSDK>();
        connect(m_sdk.get(), &VeltranovaSDK::Error, this, &Main::VeltranovaSDK_Error);
    }
    return *m_sdk;
}

void Main::buildWindow() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    setCentralWidget(central);
    central->installEventFilter(this);

    vbalExplorerBarCtl_Main = new ExplorerBar(central);
    vbalExplorerBarCtl_Main->setObjectName(QStringLiteral("vbalExplorerBarCtl_Main"));
    vbalExplorerBarCtl_Main->setBackgroundColours(QColor(128, 128, 255), Qt::white);
    connect(vbalExplorerBarCtl_Main, &ExplorerBar::itemClick, this, &Main::vbalExplorerBarCtl_Main_ItemClick);
    connect(vbalExplorerBarCtl_Main, &ExplorerBar::barStateChange, this, &Main::vbalExplorerBarCtl_Main_BarStateChange);

    Picture_Container = new QWidget(central);
    Picture_Container->setObjectName(QStringLiteral("Picture_Container"));
    auto* containerLayout = new QVBoxLayout(Picture_Container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    SmartTab_Main = new TabStrip(Picture_Container);
    SmartTab_Main->setObjectName(QStringLiteral("SmartTab_Main"));
    containerLayout->addWidget(SmartTab_Main);
    for (int t = 0; t < kTabCount; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kTabPageNames[t]));
        SmartTab_Main->addTab(QString::fromUtf8(kTabs[t].caption), QString::fromUtf8(kTabs[t].tooltip), page);
    }
    buildVehicleTab(SmartTab_Main->page(0));
    buildRecordTabs();
    buildRecordPickers();
    buildTypeBars();
    buildAttivitaEditor();
    buildKmFuelEditors();
    buildKmChart();
    buildCostAndWearEditors();
    connect(SmartTab_Main, &TabStrip::tabChange, this, [this] { SmartTab_Main_TabChange(); });

    windowfit::fitToScreen(this, QSize(1100, 720));
    placeContainer();
}

void Main::buildRecordTabs() {
    m_lists = std::make_unique<RecordLists>(*this, this);
    RecordLists& l = *m_lists;
    // Tab of each list: 1 activities, 2 odometer readings, 3 both deadline lists, 4 costs,
    // 5 fuel records, 6 wear-part readings. The editors of each tab go above its list.
    const std::pair<int, ListView*> placement[] = {
        {1, l.ListView_AttivitaProgrammate},
        {2, l.ListView_RilevamentiKM},
        {3, l.ListView_ScadenzeData},
        {3, l.ListView_ScadenzeKM},
        {4, l.ListView_Costi},
        {5, l.ListView_SchedeCarburante},
        {6, l.ListView_PartiUsuraRilevamenti},
    };
    for (int t = 1; t < kTabCount; ++t) {
        if (t != AttivitaEditor::kTab && t != CostiEditor::kTab) {
            auto* layout = new QVBoxLayout(TabPage(t));
            layout->setContentsMargins(4, 4, 4, 4);
            continue;
        }
        // A tab with a picker bar: the editor and its list in a column, the bar beside them at the
        // tab's whole height, so its open sections have room down to the tab's bottom.
        auto* row = new QHBoxLayout(TabPage(t));
        row->setContentsMargins(4, 4, 4, 4);
        auto* column = new QWidget(TabPage(t));
        column->setObjectName(QStringLiteral("Column_Editor_%1").arg(t));
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        row->addWidget(column, 1);
        m_barColumns.insert(t, layout);
    }
    for (const auto& [tab, list] : placement) {
        if (!list)
            continue;
        list->setContainerName(QString::fromLatin1(kListsContainer));
        if (QVBoxLayout* column = m_barColumns.value(tab))
            column->addWidget(list);
        else
            TabPage(tab)->layout()->addWidget(list);
    }
}

void Main::buildRecordPickers() {
    using lookupbindings::Picker;
    // Tab of each picker whose box comes with the editor of that tab.
    const std::pair<Picker, int> pickers[] = {
        {Picker::ResponsabileAttivita, 1}, {Picker::Conducente, 2},   {Picker::Carburante, 5},
        {Picker::Schede_Conducente, 5},    {Picker::Distributore, 5}, {Picker::PartiUsura, 6},
    };
    for (const auto& [which, tab] : pickers) {
        auto* picker = new UserControl_GenericSense(TabPage(tab));
        picker->hide();
        // Beside its box the picker keeps its own size, however narrow the row.
        picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        lookupbindings::setUpValuePicker(picker, which);
        switch (which) {
        case Picker::ResponsabileAttivita:
            UserControl_GenericSense_ResponsabileAttivita = picker;
            break;
        case Picker::Conducente:
            UserControl_GenericSense_Conducente = picker;
            break;
        case Picker::Carburante:
            UserControl_GenericSense_Carburante = picker;
            break;
        case Picker::Schede_Conducente:
            UserControl_GenericSense_Schede_Conducente = picker;
            break;
        case Picker::Distributore:
            UserControl_GenericSense_Distributore = picker;
            break;
        default:
            UserControl_GenericSense_PartiUsura = picker;
            break;
        }
    }
}

void Main::buildAttivitaEditor() {
    m_attivitaEditor = new AttivitaEditor(*this, *m_lists, this);
    AttivitaEditor& e = *m_attivitaEditor;
    placeRecordEditor(AttivitaEditor::kTab, &e, e.panel());
    Label_Veicolo[29] = e.Label_Veicolo_29;
    Label_Veicolo[31] = e.Label_Veicolo_31;
    BindLookupPicker(lookupbindings::Picker::ResponsabileAttivita, e.Text_Attivita_programmata[9]);
    m_barre->setAttivitaBoxes(e.Text_Attivita_programmata[0], e.Text_Attivita_programmata[2]);
    hooks.ClearAttivita = [this] { ClearAttivita(); };
    m_lists->hooks.ShowAttivita = [this](qint32 id) { ShowAttivita(id); };
    m_lists->hooks.AttivitaSvoltePremuto = [this] { return m_attivitaEditor->attivitaSvoltePremuto(); };
    m_costoDaAttivita = new CostoDaAttivita(*this, e, *m_lists, this);

    m_deadlineViews = std::make_unique<DeadlineViews>(*this, *m_lists);
    DeadlineViews::Hooks& views = m_deadlineViews->hooks;
    views.BarExpandSection = [this](const QString& key, bool chiudi) { BarExpandSection(key, chiudi); };
    views.LoadVeicolo = [this](const QString& targa) {
        setTargaCorrente(targa);
        LoadVeicolo();
    };
    views.ShowAttivita = [this](qint32 id) { ShowAttivita(id); };
    m_lists->hooks.ShowAttivitaScadenza = [this](qint32 id, const QString& targa) { ShowAttivitaScadenza(id, targa); };
}

void Main::CreateCostoFromAttivita() {
    m_costoDaAttivita->CreateCostoFromAttivita();
}

void Main::ShowScadenze(bool tuttiVeicoli) {
    m_deadlineViews->ShowScadenze(tuttiVeicoli);
}

void Main::menu_scadenze_visualizza_Click() {
    ShowScadenze(false);
}

void Main::menu_scadenze_visualizza_tutte_Click() {
    ShowScadenze(true);
}

void Main::ShowAttivitaScadenza(qint32 ID, QString targa) {
    m_deadlineViews->ShowAttivitaScadenza(ID, targa);
}

void Main::ShowAttivita(qint32 ID) {
    m_attivitaEditor->ShowAttivita(ID);
}

void Main::ClearAttivita() {
    m_attivitaEditor->ClearAttivita();
}

qint32 Main::GetSelectedAttivitaID() const {
    return m_attivitaEditor->GetSelectedAttivitaID();
}

void Main::buildTypeBars() {
    m_barre = new BarreTipi(*this, this, this);
    const std::pair<int, ExplorerBar*> bars[] = {
        {AttivitaEditor::kTab, m_barre->vbalExplorerBarCtl_Attivita},
        {CostiEditor::kTab, m_barre->vbalExplorerBarCtl_Costi},
    };
    for (const auto& [tab, bar] : bars)
        TabPage(tab)->layout()->addWidget(bar);
    m_lists->hooks.BarInitAttivita = [this] { m_barre->BarInitAttivita(); };
    m_lists->hooks.BarInitCosti = [this] { m_barre->BarInitCosti(); };
}

void Main::placeRecordEditor(int tab, RecordEditor* editor, QWidget* panel) {
    // Above the list of its tab, at the top also while the list is empty (and hidden); on a tab
    // with a picker bar, in the column beside the bar.
    if (QVBoxLayout* column = m_barColumns.value(tab))
        column->insertWidget(0, panel, 0, Qt::AlignTop);
    else
        static_cast<QVBoxLayout*>(TabPage(tab)->layout())->insertWidget(0, panel, 0, Qt::AlignTop);
    addRecordEditor(editor);
}

void Main::buildKmFuelEditors() {
    using lookupbindings::Picker;
    m_rilevamentiEditor = new RilevamentiEditor(*this, *m_lists, this);
    RilevamentiEditor& km = *m_rilevamentiEditor;
    placeRecordEditor(RilevamentiEditor::kTab, &km, km.panel());
    BindLookupPicker(Picker::Conducente, km.Text_KmRilevati_Conducente);
    hooks.ClearRilevamentoKM = [&km] { km.ClearRilevamentoKM(); };
    m_lists->hooks.ShowRilevamentoKM = [&km](qint32 id) { km.ShowRilevamentoKM(id); };

    m_schedeEditor = new SchedeCarburanteEditor(*this, *m_lists, this);
    SchedeCarburanteEditor& fuel = *m_schedeEditor;
    placeRecordEditor(SchedeCarburanteEditor::kTab, &fuel, fuel.panel());
    BindLookupPicker(Picker::Carburante, fuel.Text_SchedaCarb[0]);
    BindLookupPicker(Picker::Schede_Conducente, fuel.Text_SchedaCarb[1]);
    BindLookupPicker(Picker::Distributore, fuel.Text_SchedaCarb[6]);
    hooks.ClearSchedaCarburante = [&fuel] { fuel.ClearSchedaCarburante(); };
    m_lists->hooks.ShowSchedaCarburante = [&fuel](qint32 id) { fuel.ShowSchedaCarburante(id); };
}

void Main::buildKmChart() {
    // Under the odometer editor and its list.
    m_graficoKm = new GraficoKm(*this, TabPage(2), this);
    TabPage(2)->layout()->addWidget(m_graficoKm->MSChart1);
    m_lists->hooks.DrawKmChart = [this] { DrawKmChart(); };
    m_lists->hooks.ShowKmVeicolo = [this] { ShowKmVeicolo(); };
}

void Main::DrawKmChart() {
    m_graficoKm->DrawKmChart();
}

void Main::buildCostAndWearEditors() {
    RecordLists& l = Lists();
    auto* costi = m_costiEditor = new CostiEditor(*this, l, this);
    placeRecordEditor(CostiEditor::kTab, costi, costi->panel());
    m_barre->setCostiBoxes(costi->Text_Costi[0], costi->Text_Costi[1]);
    // A cost made from an activity puts 0 in the editor's amount and km boxes.
    m_costoDaAttivita->setCostBoxes(costi->Text_Costi[2], costi->Text_Costi[3]);
    l.hooks.ShowCosto = [costi](qint32 id) { costi->ShowCosto(id); };
    hooks.ClearCosto = [costi] { costi->ClearCosto(); };

    auto* parti = new PartiUsuraEditor(*this, l, this);
    placeRecordEditor(PartiUsuraEditor::kTab, parti, parti->panel());
    BindLookupPicker(lookupbindings::Picker::PartiUsura, parti->Text_PartiUsura[2]);
    l.hooks.ShowRilevamentoParteUsura = [parti](const QString& descrizione, const QString& kmInizio,
                                                const QString& kmFine, values::Date data) {
        parti->ShowRilevamentoParteUsura(descrizione, kmInizio, kmFine, data);
    };
    l.hooks.DescrizioneParteUsura = [parti] { return parti->Text_PartiUsura[2]->text(); };
    hooks.ClearParteUsura = [parti] { parti->ClearParteUsura(); };
}

UserControl_GenericSense* Main::valuePicker(lookupbindings::Picker which) const {
    using lookupbindings::Picker;
    switch (which) {
    case Picker::Marca:
        return UserControl_GenericSense_Marca;
    case Picker::Alimentazione:
        return UserControl_GenericSense_Alimentazione;
    case Picker::AttualeProprietario:
        return UserControl_GenericSense_AttualeProprietario;
    case Picker::ResponsabileAttivita:
        return UserControl_GenericSense_ResponsabileAttivita;
    case Picker::Conducente:
        return UserControl_GenericSense_Conducente;
    case Picker::Carburante:
        return UserControl_GenericSense_Carburante;
    case Picker::Schede_Conducente:
        return UserControl_GenericSense_Schede_Conducente;
    case Picker::Distributore:
        return UserControl_GenericSense_Distributore;
    case Picker::PartiUsura:
        return UserControl_GenericSense_PartiUsura;
    default:
        return nullptr;
    }
}

void Main::BindLookupPicker(lookupbindings::Picker which, QLineEdit* box) {
    UserControl_GenericSense* picker = valuePicker(which);
    if (!picker || !box)
        return;
    QObject::disconnect(m_pickerBindings.value(int(which)));
    m_pickerBindings.insert(int(which), lookupbindings::bindValuePicker(picker, box, which));
    QWidget* holder = box->parentWidget();
    if (auto* row = holder ? qobject_cast<QBoxLayout*>(holder->layout()) : nullptr)
        row->insertWidget(row->indexOf(box) + 1, picker);
    else if (holder)
        picker->setParent(holder);
    picker->show();
}

QWidget* Main::TabPage(int index) const {
    return SmartTab_Main ? SmartTab_Main->page(index) : nullptr;
}

void Main::SelectTab(int index) {
    if (SmartTab_Main && index >= 0 && index < SmartTab_Main->count())
        SmartTab_Main->selectTab(index);
}

void Main::SelectFirstTab() {
    SmartTab_Main->selectTab(0);
}

QString Main::GetVersione() const {
    return QStringLiteral("Veltranova v ") + VersionText();
}

// --- life cycle ---

void Main::ensureLoaded() {
    if (!m_loaded && !m_loading)
        Form_Load();
}

void Main::showEvent(QShowEvent* event) {
    ensureLoaded();
    QMainWindow::showEvent(event);
}

void Main::Form_Load() {
    m_loading = true;
    WaitCursor hourglass;
    // Each step reports a data-component failure and the load goes on with the next one, so
    // the window opens whatever a step met.
    reportOnDataError([this] { Sdk(); });
    PrepareForm(this, false, false);

    ImpostazioniRec& imp = Impostazioni();
    InitLanguage(LanguageFilePath());
    sharedLanguageManager().SetLanguage(imp.Lingua);
    TranslateForm(QStringLiteral("Veltranova"), this, imp.Lingua);
    BuildLanguageMenu();
    CheckLanguageMenu(imp.Lingua);

    reportOnDataError([this] { BarInitGestioneVeicoli(); });
    reportOnDataError([this] { m_lists->RefreshDatiVeicolo(); });

    if (CheckBackup())
        ShowPopUpMessage(QStringLiteral("Veltranova ti consiglia di effettuare una copia di sicurezza dei tuoi dati!"),
                         10, 2);

    QString home = appconfig::withoutScheme(appconfig::web().home);
    while (home.endsWith(QLatin1Char('/')))
        home.chop(1);
    setWindowTitle(GetVersione() + QStringLiteral(" - ") + home);

    InitColumnsListe();
    RecordLists& l = *m_lists;
    for (ListView* list : {l.ListView_AttivitaProgrammate.data(), l.ListView_ScadenzeData.data(),
                           l.ListView_ScadenzeKM.data(), l.ListView_RilevamentiKM.data(), l.ListView_Costi.data(),
                           l.ListView_SchedeCarburante.data(), l.ListView_PartiUsuraRilevamenti.data()})
        LoadColumns(*list);

    // Print options: every section on, the current vehicle only.
    for (QAction* a :
         {menu_report_stampa_opzioni_costi, menu_report_stampa_schedeCarburante, menu_report_stampa_opzioni_Scadenze,
          menu_report_stampa_opzioni_rilevazioni, menu_report_stampa_opzioni_partiUsura})
        a->setChecked(true);
    printOptions() = PrintOptions{};

    SelectFirstTab();
    // The control panel's entry works once a panel that can hand back to this window is there.
    menu_PannelloDiControllo->setEnabled(bool(hooks.PannelloDiControllo));
    lookupbindings::addFuelNames(UserControl_GenericSense_Carburante);
    m_loaded = true;
    m_loading = false;
}

void Main::Form_Activate() {
    if (CheckBackup())
        ShowPopUpMessage(QStringLiteral("Veltranova ti consiglia di effettuare una copia di sicurezza dei tuoi dati!"),
                         10, 0);
}

void Main::InitColumnsListe() {
    RecordLists& l = *m_lists;
    l.InitColumnsAttivitaProgrammate(*l.ListView_AttivitaProgrammate);
    l.InitColumnsRilevamentiKM(*l.ListView_RilevamentiKM);
    l.InitColumnsScadenzeData(*l.ListView_ScadenzeData);
    l.InitColumnsScadenzeKM(*l.ListView_ScadenzeKM);
    l.InitColumnsCosti(*l.ListView_Costi);
    l.InitColumnsSchedeCarburante(*l.ListView_SchedeCarburante);
    l.InitColumnsPartiUsuraRilevamenti(*l.ListView_PartiUsuraRilevamenti);
}

void Main::retranslate() {
    BarRetranslate();
    // A rebuild of the same columns keeps the rows and the user's layout; the headers get the
    // texts of the language now current.
    InitColumnsListe();
    // The cells, the picker bars' groups and the caption's km are composed from message texts
    // when the lists are loaded.
    if (!TargaCorrente().isEmpty())
        skipOnDataError([this] { m_lists->RefreshDatiVeicolo(); });
    else if (m_lists->hooks.BarInitAttivita)
        skipOnDataError([this] { m_lists->hooks.BarInitAttivita(); });
}

void Main::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && m_loaded && isActiveWindow())
        Form_Activate();
    // What the window composes from message texts follows a language picked from the menu.
    if (event->type() == QEvent::LanguageChange && m_loaded)
        retranslate();
    QMainWindow::changeEvent(event);
}

void Main::Form_Resize() {
    if (!Picture_Container || !vbalExplorerBarCtl_Main)
        return;
    // A window narrower than the bar gives no valid width: the container keeps the one it had.
    const int width = this->width() - vbalExplorerBarCtl_Main->width();
    if (width < 0)
        return;
    Picture_Container->resize(width * 98 / 100, Picture_Container->height());
}

void Main::placeContainer() {
    QWidget* central = centralWidget();
    const int h = central->height();
    vbalExplorerBarCtl_Main->setGeometry(0, 0, kBarWidth, h);
    Picture_Container->setGeometry(kBarWidth, 0, Picture_Container->width(), h);
}

void Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == centralWidget()) {
        placeContainer();
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::Form_KeyDown(int KeyCode, int /*Shift*/) {
    if (KeyCode == kKeyF5)
        reportOnDataError([this] { m_lists->RefreshDatiVeicolo(); });
}

void Main::SmartTab_Main_TabChange() {
    const int t = SmartTab_Main->selectedTab();
    if (t >= 0 && t < kTabCount)
        BarExpandSection(GetText(394 + t), false);
}

void Main::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    // The window is never unloaded: the program ends only through Uscita.
    event->ignore();
}

void Main::Form_Unload(bool& Cancel) {
    ShowPopUpMessage(GetText("391"), 10, 0);
    const dialogs::Answer a =
        dialogs::msgBox(this, GetText("392"), GetText("393"), dialogs::Buttons::YesNo, dialogs::Icon::Question);
    Cancel = true;
    if (a == dialogs::Answer::Yes)
        Uscita();
}

void Main::Uscita() {
    {
        WaitCursor hourglass;
        // Whatever cannot be written does not keep the program from ending. The record and the
        // layouts go to the file in one write.
        SettingsStore::Batch batch(sharedSettingsStore());
        sharedSettingsStore().WriteImpostazioni(Impostazioni(), true);
        RecordLists& l = *m_lists;
        for (ListView* list : {l.ListView_AttivitaProgrammate.data(), l.ListView_RilevamentiKM.data(),
                               l.ListView_ScadenzeData.data(), l.ListView_ScadenzeKM.data(), l.ListView_Costi.data(),
                               l.ListView_SchedeCarburante.data(), l.ListView_PartiUsuraRilevamenti.data()})
            if (list)
                SaveColumns(*list);
    }
    EndProgram(0);
}

void Main::menu_uscita_Click() {
    Uscita();
}

void Main::menu_PannelloDiControllo_Click() {
    if (!hooks.PannelloDiControllo)
        return;
    QWidget* panel = hooks.PannelloDiControllo();
    if (!panel)
        return;
    // In the middle of the screen of the window it replaces, as at a setup start, rather than
    // where the window manager finds room beside that window.
    windowfit::centreOn(panel, this);
    panel->show();
    panel->raise();
    panel->activateWindow();
    hide();
}

void Main::OpenLink(const QString& target) {
    sharedUrlOpener().OpenUrl(target);
}

void Main::menu_guida_Click() {
    OpenGuida(this);
}
void Main::menu_supporto_Click() {
    OpenLink(appconfig::web().forum);
}
void Main::menu_update_Click() {
    OpenLink(appconfig::web().download);
}
void Main::menu_info_Click() {
    OpenLink(appconfig::web().info);
}
void Main::menu_website_Click() {
    OpenLink(appconfig::web().home);
}
void Main::menu_email_Click() {
    OpenLink(appconfig::mailTo());
}
