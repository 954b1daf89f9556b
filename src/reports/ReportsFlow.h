#pragma once

// The main window's road to the vehicle sheet: preview of one vehicle, printing every vehicle
// without a dialog, and export of one or every vehicle into the Report folder. The commands stop
// at the first failure and show its description in the error popup (a printer's in a box over
// the window, as the preview's Print button tells it); files written before it stay complete.
//
// Failures are told one way, as the exporters tell theirs: a step returns false and
// errorString() then says why. The data component's DataError becomes such a failure where the
// flow reads the data.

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

// Makes the laid-out sheet of the plate; DataError, as the data component raises it, when the
// data cannot be read.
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
    // Batch: printed without a dialog; otherwise previewed. False on failure.
    bool PrintSchedaVeicolo(const QString& targa, bool batch);
    // Format: an ExportCode. All: every vehicle's sheet. The Report folder is opened once at the
    // end when at least one file was written.
    void ExportVeicoli(qint32 format, const QString& targa, bool tutti);
    // False on failure; the file then stays as it was.
    bool ExportSchedaVeicolo(const QString& targa, const QString& file, report::Exporter& filter);
    // Why the last step that returned false failed.
    QString errorString() const { return m_error; }

    // The preview window last opened; nullptr once it is closed.
    report::ReportPreview* preview() const { return m_preview; }

    SheetMaker sheetMaker = makeSheet;
    SheetPrinter printer;

private:
    // Hands `step` every vehicle's plate in plate order (all) or the plate, until a step fails;
    // shows `noVehicles` when there is no vehicle, `noCurrent` when the plate is empty. The first
    // failure, of a step or of reading the vehicles, is shown and ends the command.
    void forEachVehicle(const QString& targa, bool tutti, const QString& noVehicles, const QString& noCurrent,
                        const std::function<bool(const QString&)>& step);
    // Runs what reads the data component; false, with its description kept, on a DataError.
    bool readData(const std::function<void()>& read);
    // Keeps the failure's description; always false.
    bool fail(const QString& description, bool printer = false);
    void openReportFolder();

    QWidget* m_window;
    std::function<VeltranovaSDK&()> m_sdk;
    QPointer<report::ReportPreview> m_preview;
    QString m_error;
    // The printer failed: told in a box, not as a program error, as there is nothing to report.
    bool m_printerFailed = false;
};

} // namespace sheet
