#include "interfaces/services/Clock.h"

namespace appclock {

namespace {
QDateTime& fixedMoment() {
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime now() {
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setNow(const QDateTime& fixed) {
    fixedMoment() = fixed;
}

} // namespace appclock
