// The scheduled-activity editor: its controls and field table, New/Save/Undo/Delete, loading and
// clearing, and the reactions of its boxes.

#include "records/AttivitaEditor.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <iterator>

namespace {

using records::Read;

// The rows before the empty notice boxes receive their defaults, and after.
constexpr std::size_t kBeforeDefaults = 7;

} // namespace

AttivitaEditor::AttivitaEditor(RecordsHost& host, RecordLists& lists, QObject* parent)
    : FieldEditor(host, &RecordsHost::ModoNuovaAttivita, kTab, parent), m_lists(lists) {
    buildPanel(host.HostWindow());
    ClearAttivita();
    // The boxes start unticked, which gives no change to react to: the interval boxes hide now.
    Check_programmata_Click(0);
}

void AttivitaEditor::buildPanel(QWidget* page) {
    for (int i = 0; i < int(std::size(Text_Attivita_programmata)); ++i) {
        Text_Attivita_programmata[i] = makeBox(QStringLiteral("Text_Attivita_programmata_%1").arg(i));
        connect(Text_Attivita_programmata[i], &QLineEdit::textChanged, this,
                [this, i] { Text_Attivita_programmata_Change(i); });
        watchFocus(Text_Attivita_programmata[i], i);
    }
    Text_Attivita_programmata[9]->setToolTip(QStringLiteral("Può individuare la persona che esegue questa attività"));

    const char* const checkCaptions[4] = {"Periodica", "Usa data", "Usa Km", "Usa data e km"};
    for (int i = 0; i < 4; ++i) {
        Check_programmata[i] =
            makeCheck(QStringLiteral("Check_programmata_%1").arg(i), QString::fromUtf8(checkCaptions[i]));
        connect(Check_programmata[i], &QCheckBox::stateChanged, this, [this, i] { Check_programmata_Click(i); });
    }

    DTPicker_Programmata = makePicker(QStringLiteral("DTPicker_Programmata"));
    connect(DTPicker_Programmata, &DatePicker::change, this, &AttivitaEditor::DTPicker_Programmata_Change);
    Label_DTPicker_Programmata =
        makeCaption(QStringLiteral("Label_DTPicker_Programmata"), QStringLiteral("Scadenze: data"));

    const std::pair<int, const char*> textLabels[] = {{0, "Attività"},    {2, "Tipo"},         {4, "Importo"},
                                                      {1, "Note"},        {6, "Preavviso gg"}, {8, "Ogni mesi"},
                                                      {9, "Responsabile"}};
    for (const auto& [box, caption] : textLabels)
        Label_Text_Attivita_programmata[box] =
            makeCaption(QStringLiteral("Label_Text_Attivita_programmata_%1").arg(box), QString::fromUtf8(caption));
    Label_Attivita_programmata[2] = makeCaption(QStringLiteral("Label_Attivita_programmata_2"), QStringLiteral("Km"));
    Label_Veicolo_31 = makeCaption(QStringLiteral("Label_Veicolo_31"), QStringLiteral("Preavviso Km"));
    Label_Veicolo_29 = makeCaption(QStringLiteral("Label_Veicolo_29"), QStringLiteral("Ogni Km"));

    // Each box in a row of its own, so that a picker can sit beside it.
    auto* grid = new QGridLayout;
    auto add = [grid, this](QLabel* caption, int box, int row, int col, int span = 1) {
        grid->addWidget(caption, row, col);
        grid->addWidget(boxRow(Text_Attivita_programmata[box]), row, col + 1, 1, span);
    };
    QLabel* const* T = Label_Text_Attivita_programmata;
    add(T[0], 0, 0, 0, 3);
    add(T[2], 2, 0, 4, 1);
    add(T[4], 4, 1, 0);
    grid->addWidget(Label_DTPicker_Programmata, 1, 2);
    grid->addWidget(DTPicker_Programmata, 1, 3);
    add(T[9], 9, 1, 4);
    add(Label_Attivita_programmata[2], 3, 2, 0);
    add(Label_Veicolo_31, 5, 2, 2);
    add(T[6], 6, 2, 4);
    grid->addWidget(Check_programmata[0], 3, 0, 1, 2);
    add(Label_Veicolo_29, 7, 3, 2);
    add(T[8], 8, 3, 4);
    auto* checks = new QHBoxLayout;
    for (int i = 1; i < 4; ++i)
        checks->addWidget(Check_programmata[i]);
    checks->addStretch(1);
    grid->addLayout(checks, 4, 0, 1, 6);
    add(T[1], 1, 5, 0, 5);
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    // The edit cycle's Undo has a caption here; the marking buttons beside it have pictures.
    QHBoxLayout* const buttons = makeButtons(
        {.kind = QStringLiteral("Attivita"),
         .newCaption = QStringLiteral("Nuova"),
         .undoCaption = QStringLiteral("Annulla")},
        {ButtonPlus_New_Attivita, ButtonPlus_Save_Attivita, ButtonPlus_Undo_Attivita, ButtonPlus_Delete_Attivita});
    ButtonPlus_Attivita_Svolta = makeButton(QStringLiteral("ButtonPlus_Attivita_Svolta"), QString());
    ButtonPlus_Attivita_NonSvolta = makeButton(QStringLiteral("ButtonPlus_Attivita_NonSvolta"), QString());
    // The toggle keeps its pressed state: it says which activities the list holds.
    ButtonPlus_AttivitaSvolte = new ButtonPlus(QStringLiteral("Non svolte"));
    ButtonPlus_AttivitaSvolte->setObjectName(QStringLiteral("ButtonPlus_AttivitaSvolte"));
    QStyle* style = ButtonPlus_Attivita_Svolta->style();
    ButtonPlus_Attivita_Svolta->setPicture(style->standardPixmap(QStyle::SP_DialogApplyButton));
    ButtonPlus_Attivita_NonSvolta->setPicture(style->standardPixmap(QStyle::SP_DialogCancelButton));
    ButtonPlus_Attivita_Svolta->setToolTip(QStringLiteral("Imposta la corrente attività come svolta (eseguita)"));
    ButtonPlus_Attivita_NonSvolta->setToolTip(
        QStringLiteral("Imposta la corrente attività come non svolta (non eseguita)"));
    ButtonPlus_AttivitaSvolte->setToolTip(
        QStringLiteral("Se selezionato visualizza le attività non ancora svolte per il veicolo corrente"));
    connect(ButtonPlus_Attivita_Svolta, &ButtonPlus::clicked, this, [this] { SetAttivitaSvolta(); });
    connect(ButtonPlus_Attivita_NonSvolta, &ButtonPlus::clicked, this, [this] { SetAttivitaNonSvolta(); });
    connect(ButtonPlus_AttivitaSvolte, &ButtonPlus::clicked, this, [this] { ButtonPlus_AttivitaSvolte_Click(); });
    // After the edit cycle: the marking buttons, then (past the row's stretch) the toggle.
    buttons->insertSpacing(4, 16);
    buttons->insertWidget(5, ButtonPlus_Attivita_Svolta);
    buttons->insertWidget(6, ButtonPlus_Attivita_NonSvolta);
    buttons->addWidget(ButtonPlus_AttivitaSvolte);
    m_panel = makePanel(QStringLiteral("Panel_Attivita"), grid, buttons, page);
}

