// The main window over the benchmark fleet (built by bench_data.cpp before the benchmarks run):
// the program's start in a process of its own (from the process's start to the main window on
// screen, splash included; its main thread's CPU, its memory, and closing the window), the
// window's construction in this process, a tab change and mouse moves over the vehicle bar,
// loading one vehicle with all its lists filled, and, in a process of its own, its memory with a
// vehicle shown and over 1,000 exported sheets.

#include "Fleet.h"
#include "Memory.h"
#include "Processes.h"
#include "WindowSetup.h"
#include "frame/AppEnd.h"
#include "frame/DesktopOpener.h"
#include "frame/MainHook.h"
#include "frame/PrevInstance.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "frame/Splash.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/AppUtility.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/Main.h"
#include "platform/ExplorerBar.h"
#include "platform/ListView.h"
#include "platform/TabStrip.h"
#include "records/RecordLists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// The start targets grow with the fleet: 500 ms up to 10,000 vehicles, 1,000 ms beyond.
double startTargetMs() {
    return benchfleet::vehicles() > 10000 ? 1000.0 : 500.0;
}

benchfleet::WindowSetup& setup() {
    static benchfleet::WindowSetup s;
    return s;
}

// The program's start as a user meets it: a new process, the splash, the main window built behind
// it and shown. Each start is a process of its own (the same executable as a child); the time runs
// from before the process is started to when the child reports the main window painted.
void BM_ProcessStartToMainWindow(benchmark::State& state) {
    setup();
    double wallMs = 0, cpuMs = 0, rssMib = 0, closeMs = 0;
    bool ok = true;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELTRANOVA_BENCH_CHILD"), QStringLiteral("startup"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(), {});
        double shownAt = -1;
        QByteArray out;
        while (child.waitForReadyRead(60000)) {
            out += child.readAll();
            if (shownAt < 0 && out.contains("shown"))
                shownAt = double(t.nsecsElapsed()) / 1e6;
            if (out.contains("closed"))
                break;
        }
        child.waitForFinished(60000);
        // "shown <cpu ms> <rss KiB>" and "closed <ms>".
        const QList<QByteArray> words = out.simplified().split(' ');
        const qsizetype shown = words.indexOf("shown"), closed = words.indexOf("closed");
        if (shownAt < 0 || shown < 0 || closed < 0 || shown + 2 >= words.size() || closed + 1 >= words.size() ||
            child.exitCode() != 0) {
            ok = false;
            break;
        }
        wallMs += shownAt;
        cpuMs += words.at(shown + 1).toDouble();
        rssMib += words.at(shown + 2).toDouble() / 1024.0;
        closeMs += words.at(closed + 1).toDouble();
    }
    if (!ok) {
        state.SkipWithError("the start child did not report its figures");
        return;
    }
    const double n = double(state.iterations());
    state.counters["start_to_window_ms"] = wallMs / n;
    state.counters["main_thread_cpu_ms"] = cpuMs / n;
    state.counters["rss_after_start_mib"] = rssMib / n;
    state.counters["close_window_ms"] = closeMs / n;
    state.counters["target_ms"] = startTargetMs();
    state.counters["rss_target_mib"] = 250;
    state.counters["close_target_ms"] = 500;
    state.counters["met"] = wallMs / n < startTargetMs() && rssMib / n < 250 && closeMs / n < 500 ? 1 : 0;
}

void BM_MainWindowStartup(benchmark::State& state) {
    setup();
    int entries = 0;
    double totalMs = 0, cpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu = benchfleet::threadCpuMs();
        auto w = std::make_unique<Main>();
        w->show();
        QCoreApplication::processEvents();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        cpuMs += benchfleet::threadCpuMs() - cpu;
        entries = w->vbalExplorerBarCtl_Main->entryCount();
        state.PauseTiming();
        w.reset();
        SharedForm::instance().clearCalls();
        state.ResumeTiming();
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["bar_entries"] = entries;
    state.counters["window_ms"] = ms;
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
    state.counters["target_ms"] = startTargetMs();
    state.counters["met"] = ms < startTargetMs() ? 1 : 0;
}

// One shown window over the fleet, for the steps a user repeats in it.
Main& shownWindow() {
    setup();
    static std::unique_ptr<Main> w;
    if (!w) {
        w = std::make_unique<Main>();
        w->resize(1280, 800);
        w->show();
        QCoreApplication::processEvents();
        // Gone before the application object is.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { w.reset(); });
    }
    return *w;
}

