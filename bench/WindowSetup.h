#pragma once

// What the window benchmarks run in: a program folder with the language file, settings of their
// own, the shared database object on a fleet file, and the fleet's "today".

#include "Fleet.h"
#include "WindowFolders.h"
#include "frame/ReportsControl.h"
#include "frame/SharedForm.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"
#include "mainwindow/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace benchfleet {

// A program folder with the language file, settings of their own, the shared database object on
// the fleet, and the fleet's "today".
struct WindowSetup {
    QTemporaryDir dir;

    explicit WindowSetup(const QString& database = path()) {
        useWindowFolders(dir);
        useSharedDatabaseFile(database);
        sharedSDKDatabase().InitSDK();
    }
};

// A window on a copy of the fleet that `seed` adds to before the program's own connection opens
// the file, with the vehicle whose plate `seed` returns loaded.
struct SeededWindow {
    QTemporaryDir copyDir;
    QString file = copyDir.filePath(QStringLiteral("fleet.db"));
    bool copied = QFile::copy(path(), file);
    QString targa;
    std::unique_ptr<WindowSetup> setup;
    std::unique_ptr<Main> w;

    explicit SeededWindow(const std::function<QString(const QString& file)>& seed) {
        if (!copied)
            throw std::runtime_error("fleet not copied");
        targa = seed(file);
        setup = std::make_unique<WindowSetup>(file);
        w = std::make_unique<Main>();
        w->show();
        w->setTargaCorrente(targa);
        w->LoadVeicolo();
    }

    // The window benchmarks that may follow read the fleet itself, with no other window about.
    void release() {
        w->hide();
        useSharedDatabaseFile(path());
        SharedForm::instance().clearCalls();
    }
};

// The counters of a timed step: its mean over the iterations against its target.
inline void reportStep(benchmark::State& state, double totalMs, double targetMs, int rows) {
    const double ms = totalMs / double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["step_ms"] = ms;
    state.counters["target_ms"] = targetMs;
    state.counters["met"] = ms < targetMs ? 1 : 0;
}

} // namespace benchfleet