// The activity field by field, in the order the editor loads and reads them (the catalogue entry,
// boxes 0 and 2, is handled by the editor itself). A blank whole-number box is 0 on insert and
// refused on update; the check boxes clear to unticked.
const records::FieldTable<AttivitaRec>& AttivitaEditor::fields() const {
    using A = AttivitaRec;
    static const records::FieldTable<A> table{
        {.box = 0, .field = &A::DataScadenza},
        {.box = 3, .field = &A::KMScadenza, .onInsert = Read::Whole, .onUpdate = Read::WholeFilled, .name = "Km"},
        {.box = 4, .field = &A::Importo, .name = "Importo"},
        {.box = 1, .field = &A::Note},
        {.box = 0, .field = &A::Periodica, .cleared = "0"},
        {.box = 1, .field = &A::UsaData, .cleared = "0"},
        {.box = 2, .field = &A::UsaKm, .cleared = "0"},
        {.box = 7, .field = &A::OgniKm, .onInsert = Read::Whole, .onUpdate = Read::WholeFilled, .name = "Ogni Km"},
        {.box = 8, .field = &A::OgniMesi, .onInsert = Read::Whole, .onUpdate = Read::WholeFilled, .name = "Ogni mesi"},
        {.box = 5,
         .field = &A::PreavvisoKm,
         .onInsert = Read::Whole,
         .onUpdate = Read::WholeFilled,
         .name = "Preavviso Km"},
        {.box = 6,
         .field = &A::PreavvisoGiorni,
         .onInsert = Read::Whole,
         .onUpdate = Read::WholeFilled,
         .name = "Preavviso gg"},
        {.box = 9, .field = &A::Driver},
    };
    return table;
}

// --- New, Save, Undo, Delete ---

void AttivitaEditor::clearEditor() {
    Text_Attivita_programmata[0]->clear();
    Text_Attivita_programmata[2]->clear();
    clearFields();
    records::setCheckValue(Check_programmata[3], 0);
}

void AttivitaEditor::readRecord(bool inserting, AttivitaRec& a) {
    a.IDVeicolo = currentVehicleId();
    a = readFields(inserting, a, 0, kBeforeDefaults);
    // The user sees the defaults written into the boxes.
    if (Text_Attivita_programmata[5]->text().isEmpty())
        Text_Attivita_programmata[5]->setText(QStringLiteral("100"));
    if (Text_Attivita_programmata[6]->text().isEmpty())
        Text_Attivita_programmata[6]->setText(QStringLiteral("7"));
    a = readFields(inserting, a, kBeforeDefaults, fields().size());
    // The catalogue entry last: a box refused above adds no entry to the catalogue.
    TipoAttivitaRec voce;
    voce.Attivita = Text_Attivita_programmata[0]->text();
    voce.Tipo = Text_Attivita_programmata[2]->text();
    qint32 aggiungi = -1;
    const qint32 idTipo = host().Sdk().GetIDTipoAttivita(voce, aggiungi);
    a.TipoAttivita = host().Sdk().ReadTipoAttivita(idTipo);
}

