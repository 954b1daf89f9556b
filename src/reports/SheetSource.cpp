#include "reports/SheetSource.h"

#include "reports/SchedaVeicolo.h"

namespace reports {

report::PageModel makeSheet(const QString& targa) {
    return SchedaVeicolo::run(targa);
}

} // namespace reports
