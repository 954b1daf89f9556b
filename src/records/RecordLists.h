#pragma once

// The seven record lists of the main window: their columns, header-click sorting, row clicks
// handed to the editors, and their loading from the data component for the current vehicle.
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

#include "interfaces/Values.h"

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
}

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

    // The odometer chart, redrawn after every load of the odometer list.
    std::function<void()> DrawKmChart;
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
    // the header texts of the current language. Rows already listed keep their cells.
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
    ListView* makeList(const char* name, QWidget* parent);
    void fill(ListView& list, const Recordset* rs, const records::FillDef& def);
    void fillFromCall(ListView* list, const std::function<Recordset()>& open,
                      void (RecordLists::*filler)(ListView&, const Recordset&));
    // A row click on a list whose editor may hold a new record.
    void itemClick(ListView* list, int row, bool modoNuovo, const char* refusal,
                   const std::function<void(qint32 id, const QString& text)>& action);

    RecordsHost& m_host;
};
