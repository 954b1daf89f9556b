#include "frame/LookupBindings.h"

#include "frame/UserControl_Comuni.h"
#include "frame/UserControl_GenericSense.h"

#include <QLineEdit>

#include <algorithm>

namespace lookupbindings {

namespace {
// A picker belongs to its box: a click on it leaves the focus in the box (or puts it there)
// instead of handing it to the nearest ancestor that takes focus on a click, such as the
// scrolling frame around the editor, so the typing goes on in the box.
void keepFocusInBox(QWidget* picker, QLineEdit* box) {
    picker->setFocusPolicy(Qt::ClickFocus);
    picker->setFocusProxy(box);
}
} // namespace

const QList<Binding>& bindings() {
    static const QList<Binding> table = {
        {Picker::Comuni1, "UserControl_Comuni1", "Text_Veicolo", 13, "", true},
        {Picker::Comuni2, "UserControl_Comuni2", "Text_Veicolo", 14, "", true},
        {Picker::Marca, "UserControl_GenericSense_Marca", "Text_Veicolo", 1,
         "SELECT distinct Veicoli.Marca FROM Veicoli ORDER BY Veicoli.Marca", false},
        {Picker::Alimentazione, "UserControl_GenericSense_Alimentazione", "Text_Veicolo", 5,
         "SELECT DISTINCT Veicoli.Alimentazione FROM Veicoli ORDER BY Veicoli.Alimentazione", false},
        {Picker::AttualeProprietario, "UserControl_GenericSense_AttualeProprietario", "Text_Veicolo", 9,
         "SELECT DISTINCT Veicoli.Attuale_Proprietario FROM Veicoli ORDER BY Veicoli.Attuale_Proprietario", false},
        {Picker::ResponsabileAttivita, "UserControl_GenericSense_ResponsabileAttivita", "Text_Attivita_programmata", 9,
         "SELECT DISTINCT [Attivita Programmate].Driver FROM [Attivita Programmate] ORDER BY [Attivita "
         "Programmate].Driver",
         false},
        {Picker::Conducente, "UserControl_GenericSense_Conducente", "Text_KmRilevati_Conducente", -1,
         "SELECT DISTINCT RilevamentiKM.Driver FROM RilevamentiKM ORDER BY RilevamentiKM.Driver", false},
        {Picker::Carburante, "UserControl_GenericSense_Carburante", "Text_SchedaCarb", 0, "", false},
        {Picker::Schede_Conducente, "UserControl_GenericSense_Schede_Conducente", "Text_SchedaCarb", 1,
         "SELECT DISTINCT SchedeCarburante.Driver FROM SchedeCarburante ORDER BY SchedeCarburante.Driver", false},
        {Picker::Distributore, "UserControl_GenericSense_Distributore", "Text_SchedaCarb", 6,
         "SELECT Distinct SchedeCarburante.Supplier FROM SchedeCarburante ORDER BY SchedeCarburante.Supplier", false},
        {Picker::PartiUsura, "UserControl_GenericSense_PartiUsura", "Text_PartiUsura", 2,
         "SELECT Distinct Descrizione FROM [PartiUsura] order by Descrizione", false},
    };
    return table;
}

const Binding& binding(Picker picker) {
    const QList<Binding>& table = bindings();
    return *std::find_if(table.begin(), table.end(), [picker](const Binding& b) { return b.picker == picker; });
}

const QStringList& fuelNames() {
    static const QStringList names = {"Benzina rossa", "Benzina verde", "Blu diesel", "Energia elettrica",
                                      "Eco diesel",    "Gasolio",       "GPL",        "Idrogeno",
                                      "Metano"};
    return names;
}

void addFuelNames(UserControl_GenericSense* picker) {
    picker->Values().append(fuelNames());
}

void setUpValuePicker(UserControl_GenericSense* picker, Picker which) {
    const Binding& b = binding(which);
    picker->setObjectName(b.pickerName);
    picker->setSqlString(b.sqlString);
}

QMetaObject::Connection bindValuePicker(UserControl_GenericSense* picker, QLineEdit* box, Picker which) {
    setUpValuePicker(picker, which);
    keepFocusInBox(picker, box);
    return QObject::connect(picker, &UserControl_GenericSense::ValueChosen, box,
                            [box](const QString& value, const QString&, const QString&) { box->setText(value); });
}

QMetaObject::Connection bindComuniPicker(UserControl_Comuni* picker, QLineEdit* box, Picker which) {
    picker->setObjectName(binding(which).pickerName);
    keepFocusInBox(picker, box);
    return QObject::connect(picker, &UserControl_Comuni::click, box,
                            [box](const ComuneRec& comune) { box->setText(comuneText(comune)); });
}

QString comuneText(const ComuneRec& comune) {
    return comune.Comune + QStringLiteral(" (") + comune.Provincia.Sigla + u')';
}

} // namespace lookupbindings
