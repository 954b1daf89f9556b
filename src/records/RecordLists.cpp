#include "records/RecordLists.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/ListViewHandling.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/Recordset.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "platform/ListView.h"
#include "records/RecordListColumns.h"
#include "records/RecordListFill.h"
#include "records/RecordListSource.h"
#include "records/RecordsHost.h"

#include <QCoreApplication>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

using namespace records;

namespace {

// Lists of more than this many rows are filled hidden and with their redraw locked.
constexpr qint32 kRigheSenzaBlocco = 10;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

constexpr auto L = ListView::AlignLeft;
constexpr auto R = ListView::AlignRight;
constexpr auto C = ListView::AlignCentre;

// When a list's load asks the data component.
enum class Needs {
    Vehicle,              // a current vehicle
    VehicleOrAllVehicles, // a current vehicle, or the deadlines of every vehicle asked for
    Nothing,              // always: the callers test the plate
};

// The deadline lists' own date filter: off, both dates empty.
FiltroDataRec filtroSpento() {
    FiltroDataRec filtro;
    filtro.Attivo = false;
    filtro.DataInizio = values::kEmptyDate;
    filtro.DataFine = values::kEmptyDate;
    return filtro;
}

using tables::columnOf;

// One column of a list: its key, header and place, and the described column whose values it
// shows. Its sort type and cell form follow from that column's stored form, unless `form` says
// otherwise. The first column of a list holds each row's own text.
struct ListColumn {
    const char* key;
    const char* header; // message ID of the header text
    ListView::Alignment align;
    double width; // twips
    tables::ColumnName shows;
    std::optional<CellForm> form = std::nullopt;
};

ListView::SortType sortOf(tables::Stored kind) {
    switch (kind) {
    case tables::Stored::Day:
        return ListView::SortDate;
    case tables::Stored::Money:
    case tables::Stored::Single:
    case tables::Stored::Int32:
        return ListView::SortNumeric;
    default:
        return ListView::SortText;
    }
}

} // namespace

namespace records {

// Everything of one list, each value named.
struct ListSpec {
    QPointer<ListView> RecordLists::*widget;
    const char* name;                // the widget's object name, part of its saved layout's key
    tables::ColumnName id;           // the record key's id
    std::vector<ListColumn> columns; // in the order they are added and their cells filled
    Needs needs;
    bool failureSkipped; // false: a failing load reaches the caller
    Recordset (*open)(RecordLists& lists);
    bool drawsKmChart = false; // after every load, whatever the load did
    bool RecordsHost::*modoNuovo;
    const char* refusal;
    void (RecordLists::*show)(qint32 id, const QString& text);
};

// A list's spec with its column set and its fill made from the columns.
struct ListDef : ListSpec {
    std::vector<ColumnDef> columnSet;
    FillDef fill;

    explicit ListDef(ListSpec spec) : ListSpec(std::move(spec)) {
        const ListColumn& first = columns.front();
        fill = {id.name, first.shows.name, first.form.value_or(formOf(first.shows.kind)) == CellForm::Date, {}};
        for (const ListColumn& c : columns) {
            columnSet.push_back({u(c.key), c.header, c.align, c.width, sortOf(c.shows.kind)});
            if (&c != &first)
                fill.cells.push_back({c.shows.name, u(c.key), c.form.value_or(formOf(c.shows.kind)), c.shows.kind});
        }
    }
};

} // namespace records

