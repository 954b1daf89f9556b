#pragma once

// The sheet as one UTF-8 web page: title, logo (embedded), the caption/value blocks, the tables with
// their totals and the footer. Every text from the data is escaped, so it shows as text.

#include "export/SavedFileExporter.h"

namespace report {

class HtmlExporter : public SavedFileExporter {
public:
    QString extension() const override { return QStringLiteral("html"); }
    QString nameFilter() const override { return QStringLiteral("HTML (*.html)"); }

    // The page's text.
    static QByteArray toHtml(const Document& document);

protected:
    bool writeTo(QIODevice& device, const PageModel& model) override;
};

} // namespace report
