#pragma once

// The eleven lookup pickers of the main window's editors: which picker fills which text box, and
// with which query. The main window creates the pickers (members named as in the table) beside
// its boxes and calls one bind function for each:
//
//   using lookupbindings::Picker;
//   lookupbindings::bindComuniPicker(UserControl_Comuni1, Text_Veicolo[13], Picker::Comuni1);
//   lookupbindings::bindValuePicker(UserControl_GenericSense_Marca, Text_Veicolo[1], Picker::Marca);
//   ...
//   lookupbindings::addFuelNames(UserControl_GenericSense_Carburante); // when the window loads
//
// or walks bindings() and looks its pickers and boxes up by pickerName / boxArray + boxIndex.
//
// A value pick writes exactly the chosen value into the box, replacing its text; a municipality
// pick writes comuneText() ("Milano (MI)"). Nothing else happens: no check of the current vehicle
// or of the editor's mode; what the box does on a change is its own affair (textChanged fires).
// The queries have no condition: they offer the values of every vehicle.

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class UserControl_Comuni;
class UserControl_GenericSense;
struct ComuneRec;

namespace lookupbindings {

enum class Picker {
    Comuni1,              // place of registration
    Comuni2,              // place of purchase
    Marca,                // vehicle make
    Alimentazione,        // vehicle fuel supply
    AttualeProprietario,  // current owner
    ResponsabileAttivita, // person responsible for a scheduled activity
    Conducente,           // driver of an odometer reading
    Carburante,           // fuel type of a fuel record: the nine fixed names only
    Schede_Conducente,    // driver of a fuel record
    Distributore,         // filling station of a fuel record
    PartiUsura,           // wear-part description
};

struct Binding {
    Picker picker;
    QString pickerName; // the main window's member, e.g. "UserControl_GenericSense_Marca"
    QString boxArray;   // the box's control array, e.g. "Text_Veicolo", or the box's own name
    int boxIndex;       // index in boxArray; -1 when the box is no array element
    QString sqlString;  // the value picker's query; "" for none and for the municipality pickers
    bool municipality;  // a UserControl_Comuni rather than a UserControl_GenericSense
};

// All eleven, the two municipality pickers first.
const QList<Binding>& bindings();
const Binding& binding(Picker picker);

// The fixed names of the fuel-type picker, in their order.
const QStringList& fuelNames();
// Appends the fuel names to the picker's Values.
void addFuelNames(UserControl_GenericSense* picker);

// Sets the picker up as its binding says (object name, SqlString), with no box to write yet.
void setUpValuePicker(UserControl_GenericSense* picker, Picker which);
// Sets the picker up as its binding says (object name, SqlString) and makes its pick write the
// chosen value into `box`. The connection ends with the box.
QMetaObject::Connection bindValuePicker(UserControl_GenericSense* picker, QLineEdit* box, Picker which);
// Names the picker and makes its pick write comuneText(record) into `box`.
QMetaObject::Connection bindComuniPicker(UserControl_Comuni* picker, QLineEdit* box, Picker which);

// Comune + " (" + Sigla + ")", also when Sigla is empty ("Nome ()").
QString comuneText(const ComuneRec& comune);

} // namespace lookupbindings