namespace {

// The two deadline lists differ only in the sixth column, their message IDs and their call.
ListDef scadenzeDef(QPointer<ListView> RecordLists::*widget, const char* name, const std::array<const char*, 7>& msg,
                    bool byKm, Recordset (*open)(RecordLists&), void (RecordLists::*show)(qint32, const QString&)) {
    const ListColumn due = byKm ? ListColumn{.key = "KMScadenza",
                                             .header = msg[5],
                                             .align = C,
                                             .width = 1400,
                                             .shows = columnOf<&AttivitaRec::KMScadenza>()}
                                : ListColumn{.key = "DataScadenza",
                                             .header = msg[5],
                                             .align = R,
                                             .width = 1400,
                                             .shows = columnOf<&AttivitaRec::DataScadenza>()};
    return ListDef({
        .widget = widget,
        .name = name,
        .id = columnOf<&AttivitaRec::IDAttivitaProgrammata>(),
        .columns =
            {
                {.key = "Targa", .header = msg[0], .align = L, .width = 1800, .shows = columnOf<&VeicoloRec::Targa>()},
                {.key = "Marca", .header = msg[1], .align = L, .width = 1800, .shows = columnOf<&VeicoloRec::Marca>()},
                {.key = "Modello",
                 .header = msg[2],
                 .align = L,
                 .width = 1800,
                 .shows = columnOf<&VeicoloRec::Modello>()},
                {.key = "Tipo",
                 .header = msg[3],
                 .align = L,
                 .width = 1800,
                 .shows = columnOf<&TipoAttivitaRec::Tipo>()},
                {.key = "Attività",
                 .header = msg[4],
                 .align = L,
                 .width = 1800,
                 .shows = columnOf<&TipoAttivitaRec::Attivita>()},
                due,
                {.key = "Importo",
                 .header = msg[6],
                 .align = C,
                 .width = 830,
                 .shows = columnOf<&AttivitaRec::Importo>()},
            },
        .needs = Needs::VehicleOrAllVehicles,
        .failureSkipped = true,
        .open = open,
        .modoNuovo = &RecordsHost::ModoNuovaAttivita,
        .refusal = "E' già in inserimento una attività programmata",
        .show = show,
    });
}

} // namespace

