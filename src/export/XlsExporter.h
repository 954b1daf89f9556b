#pragma once

// The sheet as an Excel 97-2003 workbook of one worksheet: the title, each caption/value block and
// each table one under the other, numbers as numbers and dates as dates, so a spreadsheet can sum
// and sort them.

#include "export/SavedFileExporter.h"

namespace biff8 {
struct Sheet;
}

namespace report {

class XlsExporter : public SavedFileExporter {
public:
    QString extension() const override { return QStringLiteral("xls"); }
    QString nameFilter() const override { return QStringLiteral("Excel (*.xls)"); }

    // The worksheet the document fills.
    static biff8::Sheet toSheet(const Document& document);

protected:
    bool writeTo(QIODevice& device, const PageModel& model) override;
};

} // namespace report
