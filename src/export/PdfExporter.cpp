#include "export/PdfExporter.h"

#include "reportengine/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

bool PdfExporter::writeTo(QIODevice& device, const PageModel& model) {
    QPdfWriter pdf(&device);
    pdf.setCreator(QStringLiteral("Veltranova"));
    pdf.setTitle(model.document.title);
    pdf.setPageSize(QPageSize(model.pageSize, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    const qreal scale = pdf.resolution() / 72.0;
    QPainter painter;
    if (!painter.begin(&pdf))
        return fail(QStringLiteral("Impossibile scrivere il PDF"));
    for (qsizetype i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        paintPage(painter, model.pages[i], scale);
    }
    painter.end();
    return true;
}

} // namespace report