const ListDef& RecordLists::def(RecordList which) {
    static const std::array<ListDef, kRecordListCount> table{{
        ListDef({
            .widget = &RecordLists::ListView_AttivitaProgrammate,
            .name = "ListView_AttivitaProgrammate",
            .id = columnOf<&AttivitaRec::IDAttivitaProgrammata>(),
            .columns =
                {
                    {.key = "Tipo",
                     .header = "324",
                     .align = L,
                     .width = 1800,
                     .shows = columnOf<&TipoAttivitaRec::Tipo>()},
                    {.key = "Attività",
                     .header = "326",
                     .align = L,
                     .width = 3000,
                     .shows = columnOf<&TipoAttivitaRec::Attivita>()},
                    {.key = "DataScadenza",
                     .header = "328",
                     .align = R,
                     .width = 1400,
                     .shows = columnOf<&AttivitaRec::DataScadenza>()},
                    // The field KMScadenza fills the column "KmScadenza": keys are found ignoring case.
                    {.key = "KmScadenza",
                     .header = "330",
                     .align = C,
                     .width = 600,
                     .shows = columnOf<&AttivitaRec::KMScadenza>()},
                    {.key = "Svolta",
                     .header = "117",
                     .align = C,
                     .width = 600,
                     .shows = columnOf<&AttivitaRec::Controllata>()},
                    {.key = "Driver",
                     .header = "524",
                     .align = C,
                     .width = 2000,
                     .shows = columnOf<&AttivitaRec::Driver>()},
                },
            .needs = Needs::Vehicle,
            .failureSkipped = true,
            .open =
                [](RecordLists& l) {
                    QList<AttivitaRec> attivita;
                    // The toggle's state is passed as both flags.
                    const bool premuto = l.hooks.AttivitaSvoltePremuto && l.hooks.AttivitaSvoltePremuto();
                    return l.m_host.Sdk().OpenAttivitaProgrammate(l.m_host.TargaCorrente(), attivita, premuto, premuto);
                },
            .modoNuovo = &RecordsHost::ModoNuovaAttivita,
            .refusal = "E' già in inserimento una attività programmata",
            .show = &RecordLists::showById<&RecordListHooks::ShowAttivita>,
        }),

        ListDef({
            .widget = &RecordLists::ListView_RilevamentiKM,
            .name = "ListView_RilevamentiKM",
            .id = columnOf<&RilevamentoKMRec::IDRilevamento>(),
            .columns =
                {
                    {.key = "Data",
                     .header = "332",
                     .align = R,
                     .width = 1400,
                     .shows = columnOf<&RilevamentoKMRec::Data>()},
                    {.key = "KMRilevati",
                     .header = "334",
                     .align = C,
                     .width = 600,
                     .shows = columnOf<&RilevamentoKMRec::KMRilevati>()},
                    {.key = "Driver",
                     .header = "525",
                     .align = C,
                     .width = 2000,
                     .shows = columnOf<&RilevamentoKMRec::Driver>()},
                },
            .needs = Needs::Vehicle,
            .failureSkipped = true,
            .open =
                [](RecordLists& l) {
                    QList<RilevamentoKMRec> rilevamenti;
                    return l.m_host.Sdk().OpenRilevamentiKM(l.m_host.TargaCorrente(), rilevamenti);
                },
            .drawsKmChart = true,
            .modoNuovo = &RecordsHost::ModoNuovoRilevamento,
            .refusal = "E' già in inserimento un rilevamento",
            .show = &RecordLists::showById<&RecordListHooks::ShowRilevamentoKM>,
        }),

        scadenzeDef(
            &RecordLists::ListView_ScadenzeData, "ListView_ScadenzeData",
            {"344", "346", "348", "350", "352", "354", "356"}, false,
            [](RecordLists& l) {
                FiltroDataRec filtro = filtroSpento();
                QString targa = l.m_host.TargaCorrente();
                return l.m_host.Sdk().OpenScadenzeData(l.m_host.ScadenzeTuttiVeicoli, filtro, targa);
            },
            &RecordLists::showAttivitaScadenza),
        scadenzeDef(
            &RecordLists::ListView_ScadenzeKM, "ListView_ScadenzeKM", {"358", "360", "362", "364", "366", "368", "370"},
            true,
            [](RecordLists& l) {
                FiltroDataRec filtro = filtroSpento();
                QString targa = l.m_host.TargaCorrente();
                return l.m_host.Sdk().OpenScadenzeKM(l.m_host.ScadenzeTuttiVeicoli, filtro, targa);
            },
            &RecordLists::showAttivitaScadenza),

        ListDef({
            .widget = &RecordLists::ListView_Costi,
            .name = "ListView_Costi",
            .id = columnOf<&CostoRec::IDCosto>(),
            .columns =
                {
                    {.key = "TipoCosto",
                     .header = "372",
                     .align = L,
                     .width = 1800,
                     .shows = columnOf<&CostoRec::TipoCosto>()},
                    {.key = "Descrizione",
                     .header = "374",
                     .align = L,
                     .width = 3000,
                     .shows = columnOf<&CostoRec::Descrizione>()},
                    {.key = "Importo",
                     .header = "376",
                     .align = C,
                     .width = 830,
                     .shows = columnOf<&CostoRec::Importo>()},
                    {.key = "Data", .header = "378", .align = R, .width = 1400, .shows = columnOf<&CostoRec::Data>()},
                    {.key = "KM", .header = "380", .align = C, .width = 600, .shows = columnOf<&CostoRec::Km>()},
                },
            .needs = Needs::Vehicle,
            .failureSkipped = true,
            .open =
                [](RecordLists& l) {
                    QList<CostoRec> costi;
                    return l.m_host.Sdk().OpenCosti(l.m_host.TargaCorrente(), costi);
                },
            .modoNuovo = &RecordsHost::ModoNuovoCosto,
            .refusal = "E' già in inserimento un costo",
            .show = &RecordLists::showById<&RecordListHooks::ShowCosto>,
        }),

        ListDef(
            {
                .widget = &RecordLists::ListView_SchedeCarburante,
                .name = "ListView_SchedeCarburante",
                .id = columnOf<&SchedaCarburanteRec::IDRifornimento>(),
                .columns =
                    {
                        {.key = "DataRifornimento",
                         .header = "382",
                         .align = R,
                         .width = 1400,
                         .shows = columnOf<&SchedaCarburanteRec::DataRifornimento>()},
                        {.key = "Quantità",
                         .header = "384",
                         .align = R,
                         .width = 600,
                         .shows = columnOf<&SchedaCarburanteRec::Quantita>()},
                        {.key = "Totale",
                         .header = "386",
                         .align = R,
                         .width = 600,
                         .shows = columnOf<&SchedaCarburanteRec::Totale>()},
                        {.key = "Km",
                         .header = "388",
                         .align = C,
                         .width = 600,
                         .shows = columnOf<&SchedaCarburanteRec::Km>()},
                        {.key = "Carburante",
                         .header = "390",
                         .align = L,
                         .width = 1800,
                         .shows = columnOf<&SchedaCarburanteRec::Carburante>()},
                        {.key = "Driver",
                         .header = "525",
                         .align = L,
                         .width = 1800,
                         .shows = columnOf<&SchedaCarburanteRec::Driver>()},
                        {.key = "Supplier",
                         .header = "526",
                         .align = L,
                         .width = 1800,
                         .shows = columnOf<&SchedaCarburanteRec::Supplier>()},
                    },
                .needs = Needs::Vehicle,
                .failureSkipped = true,
                .open =
                    [](RecordLists& l) {
                        QList<SchedaCarburanteRec> schede;
                        return l.m_host.Sdk().OpenSchedeCarburante(l.m_host.TargaCorrente(), schede);
                    },
                .modoNuovo = &RecordsHost::ModoNuovaScheda,
                .refusal = "E' già in inserimento una scheda carburante",
                .show = &RecordLists::showById<&RecordListHooks::ShowSchedaCarburante>,
            }),

        ListDef(
            {
                .widget = &RecordLists::ListView_PartiUsuraRilevamenti,
                .name = "ListView_PartiUsuraRilevamenti",
                .id = columnOf<&RilevamentoParteUsuraRec::IDParteRilevamento>(),
                .columns =
                    {
                        {.key = "Descrizione",
                         .header = "336",
                         .align = L,
                         .width = 2000,
                         .shows = columnOf<&ParteUsuraRec::Descrizione>()},
                        {.key = "KMInizio",
                         .header = "338",
                         .align = R,
                         .width = 1200,
                         .shows = columnOf<&RilevamentoParteUsuraRec::KMInizio>()},
                        {.key = "KMFine",
                         .header = "340",
                         .align = C,
                         .width = 1200,
                         .shows = columnOf<&RilevamentoParteUsuraRec::KMFine>()},
                        // The date of a reading is plain text: the locale's short date.
                        {.key = "Data",
                         .header = "342",
                         .align = R,
                         .width = 1400,
                         .shows = columnOf<&RilevamentoParteUsuraRec::Data>(),
                         .form = CellForm::Plain},
                    },
                .needs = Needs::Nothing,
                .failureSkipped = false,
                .open =
                    [](RecordLists& l) {
                        // The readings of the part named in the wear-part editor; all parts when it is empty.
                        const QString descrizione =
                            l.hooks.DescrizioneParteUsura ? l.hooks.DescrizioneParteUsura() : QString();
                        QList<ParteUsuraRec> parti;
                        bool conRilevamenti = false;
                        return l.m_host.Sdk().OpenPartiUsuraRilevamenti(l.m_host.TargaCorrente(), parti, descrizione,
                                                                        conRilevamenti);
                    },
                .modoNuovo = &RecordsHost::ModoNuovaParteUsura,
                .refusal = "E' già in inserimento una parte usura",
                .show = &RecordLists::showRilevamentoParteUsura,
            }),
    }};
    return table[size_t(which)];
}

