#include "frame/DesktopOpener.h"

#include <QDesktopServices>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace {

// xdg-open hands the page to the desktop's tool and ends at once, telling by its status whether
// anything could open it; a failure comes within moments. In a desktop without a tool of its own
// it may run the browser itself and only end with it: still running after this long means opened.
constexpr int kAnswerMs = 2000;

// The xdg-open runs that are still going (a browser run by it): kept to the end of the program and
// never destroyed, as destroying a running QProcess would close the user's browser with us.
QList<QProcess*>& stillRunning() {
    static auto* running = new QList<QProcess*>;
    return *running;
}

// nullopt when there is no xdg-open to ask.
std::optional<bool> openWithXdgOpen(const QUrl& url) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (tool.isEmpty())
        return std::nullopt;
    auto* process = new QProcess;
    process->setProgram(tool);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kAnswerMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    stillRunning().append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        stillRunning().removeOne(process);
        process->deleteLater();
    });
    return true;
}

} // namespace

bool DesktopUrlOpener::OpenUrl(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return false;
    // Qt starts xdg-open detached and takes its start for success: a desktop without a browser
    // would then open nothing and say nothing. Asked here, its status is known.
    if (const std::optional<bool> opened = openWithXdgOpen(url))
        return *opened;
    return QDesktopServices::openUrl(url);
}

namespace {
UrlOpener* g_opener = nullptr;
} // namespace

UrlOpener& sharedUrlOpener() {
    static DesktopUrlOpener desktop;
    return g_opener ? *g_opener : desktop;
}

void setSharedUrlOpener(UrlOpener* opener) {
    g_opener = opener;
}
