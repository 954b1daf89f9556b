#pragma once

// The sheet as a word-processor document: title, logo, the caption/value blocks, the tables with
// their captions and totals, and the footer.

#include "export/SavedFileExporter.h"

namespace report {

class RtfExporter : public SavedFileExporter {
public:
    QString extension() const override { return QStringLiteral("rtf"); }
    QString nameFilter() const override { return QStringLiteral("RTF (*.rtf)"); }

    static QByteArray toRtf(const PageModel& model);
    // A text as RTF: the control characters escaped, anything beyond ASCII as a Unicode escape.
    static QByteArray escape(const QString& text);

protected:
    bool writeTo(QIODevice& device, const PageModel& model) override;
};

} // namespace report
