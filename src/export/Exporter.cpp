#include "export/Exporter.h"

#include "export/PdfExporter.h"

namespace report {

std::unique_ptr<Exporter> makeExporter(Format format) {
    switch (format) {
    case Format::Pdf:
        return std::make_unique<PdfExporter>();
    default:
        break;
    }
    return nullptr;
}

} // namespace report
