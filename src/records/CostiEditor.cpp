#include "records/CostiEditor.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DatePicker.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <iterator>

CostiEditor::CostiEditor(RecordsHost& host, RecordLists& lists, QObject* parent)
    : FieldEditor(host, &RecordsHost::ModoNuovoCosto, kTab, parent), m_lists(lists) {
    buildPanel();
}

void CostiEditor::buildPanel() {
    DTPicker_Costi = makePicker(QStringLiteral("DTPicker_Costi"));
    Label_DTPicker_Costi = makeCaption(QStringLiteral("Label_DTPicker_Costi"), QStringLiteral("Data"));
    for (int i = 0; i < int(std::size(Text_Costi)); ++i) {
        Text_Costi[i] = makeBox(QStringLiteral("Text_Costi_%1").arg(i));
        watchFocus(Text_Costi[i], i);
    }
    // The km box's caption names the vehicle's distance unit; it is empty until a vehicle is loaded.
    Label_Costi[31] = makeCaption(QStringLiteral("Label_Costi_31"), QString());
    auto caption = [](int box, const char* text) {
        return makeCaption(QStringLiteral("Label_Text_Costi_%1").arg(box), QString::fromUtf8(text));
    };

    auto* grid = new QGridLayout;
    grid->addWidget(Label_DTPicker_Costi, 0, 0);
    grid->addWidget(DTPicker_Costi, 0, 1);
    grid->addWidget(caption(0, "Descrizione"), 0, 2);
    grid->addWidget(Text_Costi[0], 0, 3);
    grid->addWidget(caption(1, "Tipo"), 0, 4);
    grid->addWidget(Text_Costi[1], 0, 5);
    grid->addWidget(caption(2, "Importo"), 1, 0);
    grid->addWidget(Text_Costi[2], 1, 1);
    grid->addWidget(Label_Costi[31], 1, 2);
    grid->addWidget(Text_Costi[3], 1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);

    QHBoxLayout* const buttons =
        makeButtons({.kind = QStringLiteral("Costo"),
                     .newCaption = QStringLiteral("Nuova"),
                     .undoCaption = QStringLiteral("Annulla")},
                    {ButtonPlus_New_Costo, ButtonPlus_Save_Costo, ButtonPlus_Undo_Costo, ButtonPlus_Delete_Costo});
    m_panel = makePanel(QStringLiteral("Panel_Costi"), grid, buttons);
    clearFields();
}

// The cost record field by field. The record's key, vehicle and note are not the editor's.
const records::FieldTable<CostoRec>& CostiEditor::fields() const {
    using records::Read;
    using C = CostoRec;
    static const records::FieldTable<C> table{
        {.box = 0, .field = &C::Data, .name = "Data"},
        {.box = 0, .field = &C::Descrizione, .name = "Descrizione"},
        {.box = 1, .field = &C::TipoCosto, .name = "TipoCosto"},
        {.box = 2, .field = &C::Importo, .cleared = "0", .name = "Importo"},
        {.box = 3, .field = &C::Km, .onInsert = Read::Whole, .onUpdate = Read::Whole, .cleared = "0", .name = "Km"},
    };
    return table;
}

qint32 CostiEditor::GetSelectedCostoID() const {
    return m_lists.selectedId(RecordList::Costi);
}

void CostiEditor::Text_Costi_GotFocus(int /*Index*/) {
    SelectAllText();
}

void CostiEditor::setUnitCaptions(const QString& distance, const QString& /*capacity*/) {
    Label_Costi[31]->setText(distance);
}

void CostiEditor::prepareNew() {
    DTPicker_Costi->setNow();
}

QWidget* CostiEditor::firstBox() const {
    return DTPicker_Costi;
}

void CostiEditor::focusAfterUndo() {
    // Undo stays where it is: no tab change.
    DTPicker_Costi->setNow();
    DTPicker_Costi->setFocus();
}

bool CostiEditor::write(CostoRec& c) {
    return reportSave([&] {
        c.IDVeicolo = currentVehicleId();
        host().Sdk().WriteCosto(c, asRead());
    });
}

void CostiEditor::reloadRecord() {
    if (const CostoRec* letto = asRead())
        reportOnDataError([&] { ShowCosto(letto->IDCosto); });
}

bool CostiEditor::InsertCosto() {
    if (!vehicleKnown(291, 292))
        return false;
    // Only an empty box is refused: blanks are a description.
    if (Text_Costi[0]->text().isEmpty())
        return refuse(GetText("293"));
    CostoRec c;
    if (!records::reportOnDataError([&] { c = readFields(true); }) || !write(c))
        return false;
    m_lists.LoadCosti();
    setNew(false);
    return true;
}

bool CostiEditor::UpdateCosto() {
    if (!vehicleKnown(274, 275))
        return false;
    const qint32 id = GetSelectedCostoID();
    if (id == 0)
        return refuse(GetText("276"));
    CostoRec stored;
    skipOnDataError([&] { stored = host().Sdk().ReadCosto(id); });
    if (!confirm(277, stored.Descrizione))
        return false;
    CostoRec c;
    c.IDCosto = id;
    if (!records::reportOnDataError([&] { c = readFields(false, c); }) || !write(c))
        return false;
    m_lists.LoadCosti();
    return true;
}

void CostiEditor::DeleteCosto() {
    VeltranovaSDK& sdk = host().Sdk();
    deleteSelected({.selected = [this] { return GetSelectedCostoID(); },
                    .promptId = 294,
                    .subject = [&sdk](qint32 id) { return readOrEmpty([&] { return sdk.ReadCosto(id); }).Descrizione; },
                    .remove = [&sdk](qint32 id) { sdk.RemoveCosto(id); },
                    .after =
                        [this] {
                            ClearCosto();
                            m_lists.LoadCosti();
                        }});
}

void CostiEditor::ShowCosto(qint32 id) {
    const CostoRec c = host().Sdk().ReadCosto(id);
    ClearCosto();
    fillFields(c);
}
