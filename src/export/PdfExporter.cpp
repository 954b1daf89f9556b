#include "export/PdfExporter.h"

#include "reportengine/PagePainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

bool PdfExporter::write(const PageModel& model, const QString& fileName) {
    m_error.clear();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Veltranova"));
        pdf.setTitle(model.document.title);
        pdf.setPageSize(QPageSize(model.pageSize, QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const qreal scale = pdf.resolution() / 72.0;
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            m_error = QStringLiteral("Impossibile scrivere il PDF %1").arg(fileName);
            return false;
        }
        for (qsizetype i = 0; i < model.pages.size(); ++i) {
            if (i > 0)
                pdf.newPage();
            paintPage(painter, model.pages[i], scale);
        }
        painter.end();
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

} // namespace report
