#include "reports/ReportsFlow.h"

#include "export/Exporter.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/StartFile.h"
#include "interfaces/data/DataError.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/language/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/ReportPreview.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <optional>

namespace sheet {

namespace {

const QString kAllVehicles = QStringLiteral("SELECT * FROM [Veicoli] Order by Targa");

const QString kPrintAllTitle = QStringLiteral("Stampa tutti i veicoli");

std::optional<report::Format> formatOfCode(qint32 code) {
    switch (code) {
    case kExportWord:
        return report::Format::Rtf;
    case kExportPdf:
        return report::Format::Pdf;
    case kExportExcel:
        return report::Format::Xls;
    case kExportTiff:
        return report::Format::Tiff;
    case kExportHtml:
        return report::Format::Html;
    }
    return std::nullopt;
}

// Leaves the window system its turn once, as after each vehicle's message.
void yieldOnce() {
    QCoreApplication::processEvents();
}

} // namespace

QString SafeFileName(const QString& targa) {
    static const QString notAllowed = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(targa.size());
    for (const QChar c : targa)
        name += (c.unicode() < 0x20 || c.unicode() == 0x7f || notAllowed.contains(c)) ? QLatin1Char('_') : c;
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    for (qsizetype i = name.size() - 1; i >= 0 && (name[i] == QLatin1Char('.') || name[i] == QLatin1Char(' ')); --i)
        name[i] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString UniqueFileName(const QString& name, const QString& extension, const QSet<QString>& taken) {
    QString file = name + extension;
    for (int n = 2; taken.contains(file.toCaseFolded()); ++n)
        file = QStringLiteral("%1 (%2)%3").arg(name).arg(n).arg(extension);
    return file;
}

ReportsFlow::ReportsFlow(QWidget* window, std::function<VeltranovaSDK&()> sdk)
    : printer([](const report::PageModel& model, QString* error) { return report::printReport(model, error); }),
      m_window(window), m_sdk(std::move(sdk)) {}

ReportsFlow::~ReportsFlow() = default;

void ReportsFlow::forEachVehicle(const QString& targa, bool tutti, const QString& noVehicles, const QString& noCurrent,
                                 const std::function<bool(const QString&)>& step) {
    bool done = true;
    if (tutti) {
        QStringList plates;
        done = readData([&] {
            Recordset rs = m_sdk().OpenRecordset(kAllVehicles);
            for (const Recordset::Row& row : rs)
                plates << row.field(QStringLiteral("Targa")).toString();
        });
        if (done && plates.isEmpty())
            ShowPopUpMessage(noVehicles, 10, 2);
        for (qsizetype i = 0; done && i < plates.size(); ++i)
            done = step(plates.at(i));
    } else if (!targa.isEmpty()) {
        done = step(targa);
    } else {
        ShowPopUpMessage(noCurrent, 10, 2);
    }
    if (done)
        return;
    if (m_printerFailed)
        dialogs::msgBox(m_window, m_error, kPrintAllTitle, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    else
        ShowPopUpMessage(m_error, 10, 1);
}

bool ReportsFlow::readData(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const DataError& e) {
        return fail(e.description());
    }
}

bool ReportsFlow::fail(const QString& description, bool printer) {
    m_error = description;
    m_printerFailed = printer;
    return false;
}

void ReportsFlow::PrintVeicoli(const QString& targa, bool tutti) {
    // Every vehicle is printed in a batch; one vehicle is previewed.
    forEachVehicle(targa, tutti, GetText("224"), GetText("223"),
                   [&](const QString& plate) { return PrintSchedaVeicolo(plate, tutti); });
}

bool ReportsFlow::PrintSchedaVeicolo(const QString& targa, bool batch) {
    report::PageModel sheet;
    if (!readData([&] { sheet = sheetMaker(targa); }))
        return false;
    if (!batch) {
        // One preview at a time: a new one replaces the window of the sheet shown before.
        delete m_preview;
        m_preview = new report::ReportPreview(std::move(sheet), m_window);
        m_preview->setWindowFlag(Qt::Window);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
        m_preview->setWindowTitle(targa);
        m_preview->show();
        return true;
    }
    QString error;
    if (!printer(sheet, &error))
        return fail(error, true);
    ShowPopUpMessage(GetText("221") + targa + GetText("222"), 30, 0);
    yieldOnce();
    return true;
}

void ReportsFlow::ExportVeicoli(qint32 format, const QString& targa, bool tutti) {
    const std::optional<report::Format> kind = formatOfCode(format);
    if (!kind)
        return;
    // One exporter serves every vehicle of the command.
    const std::unique_ptr<report::Exporter> filter = report::makeExporter(*kind);
    const QString extension = QLatin1Char('.') + filter->extension();
    // Two plates may make one file name ("CO/1" and "CO_1"): no sheet of this command replaces
    // another one's file.
    QSet<QString> written;
    forEachVehicle(targa, tutti, GetText("231"), GetText("230"), [&](const QString& plate) {
        const QString name = UniqueFileName(SafeFileName(plate), extension, written);
        if (!ExportSchedaVeicolo(plate, GetCartella(0) + name, *filter))
            return false;
        written.insert(name.toCaseFolded());
        return true;
    });
    // Once for the whole command, not a window per vehicle.
    if (!written.isEmpty())
        openReportFolder();
}

bool ReportsFlow::ExportSchedaVeicolo(const QString& targa, const QString& file, report::Exporter& filter) {
    report::PageModel sheet;
    if (!readData([&] { sheet = sheetMaker(targa); }))
        return false;
    if (!filter.write(sheet, file))
        return fail(filter.errorString());
    ShowPopUpMessage(GetText("191") + file, 30, 0);
    yieldOnce();
    return true;
}

void ReportsFlow::openReportFolder() {
    RunFile(m_window, GetCartella(0), QString(), QString(), 2);
}

} // namespace sheet
