#include "records/RilevamentiEditor.h"

#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ButtonPlus.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RilevamentiEditor::RilevamentiEditor(RecordsHost& host, RecordLists& lists, QObject* parent)
    : FieldEditor(host, &RecordsHost::ModoNuovoRilevamento, kTab, parent), m_lists(lists) {
    buildPanel();
}

void RilevamentiEditor::buildPanel() {
    DTPicker_KmRilevati = makePicker(QStringLiteral("DTPicker_KmRilevati"));
    Label_DTPicker_KmRilevati =
        makeCaption(QStringLiteral("Label_DTPicker_KmRilevati"), QStringLiteral("Data rilevamento"));
    Text_KmRilevati = makeBox(QStringLiteral("Text_KmRilevati"));
    Text_KmRilevati_Conducente = makeBox(QStringLiteral("Text_KmRilevati_Conducente"));
    selectAllOnFocus(Text_KmRilevati);
    connect(Text_KmRilevati, &QLineEdit::returnPressed, this, [this] { Text_KmRilevati_KeyPress(13); });
    Label_KmRilevati[0] = makeCaption(QStringLiteral("Label_KmRilevati_0"), QStringLiteral("Conducente"));
    Label_KmRilevati[1] = makeCaption(QStringLiteral("Label_KmRilevati_1"), QStringLiteral("Km rilevati"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label_DTPicker_KmRilevati, 0, 0);
    grid->addWidget(DTPicker_KmRilevati, 0, 1);
    grid->addWidget(Label_KmRilevati[1], 1, 0);
    grid->addWidget(Text_KmRilevati, 1, 1);
    grid->addWidget(Label_KmRilevati[0], 2, 0);
    grid->addWidget(boxRow(Text_KmRilevati_Conducente), 2, 1);
    grid->setColumnMinimumWidth(1, 260);
    grid->setColumnStretch(2, 1);

    QHBoxLayout* const buttons =
        makeButtons({.kind = QStringLiteral("Rilevamento"), .newCaption = QStringLiteral("Nuovo")},
                    {ButtonPlus_New_Rilevamento, ButtonPlus_Save_Rilevamento, ButtonPlus_Undo_Rilevamento,
                     ButtonPlus_Delete_Rilevamento});
    m_panel = makePanel(QStringLiteral("Panel_Rilevamenti"), grid, buttons);
}

// The boxes of a reading (the date is the picker's, set apart: clearing sets it to the current
// date and time). A blank km box reads as 0.
const records::FieldTable<RilevamentoKMRec>& RilevamentiEditor::fields() const {
    using records::Read;
    using R = RilevamentoKMRec;
    static const records::FieldTable<R> table{
        {.box = 0,
         .field = &R::KMRilevati,
         .onInsert = Read::Whole,
         .onUpdate = Read::Whole,
         .cleared = "0",
         .name = "Km rilevati"},
        {.box = 1, .field = &R::Driver},
    };
    return table;
}

QLineEdit* RilevamentiEditor::textBox(int index) const {
    return index == 0 ? Text_KmRilevati : Text_KmRilevati_Conducente;
}

void RilevamentiEditor::setUnitCaptions(const QString& distance, const QString&) {
    Label_KmRilevati[1]->setText(distance + GetText("318"));
}

void RilevamentiEditor::Text_KmRilevati_KeyPress(int KeyAscii) {
    if (KeyAscii == 13)
        InsertRilevamentoKM();
}

qint32 RilevamentiEditor::GetSelectedRilevamentoKMID() const {
    return m_lists.selectedId(RecordList::RilevamentiKM);
}

RilevamentoKMRec RilevamentiEditor::record(qint32 id, bool inserting) const {
    RilevamentoKMRec r = readFields(inserting);
    r.IDRilevamento = id;
    r.Data = DTPicker_KmRilevati->value();
    r.IDVeicolo = currentVehicleId();
    return r;
}

void RilevamentiEditor::clearEditor() {
    DTPicker_KmRilevati->setNow();
    clearFields();
}

bool RilevamentiEditor::insertRecord() {
    if (!vehicleKnown(143, 144))
        return false;
    bool written = false;
    records::reportOnDataError([&] {
        // A text that is no number is refused by the reading; a reading of 0 km or less, after
        // rounding ("0,3"), by this test.
        RilevamentoKMRec r = record(0, true);
        if (r.KMRilevati <= 0) {
            refuse(GetText("145"));
            return;
        }
        host().Sdk().WriteRilevamentoKM(r);
        written = true;
        m_lists.LoadRilevamentiKM();
    });
    // A reading written stays written: the next Save must not add it a second time.
    if (written)
        setNew(false);
    return written;
}

bool RilevamentiEditor::updateRecord() {
    if (!vehicleLoaded(207))
        return false;
    const qint32 id = GetSelectedRilevamentoKMID();
    if (id == 0)
        return refuse(GetText("208"));
    bool written = false;
    reportSave([&] {
        const RilevamentoKMRec stored = host().Sdk().ReadRilevamentoKM(id);
        if (!confirm(209, values::dateToText(stored.Data)))
            return;
        RilevamentoKMRec r = record(id, false);
        host().Sdk().WriteRilevamentoKM(r, asRead());
        written = true;
        m_lists.LoadRilevamentiKM();
        // A changed reading can move the deadlines by km.
        m_lists.RefreshDatiVeicolo();
    });
    return written;
}

void RilevamentiEditor::deleteRecord() {
    VeltranovaSDK& sdk = host().Sdk();
    deleteSelected({.noVehicleId = 183,
                    .selected = [this] { return GetSelectedRilevamentoKMID(); },
                    .promptId = 184,
                    .subject = [&sdk](qint32 id) { return values::dateToText(sdk.ReadRilevamentoKM(id).Data); },
                    .tail = QStringLiteral(" ?"),
                    .remove = [&sdk](qint32 id) { sdk.RemoveRilevamentoKM(id); },
                    .after =
                        [this] {
                            clearEditor();
                            reportOnDataError([this] { m_lists.LoadRilevamentiKM(); });
                        }});
}

void RilevamentiEditor::reloadRecord() {
    if (const RilevamentoKMRec* letto = asRead())
        showRecord(letto->IDRilevamento);
}

void RilevamentiEditor::showRecord(qint32 id) {
    clearEditor();
    records::reportOnDataError([&] {
        const RilevamentoKMRec r = host().Sdk().ReadRilevamentoKM(id);
        DTPicker_KmRilevati->setValue(r.Data);
        fillFields(r);
    });
}