RecordLists::RecordLists(RecordsHost& host, QWidget* listsParent, QObject* parent) : QObject(parent), m_host(host) {
    for (int i = 0; i < kRecordListCount; ++i) {
        const auto which = RecordList(i);
        const ListDef& d = def(which);
        ListView* list = makeList(d.name, listsParent);
        this->*d.widget = list;
        connect(list, &ListView::columnClick, this, [this, which](int column) { columnClick(which, column); });
        connect(list, &ListView::itemClick, this, [this, which](int row) { itemClick(which, row); });
    }
}

RecordLists::~RecordLists() {
    // The lists may have been deleted with the tabs they were placed on.
    qDeleteAll(lists());
}

ListView* RecordLists::makeList(const char* name, QWidget* parent) {
    auto* list = new ListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    QFont font(u("Verdana"));
    font.setPointSizeF(8.25);
    list->setFont(font);
    return list;
}

ListView* RecordLists::list(RecordList which) const {
    return (this->*def(which).widget).data();
}

QList<ListView*> RecordLists::lists() const {
    QList<ListView*> all;
    for (int i = 0; i < kRecordListCount; ++i)
        if (ListView* l = list(RecordList(i)))
            all.append(l);
    return all;
}

QString RecordLists::selectedKey(RecordList which) const {
    const ListView* l = list(which);
    return l && l->selectedRow() >= 0 ? l->selectedKey() : QString();
}

