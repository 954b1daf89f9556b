#pragma once

// The main window's road to the vehicle sheet: preview of one vehicle, printing every vehicle
// without a dialog, and export of one or every vehicle into the Report folder. The commands stop
// at the first failure and show its description in the error popup; files written before it
// stay complete.

#include "platform/ReportPreview.h"
#include "reportengine/PageModel.h"
#include "reports/SheetSource.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;
class VeltranovaSDK;

namespace report {
class Exporter;
} // namespace report

namespace sheet {

using SheetMaker = std::function<report::PageModel(const QString& targa)>;
// Prints a sheet on the default printer without a dialog; false with the reason when it cannot.
using SheetPrinter = std::function<bool(const report::PageModel& model, QString* error)>;

// The export codes of the menu entries.
enum ExportCode : qint32 { kExportWord = 0, kExportPdf = 1, kExportExcel = 2, kExportTiff = 3, kExportHtml = 4 };

// The plate as a plain file name: characters no file system takes (path separators among them)
// and control characters become "_", and so do leading dots and trailing dots and blanks, so the
// name can neither climb out of its folder nor hide. Never empty.
QString SafeFileName(const QString& targa);
// The file name for `name` and `extension` ("." included) that no file of `taken` (names in case
// folded form) has: the name itself, else the name with " (2)", " (3)"... before the extension.
QString UniqueFileName(const QString& name, const QString& extension, const QSet<QString>& taken);

class ReportsFlow {
public:
    // `window` owns the preview and the messages; `sdk` gives the window's data component.
    ReportsFlow(QWidget* window, std::function<VeltranovaSDK&()> sdk);
    ~ReportsFlow();

    // All: every vehicle's sheet printed in plate order. Otherwise the plate's sheet previewed.
    void PrintVeicoli(const QString& targa, bool tutti);
    void PrintSchedaVeicolo(const QString& targa, bool batch);
    // Format: an ExportCode. All: every vehicle's sheet. The Report folder is opened once at the
    // end when at least one file was written.
    void ExportVeicoli(qint32 format, const QString& targa, bool tutti);
    void ExportSchedaVeicolo(const QString& targa, const QString& file, report::Exporter& filter);

    // The preview window last opened; nullptr once it is closed.
    report::ReportPreview* preview() const { return m_preview; }

    SheetMaker sheetMaker = makeSheet;
    SheetPrinter printer;

private:
    // Hands `step` every vehicle's plate in plate order (all) or the plate, until a step fails;
    // shows `noVehicles` when there is no vehicle, `noCurrent` when the plate is empty.
    void forEachVehicle(const QString& targa, bool tutti, const QString& noVehicles, const QString& noCurrent,
                        const std::function<void(const QString&)>& step);
    void openReportFolder();

    QWidget* m_window;
    std::function<VeltranovaSDK&()> m_sdk;
    QPointer<report::ReportPreview> m_preview;
};

} // namespace sheet
