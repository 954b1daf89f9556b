// The vehicle sheet written in TIFF, RTF, Excel and HTML: a sheet of 254 rows over six tables (laid
// out plainly, as the exporter tests lay it out), each format under 300 ms.

#include "../tests/export/SheetFixture.h"
#include "export/Exporter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one page model on first use and writes it to disk in four formats, one benchmark run per
// format. A run makes its own exporter and temporary folder, then writes the same path repeatedly,
// and the slowest write, not the mean, is held against the target.
const report::PageModel& bigSheet() {
    using namespace sheetfixture;
    static const report::PageModel model =
        sheet({costs(60), readings(QStringLiteral("Schede carburante"), 50), deadlines(30), deadlines(30),
               readings(QStringLiteral("Rilevazioni"), 54), costs(30)});
    return model;
}

void BM_ExportSheet(benchmark::State& state) {
    // The argument is the format's enum value cast to int at registration, and is cast back here.
    const auto format = report::Format(state.range(0));
    const report::PageModel& model = bigSheet();
    QTemporaryDir dir;
    auto exporter = report::makeExporter(format);
    const QString path = dir.filePath(QStringLiteral("AB123CD.") + exporter->extension());
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!exporter->write(model, path)) {
            state.SkipWithError(qPrintable(exporter->errorString()));
            // SkipWithError does not leave a range-based loop by itself, so the break is needed to
            // stop after a failed write.
            break;
        }
        worstMs = std::max(worstMs, timer.nsecsElapsed() / 1e6);
    }
    constexpr double targetMs = 300.0;
    state.SetLabel(exporter->extension().toStdString());
    state.counters["pages"] = double(model.pages.size());
    state.counters["worst_ms"] = worstMs;
    state.counters["target_ms"] = targetMs;
    state.counters["met"] = worstMs < targetMs ? 1 : 0;
    // Read before the temporary folder goes out of scope and deletes the file.
    state.counters["kib"] = double(QFileInfo(path).size()) / 1024.0;
}

} // namespace

BENCHMARK(BM_ExportSheet)
    ->Arg(int(report::Format::Tiff))
    ->Arg(int(report::Format::Rtf))
    ->Arg(int(report::Format::Xls))
    ->Arg(int(report::Format::Html))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