// A step and the painting it causes, in wall time and in CPU of this thread, against 16 ms.
template <typename Step> void timedPaintedStep(benchmark::State& state, Step step) {
    double wallMs = 0, cpuMs = 0;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu = benchfleet::threadCpuMs();
        step(i++);
        QCoreApplication::processEvents();
        wallMs += double(t.nsecsElapsed()) / 1e6;
        cpuMs += benchfleet::threadCpuMs() - cpu;
    }
    const double n = double(state.iterations());
    state.counters["step_ms"] = wallMs / n;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["target_ms"] = 16;
    state.counters["met"] = cpuMs / n < 16 ? 1 : 0;
}

// From the tab "Veicolo" to a record tab and back, each a tab change with its painting.
void BM_TabChange(benchmark::State& state) {
    Main& w = shownWindow();
    timedPaintedStep(state,
                     [&](int i) { w.SmartTab_Main->selectTab(i % 2 ? 0 : 1 + (i / 2) % (Main::kTabCount - 1)); });
    w.SmartTab_Main->selectTab(0);
    QCoreApplication::processEvents();
}

// The mouse moving over the vehicles of the bar, a row further each time.
void BM_BarMouseMove(benchmark::State& state) {
    Main& w = shownWindow();
    ExplorerBarSection* s = w.barSection(QStringLiteral("Veicoli"));
    if (!s || s->entryCount() == 0) {
        state.SkipWithError("no vehicles in the bar");
        return;
    }
    s->setState(ExplorerBarSection::Open);
    QWidget* view = s->entryView();
    QCoreApplication::processEvents();
    const QPoint top = view->mapFrom(w.vbalExplorerBarCtl_Main->viewport(), QPoint(40, 0));
    const int height = w.vbalExplorerBarCtl_Main->viewport()->height();
    timedPaintedStep(state, [&](int i) {
        const QPoint at(top.x(), qMax(0, top.y()) + (i * 7) % qMax(1, height - 1));
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    });
}

void BM_LoadOneVehicle(benchmark::State& state) {
    setup();
    auto w = std::make_unique<Main>();
    w->show();
    const QStringList plates = w->Sdk().GetTarghe();
    int rows = 0;
    int next = 0;
    double totalMs = 0, cpuMs = 0;
    for (auto _ : state) {
        // A different vehicle each time, so each load is a real one.
        w->setTargaCorrente(plates.at((plates.size() / 2 + 37 * next++) % plates.size()));
        QElapsedTimer t;
        t.start();
        const double cpu = benchfleet::threadCpuMs();
        w->LoadVeicolo();
        totalMs += double(t.nsecsElapsed()) / 1e6;
        cpuMs += benchfleet::threadCpuMs() - cpu;
        RecordLists& l = w->Lists();
        rows = l.ListView_AttivitaProgrammate->itemCount() + l.ListView_RilevamentiKM->itemCount() +
               l.ListView_ScadenzeData->itemCount() + l.ListView_ScadenzeKM->itemCount() +
               l.ListView_Costi->itemCount() + l.ListView_SchedeCarburante->itemCount() +
               l.ListView_PartiUsuraRilevamenti->itemCount();
    }
    const double ms = totalMs / double(state.iterations());
    const double cpu = cpuMs / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["load_ms"] = ms;
    state.counters["cpu_ms"] = cpu;
    state.counters["target_cpu_ms"] = 30;
    state.counters["met"] = cpu < 30 ? 1 : 0;
    SharedForm::instance().clearCalls();
}

// Peak resident memory of the window over the whole fleet with one vehicle shown, then after the
// Export menu wrote 1,000 vehicle sheets (the five formats in turn, one vehicle each): the memory
// of the last 900 sheets must stay flat, not grow with each sheet.
constexpr int kSheets = 1000;

