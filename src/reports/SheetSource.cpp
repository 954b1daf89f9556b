#include "reports/SheetSource.h"

#include "reports/SchedaVeicolo.h"

namespace sheet {

report::PageModel makeSheet(const QString& targa) {
    return SchedaVeicolo::run(targa);
}

} // namespace sheet
