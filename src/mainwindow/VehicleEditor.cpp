// The vehicle tab: the editor's boxes, check boxes and date pickers and their field table,
// clearing, saving, deleting, the make logo, the statistics and the unit captions.

#include "mainwindow/Main.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/LookupBindings.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/UserControl_Comuni.h"
#include "frame/UserControl_GenericSense.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "mainwindow/MainSupport.h"
#include "mainwindow/VehicleEditor.h"
#include "platform/DatePicker.h"
#include "platform/FramePlus.h"
#include "platform/ListView.h"
#include "platform/LogoBox.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"
#include "records/RilevamentiEditor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

using records::Read;

// The caption of a row: label, then the box (and the picker the bindings add beside it).
struct BoxRow {
    int box;
    const char* caption;
    int labelVeicolo; // index in Label_Veicolo, or -1 for a Label_Text_Veicolo label
};

} // namespace

void Main::buildVehicleTab(QWidget* page) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    // A narrow window scrolls the editor rather than crushing its boxes.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("Scroll_Frame4"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The tab's own page shows through, not the window's back colour.
    scroll->viewport()->setAutoFillBackground(false);
    pageLayout->addWidget(scroll);
    Frame4 = new QGroupBox;
    Frame4->setObjectName(QStringLiteral("Frame4"));
    scroll->setWidget(Frame4);
    Frame4->setAutoFillBackground(false);
    auto* frameLayout = new QHBoxLayout(Frame4);

    LogoCar = new LogoBox(Frame4);
    LogoCar->setObjectName(QStringLiteral("LogoCar"));
    LogoCar->setFixedSize(110, 80);
    auto* logoColumn = new QVBoxLayout;
    logoColumn->addWidget(LogoCar);
    logoColumn->addStretch();
    frameLayout->addLayout(logoColumn);

    SmartTab_VeicoloDettagli = new TabStrip(Frame4);
    SmartTab_VeicoloDettagli->setObjectName(QStringLiteral("SmartTab_VeicoloDettagli"));
    frameLayout->addWidget(SmartTab_VeicoloDettagli, 1);

    for (int i = 0; i < kTextVeicoloCount; ++i) {
        Text_Veicolo[i] = RecordEditor::makeBox(QStringLiteral("Text_Veicolo_%1").arg(i));
        connect(Text_Veicolo[i], &QLineEdit::textChanged, this, [this, i] { Text_Veicolo_Change(i); });
    }
    for (int i = 0; i < kTextVeicoloCount; ++i)
        Text_Veicolo[i]->setMinimumWidth(i == 28 || i == 29 ? 60 : 110);
    // The statistics are written by the program, not typed.
    Text_Veicolo[26]->setReadOnly(true);
    Text_Veicolo[27]->setReadOnly(true);
    Text_Veicolo[0]->setToolTip(QStringLiteral("Indicare se Autoveicolo, Motoveicolo, etc."));
    Text_Veicolo[28]->setToolTip(
        QStringLiteral("Questa unità sarà riportata ovunque ci si riferirà alle distanze percorse da questo mezzo"));
    Text_Veicolo[29]->setToolTip(QStringLiteral(
        "Questa unità sarà riportata ovunque ci si riferirà alle capacità (liquidi) usate da questo mezzo"));

    const char* const checkCaptions[3] = {"Usato", "Veicolo Attivo", "Veicolo aziendale"};
    for (int i = 0; i < 3; ++i) {
        Check1[i] = RecordEditor::makeCheck(QStringLiteral("Check1_%1").arg(i), QString::fromUtf8(checkCaptions[i]));
    }
    Check1[0]->setToolTip(QStringLiteral("Indica se il veicolo corrente è un usato od è stato acquistato nuovo"));

    const char* const pickerCaptions[4] = {"Data costruzione", "Data immatricolazione", "Data acquisto",
                                           "Data possesso"};
    for (int i = 0; i < 4; ++i) {
        DTPicker_Veicoli[i] = RecordEditor::makePicker(QStringLiteral("DTPicker_Veicoli_%1").arg(i));
        Label_DTPicker_Veicoli[i] = RecordEditor::makeCaption(QStringLiteral("Label_DTPicker_Veicoli_%1").arg(i),
                                                              QString::fromUtf8(pickerCaptions[i]));
    }

    // Places a row "caption | box" in a grid; each box sits in a row widget of its own so that
    // a lookup button can be added beside it.
    auto addBoxRow = [this](QGridLayout* grid, int row, int column, const BoxRow& r) {
        const QString caption = QString::fromUtf8(r.caption);
        QLabel*& label = r.labelVeicolo >= 0 ? Label_Veicolo[r.labelVeicolo] : Label_Text_Veicolo[r.box];
        label = RecordEditor::makeCaption(r.labelVeicolo >= 0 ? QStringLiteral("Label_Veicolo_%1").arg(r.labelVeicolo)
                                                              : QStringLiteral("Label_Text_Veicolo_%1").arg(r.box),
                                          QString::fromUtf8(r.caption));
        grid->addWidget(label, row, column);
        grid->addWidget(RecordEditor::boxRow(Text_Veicolo[r.box]), row, column + 1);
    };
    auto addPickerRow = [this](QGridLayout* grid, int row, int column, int picker) {
        grid->addWidget(Label_DTPicker_Veicoli[picker], row, column);
        grid->addWidget(DTPicker_Veicoli[picker], row, column + 1);
    };

    // Page 0: identification and technical data.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("Page_DatiGenerali"));
    auto* generalLayout = new QVBoxLayout(general);
    FramePlusS[4] = new FramePlus(QStringLiteral("Dati identificativi"), general);
    FramePlusS[4]->setObjectName(QStringLiteral("FramePlusS_4"));
    auto* idGrid = new QGridLayout(FramePlusS[4]);
    const BoxRow idRows[] = {{0, "Classe", -1}, {1, "Marca", -1},    {2, "Modello", -1}, {3, "Descrizione modello", -1},
                             {7, "Targa", -1},  {8, "Matricola", -1}};
    int row = 0;
    for (const BoxRow& r : idRows)
        addBoxRow(idGrid, row++, 0, r);
    generalLayout->addWidget(FramePlusS[4]);
    FramePlusS[0] = new FramePlus(QStringLiteral("Dati tecnici"), general);
    FramePlusS[0]->setObjectName(QStringLiteral("FramePlusS_0"));
    auto* techGrid = new QGridLayout(FramePlusS[0]);
    const BoxRow techRows[] = {{19, "Cilindrata", -1},
                               {18, "Potenza fiscale", -1},
                               {4, "Potenza KW", -1},
                               {5, "Alimentazione", -1},
                               {6, "Descrizione motore", -1}};
    row = 0;
    for (const BoxRow& r : techRows)
        addBoxRow(techGrid, row++, 0, r);
    generalLayout->addWidget(FramePlusS[0]);
    generalLayout->addWidget(Check1[0]);
    generalLayout->addStretch();
    SmartTab_VeicoloDettagli->addTab(VehicleEditor::pageCaption(0), QString(), general);

    // Page 1: owners, dates, purchase and use.
    auto* owners = new QWidget;
    owners->setObjectName(QStringLiteral("Page_Proprieta"));
    auto* ownersGrid = new QGridLayout(owners);
    const BoxRow ownerRows[] = {{9, "Attuale proprietario", -1},       {10, "Informazioni attuale proprietario", -1},
                                {11, "Ultimo proprietario", -1},       {12, "Informazioni ultimo proprietario", -1},
                                {16, "Possessore principale", -1},     {17, "Possessore secondario", -1},
                                {13, "Località immatricolazione", -1}, {14, "Località acquisto", -1}};
    row = 0;
    for (const BoxRow& r : ownerRows)
        addBoxRow(ownersGrid, row++, 0, r);
    for (int p = 0; p < 4; ++p)
        addPickerRow(ownersGrid, p, 2, p);
    const BoxRow useRows[] = {{21, "Costo acquisto", -1},       {15, "Modalità acquisto", -1},
                              {22, "Km iniziali", 20},          {23, "Km previsti al mese", 21},
                              {24, "Consumo medio (Km/l)", 22}, {25, "Prospettiva di vita in Km", 25}};
    row = 4;
    for (const BoxRow& r : useRows)
        addBoxRow(ownersGrid, row++, 2, r);
    ownersGrid->addWidget(Check1[1], row, 2);
    ownersGrid->addWidget(Check1[2], row, 3);
    ownersGrid->setRowStretch(row + 1, 1);
    SmartTab_VeicoloDettagli->addTab(VehicleEditor::pageCaption(1), QString(), owners);

    // Page 2: notes, statistics and units.
    auto* notes = new QWidget;
    notes->setObjectName(QStringLiteral("Page_Note"));
    auto* notesGrid = new QGridLayout(notes);
    addBoxRow(notesGrid, 0, 0, {20, "Note", -1});
    addBoxRow(notesGrid, 1, 0, {26, "Km presunti ad oggi", -1});
    addBoxRow(notesGrid, 2, 0, {27, "Km medi al mese dalla data di possesso", 37});
    Label_Veicolo[36] = RecordEditor::makeCaption(QStringLiteral("Label_Veicolo_36"), QString());
    notesGrid->addWidget(Label_Veicolo[36], 3, 0, 1, 2);
    addBoxRow(notesGrid, 4, 0, {28, "Unità di misura spazio/capacità", -1});
    // The two unit boxes side by side at the start of their row.
    auto* unitsRow = static_cast<QBoxLayout*>(notesGrid->itemAtPosition(4, 1)->widget()->layout());
    unitsRow->addWidget(Text_Veicolo[29]);
    unitsRow->addStretch(1);
    Text_Veicolo[28]->setMaximumWidth(80);
    Text_Veicolo[29]->setMaximumWidth(80);
    notesGrid->setRowStretch(5, 1);
    SmartTab_VeicoloDettagli->addTab(VehicleEditor::pageCaption(2), QString(), notes);

    // The lookup pickers beside the make, fuel-supply, owner and place boxes.
    using lookupbindings::Picker;
    auto valuePicker = [this](int box, Picker which) {
        auto* picker = new UserControl_GenericSense;
        lookupbindings::bindValuePicker(picker, Text_Veicolo[box], which);
        Text_Veicolo[box]->parentWidget()->layout()->addWidget(picker);
        picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return picker;
    };
    auto comuniPicker = [this](int box, Picker which) {
        auto* picker = new UserControl_Comuni;
        lookupbindings::bindComuniPicker(picker, Text_Veicolo[box], which);
        Text_Veicolo[box]->parentWidget()->layout()->addWidget(picker);
        picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return picker;
    };
    UserControl_GenericSense_Marca = valuePicker(1, Picker::Marca);
    UserControl_GenericSense_Alimentazione = valuePicker(5, Picker::Alimentazione);
    UserControl_GenericSense_AttualeProprietario = valuePicker(9, Picker::AttualeProprietario);
    UserControl_Comuni1 = comuniPicker(13, Picker::Comuni1);
    UserControl_Comuni2 = comuniPicker(14, Picker::Comuni2);

    m_vehicleEditor = new VehicleEditor(*this);
    addRecordEditor(m_vehicleEditor);
}

