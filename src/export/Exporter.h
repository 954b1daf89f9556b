#pragma once

// One output format of the vehicle sheet. Each format writes through a save-to-temporary-then-
// rename file, so a failure leaves no half-written file and an existing file stays as it was.

#include "reportengine/PageModel.h"

#include <QString>

#include <memory>

namespace report {

class Exporter {
public:
    virtual ~Exporter() = default;
    // The file name extension, without the dot ("pdf", "tif", "rtf", "xls", "html").
    virtual QString extension() const = 0;
    // A name filter for a file dialog, e.g. "PDF (*.pdf)".
    virtual QString nameFilter() const = 0;
    // Writes the model to the file; false on failure, errorString() then says why.
    virtual bool write(const PageModel& model, const QString& fileName) = 0;
    virtual QString errorString() const = 0;
};

enum class Format { Pdf, Tiff, Rtf, Xls, Html };

// The exporter of a format.
std::unique_ptr<Exporter> makeExporter(Format format);

} // namespace report
