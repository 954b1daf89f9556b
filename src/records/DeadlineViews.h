#pragma once

// The deadlines tab's two views (the current vehicle's deadlines or every vehicle's) and the jump
// from a deadline row to its scheduled activity, which first makes the row's vehicle current.
//
// The view lives in the window's ScadenzeTuttiVeicoli: every later reload of the deadline lists
// (a vehicle load, a save, F5) keeps it, and it is not stored, so each start shows the current
// vehicle's deadlines.

#include <QString>

#include <functional>

class RecordLists;
class RecordsHost;

class DeadlineViews {
public:
    static constexpr int kTabScadenze = 3;
    static constexpr int kTabAttivita = 1;

    // What the views need of the window besides the shared state. Every member may stay empty.
    struct Hooks {
        // The vehicle bar opens the section with this key (and closes the one open before).
        std::function<void(const QString& key, bool chiudi)> BarExpandSection;
        // Makes the plate current and loads that vehicle into the whole window.
        std::function<void(const QString& targa)> LoadVeicolo;
        // The activity editor shows the scheduled activity with this id.
        std::function<void(qint32 id)> ShowAttivita;
    };

    DeadlineViews(RecordsHost& host, RecordLists& lists) : m_host(host), m_lists(lists) {}

    Hooks hooks;

    // Sets the view (true: every vehicle), opens the vehicles section of the bar, reloads both
    // deadline lists and shows the deadlines tab.
    void ShowScadenze(bool tuttiVeicoli);
    // The activity `id` of a deadline row of vehicle `targa`: a plate other than the current one
    // is loaded first; then the activity goes to its editor and the activities tab is shown.
    void ShowAttivitaScadenza(qint32 id, const QString& targa);

private:
    RecordsHost& m_host;
    RecordLists& m_lists;
};
