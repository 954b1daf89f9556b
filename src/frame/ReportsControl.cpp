#include "frame/ReportsControl.h"

#include "interfaces/values/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cmath>

namespace {

QString g_executableFolder;
QString g_userFolder;

QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

QString folderName(qint32 n) {
    switch (n) {
    case 0:
        return QStringLiteral("Report");
    case 1:
        return QStringLiteral("Export");
    case 2:
        return QStringLiteral("Temp");
    case 4:
        return QStringLiteral("Foto Articoli");
    case 6:
        return QStringLiteral("Help");
    case 7:
        return QStringLiteral("Sound");
    default:
        return QString();
    }
}

// The folders the program writes into; the others it only reads.
bool isWrittenFolder(qint32 n) {
    return n == 0 || n == 1 || n == 2 || n == 3 || n == 4;
}

// Whether a file can really be made in the folder (permission bits alone say nothing for root or
// on a read-only mount).
bool canWriteIn(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral(".write-probe-XXXXXX"));
    return probe.open();
}

bool folderExists(const QString& folder) {
    return QFileInfo(folder).isDir();
}

// The folder beside the executable when it serves its purpose there: a written folder must be
// writable (made when missing), a read folder must exist (made when missing, if it can be).
bool usableBesideExecutable(const QString& path, bool written) {
    if (!folderExists(path))
        CreateCartella(path);
    return written ? canWriteIn(path) : folderExists(path);
}

} // namespace

QString ExecutableFolder() {
    if (!g_executableFolder.isEmpty())
        return withSlash(g_executableFolder);
    return withSlash(QCoreApplication::applicationDirPath());
}

QString UserProgramFolder() {
    if (!g_userFolder.isEmpty())
        return withSlash(g_userFolder);
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void setExecutableFolder(const QString& folder) {
    g_executableFolder = folder;
}

void setUserProgramFolder(const QString& folder) {
    g_userFolder = folder;
}

QString LogoPath(const QString& marca) {
    const QString name = marca.toLower().trimmed();
    // The make names a file of the logos folder and nothing else: a make that would lead out of
    // it has no logo.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    return GetCartella(5) + QStringLiteral("logos/") + name + QStringLiteral(".gif");
}

QString GetCartella(qint32 n) {
    const QString name = folderName(n);
    const bool written = isWrittenFolder(n);
    QString path = ExecutableFolder() + name;
    path = withSlash(path);
    if (usableBesideExecutable(path, written))
        return path;
    const QString user = UserProgramFolder();
    QDir().mkpath(user);
    path = withSlash(user + name);
    if (!folderExists(path))
        CreateCartella(path);
    return path;
}

bool CreateCartella(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QFileInfo info(p);
    if (info.exists())
        return false;
    return QDir().mkdir(p);
}

QString MakeID(qint32 id) {
    return QStringLiteral("ID:") + QString::number(id);
}

qint32 ParseID(const QString& key) {
    QString rest = key;
    rest.remove(QStringLiteral("ID:"), Qt::CaseSensitive);
    const double v = std::floor(values::readNumber(rest));
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return qint32(v);
}
