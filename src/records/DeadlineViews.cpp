#include "records/DeadlineViews.h"

#include "frame/ReportsControl.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/ListView.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

void DeadlineViews::ShowScadenze(bool tuttiVeicoli) {
    m_host.ScadenzeTuttiVeicoli = tuttiVeicoli;
    if (hooks.BarExpandSection)
        hooks.BarExpandSection(GetText("245"), false);
    // The current vehicle's view with no vehicle has no deadlines to show: the lists must not keep
    // every vehicle's from the other view.
    if (!tuttiVeicoli && m_host.TargaCorrente().isEmpty())
        for (ListView* list : {m_lists.ListView_ScadenzeData.data(), m_lists.ListView_ScadenzeKM.data()})
            if (list)
                list->clearItems();
    m_lists.LoadScadenze();
    m_host.SelectTab(kTabScadenze);
}

void DeadlineViews::ShowAttivitaScadenza(qint32 id, const QString& targa) {
    // Plates are compared exactly: the row's vehicle is loaded whenever its text differs.
    if (targa != m_host.TargaCorrente() && hooks.LoadVeicolo)
        hooks.LoadVeicolo(targa);
    if (hooks.ShowAttivita)
        hooks.ShowAttivita(id);
    // The activities list marks the activity the editor shows, so that the buttons acting on the
    // selected row (mark done, delete, save) act on it.
    if (ListView* list = m_lists.ListView_AttivitaProgrammate)
        list->selectRow(list->findItem(MakeID(id)));
    m_host.SelectTab(kTabAttivita);
}
