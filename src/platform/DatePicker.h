#pragma once

// The date picker: shows a day (dd/mm/yyyy) with a calendar drop-down and holds a full date and
// time (days since 30/12/1899 with the time as fraction). A value set from code is kept exactly;
// change() reports only the user's edits, not values set from code. A date typed whole
// (DateTyping) and not taken yet is taken when the value is read, as leaving the box would take
// it; a value set from code drops it.

#include "interfaces/values/Values.h"

#include <QDateTimeEdit>

class DateTyping;

class DatePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    values::Date value() const;
    // Dates before 1/1/1601 or after 31/12/9999 are brought inside that range.
    void setValue(values::Date value);
    // The current date and time from the program's clock.
    void setNow();
    // Today from the program's clock, without time of day.
    void setToday();

signals:
    void change();

protected:
    // Tab leaves the box for the next control instead of stepping through day, month and year.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    values::Date m_value = values::kEmptyDate;
    bool m_fromCode = false;
    DateTyping* m_typing = nullptr;
};