qint32 RecordLists::selectedId(RecordList which) const {
    const QString key = selectedKey(which);
    return key.isEmpty() ? 0 : ParseID(key);
}

// --- columns ---

void RecordLists::initColumns(RecordList which, ListView& list) {
    buildColumns(list, def(which).columnSet);
}

void RecordLists::InitColumnsAttivitaProgrammate(ListView& list) {
    initColumns(RecordList::AttivitaProgrammate, list);
}
void RecordLists::InitColumnsRilevamentiKM(ListView& list) {
    initColumns(RecordList::RilevamentiKM, list);
}
void RecordLists::InitColumnsPartiUsuraRilevamenti(ListView& list) {
    initColumns(RecordList::PartiUsuraRilevamenti, list);
}
void RecordLists::InitColumnsScadenzeData(ListView& list) {
    initColumns(RecordList::ScadenzeData, list);
}
void RecordLists::InitColumnsScadenzeKM(ListView& list) {
    initColumns(RecordList::ScadenzeKM, list);
}
void RecordLists::InitColumnsCosti(ListView& list) {
    initColumns(RecordList::Costi, list);
}
void RecordLists::InitColumnsSchedeCarburante(ListView& list) {
    initColumns(RecordList::SchedeCarburante, list);
}

void RecordLists::InitAllColumns() {
    for (int i = 0; i < kRecordListCount; ++i)
        if (ListView* l = list(RecordList(i)))
            initColumns(RecordList(i), *l);
}

void RecordLists::columnClick(RecordList which, int column) {
    if (ListView* l = list(which))
        sortByColumn(*l, column, def(which).columnSet);
}

void RecordLists::ListView_AttivitaProgrammate_ColumnClick(int column) {
    columnClick(RecordList::AttivitaProgrammate, column);
}
void RecordLists::ListView_RilevamentiKM_ColumnClick(int column) {
    columnClick(RecordList::RilevamentiKM, column);
}
void RecordLists::ListView_PartiUsuraRilevamenti_ColumnClick(int column) {
    columnClick(RecordList::PartiUsuraRilevamenti, column);
}
void RecordLists::ListView_ScadenzeData_ColumnClick(int column) {
    columnClick(RecordList::ScadenzeData, column);
}
void RecordLists::ListView_ScadenzeKM_ColumnClick(int column) {
    columnClick(RecordList::ScadenzeKM, column);
}
void RecordLists::ListView_Costi_ColumnClick(int column) {
    columnClick(RecordList::Costi, column);
}
void RecordLists::ListView_SchedeCarburante_ColumnClick(int column) {
    columnClick(RecordList::SchedeCarburante, column);
}

// --- row clicks ---

bool RecordLists::refusedWhileNew(RecordList which) {
    const ListDef& d = def(which);
    if (!(m_host.*d.modoNuovo))
        return false;
    // The editor keeps the new record being typed.
    ShowPopUpMessage(u(d.refusal), 10, 0);
    return true;
}

void RecordLists::itemClick(RecordList which, int row) {
    ListView* l = list(which);
    if (!l || refusedWhileNew(which))
        return;
    const qint32 id = ParseID(l->itemKey(row));
    const QString text = l->itemText(row, 0);
    // A failure of the editor must not leave through the list's signal.
    try {
        (this->*def(which).show)(id, text);
    } catch (const DataError& e) {
        ShowPopUpMessage(e.description(), 10, 1);
    }
}