// --- the editor ---

VehicleEditor::VehicleEditor(Main& main) : FieldEditor(main, &RecordsHost::ModoNuovoVeicolo, 0, &main), m_main(main) {}

// The vehicle record field by field, in the record's order. Inserting and updating read the same
// (the registry writes by plate); a blank number box is refused, and the check boxes clear to grayed.
const records::FieldTable<VeicoloRec>& VehicleEditor::fields() const {
    using V = VeicoloRec;
    static const records::FieldTable<V> table{
        {.box = 0, .field = &V::Classe},
        {.box = 1, .field = &V::Marca},
        {.box = 2, .field = &V::Modello},
        {.box = 3, .field = &V::Descrizione_modello},
        {.box = 19, .field = &V::Cilindrata},
        {.box = 18, .field = &V::PotenzaFiscale},
        {.box = 4, .field = &V::PotenzaKW},
        {.box = 5, .field = &V::Alimentazione},
        {.box = 6, .field = &V::Descrizione_motore},
        {.box = 7, .field = &V::Targa},
        {.box = 8, .field = &V::Matricola},
        {.box = 0, .field = &V::Usato},
        {.box = 9, .field = &V::Attuale_Proprietario},
        {.box = 10, .field = &V::Informazioni_attuale_proprietario},
        {.box = 11, .field = &V::Ultimo_Proprietario},
        {.box = 12, .field = &V::Informazioni_ultimo_proprietario},
        {.box = 0, .field = &V::Data_Costruzione},
        {.box = 1, .field = &V::Data_Immatricolazione},
        {.box = 13, .field = &V::Località_Immatricolazione},
        {.box = 2, .field = &V::Data_Acquisto},
        {.box = 3, .field = &V::Data_Possesso},
        {.box = 14, .field = &V::Località_Acquisto},
        {.box = 21, .field = &V::CostoAcquisto, .cleared = "0", .name = "Costo acquisto"},
        {.box = 15, .field = &V::ModalitaAcquisto},
        {.box = 22,
         .field = &V::KmIniziali,
         .onInsert = Read::WholeFilled,
         .onUpdate = Read::WholeFilled,
         .cleared = "0",
         .name = "Km iniziali"},
        {.box = 1, .field = &V::Attivo},
        {.box = 23,
         .field = &V::KmPrevistiMese,
         .onInsert = Read::WholeFilled,
         .onUpdate = Read::WholeFilled,
         .cleared = "0",
         .name = "Km previsti al mese"},
        {.box = 24,
         .field = &V::ConsumoMedio,
         .onInsert = Read::DecimalFilled,
         .onUpdate = Read::DecimalFilled,
         .cleared = "0",
         .name = "Consumo medio"},
        {.box = 16, .field = &V::PossessorePrincipale},
        {.box = 17, .field = &V::PossessoreSecondario},
        {.box = 2, .field = &V::Aziendale},
        {.box = 25,
         .field = &V::ProspettivaVitaKm,
         .onInsert = Read::WholeFilled,
         .onUpdate = Read::WholeFilled,
         .cleared = "0",
         .name = "Prospettiva di vita in Km"},
        {.box = 20, .field = &V::Note},
        {.box = 28, .field = &V::UnitaDistanza},
        {.box = 29, .field = &V::UnitaCapacita},
    };
    return table;
}

