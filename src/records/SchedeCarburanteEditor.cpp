#include "records/SchedeCarburanteEditor.h"

#include "frame/SharedForm.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "interfaces/settings/SettingsStore.h"
#include "platform/ButtonPlus.h"
#include "platform/Dialogs.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

using records::Read;

} // namespace

SchedeCarburanteEditor::SchedeCarburanteEditor(RecordsHost& host, RecordLists& lists, QObject* parent)
    : FieldEditor(host, &RecordsHost::ModoNuovaScheda, kTab, parent), m_lists(lists) {
    buildPanel();
}

void SchedeCarburanteEditor::buildPanel() {
    DTPicker_SchedaCarb = makePicker(QStringLiteral("DTPicker_SchedaCarb"));
    Label_DTPicker_SchedaCarb =
        makeCaption(QStringLiteral("Label_DTPicker_SchedaCarb"), QStringLiteral("Data rifornimento"));
    const char* const captions[kBoxCount] = {"Carburante", "Conducente", "Quantità",    "Prezzo unitario",
                                             "Totale",     nullptr,      "Distributore"};
    for (int i = 0; i < kBoxCount; ++i) {
        Text_SchedaCarb[i] = makeBox(QStringLiteral("Text_SchedaCarb_%1").arg(i));
        selectAllOnFocus(Text_SchedaCarb[i]);
        connect(Text_SchedaCarb[i], &QLineEdit::textChanged, this, [this, i] { Text_SchedaCarb_Change(i); });
        if (captions[i])
            Label_Text_SchedaCarb[i] =
                makeCaption(QStringLiteral("Label_Text_SchedaCarb_%1").arg(i), QString::fromUtf8(captions[i]));
    }
    // The km caption is the vehicle's distance unit alone.
    Label_SchedaCarb[0] = makeCaption(QStringLiteral("Label_SchedaCarb_0"), QString());

    // Two columns: what was bought on the left, who and where on the right.
    auto* grid = new QGridLayout;
    auto place = [&](int box, int row, int column) {
        grid->addWidget(box == 5 ? Label_SchedaCarb[0] : Label_Text_SchedaCarb[box], row, column);
        grid->addWidget(boxRow(Text_SchedaCarb[box]), row, column + 1);
    };
    grid->addWidget(Label_DTPicker_SchedaCarb, 0, 0);
    grid->addWidget(DTPicker_SchedaCarb, 0, 1);
    place(2, 1, 0);
    place(3, 2, 0);
    place(4, 3, 0);
    place(5, 4, 0);
    place(0, 0, 2);
    place(1, 1, 2);
    place(6, 2, 2);
    grid->setColumnMinimumWidth(1, 180);
    grid->setColumnMinimumWidth(3, 220);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    QHBoxLayout* const buttons =
        makeButtons({.kind = QStringLiteral("SchedaCarburante"), .newCaption = QStringLiteral("Nuova")},
                    {ButtonPlus_New_SchedaCarburante, ButtonPlus_Save_SchedaCarburante,
                     ButtonPlus_Undo_SchedaCarburante, ButtonPlus_Delete_SchedaCarburante});
    m_panel = makePanel(QStringLiteral("Panel_SchedeCarburante"), grid, buttons);
}

// The boxes of a fuel record in the order a shown record fills them: the unit price comes after
// the quantity (its change recomputes the total) and before the total (so the stored total wins).
// The date is the picker's, set apart: clearing the boxes leaves it alone.
const records::FieldTable<SchedaCarburanteRec>& SchedeCarburanteEditor::fields() const {
    using S = SchedaCarburanteRec;
    static const records::FieldTable<S> table{
        {.box = 0, .field = &S::Carburante},
        {.box = 2,
         .field = &S::Quantita,
         .onInsert = Read::Decimal,
         .onUpdate = Read::Decimal,
         .cleared = "0",
         .name = "Quantità"},
        {.box = 3, .field = &S::PrezzoUnitario, .cleared = "0", .name = "Prezzo unitario"},
        {.box = 4, .field = &S::Totale, .cleared = "0", .name = "Totale"},
        {.box = 5, .field = &S::Km, .onInsert = Read::Whole, .onUpdate = Read::Whole, .cleared = "0", .name = "Km"},
        {.box = 1, .field = &S::Driver},
        {.box = 6, .field = &S::Supplier},
    };
    return table;
}

void SchedeCarburanteEditor::setUnitCaptions(const QString& distance, const QString&) {
    Label_SchedaCarb[0]->setText(distance);
}

