#include "records/DeadlineViews.h"

#include "interfaces/language/LanguageManager.h"
#include "records/RecordLists.h"
#include "records/RecordsHost.h"

void DeadlineViews::ShowScadenze(bool tuttiVeicoli) {
    m_host.ScadenzeTuttiVeicoli = tuttiVeicoli;
    if (hooks.BarExpandSection)
        hooks.BarExpandSection(GetText("245"), false);
    // With the current vehicle's view and no vehicle the lists keep what they show.
    m_lists.LoadScadenze();
    m_host.SelectTab(kTabScadenze);
}

void DeadlineViews::ShowAttivitaScadenza(qint32 id, const QString& targa) {
    // Plates are compared exactly: the row's vehicle is loaded whenever its text differs.
    if (targa != m_host.TargaCorrente() && hooks.LoadVeicolo)
        hooks.LoadVeicolo(targa);
    if (hooks.ShowAttivita)
        hooks.ShowAttivita(id);
    m_host.SelectTab(kTabAttivita);
}
