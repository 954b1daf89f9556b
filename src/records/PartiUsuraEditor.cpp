#include "records/PartiUsuraEditor.h"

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

#include <iterator>

PartiUsuraEditor::PartiUsuraEditor(RecordsHost& host, RecordLists& lists, QObject* parent)
    : FieldEditor(host, &RecordsHost::ModoNuovaParteUsura, kTab, parent), m_lists(lists) {
    buildPanel();
}

void PartiUsuraEditor::buildPanel() {
    for (int i = 0; i < int(std::size(Text_PartiUsura)); ++i) {
        Text_PartiUsura[i] = makeBox(QStringLiteral("Text_PartiUsura_%1").arg(i));
        watchFocus(Text_PartiUsura[i], i);
    }
    Label_PartiUsura[1] = makeCaption(QStringLiteral("Label_PartiUsura_1"), QStringLiteral("Km inizio"));
    Label_PartiUsura[2] = makeCaption(QStringLiteral("Label_PartiUsura_2"), QStringLiteral("Km fine"));
    Label_Text_PartiUsura[2] =
        makeCaption(QStringLiteral("Label_Text_PartiUsura_2"), QStringLiteral("Descrizione parte"));

    Check_PartiUsura_Attivo = makeCheck(QStringLiteral("Check_PartiUsura_Attivo"), QStringLiteral("Attiva"));
    Check_PartiUsura_Attivo->setToolTip(QStringLiteral("Indica se questa parte è in attività"));
    // A new part is in use unless the user says otherwise.
    records::setCheckValue(Check_PartiUsura_Attivo, 1);

    DTPicker_PartiUsura = makePicker(QStringLiteral("DTPicker_PartiUsura"));
    Label_DTPicker_PartiUsura = makeCaption(QStringLiteral("Label_DTPicker_PartiUsura"), QStringLiteral("Data"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label_Text_PartiUsura[2], 0, 0);
    // The description box sits in a row of its own: the value picker goes beside it.
    grid->addWidget(boxRow(Text_PartiUsura[2]), 0, 1, 1, 3);
    grid->addWidget(Check_PartiUsura_Attivo, 0, 4, 1, 2);
    grid->addWidget(Label_PartiUsura[1], 1, 0);
    grid->addWidget(Text_PartiUsura[0], 1, 1);
    grid->addWidget(Label_PartiUsura[2], 1, 2);
    grid->addWidget(Text_PartiUsura[1], 1, 3);
    grid->addWidget(Label_DTPicker_PartiUsura, 1, 4);
    grid->addWidget(DTPicker_PartiUsura, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The New button is named after the parts, the others after the part; Save asks first about
    // a part no longer in use.
    QHBoxLayout* const buttons = makeButtons({.kind = QStringLiteral("ParteUsura"),
                                              .newCaption = QStringLiteral("Nuova"),
                                              .newName = QStringLiteral("ButtonPlus_New_PartiUsura"),
                                              .save = [this] { ButtonPlus_Save_ParteUsura_Click(); }},
                                             {ButtonPlus_New_PartiUsura, ButtonPlus_Save_ParteUsura,
                                              ButtonPlus_Undo_ParteUsura, ButtonPlus_Delete_ParteUsura});
    m_panel = makePanel(QStringLiteral("Panel_PartiUsura"), grid, buttons);
    clearFields();
}

// The reading field by field. Its key and its part come from the list and the description box.
const records::FieldTable<RilevamentoParteUsuraRec>& PartiUsuraEditor::fields() const {
    using records::Read;
    using R = RilevamentoParteUsuraRec;
    static const records::FieldTable<R> table{
        {.box = 0, .field = &R::KMInizio, .onInsert = Read::Whole, .onUpdate = Read::Whole, .name = "Km inizio"},
        {.box = 1, .field = &R::KMFine, .onInsert = Read::Whole, .onUpdate = Read::Whole, .name = "Km fine"},
        {.box = 0, .field = &R::Data, .name = "Data"},
    };
    return table;
}

qint32 PartiUsuraEditor::GetSelectedParteUsuraID() const {
    qint32 id = 0;
    skipOnDataError([&] { id = m_lists.GetSelectedParteUsuraID(); });
    return id;
}

void PartiUsuraEditor::Text_PartiUsura_GotFocus(int /*Index*/) {
    SelectAllText();
}

void PartiUsuraEditor::setUnitCaptions(const QString& distance, const QString& /*capacity*/) {
    m_distance = distance;
    Label_PartiUsura[1]->setText(distance + GetText("319"));
    Label_PartiUsura[2]->setText(distance + GetText("320"));
}

void PartiUsuraEditor::retranslate() {
    // The translation put back the captions without a unit.
    if (!m_distance.isNull())
        setUnitCaptions(m_distance, QString());
}

void PartiUsuraEditor::ShowRilevamentoParteUsura(const QString& descrizione, const QString& kmInizio,
                                                 const QString& kmFine, values::Date data) {
    Text_PartiUsura[2]->setText(descrizione);
    Text_PartiUsura[0]->setText(kmInizio);
    Text_PartiUsura[1]->setText(kmFine);
    DTPicker_PartiUsura->setValue(data);
    Text_PartiUsura[0]->setFocus();
    // The reading shown, as stored now: overwriting it must not undo another program's change.
    skipOnDataError([this] {
        if (const qint32 id = GetSelectedParteUsuraID())
            setAsRead(host().Sdk().ReadRilevamentoParteUsura(id));
    });
}

void PartiUsuraEditor::reloadRecord() {
    const RilevamentoParteUsuraRec* letto = asRead();
    if (!letto)
        return;
    const RilevamentoParteUsuraRec stored = *letto;
    reportOnDataError([&] {
        const RilevamentoParteUsuraRec r = host().Sdk().ReadRilevamentoParteUsura(stored.IDParteRilevamento);
        const ParteUsuraRec parte = host().Sdk().ReadParteUsura(r.IDParte, false);
        ShowRilevamentoParteUsura(parte.Descrizione, QString::number(r.KMInizio), QString::number(r.KMFine), r.Data);
    });
}

void PartiUsuraEditor::ButtonPlus_Save_ParteUsura_Click() {
    if (records::checkValue(Check_PartiUsura_Attivo) == 0 && confirm(272, QString(), QString()))
        records::setCheckValue(Check_PartiUsura_Attivo, 1);
    Save();
}

bool PartiUsuraEditor::findOrAddParte(ParteUsuraRec& parte) {
    VeltranovaSDK& sdk = host().Sdk();
    const QString targa = host().TargaCorrente();
    const QString typed = Text_PartiUsura[2]->text();
    skipOnDataError([&] { parte.IDVeicolo = sdk.GetIDVeicolo(targa); });
    parte.Descrizione = typed.trimmed();
    parte.Attiva = records::checkValue(Check_PartiUsura_Attivo) != 0;
    bool esiste = false;
    skipOnDataError([&] { esiste = sdk.ExistsParteUsura(typed, targa); });
    if (!esiste) {
        // The data component reports its own failure.
        if (!sdk.AddParteUsura(parte, targa))
            return false;
    }
    // The stored part gives its key, to a part just created too. Without it the reading would
    // belong to no part: the save ends, the failure shown.
    return reportOnDataError([&] { parte = sdk.FindParteUsura(esiste ? typed : parte.Descrizione, targa, false); });
}

bool PartiUsuraEditor::SaveParteUsura() {
    if (!vehicleLoaded(265))
        return false;
    if (Text_PartiUsura[2]->text().trimmed().isEmpty()) {
        refuse(GetText("266"));
        Text_PartiUsura[2]->setFocus();
        return false;
    }
    // The km as they are stored (rounded); a box that holds no number is refused with its text.
    RilevamentoParteUsuraRec r;
    if (!records::reportOnDataError([&] { r = readFields(true); }))
        return false;
    if (r.KMInizio <= 0) {
        refuse(GetText("267"));
        Text_PartiUsura[0]->setFocus();
        return false;
    }
    // An empty or 0 km end is a reading still going on: it is stored as 0.
    if (r.KMFine > 0 && r.KMFine <= r.KMInizio) {
        refuse(GetText("268"));
        Text_PartiUsura[1]->setFocus();
        return false;
    }
    const qint32 selected = GetSelectedParteUsuraID();
    if (selected == 0 && !isNew())
        ShowPopUpMessage(GetText("269"), 10, 2);

    ParteUsuraRec parte;
    if (!findOrAddParte(parte))
        return false;
    r.IDParte = parte.IDParte;
    r.IDParteRilevamento = 0;
    if (selected >= 1 && !isNew()) {
        RilevamentoParteUsuraRec stored;
        skipOnDataError([&] { stored = host().Sdk().ReadRilevamentoParteUsura(selected); });
        if (!confirm(270, values::dateToText(stored.Data)))
            return false;
        r.IDParteRilevamento = selected;
    }
    bool inserito = false;
    bool saved = false;
    reportSave([&] { saved = host().Sdk().WriteRilevamentoParteUsura(r, inserito, asRead()); });
    if (!saved)
        return false;

    Text_PartiUsura[2]->setText(parte.Descrizione);
    ClearParteUsura();
    skipOnDataError([this] { m_lists.LoadPartiUsuraRilevamenti(); });
    setNew(false);
    return true;
}

void PartiUsuraEditor::DeleteParteUsura() {
    VeltranovaSDK& sdk = host().Sdk();
    deleteSelected({.noVehicleId = 262,
                    .selected = [this] { return GetSelectedParteUsuraID(); },
                    .promptId = 263,
                    .subject =
                        [&sdk](qint32 id) {
                            return values::dateToText(
                                readOrEmpty([&] { return sdk.ReadRilevamentoParteUsura(id); }).Data);
                        },
                    .remove = [&sdk](qint32 id) { sdk.RemoveRilevamentoParteUsura(id); },
                    .after =
                        [this] {
                            ClearParteUsura();
                            skipOnDataError([this] { m_lists.LoadPartiUsuraRilevamenti(); });
                        }});
}
