#pragma once

// "Now" and "today" for the whole program. Tests set a fixed moment; the program uses the
// system clock.

#include <QDate>
#include <QDateTime>

namespace appclock {

QDateTime now();
QDate today();
// Fixes the moment that now() returns (tests); an invalid value goes back to the system clock.
void setNow(const QDateTime& fixed);

} // namespace appclock
