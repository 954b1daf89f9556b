#pragma once

// The sheet as a PDF file: one PDF page per laid-out page, the text kept as text (selectable and
// searchable).

#include "export/SavedFileExporter.h"

namespace report {

class PdfExporter : public SavedFileExporter {
public:
    QString extension() const override { return QStringLiteral("pdf"); }
    QString nameFilter() const override { return QStringLiteral("PDF (*.pdf)"); }

protected:
    bool writeTo(QIODevice& device, const PageModel& model) override;
};

} // namespace report
