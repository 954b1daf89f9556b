#pragma once

// A cost of the current vehicle made from the activity selected in the activity list: after a
// confirmation, five input boxes ask for the cost's date, description, type, amount and km,
// proposing what the activity editor shows; the cost is written and the cost list reloaded.
//
// Cancel in any box is the user giving up: nothing is written and no further box is shown. A date
// that cannot be read is refused with a notice (a cost must not carry a date never given); an
// amount or km that cannot be read counts as 0, a km with decimals is rounded down.

#include <QObject>
#include <QPointer>
#include <QString>

class AttivitaEditor;
class ButtonPlus;
class QLineEdit;
class RecordLists;
class RecordsHost;

class CostoDaAttivita : public QObject {
    Q_OBJECT

public:
    // Puts its button in the activity editor's button row.
    CostoDaAttivita(RecordsHost& host, AttivitaEditor& attivita, RecordLists& lists, QObject* parent = nullptr);

    // The cost editor's amount and km boxes: an empty one receives "0" once the user confirms.
    // None until they are set.
    void setCostBoxes(QLineEdit* importo, QLineEdit* km);

    void CreateCostoFromAttivita();

    ButtonPlus* ButtonPlus_Delete_CreaCosto = nullptr;

private:
    RecordsHost& m_host;
    AttivitaEditor& m_attivita;
    RecordLists& m_lists;
    QPointer<QLineEdit> m_costoImporto;
    QPointer<QLineEdit> m_costoKm;
};