QLineEdit* VehicleEditor::textBox(int index) const {
    return m_main.Text_Veicolo[index];
}

QCheckBox* VehicleEditor::checkBox(int index) const {
    return m_main.Check1[index];
}

DatePicker* VehicleEditor::datePicker(int index) const {
    return m_main.DTPicker_Veicoli[index];
}

QString VehicleEditor::pageCaption(int page) {
    switch (page) {
    case 0:
        return GetText("901");
    case 1:
        return GetText("902");
    default:
        return GetText("903");
    }
}

void VehicleEditor::clearEditor() {
    clearFields();
    // The odometer editor's date (on its own tab) starts from today as well.
    m_main.Rilevamenti().DTPicker_KmRilevati->setToday();
}

bool VehicleEditor::mayStartNew() {
    return !isNew() || refuse(GetText("220"));
}

void VehicleEditor::prepareNew() {
    // A new vehicle shows its check boxes as it would store them untouched: unticked, not grayed.
    for (QCheckBox* box : m_main.Check1)
        records::setCheckValue(box, 0);
    skipOnDataError([this] { m_main.Text_Veicolo[28]->setText(m_main.Sdk().GetUnitaDistanzaDefault()); });
    skipOnDataError([this] { m_main.Text_Veicolo[29]->setText(m_main.Sdk().GetUnitaCapacitaDefault()); });
}