bool AttivitaEditor::write(bool inserting, AttivitaRec a) {
    return reportSave([&] {
        readRecord(inserting, a);
        host().Sdk().WriteAttivita(a, asRead());
        ClearAttivita();
        if (inserting)
            setNew(false);
        m_lists.RefreshDatiVeicolo();
    });
}

bool AttivitaEditor::insertRecord() {
    if (!vehicleLoaded(239))
        return false;
    if (Text_Attivita_programmata[0]->text().isEmpty())
        return refuse(GetText("240"));
    return vehicleStored(241) && write(true, AttivitaRec());
}

bool AttivitaEditor::updateRecord() {
    if (!vehicleLoaded(203))
        return false;
    const qint32 key = GetSelectedAttivitaID();
    if (key == 0)
        return refuse(GetText("204"));
    if (!confirm(205, QString::number(key)))
        return false;
    AttivitaRec a;
    a.IDAttivitaProgrammata = key;
    return write(false, a);
}

void AttivitaEditor::deleteRecord() {
    VeltranovaSDK& sdk = host().Sdk();
    deleteSelected(
        {.noVehicleId = 180,
         .selected = [this] { return GetSelectedAttivitaID(); },
         .promptId = 181,
         .subject =
             [&sdk](qint32 key) { return readOrEmpty([&] { return sdk.ReadAttivita(key); }).TipoAttivita.Attivita; },
         .remove = [&sdk](qint32 key) { sdk.RemoveAttivita(key); },
         .after =
             [this] {
                 ClearAttivita();
                 refreshLists();
             }});
}

void AttivitaEditor::refreshLists() {
    // A reload that fails leaves the lists as they were; the change itself has been made or said.
    skipOnDataError([this] { m_lists.RefreshDatiVeicolo(); });
}

// --- load and selection ---

void AttivitaEditor::reloadRecord() {
    if (const AttivitaRec* letto = asRead())
        ShowAttivita(letto->IDAttivitaProgrammata);
}

void AttivitaEditor::ShowAttivita(qint32 ID) {
    ClearAttivita();
    records::reportOnDataError([&] {
        const AttivitaRec a = host().Sdk().ReadAttivita(ID);
        Text_Attivita_programmata[0]->setText(a.TipoAttivita.Attivita);
        Text_Attivita_programmata[2]->setText(a.TipoAttivita.Tipo);
        fillFields(a);
    });
}

qint32 AttivitaEditor::GetSelectedAttivitaID() const {
    return m_lists.selectedId(RecordList::AttivitaProgrammate);
}

// --- reactions ---

void AttivitaEditor::Check_programmata_Click(int Index) {
    // "Usa data e km" stands for both: ticking it ticks them, unticking it leaves them; unticking
    // either of them unticks it, so it is never ticked alone.
    if (Index == 3 && records::checkValue(Check_programmata[3]) == 1) {
        records::setCheckValue(Check_programmata[1], 1);
        records::setCheckValue(Check_programmata[2], 1);
    }
    if ((Index == 1 || Index == 2) && records::checkValue(Check_programmata[Index]) != 1)
        records::setCheckValue(Check_programmata[3], 0);
    if (Index != 0)
        return;
    const int v = records::checkValue(Check_programmata[0]);
    if (v != 0 && v != 1)
        return;
    for (QWidget* w : {static_cast<QWidget*>(Text_Attivita_programmata[7]), static_cast<QWidget*>(Label_Veicolo_29),
                       static_cast<QWidget*>(Text_Attivita_programmata[8]),
                       static_cast<QWidget*>(Label_Text_Attivita_programmata[8])})
        w->setVisible(v == 1);
}

void AttivitaEditor::DTPicker_Programmata_Change() {
    records::setCheckValue(Check_programmata[1], 1);
}

void AttivitaEditor::Text_Attivita_programmata_Change(int Index) {
    if (Index != 0 || !Check_programmata[2])
        return;
    // An activity with a due distance is watched by its km.
    if (records::readBox(Text_Attivita_programmata[3]->text(), Read::Whole).value_or(0) > 0) {
        records::setCheckValue(Check_programmata[1], 0);
        records::setCheckValue(Check_programmata[2], 1);
    }
}

void AttivitaEditor::Text_Attivita_programmata_GotFocus(int /*Index*/) {
    SelectAllText();
}

void AttivitaEditor::setUnitCaptions(const QString& D, const QString& /*capacity*/) {
    setPlainCaption(Label_Attivita_programmata[2], D + GetText("313"));
    setPlainCaption(Label_Veicolo_31, GetText("314") + D);
    setPlainCaption(Label_Veicolo_29, GetText("315") + D + QStringLiteral(" "));
    Check_programmata[2]->setText(GetText("316") + D);
    Check_programmata[3]->setText(GetText("317") + D);
}
