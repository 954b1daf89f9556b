// The reference-data component over the shipped Italian data: every search of a whole table (all
// filters empty), one search that matches by names over the whole postal table, and the one-time
// read of the tables.

#include "interfaces/refdata/Archivetta.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr double kTargetMs = 20.0;

const QString kFolder = QStringLiteral(VELTRANOVA_REFDATA_DIR);

// Read once before the searches are measured, as the program reads it on its first search.
Archivetta& component() {
    static Archivetta* a = [] {
        auto* c = new Archivetta(kFolder);
        c->QueryPrefissiInternazionali({}, {}, 1, -1, 40, 20);
        return c;
    }();
    return *a;
}

using Search = std::function<std::unique_ptr<ArchivettaCollection>(Archivetta&)>;

void timed(benchmark::State& state, const Search& search) {
    Archivetta& a = component();
    double totalMs = 0;
    qint32 items = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            // The answer's release counts: the caller pays it too.
            const auto answer = search(a);
            items = answer->Count();
            benchmark::DoNotOptimize(items);
        }
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["items"] = items;
    state.counters["search_ms"] = ms;
    state.counters["target_ms"] = kTargetMs;
    state.counters["met"] = ms < kTargetMs ? 1 : 0;
    if (items == 0)
        state.SkipWithError("the search answered nothing: is the data folder there?");
}

void BM_Archivetta_Load(benchmark::State& state) {
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Archivetta a(kFolder);
        benchmark::DoNotOptimize(a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 1, -1, 40, 20)->Count());
        totalMs += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["load_ms"] = totalMs / double(state.iterations());
}

void BM_Archivetta_PostalAll(benchmark::State& state) {
    timed(state, [](Archivetta& a) {
        return a.QueryCodiciPostali({}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, Archivetta::ModeAnd);
    });
}

void BM_Archivetta_PostalByNames(benchmark::State& state) {
    // Every record is compared on three name filters and the CAP (OR: none stops early).
    timed(state, [](Archivetta& a) {
        return a.QueryCodiciPostali(QStringLiteral("san"), {}, QStringLiteral("ovo"), QStringLiteral("gna"),
                                    QStringLiteral("20"), {}, {}, 100000, -1, 40, Archivetta::ModeOr);
    });
}

void BM_Archivetta_CadastralAll(benchmark::State& state) {
    timed(state, [](Archivetta& a) {
        return a.QueryCodiciCatastali({}, {}, {}, {}, {}, {}, 100000, -1, 40, Archivetta::ModeAnd);
    });
}

void BM_Archivetta_ItalianPrefixesAll(benchmark::State& state) {
    timed(state, [](Archivetta& a) { return a.QueryPrefissiItaliani({}, {}, {}, {}, 100000, -1, 40, 20); });
}

void BM_Archivetta_InternationalPrefixesAll(benchmark::State& state) {
    timed(state, [](Archivetta& a) { return a.QueryPrefissiInternazionali({}, {}, 100000, -1, 40, 20); });
}

// The shipped bank file is empty: an empty answer is the right one, so it is timed without the
// check of timed().
void BM_Archivetta_BanksAll(benchmark::State& state) {
    Archivetta& a = component();
    for (auto _ : state)
        benchmark::DoNotOptimize(a.QueryBanche({}, {}, {}, {}, {}, {}, {}, {}, 100000, -1, 40, 20)->Count());
}

} // namespace

BENCHMARK(BM_Archivetta_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Archivetta_PostalAll)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Archivetta_PostalByNames)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Archivetta_CadastralAll)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Archivetta_ItalianPrefixesAll)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Archivetta_InternationalPrefixesAll)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Archivetta_BanksAll)->Unit(benchmark::kMillisecond)->Iterations(50);