QWidget* VehicleEditor::firstBox() const {
    return m_main.Text_Veicolo[7];
}

void VehicleEditor::showEditor() {
    FieldEditor::showEditor();
    // The plate box is on the first page of the editor's own tabs: it takes the focus only when shown.
    m_main.SmartTab_VeicoloDettagli->selectTab(0);
}

bool VehicleEditor::write() {
    if (host().TargaCorrente().isEmpty() && !isNew())
        return refuse(GetText("232"));
    if (m_main.Text_Veicolo[7]->text().trimmed().isEmpty())
        return refuse(GetText("233"));
    // The write updates the vehicle that has the plate: a new vehicle, or the current one typed
    // under another vehicle's plate, would overwrite that other vehicle.
    const QString targa = m_main.Text_Veicolo[7]->text();
    if (isNew() || targa != host().TargaCorrente()) {
        bool esiste = true;
        if (!mainwindow::reportOnDataError([&] { esiste = m_main.Sdk().ExistsVeicolo(targa); }))
            return false;
        if (esiste)
            return refuse(GetText("904") + targa + GetText("905"));
    }
    bool saved = false;
    reportSave([&] {
        VeicoloRec v = record();
        if (!m_main.Sdk().WriteVeicolo(v, asRead()))
            return;
        ShowPopUpMessage(GetText("234"), 10, 0);
        clearEditor();
        saved = true;
        m_main.BarAddVeicolo(v.Targa, true);
        m_main.setTargaCorrente(v.Targa);
    });
    return saved;
}

