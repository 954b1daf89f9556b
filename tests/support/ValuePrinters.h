#pragma once

// How a failed QCOMPARE of two amounts or two dates prints them (found by argument-dependent
// look-up): an amount as its decimal number with the four decimals it keeps, a date as its count
// of days and, when it is a day of the calendar, that day.

#include "interfaces/values/Values.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTest>

namespace values {

inline char* toString(const Currency& c) {
    const qint64 t = c.tenThousandths();
    // The magnitude as unsigned, so that the lowest amount has one too.
    const quint64 magnitude = t < 0 ? quint64(-(t + 1)) + 1 : quint64(t);
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(t < 0 ? QStringLiteral("-") : QString())
                             .arg(magnitude / 10000)
                             .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    return qstrdup(text.toUtf8().constData());
}

inline char* toString(const Date& d) {
    QString text = QString::number(d.days(), 'g', 17) + QStringLiteral(" days");
    const QDate day = toQDate(d);
    if (day.isValid())
        text += QStringLiteral(" (") + day.toString(Qt::ISODate) + QLatin1Char(')');
    return qstrdup(text.toUtf8().constData());
}

} // namespace values