template <std::function<void(qint32)> RecordListHooks::*Show> void RecordLists::showById(qint32 id, const QString&) {
    if (hooks.*Show)
        (hooks.*Show)(id);
}

void RecordLists::showAttivitaScadenza(qint32 id, const QString& targa) {
    // The row's own text is its vehicle's plate, which may not be the current one.
    if (hooks.ShowAttivitaScadenza)
        hooks.ShowAttivitaScadenza(id, targa);
}

void RecordLists::showRilevamentoParteUsura(qint32 id, const QString&) {
    if (GetSelectedParteUsuraID() == 0)
        return;
    // Each step that fails is skipped: an unread record stays empty for the steps after it.
    RilevamentoParteUsuraRec rilevamento;
    ParteUsuraRec parte;
    skipOnDataError([&] { rilevamento = m_host.Sdk().ReadRilevamentoParteUsura(id); });
    skipOnDataError([&] { parte = m_host.Sdk().ReadParteUsura(rilevamento.IDParte, false); });
    if (hooks.ShowRilevamentoParteUsura)
        skipOnDataError([&] {
            hooks.ShowRilevamentoParteUsura(parte.Descrizione, QString::number(rilevamento.KMInizio),
                                            QString::number(rilevamento.KMFine), rilevamento.Data);
        });
}

void RecordLists::ListView_AttivitaProgrammate_ItemClick(int row) {
    itemClick(RecordList::AttivitaProgrammate, row);
}
void RecordLists::ListView_RilevamentiKM_ItemClick(int row) {
    itemClick(RecordList::RilevamentiKM, row);
}
void RecordLists::ListView_PartiUsuraRilevamenti_ItemClick(int row) {
    itemClick(RecordList::PartiUsuraRilevamenti, row);
}
void RecordLists::ListView_ScadenzeData_ItemClick(int row) {
    itemClick(RecordList::ScadenzeData, row);
}
void RecordLists::ListView_ScadenzeKM_ItemClick(int row) {
    itemClick(RecordList::ScadenzeKM, row);
}
void RecordLists::ListView_Costi_ItemClick(int row) {
    itemClick(RecordList::Costi, row);
}
void RecordLists::ListView_SchedeCarburante_ItemClick(int row) {
    itemClick(RecordList::SchedeCarburante, row);
}

qint32 RecordLists::GetSelectedParteUsuraID() const {
    return selectedId(RecordList::PartiUsuraRilevamenti);
}

// --- loading ---

void RecordLists::RefreshDatiVeicolo() {
    if (m_host.TargaCorrente().isEmpty())
        return;
    BarRefreshAttivita();
    BarRefreshCosti();
    LoadRilevamentiKM();
    LoadSchedeCarburante();
    LoadAttivitaProgrammate();
    LoadScadenze();
    LoadCosti();
    LoadPartiUsuraRilevamenti();
}

void RecordLists::BarRefreshAttivita() {
    if (hooks.BarInitAttivita)
        hooks.BarInitAttivita();
}

void RecordLists::BarRefreshCosti() {
    if (hooks.BarInitCosti)
        hooks.BarInitCosti();
}

void RecordLists::load(RecordList which) {
    const ListDef& d = def(which);
    const bool noVehicle = m_host.TargaCorrente().isEmpty();
    if ((d.needs == Needs::Vehicle && noVehicle) ||
        (d.needs == Needs::VehicleOrAllVehicles && noVehicle && !m_host.ScadenzeTuttiVeicoli))
        return;
    ListView* l = list(which);
    if (!l)
        return;
    // Asking and filling are one step: when the data component fails the list keeps its rows.
    const auto step = [&] {
        const Recordset rs = d.open(*this);
        fill(*l, &rs, d.fill);
    };
    if (d.failureSkipped)
        skipOnDataError(step);
    else
        step();
    if (d.drawsKmChart && hooks.DrawKmChart)
        skipOnDataError([&] { hooks.DrawKmChart(); });
    if (d.drawsKmChart && hooks.ShowKmVeicolo)
        skipOnDataError([&] { hooks.ShowKmVeicolo(); });
}