void VehicleEditor::reloadRecord() {
    if (!host().TargaCorrente().isEmpty())
        m_main.LoadVeicolo();
}

void VehicleEditor::deleteRecord() {
    if (isNew()) {
        refuse(GetText("186"));
        return;
    }
    if (!vehicleLoaded(190))
        return;
    const QString targa = host().TargaCorrente();
    if (!confirm(187, targa, QStringLiteral("? ")))
        return;
    // A vehicle that could not be deleted keeps its entries and stays loaded.
    if (!mainwindow::reportOnDataError([&] { m_main.Sdk().RemoveVeicolo(targa); }))
        return;
    ShowPopUpMessage(GetText("189"), 10, 0);
    // The lists of a plate that is gone have nothing left to show: a failure here says nothing new.
    skipOnDataError([this] { m_main.Lists().RefreshDatiVeicolo(); });
    m_main.BarRemoveSub(targa);
    m_main.ClearAll();
    m_main.LoadVeicoloPredefinito();
}

void VehicleEditor::setIdentificationCaption(const QString& vehicle) {
    m_vehicleCaption = vehicle;
    m_main.FramePlusS[4]->setCaption(GetText("237") + vehicle + GetText("238"));
}

void VehicleEditor::retranslate() {
    for (int page = 0; page < m_main.SmartTab_VeicoloDettagli->count(); ++page)
        m_main.SmartTab_VeicoloDettagli->setTabCaption(page, pageCaption(page));
    // The translation gave the frame its bare caption; a loaded vehicle's name goes back on it.
    if (!m_vehicleCaption.isNull())
        setIdentificationCaption(m_vehicleCaption);
}

void VehicleEditor::setUnitCaptions(const QString& D, const QString& C) {
    auto set = [this](int label, const QString& caption) { setPlainCaption(m_main.Label_Veicolo[label], caption); };
    set(22, GetText("308") + D + QStringLiteral("/") + C + QStringLiteral(")"));
    set(20, D + GetText("309"));
    set(21, D + GetText("310"));
    set(25, GetText("311") + D);
    set(37, D + GetText("312"));
}

