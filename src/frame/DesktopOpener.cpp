#include "frame/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlOpener::OpenUrl(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return false;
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
