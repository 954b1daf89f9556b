#include "frame/PrevInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace {
QString g_lockPath;
std::unique_ptr<QLockFile> g_lock;
} // namespace

QString InstanceLockPath() {
    if (!g_lockPath.isEmpty())
        return g_lockPath;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString user = qEnvironmentVariable("USER");
    return QDir(folder).filePath(
        QStringLiteral("Veltranova-%1.lock").arg(user.isEmpty() ? QStringLiteral("user") : user));
}

void setInstanceLockPath(const QString& path) {
    releaseInstanceLock();
    g_lockPath = path;
}

bool AppPrevInstance() {
    if (g_lock && g_lock->isLocked())
        return false;
    g_lock = std::make_unique<QLockFile>(InstanceLockPath());
    // Only a live holder counts: a lock is never stale by age alone, but the lock of a process
    // that no longer runs is.
    g_lock->setStaleLockTime(0);
    if (g_lock->tryLock(0))
        return false;
    const bool held = g_lock->error() == QLockFile::LockFailedError;
    g_lock.reset();
    // A lock file that cannot be made at all (no writable runtime folder) does not stop the start.
    return held;
}

void releaseInstanceLock() {
    if (g_lock)
        g_lock->unlock();
    g_lock.reset();
}
