#pragma once

// The sheet as a PDF file: one PDF page per laid-out page, the text kept as text (selectable and
// searchable).

#include "export/Exporter.h"

namespace report {

class PdfExporter : public Exporter {
public:
    QString extension() const override { return QStringLiteral("pdf"); }
    QString nameFilter() const override { return QStringLiteral("PDF (*.pdf)"); }
    bool write(const PageModel& model, const QString& fileName) override;
    QString errorString() const override { return m_error; }

private:
    QString m_error;
};

} // namespace report
