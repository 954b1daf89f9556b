#pragma once

// The seven record lists of the main window: their columns, header-click sorting, row clicks
// handed to the editors, and their loading from the data component for the current vehicle.
//
// Each list is described once, in one table (RecordLists.cpp): its widget, columns (key, header
// message, alignment, width, sort type), the data-component call that loads it and when that
// call is made, how a recordset row becomes a list row, the new-record state that refuses its row
// clicks and what a row click shows. The named loaders, fillers, column builders and click
// handlers below all run that one table-driven code.
//
// The main window owns one RecordLists, places the seven list widgets on its tabs and calls the
// column builders, loaders and RefreshDatiVeicolo. The editors, picker bars and odometer chart
// are reached through `hooks`, which do nothing until they are set.
//
// Failures (DataError): the column builders, the header clicks and the wear-part row click skip
// a failing step; LoadRilevamentiKM, LoadSchedeCarburante, LoadCosti, LoadAttivitaProgrammate and
// LoadScadenze skip a failing data-component call (the list keeps its rows); a filler that fails
// keeps the rows it added and ends like a completed fill, without a message.
// LoadPartiUsuraRilevamenti and RefreshDatiVeicolo let the error through to their caller.
//
// A fill of more than 10 rows lets pending window events run once before its first row. When
// one of them fills the same list again (a click that loads another vehicle), the older fill
// gives up: a list never ends with rows of two fills.

#include "interfaces/values/Values.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ListView;
class Recordset;
class RecordsHost;
class QWidget;

namespace records {
struct FillDef;
struct ListDef;
} // namespace records

// The seven lists, in the order the window builds their columns.
enum class RecordList {
    AttivitaProgrammate,
    RilevamentiKM,
    ScadenzeData,
    ScadenzeKM,
    Costi,
    SchedeCarburante,
    PartiUsuraRilevamenti,
};
inline constexpr int kRecordListCount = 7;

// What the lists call outside themselves. Every member may stay empty: nothing is done then, and
// the two state readers answer false and "".
struct RecordListHooks {
    // Editors: show the record with this id (read from the clicked row's record key).
    std::function<void(qint32 id)> ShowAttivita;
    std::function<void(qint32 id)> ShowRilevamentoKM;
    std::function<void(qint32 id)> ShowCosto;
    std::function<void(qint32 id)> ShowSchedaCarburante;
    // A deadline row: the activity `id` of vehicle `targa` (which may not be the current one).
    std::function<void(qint32 id, const QString& targa)> ShowAttivitaScadenza;
    // The wear-part editor shows a reading: description box, km start and km end boxes (decimal
    // digits) and date picker, then puts the focus on the km start box.
    std::function<void(const QString& descrizione, const QString& kmInizio, const QString& kmFine, values::Date data)>
        ShowRilevamentoParteUsura;

    // The odometer chart, redrawn after every load of the odometer list, and the window's
    // captions, which name the km of the last reading.
    std::function<void()> DrawKmChart;
    std::function<void()> ShowKmVeicolo;
    // The activity-type and cost-type picker bars, rebuilt at every refresh.
    std::function<void()> BarInitAttivita;
    std::function<void()> BarInitCosti;

    // Whether the activities toggle button is down (list only the activities not yet done).
    std::function<bool()> AttivitaSvoltePremuto;
    // The text of the wear-part editor's description box ("" lists the readings of every part).
    std::function<QString()> DescrizioneParteUsura;
};

class RecordLists : public QObject {
    Q_OBJECT

public:
    // The lists are made as children of `listsParent` (the main window moves them to its tabs).
    explicit RecordLists(RecordsHost& host, QWidget* listsParent = nullptr, QObject* parent = nullptr);
    ~RecordLists() override;

    RecordListHooks hooks;

    // The seven lists, named as their objectName (used by the saved column layouts).
    QPointer<ListView> ListView_AttivitaProgrammate;
    QPointer<ListView> ListView_RilevamentiKM;
    QPointer<ListView> ListView_ScadenzeData;
    QPointer<ListView> ListView_ScadenzeKM;
    QPointer<ListView> ListView_Costi;
    QPointer<ListView> ListView_SchedeCarburante;
    QPointer<ListView> ListView_PartiUsuraRilevamenti;

