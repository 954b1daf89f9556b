#include "reports/SheetSource.h"

namespace reports {

// Stands in for the vehicle sheet until it is there: this is the place that runs
// SchedaVeicolo::run(targa). Until then one page carries the plate.
report::PageModel makeSheet(const QString& targa) {
    report::PageModel model;
    report::TextItem plate;
    plate.rect =
        QRectF(model.marginLeft, model.marginTop, model.pageSize.width() - model.marginLeft - model.marginRight, 24);
    plate.text = targa;
    plate.pointSize = 14;
    plate.bold = true;
    model.pages.append(report::Page{{plate}});
    model.document.title = targa;
    model.document.titleLines = {targa};
    return model;
}

} // namespace reports
