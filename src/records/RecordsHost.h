#pragma once

// What the record lists and editors need from the main window: the current vehicle, the
// new-record states, the data component and the tab strip. The main window implements it, so
// the record code reaches the shared state without depending on the window class.

#include <QString>

class QWidget;
class VeltranovaSDK;

class RecordsHost {
public:
    virtual ~RecordsHost() = default;

    // Plate of the current vehicle; empty when none is loaded.
    virtual QString TargaCorrente() const = 0;
    // The main window's data-component object.
    virtual VeltranovaSDK& Sdk() = 0;
    // The window the lists live on (parent of message boxes).
    virtual QWidget* HostWindow() = 0;
    // Selects a tab of the main tab strip (0 vehicle, 1 activities, 2 odometer, 3 deadlines,
    // 4 costs, 5 fuel, 6 wear parts).
    virtual void SelectTab(int index) = 0;

    // New-record states of the editors, members of the main window.
    bool ModoNuovoVeicolo = false;
    bool ModoNuovaAttivita = false;
    bool ModoNuovoRilevamento = false;
    bool ModoNuovoCosto = false;
    bool ModoNuovaScheda = false;
    bool ModoNuovaParteUsura = false;
    bool ScadenzeTuttiVeicoli = false;
};
