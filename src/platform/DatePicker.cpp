#include "platform/DatePicker.h"

#include "interfaces/services/Clock.h"
#include "platform/DateTyping.h"

#include <QCalendarWidget>

#include <algorithm>
#include <cmath>

namespace {
const QDateTime kMin(QDate(1601, 1, 1), QTime(0, 0));
const QDateTime kMax(QDate(9999, 12, 31), QTime(23, 59, 59));
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setTimeSpec(Qt::LocalTime);
    setDateTimeRange(kMin, kMax);
    setValue(values::kEmptyDate);
    m_typing = typeDatesWhole(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) {
        if (m_fromCode)
            return;
        // The user changes the day; the time of day the picker held stays.
        const QTime keep = values::toQDateTime(m_value).time();
        m_value = values::fromQDateTime(QDateTime(dt.date(), keep));
        emit change();
    });
}

values::Date DatePicker::value() const {
    // What the user typed is his edit of the box, reported by change() like any other.
    if (m_typing)
        m_typing->take();
    return m_value;
}

void DatePicker::setValue(values::Date value) {
    if (m_typing)
        m_typing->drop();
    QDateTime dt = values::toQDateTime(value);
    if (!dt.isValid() || dt < kMin || dt > kMax) {
        // A value past the last day the program shows counts as the calendar's last day.
        const QDateTime outside = std::isfinite(value.days()) && value.days() > 0 ? kMax : kMin;
        dt = std::clamp(dt.isValid() ? dt : outside, kMin, kMax);
        value = values::fromQDateTime(dt);
    }
    m_value = value;
    m_fromCode = true;
    setDateTime(dt);
    m_fromCode = false;
}

void DatePicker::setNow() {
    setValue(values::fromQDateTime(appclock::now()));
}

void DatePicker::setToday() {
    setValue(values::fromQDate(appclock::today()));
}
