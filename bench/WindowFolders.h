#pragma once

// The folders of a main window in the benchmarks: a program folder with the shipped language file,
// settings and user folders of its own, all in `dir`, and the fleet's "today".

#include "Fleet.h"
#include "frame/ReportsControl.h"
#include "interfaces/services/Clock.h"
#include "interfaces/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace benchfleet {

inline void useWindowFolders(const QTemporaryDir& dir) {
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
    appclock::setNow(QDateTime(today(), QTime(9, 0)));
}

} // namespace benchfleet