void BM_MemoryWindowAndExports(benchmark::State& state) {
    using benchfleet::statusKib;
    setup();
    RecordingUrlOpener opener;
    ScopedUrlOpener scoped(&opener);
    sharedAppUtility().setWaitFunction([](qint32) {}); // the popup's pauses are not the export's
    const bool peakReset = benchfleet::resetPeak();
    double windowPeak = 0, after100 = 0, after1000 = 0, exportPeak = 0, engine100 = 0, engine1000 = 0, trimmed = 0;
    int written = 0;
    for (auto _ : state) {
        auto w = std::make_unique<Main>();
        w->show();
        const QStringList plates = w->Sdk().GetTarghe();
        w->setTargaCorrente(plates.at(plates.size() / 2));
        w->LoadVeicolo();
        windowPeak = statusKib("VmHWM");
        const std::array<void (Main::*)(), 5> formats = {&Main::menu_export_PDF_Click, &Main::menu_export_Word_Click,
                                                         &Main::menu_export_Excel_Click, &Main::menu_export_TIFF_Click,
                                                         &Main::menu_export_HTML_Click};
        const QDir report(GetCartella(0));
        for (int i = 0; i < kSheets; ++i) {
            w->setTargaCorrente(plates.at((17 * i) % plates.size()));
            (w.get()->*formats.at(size_t(i) % formats.size()))();
            // Only the memory is measured here: the files need not stay on the disk.
            for (const QString& f : report.entryList(QDir::Files)) {
                written += 1;
                QFile::remove(report.filePath(f));
            }
            if (i == 99) {
                after100 = statusKib("VmRSS");
                engine100 = double(sqlite3_memory_used()) / 1024.0;
            }
        }
        after1000 = statusKib("VmRSS");
        engine1000 = double(sqlite3_memory_used()) / 1024.0;
        // What the allocator keeps of memory already given back (the sheets' page images).
        malloc_trim(0);
        trimmed = statusKib("VmRSS");
        exportPeak = statusKib("VmHWM");
        w.reset();
        SharedForm::instance().clearCalls();
    }
    sharedAppUtility().setWaitFunction({});
    if (!peakReset || written != kSheets * int(state.iterations()))
        state.SkipWithError("peak not reset, or not every sheet was written");
    state.counters["window_peak_mib"] = windowPeak / 1024.0;
    state.counters["rss_after_100_mib"] = after100 / 1024.0;
    state.counters["rss_after_1000_mib"] = after1000 / 1024.0;
    state.counters["growth_kib_per_sheet"] = (after1000 - after100) / (kSheets - 100);
    // The database engine's page cache fills up to its set size as other vehicles are read; what
    // grows besides it is the program's own.
    state.counters["engine_after_100_mib"] = engine100 / 1024.0;
    state.counters["engine_after_1000_mib"] = engine1000 / 1024.0;
    state.counters["rss_trimmed_mib"] = trimmed / 1024.0;
    state.counters["growth_beside_engine_kib_per_sheet"] =
        ((after1000 - engine1000) - (after100 - engine100)) / (kSheets - 100);
    state.counters["export_peak_mib"] = exportPeak / 1024.0;
}

} // namespace

BENCHMARK(BM_ProcessStartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TabChange)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BarMouseMove)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_LoadOneVehicle)->Unit(benchmark::kMillisecond)->Iterations(20);

namespace benchfleet {

void registerMemoryBenchmarks() {
    benchmark::RegisterBenchmark("BM_MemoryWindowAndExports", BM_MemoryWindowAndExports)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

int runStartupChild() {
    QTemporaryDir dir;
    useWindowFolders(dir);
    setInstanceLockPath(dir.filePath(QStringLiteral("Veltranova.lock")));
    useSharedDatabaseFile(path());
    // Closing ends the program through Uscita: here it only has to be timed.
    setEndProgramHandler([](int) {});
    QPointer<Main> main;
    setMainWindowFactory([&]() -> QWidget* {
        if (!main)
            main = new Main;
        return main;
    });
    // The first paint of the shown main window: it is on screen once that pass ends.
    struct Watch : QObject {
        QPointer<Main>* main;
        bool seen = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (!seen && e->type() == QEvent::Paint && *main && (*main)->isVisible() && o->isWidgetType() &&
                static_cast<QWidget*>(o)->window() == *main) {
                seen = true;
                QTimer::singleShot(0, this, [this] { report(); });
            }
            return false;
        }
        void report() {
            std::printf("shown %.3f %.0f\n", threadCpuMs(), statusKib("VmRSS"));
            std::fflush(stdout);
            QElapsedTimer t;
            t.start();
            (*main)->Uscita();
            delete main->data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::printf("closed %.3f\n", double(t.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    } watch;
    watch.main = &main;
    qApp->installEventFilter(&watch);
    Splash::Start(QString());
    const int status = QCoreApplication::exec();
    releaseInstanceLock();
    return status;
}

} // namespace benchfleet