void RecordLists::LoadRilevamentiKM() {
    load(RecordList::RilevamentiKM);
}
void RecordLists::LoadSchedeCarburante() {
    load(RecordList::SchedeCarburante);
}
void RecordLists::LoadAttivitaProgrammate() {
    load(RecordList::AttivitaProgrammate);
}
void RecordLists::LoadScadenze() {
    // Two steps: a failure for the first list does not stop the second. Each asks with the plate
    // current when it runs.
    load(RecordList::ScadenzeData);
    load(RecordList::ScadenzeKM);
}
void RecordLists::LoadCosti() {
    load(RecordList::Costi);
}
void RecordLists::LoadPartiUsuraRilevamenti() {
    load(RecordList::PartiUsuraRilevamenti);
}

// --- filling ---

void RecordLists::FillListViewAttivitaProgrammate(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::AttivitaProgrammate).fill);
}
void RecordLists::FillListViewRilevamentiKM(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::RilevamentiKM).fill);
}
void RecordLists::FillListViewScadenzeData(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::ScadenzeData).fill);
}
void RecordLists::FillListViewScadenzeKM(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::ScadenzeKM).fill);
}
void RecordLists::FillListViewCosti(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::Costi).fill);
}
void RecordLists::FillListViewSchedeCarburante(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::SchedeCarburante).fill);
}
void RecordLists::FillListViewPartiUsuraRilevamenti(ListView& list, const Recordset& rs) {
    fill(list, &rs, def(RecordList::PartiUsuraRilevamenti).fill);
}

namespace {

struct FillFailed {};

} // namespace

