// The vehicle sheet's report engine: a sheet of 254 rows over six sections laid out into its page
// model, the model written as PDF (each under 300 ms), and 1,000 sheets laid out and written in a
// loop to show that time and memory grow linearly (no leak, no slowdown).

#include "export/Exporter.h"
#include "reportengine/Report.h"
#include "support/SampleSheet.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr double kTargetMs = 300;

sample::Rows rows254() {
    // Costs, fuel, deadlines by date and by distance, readings, wear parts.
    return sample::Rows{{60, 60, 30, 30, 50, 24}};
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void setTarget(benchmark::State& state, const char* name, double ms) {
    state.counters[name] = ms;
    state.counters["target_ms"] = kTargetMs;
    state.counters["met"] = ms < kTargetMs ? 1 : 0;
}

void BM_ReportLayout254(benchmark::State& state) {
    sample::Sheet sheet = sample::makeSheet(rows254());
    double totalMs = 0;
    int pages = 0, tableRows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const report::PageModel model = report::runReport(*sheet.report);
        totalMs += double(t.nsecsElapsed()) / 1e6;
        pages = int(model.pages.size());
        tableRows = 0;
        for (const report::Block& b : model.document.blocks)
            if (const auto* table = std::get_if<report::Table>(&b))
                tableRows += int(table->rows.size());
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = tableRows;
    setTarget(state, "layout_ms", totalMs / double(state.iterations()));
}

void BM_ReportPdf254(benchmark::State& state) {
    sample::Sheet sheet = sample::makeSheet(rows254());
    const report::PageModel model = report::runReport(*sheet.report);
    QTemporaryDir dir;
    const auto pdf = report::makeExporter(report::Format::Pdf);
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!pdf->write(model, dir.filePath(QStringLiteral("AB123CD.pdf"))))
            state.SkipWithError(qPrintable(pdf->errorString()));
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["pages"] = double(model.pages.size());
    setTarget(state, "write_ms", totalMs / double(state.iterations()));
}

// 1,000 sheets, each laid out and written: the last hundred must take about as long as the first
// hundred, and the peak memory must stop growing once the first sheets are done.
void BM_ReportThousandPdfs(benchmark::State& state) {
    constexpr int kSheets = 1000, kSlice = 100;
    QTemporaryDir dir;
    const auto pdf = report::makeExporter(report::Format::Pdf);
    double firstMs = 0, lastMs = 0, totalMs = 0, peakAfterFirst = 0;
    for (auto _ : state) {
        QElapsedTimer all;
        all.start();
        for (int i = 0; i < kSheets; ++i) {
            QElapsedTimer t;
            t.start();
            sample::Sheet sheet = sample::makeSheet(rows254());
            const report::PageModel model = report::runReport(*sheet.report);
            if (!pdf->write(model, dir.filePath(QStringLiteral("sheet%1.pdf").arg(i % 10))))
                state.SkipWithError(qPrintable(pdf->errorString()));
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i < kSlice)
                firstMs += ms;
            if (i >= kSheets - kSlice)
                lastMs += ms;
            if (i == kSlice - 1)
                peakAfterFirst = peakMegabytes();
        }
        totalMs = double(all.nsecsElapsed()) / 1e6;
    }
    state.counters["sheets"] = kSheets;
    state.counters["total_ms"] = totalMs;
    state.counters["first100_ms"] = firstMs;
    state.counters["last100_ms"] = lastMs;
    state.counters["growth"] = firstMs > 0 ? lastMs / firstMs : 0;
    state.counters["peak_mb_after_100"] = peakAfterFirst;
    state.counters["peak_mb"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_ReportLayout254)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReportPdf254)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReportThousandPdfs)->Unit(benchmark::kMillisecond)->Iterations(1);