void SchedeCarburanteEditor::Text_SchedaCarb_Change(int Index) {
    if (Index != 3)
        return;
    // Both read as the save reads them; a blank box or one that holds no number leaves the total.
    const std::optional<double> q = records::readBox(Text_SchedaCarb[2]->text(), Read::DecimalFilled);
    const std::optional<double> p = records::readBox(Text_SchedaCarb[3]->text(), Read::DecimalFilled);
    if (!q || !p)
        return;
    const double total = values::roundHalfEven(*q * *p, 2);
    if (!std::isfinite(total))
        return;
    Text_SchedaCarb[4]->setText(values::toText(total));
}

qint32 SchedeCarburanteEditor::GetSelectedSchedaCarburanteID() const {
    return m_lists.selectedId(RecordList::SchedeCarburante);
}

SchedaCarburanteRec SchedeCarburanteEditor::record(qint32 id, bool inserting) const {
    SchedaCarburanteRec s = readFields(inserting);
    s.IDRifornimento = id;
    s.DataRifornimento = DTPicker_SchedaCarb->value();
    s.IDVeicolo = currentVehicleId();
    return s;
}

void SchedeCarburanteEditor::prepareNew() {
    DTPicker_SchedaCarb->setNow();
    Text_SchedaCarb[0]->setText(sharedSettingsStore().GetStringValue(host().TargaCorrente()));
}

bool SchedeCarburanteEditor::insertRecord() {
    if (!vehicleKnown(282, 283))
        return false;
    const QString targa = host().TargaCorrente();
    SchedaCarburanteRec scheda;
    bool written = false;
    records::reportOnDataError([&] {
        scheda = record(0, true);
        host().Sdk().WriteSchedaCarburante(scheda);
        written = true;
    });
    if (!written)
        return false;
    // From here the record is stored: whatever fails after it, the next Save does not add it again.
    m_lists.LoadSchedeCarburante();
    setNew(false);
    sharedSettingsStore().SetStringValue(targa, scheda.Carburante);
    offerReading(scheda);
    return true;
}

void SchedeCarburanteEditor::offerReading(const SchedaCarburanteRec& scheda) {
    const QString prompt = QStringLiteral("Desideri inserire anche un rilevamento km per la data ") +
                           values::formatDate(scheda.DataRifornimento, QStringLiteral("dd/mmm/yyyy")) +
                           QStringLiteral(" e km ") + QString::number(scheda.Km) + QStringLiteral("?");
    if (!ask(prompt, QStringLiteral("Creazione automatica rilevamento km")))
        return;
    // A reading of 0 km or less is refused here as in the odometer editor.
    if (scheda.Km <= 0) {
        refuse(GetText("145"));
        return;
    }
    // The fuel record stays listed whatever happens to its reading; a failure is said.
    records::reportOnDataError([&] {
        RilevamentoKMRec r;
        r.KMRilevati = scheda.Km;
        r.Data = scheda.DataRifornimento;
        r.IDVeicolo = currentVehicleId();
        host().Sdk().WriteRilevamentoKM(r);
        m_lists.LoadRilevamentiKM();
    });
}

bool SchedeCarburanteEditor::updateRecord() {
    if (!vehicleKnown(286, 287))
        return false;
    const QString targa = host().TargaCorrente();
    bool written = false;
    reportSave([&] {
        const qint32 id = GetSelectedSchedaCarburanteID();
        if (id == 0) {
            refuse(GetText("288"));
            return;
        }
        const SchedaCarburanteRec stored = host().Sdk().ReadSchedaCarburante(id);
        if (!confirm(289, values::dateToText(stored.DataRifornimento)))
            return;
        SchedaCarburanteRec scheda = record(id, false);
        host().Sdk().WriteSchedaCarburante(scheda, asRead());
        written = true;
        m_lists.LoadSchedeCarburante();
        sharedSettingsStore().SetStringValue(targa, scheda.Carburante);
    });
    return written;
}

void SchedeCarburanteEditor::deleteRecord() {
    VeltranovaSDK& sdk = host().Sdk();
    deleteSelected(
        {.selected = [this] { return GetSelectedSchedaCarburanteID(); },
         .promptId = 284,
         .subject = [&sdk](qint32 id) { return values::dateToText(sdk.ReadSchedaCarburante(id).DataRifornimento); },
         .remove = [&sdk](qint32 id) { sdk.RemoveSchedaCarburante(id); },
         .after =
             [this] {
                 clearEditor();
                 reportOnDataError([this] { m_lists.LoadSchedeCarburante(); });
             }});
}

void SchedeCarburanteEditor::reloadRecord() {
    if (const SchedaCarburanteRec* letto = asRead())
        reportOnDataError([&] { showRecord(letto->IDRifornimento); });
}

void SchedeCarburanteEditor::showRecord(qint32 id) {
    // A failure reaches the list's row click, which shows it.
    const SchedaCarburanteRec s = host().Sdk().ReadSchedaCarburante(id);
    clearEditor();
    DTPicker_SchedaCarb->setValue(s.DataRifornimento);
    fillFields(s);
}