void RecordLists::fill(ListView& list, const Recordset* rs, const FillDef& def) {
    const quint64 generation = ++m_fills[&list];
    // The rows are gathered here and handed to the list at once, also those read before a
    // failure: one reset of the list instead of a change reported for every cell.
    std::vector<RowsModel::Row> rows;
    std::shared_ptr<RecordListSource> source;
    try {
        list.clearItems();
        // No recordset: the list ends empty and visible, as after any failed fill.
        if (!rs || !rs->isOpen())
            throw FillFailed{};
        const qint32 count = rs->RecordCount();
        if (count == 0) {
            list.hide();
            return;
        }
        if (count > kRigheSenzaBlocco) {
            list.hide();
            LockUpdate(&list, true);
            QCoreApplication::processEvents();
            // A fill started meanwhile (another vehicle loaded by a click) has emptied and filled
            // the list already, shown or hidden it: these rows are out of date.
            if (m_fills.value(&list) != generation) {
                if (LockedWindow() == &list)
                    LockUpdate(&list, false);
                return;
            }
        }

        // Where each cell comes from and goes to is the same for every row: look the fields and
        // the columns up once.
        QList<qint32> columns;
        QList<int> fields;
        columns.reserve(qsizetype(def.cells.size()));
        fields.reserve(qsizetype(def.cells.size()));
        std::size_t width = 1;
        for (const CellDef& cell : def.cells) {
            const qint32 column = GetColumnIndex(list, cell.key);
            columns.append(column < list.columnCount() ? column : 9999);
            if (column < list.columnCount())
                width = std::max(width, std::size_t(column) + 1);
            fields.append(rs->fieldIndex(cell.field));
        }
        const int textField = rs->fieldIndex(def.textField);
        const int idField = rs->fieldIndex(def.idField);

        // Every field there and each column filled by one field: the list keeps the recordset and
        // makes a cell's text when it is shown (RecordListSource), the rows up to the first without
        // its own text or with the key of a row before.
        std::vector<RecordListSource::Item> items(width);
        bool sourced = textField >= 0 && idField >= 0;
        items[0] = {textField, def.textIsDate ? CellForm::Date : CellForm::Plain, tables::Stored::Text};
        for (std::size_t i = 0; i < def.cells.size() && sourced; ++i) {
            const qint32 column = columns.at(qsizetype(i));
            if (fields.at(qsizetype(i)) < 0)
                sourced = false;
            else if (column != 9999 && items[std::size_t(column)].field >= 0)
                sourced = false; // a column filled twice (or the row's own text)
            else if (column != 9999)
                items[std::size_t(column)] = {fields.at(qsizetype(i)), def.cells[i].form, def.cells[i].kind};
        }
        if (sourced) {
            qint32 textGroupCount = 0;
            std::vector<qint32> textGroups = rs->cellGroups(textField, textGroupCount);
            std::vector<signed char> textNull(std::size_t(textGroupCount), -1);
            std::vector<qint32> ids;
            ids.reserve(std::size_t(count));
            QSet<qint32> seen;
            seen.reserve(count);
            for (qint32 r = 0; r < count; ++r) {
                signed char& null = textNull[std::size_t(textGroups[std::size_t(r)])];
                if (null < 0)
                    null = rs->at(r, textField).isNull() ? 1 : 0;
                const qint32 id = qint32(rs->at(r, idField).toLongLong());
                if (null || seen.contains(id))
                    break;
                seen.insert(id);
                ids.push_back(id);
            }
            rows.resize(ids.size());
            for (std::size_t r = 0; r < rows.size(); ++r)
                rows[r].source = qint32(r);
            source = std::make_shared<RecordListSource>(*rs, std::move(items), std::move(ids), std::move(textGroups),
                                                        textGroupCount);
        } else {
            // A field the recordset lacks is asked for by name, which fails as it always did.
            auto value = [](const Recordset& cur, int index, const QString& name) {
                return index >= 0 ? cur.value(index) : cur.field(name);
            };

            // A cell equal to the one above it in its column (a sorted list repeats its days, vehicles
            // and amounts row after row) shares that cell's text: it is neither read nor formatted again.
            struct Shown {
                bool null = true;
                QString text;
            };
            std::vector<Shown> above(def.cells.size() + 1);
            // Walk a copy: the caller's recordset is not moved.
            Recordset cur = *rs;
            auto shown = [&](std::size_t slot, int index, const QString& name, CellForm form,
                             tables::Stored kind) -> const Shown& {
                Shown& s = above[slot];
                const qint32 row = cur.AbsolutePosition();
                if (index < 0 || row == 0 || !cur.sameCell(row, row - 1, index)) {
                    const QVariant v = value(cur, index, name);
                    s.null = v.isNull();
                    s.text = s.null ? QString() : cellText(v, form, kind);
                }
                return s;
            };

            QSet<QString> keys;
            keys.reserve(count);
            rows.reserve(std::size_t(count));
            cur.MoveFirst();
            while (!cur.Eof()) {
                const Shown& text = shown(def.cells.size(), textField, def.textField,
                                          def.textIsDate ? CellForm::Date : CellForm::Plain, tables::Stored::Text);
                if (text.null)
                    throw FillFailed{};
                RowsModel::Row row{MakeID(qint32(value(cur, idField, def.idField).toLongLong())), {}};
                if (keys.contains(row.key))
                    throw FillFailed{}; // a second row with the same record key
                keys.insert(row.key);
                row.cells.resize(width);
                row.cells[0] = text.text;
                rows.push_back(std::move(row));
                std::vector<QString>& cells = rows.back().cells;
                for (std::size_t i = 0; i < def.cells.size(); ++i) {
                    const CellDef& cell = def.cells[i];
                    const Shown& v = shown(i, fields.at(qsizetype(i)), cell.field, cell.form, cell.kind);
                    if (v.null || columns.at(qsizetype(i)) == 9999)
                        continue;
                    cells[std::size_t(columns.at(qsizetype(i)))] = v.text;
                }
                cur.MoveNext();
            }
        }
    } catch (const FillFailed&) {
    } catch (const DataError&) {
        // From the recordset: a missing field.
    }
    if (!rows.empty())
        list.setItems(std::move(rows), std::move(source));
    list.show();
    LockUpdate(&list, false);
}
