#pragma once

// What the window benchmarks run in: a program folder with the language file, settings of their
// own, the shared database object on a fleet file, and the fleet's "today".

#include "Fleet.h"
#include "frame/ReportsControl.h"
#include "interfaces/Clock.h"
#include "interfaces/SDKDatabase.h"
#include "interfaces/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace benchfleet {

// A program folder with the language file, settings of their own, the shared database object on
// the fleet, and the fleet's "today".
struct WindowSetup {
    QTemporaryDir dir;

    explicit WindowSetup(const QString& database = path()) {
        const QString program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // The shipped language file, beside this source in the tree.
        const QString source = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../data/files/");
        QFile::copy(source + QStringLiteral("Veltranova.lan"),
                    program + QStringLiteral("/") + exe + QStringLiteral(".lan"));
        setExecutableFolder(program);
        setUserProgramFolder(dir.filePath(QStringLiteral("user")));
        SettingsStore::setFolder(dir.filePath(QStringLiteral("settings")));
        appclock::setNow(QDateTime(benchfleet::today(), QTime(9, 0)));
        useSharedDatabaseFile(database);
        sharedSDKDatabase().InitSDK();
    }
};

} // namespace benchfleet
