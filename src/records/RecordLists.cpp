#include "records/RecordLists.h"

#include "frame/FunzioniVeltranova.h"
#include "frame/ListViewHandling.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/DataError.h"
#include "interfaces/Records.h"
#include "interfaces/Recordset.h"
#include "interfaces/VeltranovaSDK.h"
#include "platform/ListView.h"
#include "records/RecordListColumns.h"
#include "records/RecordListFill.h"
#include "records/RecordsHost.h"

#include <QCoreApplication>
#include <QFont>

#include <exception>

using namespace records;

namespace {

// Lists of more than this many rows are filled hidden and with their redraw locked.
constexpr qint32 kRigheSenzaBlocco = 10;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

RecordLists::RecordLists(RecordsHost& host, QWidget* listsParent, QObject* parent) : QObject(parent), m_host(host) {
    ListView_AttivitaProgrammate = makeList("ListView_AttivitaProgrammate", listsParent);
    ListView_RilevamentiKM = makeList("ListView_RilevamentiKM", listsParent);
    ListView_ScadenzeData = makeList("ListView_ScadenzeData", listsParent);
    ListView_ScadenzeKM = makeList("ListView_ScadenzeKM", listsParent);
    ListView_Costi = makeList("ListView_Costi", listsParent);
    ListView_SchedeCarburante = makeList("ListView_SchedeCarburante", listsParent);
    ListView_PartiUsuraRilevamenti = makeList("ListView_PartiUsuraRilevamenti", listsParent);

    connect(ListView_AttivitaProgrammate, &ListView::columnClick, this,
            &RecordLists::ListView_AttivitaProgrammate_ColumnClick);
    connect(ListView_RilevamentiKM, &ListView::columnClick, this, &RecordLists::ListView_RilevamentiKM_ColumnClick);
    connect(ListView_PartiUsuraRilevamenti, &ListView::columnClick, this,
            &RecordLists::ListView_PartiUsuraRilevamenti_ColumnClick);
    connect(ListView_ScadenzeData, &ListView::columnClick, this, &RecordLists::ListView_ScadenzeData_ColumnClick);
    connect(ListView_ScadenzeKM, &ListView::columnClick, this, &RecordLists::ListView_ScadenzeKM_ColumnClick);
    connect(ListView_Costi, &ListView::columnClick, this, &RecordLists::ListView_Costi_ColumnClick);
    connect(ListView_SchedeCarburante, &ListView::columnClick, this,
            &RecordLists::ListView_SchedeCarburante_ColumnClick);

    connect(ListView_AttivitaProgrammate, &ListView::itemClick, this,
            &RecordLists::ListView_AttivitaProgrammate_ItemClick);
    connect(ListView_RilevamentiKM, &ListView::itemClick, this, &RecordLists::ListView_RilevamentiKM_ItemClick);
    connect(ListView_PartiUsuraRilevamenti, &ListView::itemClick, this,
            &RecordLists::ListView_PartiUsuraRilevamenti_ItemClick);
    connect(ListView_ScadenzeData, &ListView::itemClick, this, &RecordLists::ListView_ScadenzeData_ItemClick);
    connect(ListView_ScadenzeKM, &ListView::itemClick, this, &RecordLists::ListView_ScadenzeKM_ItemClick);
    connect(ListView_Costi, &ListView::itemClick, this, &RecordLists::ListView_Costi_ItemClick);
    connect(ListView_SchedeCarburante, &ListView::itemClick, this, &RecordLists::ListView_SchedeCarburante_ItemClick);
}

RecordLists::~RecordLists() {
    // The lists may have been deleted with the tabs they were placed on.
    for (ListView* list : {ListView_AttivitaProgrammate.data(), ListView_RilevamentiKM.data(),
                           ListView_ScadenzeData.data(), ListView_ScadenzeKM.data(), ListView_Costi.data(),
                           ListView_SchedeCarburante.data(), ListView_PartiUsuraRilevamenti.data()})
        delete list;
}

ListView* RecordLists::makeList(const char* name, QWidget* parent) {
    auto* list = new ListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    QFont font(u("Verdana"));
    font.setPointSizeF(8.25);
    list->setFont(font);
    return list;
}

// --- columns ---

void RecordLists::InitColumnsAttivitaProgrammate(ListView& list) {
    buildColumns(list, columnsAttivitaProgrammate());
}
void RecordLists::InitColumnsRilevamentiKM(ListView& list) {
    buildColumns(list, columnsRilevamentiKM());
}
void RecordLists::InitColumnsPartiUsuraRilevamenti(ListView& list) {
    buildColumns(list, columnsPartiUsuraRilevamenti());
}
void RecordLists::InitColumnsScadenzeData(ListView& list) {
    buildColumns(list, columnsScadenzeData());
}
void RecordLists::InitColumnsScadenzeKM(ListView& list) {
    buildColumns(list, columnsScadenzeKM());
}
void RecordLists::InitColumnsCosti(ListView& list) {
    buildColumns(list, columnsCosti());
}
void RecordLists::InitColumnsSchedeCarburante(ListView& list) {
    buildColumns(list, columnsSchedeCarburante());
}

void RecordLists::InitAllColumns() {
    InitColumnsAttivitaProgrammate(*ListView_AttivitaProgrammate);
    InitColumnsRilevamentiKM(*ListView_RilevamentiKM);
    InitColumnsScadenzeData(*ListView_ScadenzeData);
    InitColumnsScadenzeKM(*ListView_ScadenzeKM);
    InitColumnsCosti(*ListView_Costi);
    InitColumnsSchedeCarburante(*ListView_SchedeCarburante);
    InitColumnsPartiUsuraRilevamenti(*ListView_PartiUsuraRilevamenti);
}

void RecordLists::ListView_AttivitaProgrammate_ColumnClick(int column) {
    sortByColumn(*ListView_AttivitaProgrammate, column, sortKeysAttivitaProgrammate());
}
void RecordLists::ListView_RilevamentiKM_ColumnClick(int column) {
    sortByColumn(*ListView_RilevamentiKM, column, sortKeysRilevamentiKM());
}
void RecordLists::ListView_PartiUsuraRilevamenti_ColumnClick(int column) {
    sortByColumn(*ListView_PartiUsuraRilevamenti, column, sortKeysPartiUsuraRilevamenti());
}
void RecordLists::ListView_ScadenzeData_ColumnClick(int column) {
    sortByColumn(*ListView_ScadenzeData, column, sortKeysScadenzeData());
}
void RecordLists::ListView_ScadenzeKM_ColumnClick(int column) {
    sortByColumn(*ListView_ScadenzeKM, column, sortKeysScadenzeKM());
}
void RecordLists::ListView_Costi_ColumnClick(int column) {
    sortByColumn(*ListView_Costi, column, sortKeysCosti());
}
void RecordLists::ListView_SchedeCarburante_ColumnClick(int column) {
    sortByColumn(*ListView_SchedeCarburante, column, sortKeysSchedeCarburante());
}

// --- row clicks ---

void RecordLists::itemClick(ListView* list, int row, bool modoNuovo, const char* refusal,
                            const std::function<void(qint32 id, const QString& text)>& action) {
    if (modoNuovo) {
        ShowPopUpMessage(u(refusal), 10, 0);
        return;
    }
    const qint32 id = ParseID(list->itemKey(row));
    const QString text = list->itemText(row, 0);
    // A failure of the editor must not leave through the list's signal.
    try {
        action(id, text);
    } catch (const DataError& e) {
        ShowPopUpMessage(e.description(), 10, 1);
    }
}

void RecordLists::ListView_AttivitaProgrammate_ItemClick(int row) {
    itemClick(ListView_AttivitaProgrammate, row, m_host.ModoNuovaAttivita,
              "E' già in inserimento una attività programmata", [this](qint32 id, const QString&) {
                  if (hooks.ShowAttivita)
                      hooks.ShowAttivita(id);
              });
}

void RecordLists::ListView_RilevamentiKM_ItemClick(int row) {
    itemClick(ListView_RilevamentiKM, row, m_host.ModoNuovoRilevamento, "E' già in inserimento un rilevamento",
              [this](qint32 id, const QString&) {
                  if (hooks.ShowRilevamentoKM)
                      hooks.ShowRilevamentoKM(id);
              });
}

void RecordLists::ListView_Costi_ItemClick(int row) {
    itemClick(ListView_Costi, row, m_host.ModoNuovoCosto, "E' già in inserimento un costo",
              [this](qint32 id, const QString&) {
                  if (hooks.ShowCosto)
                      hooks.ShowCosto(id);
              });
}

void RecordLists::ListView_SchedeCarburante_ItemClick(int row) {
    itemClick(ListView_SchedeCarburante, row, m_host.ModoNuovaScheda, "E' già in inserimento una scheda carburante",
              [this](qint32 id, const QString&) {
                  if (hooks.ShowSchedaCarburante)
                      hooks.ShowSchedaCarburante(id);
              });
}

void RecordLists::ListView_ScadenzeData_ItemClick(int row) {
    // The row's own text is its vehicle's plate.
    itemClick(ListView_ScadenzeData, row, m_host.ModoNuovaAttivita, "E' già in inserimento una attività programmata",
              [this](qint32 id, const QString& targa) {
                  if (hooks.ShowAttivitaScadenza)
                      hooks.ShowAttivitaScadenza(id, targa);
              });
}

void RecordLists::ListView_ScadenzeKM_ItemClick(int row) {
    itemClick(ListView_ScadenzeKM, row, m_host.ModoNuovaAttivita, "E' già in inserimento una attività programmata",
              [this](qint32 id, const QString& targa) {
                  if (hooks.ShowAttivitaScadenza)
                      hooks.ShowAttivitaScadenza(id, targa);
              });
}

qint32 RecordLists::GetSelectedParteUsuraID() const {
    if (!ListView_PartiUsuraRilevamenti || ListView_PartiUsuraRilevamenti->selectedRow() < 0)
        return 0;
    return ParseID(ListView_PartiUsuraRilevamenti->selectedKey());
}

void RecordLists::ListView_PartiUsuraRilevamenti_ItemClick(int row) {
    if (m_host.ModoNuovaParteUsura) {
        ShowPopUpMessage(u("E' già in inserimento una parte usura"), 10, 0);
        return;
    }
    if (GetSelectedParteUsuraID() == 0)
        return;
    // Each step that fails is skipped: an unread record stays empty for the steps after it.
    RilevamentoParteUsuraRec rilevamento;
    ParteUsuraRec parte;
    const qint32 id = ParseID(ListView_PartiUsuraRilevamenti->itemKey(row));
    skipOnDataError([&] { rilevamento = m_host.Sdk().ReadRilevamentoParteUsura(id); });
    skipOnDataError([&] { parte = m_host.Sdk().ReadParteUsura(rilevamento.IDParte, false); });
    if (hooks.ShowRilevamentoParteUsura)
        skipOnDataError([&] {
            hooks.ShowRilevamentoParteUsura(parte.Descrizione, QString::number(rilevamento.KMInizio),
                                            QString::number(rilevamento.KMFine), rilevamento.Data);
        });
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

void RecordLists::fillFromCall(ListView* list, const std::function<Recordset()>& open,
                               void (RecordLists::*filler)(ListView&, const Recordset&)) {
    // Asking and filling are one step: when the data component fails the list keeps its rows.
    skipOnDataError([&] {
        const Recordset rs = open();
        (this->*filler)(*list, rs);
    });
}

void RecordLists::LoadRilevamentiKM() {
    const QString targa = m_host.TargaCorrente();
    if (targa.isEmpty())
        return;
    fillFromCall(
        ListView_RilevamentiKM,
        [&] {
            QList<RilevamentoKMRec> rilevamenti;
            return m_host.Sdk().OpenRilevamentiKM(targa, rilevamenti);
        },
        &RecordLists::FillListViewRilevamentiKM);
    if (hooks.DrawKmChart)
        skipOnDataError([&] { hooks.DrawKmChart(); });
}

void RecordLists::LoadSchedeCarburante() {
    const QString targa = m_host.TargaCorrente();
    if (targa.isEmpty())
        return;
    fillFromCall(
        ListView_SchedeCarburante,
        [&] {
            QList<SchedaCarburanteRec> schede;
            return m_host.Sdk().OpenSchedeCarburante(targa, schede);
        },
        &RecordLists::FillListViewSchedeCarburante);
}

void RecordLists::LoadAttivitaProgrammate() {
    const QString targa = m_host.TargaCorrente();
    if (targa.isEmpty())
        return;
    fillFromCall(
        ListView_AttivitaProgrammate,
        [&] {
            QList<AttivitaRec> attivita;
            const bool premuto = hooks.AttivitaSvoltePremuto && hooks.AttivitaSvoltePremuto();
            return m_host.Sdk().OpenAttivitaProgrammate(targa, attivita, premuto, premuto);
        },
        &RecordLists::FillListViewAttivitaProgrammate);
}

void RecordLists::LoadScadenze() {
    QString targa = m_host.TargaCorrente();
    const bool tutti = m_host.ScadenzeTuttiVeicoli;
    if (targa.isEmpty() && !tutti)
        return;
    FiltroDataRec filtro;
    filtro.Attivo = false;
    filtro.DataInizio = values::kEmptyDate;
    filtro.DataFine = values::kEmptyDate;
    // Two steps: a failure for the first list does not stop the second.
    fillFromCall(
        ListView_ScadenzeData, [&] { return m_host.Sdk().OpenScadenzeData(tutti, filtro, targa); },
        &RecordLists::FillListViewScadenzeData);
    fillFromCall(
        ListView_ScadenzeKM, [&] { return m_host.Sdk().OpenScadenzeKM(tutti, filtro, targa); },
        &RecordLists::FillListViewScadenzeKM);
}

void RecordLists::LoadCosti() {
    const QString targa = m_host.TargaCorrente();
    if (targa.isEmpty())
        return;
    fillFromCall(
        ListView_Costi,
        [&] {
            QList<CostoRec> costi;
            return m_host.Sdk().OpenCosti(targa, costi);
        },
        &RecordLists::FillListViewCosti);
}

void RecordLists::LoadPartiUsuraRilevamenti() {
    // No plate test and no catch: the callers test the plate and handle the failure.
    const QString descrizione = hooks.DescrizioneParteUsura ? hooks.DescrizioneParteUsura() : QString();
    QList<ParteUsuraRec> parti;
    bool conRilevamenti = false;
    const Recordset rs =
        m_host.Sdk().OpenPartiUsuraRilevamenti(m_host.TargaCorrente(), parti, descrizione, conRilevamenti);
    FillListViewPartiUsuraRilevamenti(*ListView_PartiUsuraRilevamenti, rs);
}

// --- filling ---

void RecordLists::FillListViewAttivitaProgrammate(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillAttivitaProgrammate());
}
void RecordLists::FillListViewRilevamentiKM(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillRilevamentiKM());
}
void RecordLists::FillListViewScadenzeData(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillScadenzeData());
}
void RecordLists::FillListViewScadenzeKM(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillScadenzeKM());
}
void RecordLists::FillListViewCosti(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillCosti());
}
void RecordLists::FillListViewSchedeCarburante(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillSchedeCarburante());
}
void RecordLists::FillListViewPartiUsuraRilevamenti(ListView& list, const Recordset& rs) {
    fill(list, &rs, fillPartiUsuraRilevamenti());
}