    // Column builders: clickable headers, every column removed and the list's set added with
    // the header texts of the current language. Rows already listed keep their cells; a list that
    // already has this set keeps the user's widths, alignments and column order.
    void InitColumnsAttivitaProgrammate(ListView& list);
    void InitColumnsRilevamentiKM(ListView& list);
    void InitColumnsPartiUsuraRilevamenti(ListView& list);
    void InitColumnsScadenzeData(ListView& list);
    void InitColumnsScadenzeKM(ListView& list);
    void InitColumnsCosti(ListView& list);
    void InitColumnsSchedeCarburante(ListView& list);
    // All seven, in the order of the window's load.
    void InitAllColumns();

    // Reloads every list of the current vehicle (nothing without one): the picker bars, then the
    // odometer, fuel, activity, deadline, cost and wear-part lists.
    void RefreshDatiVeicolo();
    void BarRefreshAttivita();
    void BarRefreshCosti();

    void LoadRilevamentiKM();
    void LoadSchedeCarburante();
    void LoadAttivitaProgrammate();
    void LoadScadenze();
    void LoadCosti();
    void LoadPartiUsuraRilevamenti();

    // Fillers: empty the list and add one row per record of `rs`, keyed "ID:" + id.
    void FillListViewAttivitaProgrammate(ListView& list, const Recordset& rs);
    void FillListViewRilevamentiKM(ListView& list, const Recordset& rs);
    void FillListViewScadenzeData(ListView& list, const Recordset& rs);
    void FillListViewScadenzeKM(ListView& list, const Recordset& rs);
    void FillListViewCosti(ListView& list, const Recordset& rs);
    void FillListViewSchedeCarburante(ListView& list, const Recordset& rs);
    void FillListViewPartiUsuraRilevamenti(ListView& list, const Recordset& rs);

    // Id of the selected wear-part reading (its record key), 0 when none is selected.
    qint32 GetSelectedParteUsuraID() const;

    // --- one list, as its editor reaches it ---
    ListView* list(RecordList which) const;
    // The seven lists in the order of RecordList; a list already deleted is left out.
    QList<ListView*> lists() const;
    // Record key and id of the list's selected row; "" and 0 when no row is selected.
    QString selectedKey(RecordList which) const;
    qint32 selectedId(RecordList which) const;
    // Loads that list alone for the current vehicle, by its loader's rules (when it asks the data
    // component, and whether a failure is skipped or reaches the caller).
    void load(RecordList which);
    // True, and the list's refusal notice shown, while its editor holds a new record; a row
    // click on the list is refused then.
    bool refusedWhileNew(RecordList which);

    // Header clicks: sort by the column, ascending first, then alternating.
    void ListView_AttivitaProgrammate_ColumnClick(int column);
    void ListView_RilevamentiKM_ColumnClick(int column);
    void ListView_PartiUsuraRilevamenti_ColumnClick(int column);
    void ListView_ScadenzeData_ColumnClick(int column);
    void ListView_ScadenzeKM_ColumnClick(int column);
    void ListView_Costi_ColumnClick(int column);
    void ListView_SchedeCarburante_ColumnClick(int column);

    // Row clicks: refused with a notice while the editor holds a new record, else the row's
    // record goes to its editor. A data-component error that reaches a row click is shown as an
    // error popup.
    void ListView_AttivitaProgrammate_ItemClick(int row);
    void ListView_RilevamentiKM_ItemClick(int row);
    void ListView_PartiUsuraRilevamenti_ItemClick(int row);
    void ListView_ScadenzeData_ItemClick(int row);
    void ListView_ScadenzeKM_ItemClick(int row);
    void ListView_Costi_ItemClick(int row);
    void ListView_SchedeCarburante_ItemClick(int row);

private:
    static const records::ListDef& def(RecordList which);
    ListView* makeList(const char* name, QWidget* parent);
    void initColumns(RecordList which, ListView& list);
    void columnClick(RecordList which, int column);
    void itemClick(RecordList which, int row);
    void fill(ListView& list, const Recordset* rs, const records::FillDef& def);

    // What a row click shows, by list: the record `id` of the row whose own text is `text`.
    template <std::function<void(qint32)> RecordListHooks::*Show> void showById(qint32 id, const QString& text);
    void showAttivitaScadenza(qint32 id, const QString& targa);
    void showRilevamentoParteUsura(qint32 id, const QString& text);

    RecordsHost& m_host;
    // Fills started so far, by list: a fill that finds the count moved on after its yield gives up.
    QHash<const ListView*, quint64> m_fills;
};
