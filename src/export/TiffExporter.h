#pragma once

// The sheet as one multi-page TIFF image: every page drawn at print resolution, in colour,
// Deflate-compressed.

#include "export/SavedFileExporter.h"

namespace report {

class TiffExporter : public SavedFileExporter {
public:
    static constexpr int kDotsPerInch = 200;

    QString extension() const override { return QStringLiteral("tif"); }
    QString nameFilter() const override { return QStringLiteral("TIFF (*.tif)"); }

protected:
    bool writeTo(QIODevice& device, const PageModel& model) override;
};

} // namespace report
