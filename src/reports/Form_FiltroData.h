#pragma once

// The date filter dialog: the first and last day of the period the vehicle sheet's dated rows
// are limited to. Only OK stores the days; closing the dialog otherwise leaves the filter as it
// was.

#include "interfaces/values/Values.h"

#include <QDialog>

class DatePicker;
class QLabel;
class QPushButton;

// Stores the two days in the report date filter; whether the filter is on is not touched.
void set_FiltroData(values::Date inizio, values::Date fine);

class Form_FiltroData : public QDialog {
    Q_OBJECT
public:
    explicit Form_FiltroData(QWidget* parent = nullptr);

    // Presets the pickers; an empty date leaves its picker as it is.
    void set_LocalDTPIckers(values::Date inizio, values::Date fine);
    void Form_Load();
    void Command_OK_Click();

    // Opens the dialog over `owner` with the stored days, and waits for it to close.
    static void Mostra(QWidget* owner);

    QLabel* Label_FiltroData[2] = {};
    DatePicker* DTPicker_Inizio = nullptr;
    DatePicker* DTPicker_Fine = nullptr;
    QPushButton* Command_OK = nullptr;
};