// --- the window's operations on it ---

void Main::ClearVeicolo() {
    m_vehicleEditor->Clear();
}

void Main::ClearAll() {
    auto run = [](const std::function<void()>& f) {
        if (f)
            skipOnDataError(f);
    };
    run(hooks.ClearAttivita);
    run(hooks.ClearParteUsura);
    run(hooks.ClearRilevamentoKM);
    run(hooks.ClearSchedaCarburante);
    ClearVeicolo();
    RecordLists& l = Lists();
    for (ListView* list : {l.ListView_AttivitaProgrammate.data(), l.ListView_RilevamentiKM.data(),
                           l.ListView_ScadenzeData.data(), l.ListView_ScadenzeKM.data()})
        if (list)
            list->clearItems();
    run(hooks.ClearCosto);
    for (ListView* list :
         {l.ListView_Costi.data(), l.ListView_SchedeCarburante.data(), l.ListView_PartiUsuraRilevamenti.data()})
        if (list)
            list->clearItems();
}

bool Main::SaveVeicolo() {
    return m_vehicleEditor->Save();
}

// --- make logo ---

QString Main::LogoPath(const QString& marca) {
    return ::LogoPath(marca);
}

QPixmap Main::GetLogoMarca(const QString& marca) const {
    const QString path = LogoPath(marca);
    QPixmap logo;
    // A missing file or one that is not a picture gives no picture, and nothing is said.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !logo.load(path))
        return QPixmap();
    return logo;
}

void Main::Text_Veicolo_Change(int Index) {
    if (Index != 1)
        return;
    const QString marca = Text_Veicolo[1]->text();
    if (marca.trimmed().size() > 2)
        LogoCar->loadPicture(LogoPath(marca));
}

void Main::Text_Veicolo_GotFocus(int /*Index*/) {
    SelectAllText();
}

void Main::VeltranovaSDK_Error(const QString& message) {
    ShowPopUpMessage(message, 10, 1);
}

// --- statistics and units ---

void Main::ShowStatistiche(const QString& targa) {
    // Each figure that cannot be had leaves its box or caption as it was.
    skipOnDataError([&] { Text_Veicolo[26]->setText(QString::number(Sdk().GetKmPresunti(targa))); });
    StatisticheRec s;
    const bool haveStats = skipOnDataError([&] { s = Sdk().GetStatisticheVeicolo(targa); });
    if (haveStats)
        Text_Veicolo[27]->setText(QString::number(qint64(std::floor(double(s.KmMediAnnui) / 12.0))));
    skipOnDataError([&] {
        if (!haveStats)
            return;
        const VeicoloRec v = Sdk().ReadVeicolo(targa);
        const double mesi = values::roundHalfEven(double(s.GiorniPossesso) / 30.0, 2);
        const double anni = values::roundHalfEven(double(s.GiorniPossesso) / 365.0, 1);
        Label_Veicolo[36]->setText(QStringLiteral("Statistiche sulla base di ") + values::toText(mesi) +
                                   QStringLiteral(" mesi") + QStringLiteral(" (") + values::toText(anni) +
                                   QStringLiteral(" anni)") + QStringLiteral(" e ") + QString::number(s.KmPercorsi) +
                                   QStringLiteral(" ") + v.UnitaDistanza);
    });
}

void Main::addRecordEditor(RecordEditor* editor) {
    m_editors.append(editor);
}

void Main::SetUnitaMisura(const QString& targa) {
    const VeicoloRec v = Sdk().ReadVeicolo(targa);
    // Each editor names the units on its own captions.
    for (const QPointer<RecordEditor>& editor : std::as_const(m_editors))
        if (editor)
            editor->setUnitCaptions(v.UnitaDistanza, v.UnitaCapacita);
}