namespace {

struct FillFailed {};

} // namespace

void RecordLists::fill(ListView& list, const Recordset* rs, const FillDef& def) {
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
        }

        // Where each cell goes is the same for every row: look the columns up once.
        QList<qint32> columns;
        columns.reserve(qsizetype(def.cells.size()));
        for (const CellDef& cell : def.cells)
            columns.append(GetColumnIndex(list, cell.key));

        // Walk a copy: the caller's recordset is not moved.
        Recordset cur = *rs;
        cur.MoveFirst();
        while (!cur.Eof()) {
            const QVariant text = cur.field(def.textField);
            if (text.isNull())
                throw FillFailed{};
            const QString key = MakeID(qint32(cur.field(def.idField).toLongLong()));
            const int row = list.addItem(key, cellText(text, def.textIsDate ? CellForm::Date : CellForm::Plain));
            if (row < 0)
                throw FillFailed{}; // a second row with the same record key
            for (std::size_t i = 0; i < def.cells.size(); ++i) {
                const CellDef& cell = def.cells[i];
                const QVariant v = cur.field(cell.field);
                if (v.isNull() || columns.at(qsizetype(i)) == 9999)
                    continue;
                list.setItemText(row, columns.at(qsizetype(i)), cellText(v, cell.form));
            }
            cur.MoveNext();
        }
    } catch (const FillFailed&) {
    } catch (const std::exception&) {
        // DataError from the recordset (a missing field) or anything the list raises.
    }
    list.show();
    LockUpdate(&list, false);
}
