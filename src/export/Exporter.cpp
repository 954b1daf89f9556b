#include "export/Exporter.h"

#include "export/HtmlExporter.h"
#include "export/PdfExporter.h"
#include "export/RtfExporter.h"
#include "export/TiffExporter.h"
#include "export/XlsExporter.h"

namespace report {

std::unique_ptr<Exporter> makeExporter(Format format) {
    switch (format) {
    case Format::Pdf:
        return std::make_unique<PdfExporter>();
    case Format::Tiff:
        return std::make_unique<TiffExporter>();
    case Format::Rtf:
        return std::make_unique<RtfExporter>();
    case Format::Xls:
        return std::make_unique<XlsExporter>();
    case Format::Html:
        return std::make_unique<HtmlExporter>();
    }
    return nullptr;
}

} // namespace report
