#pragma once

// The desktop's way of opening pages and files, and the program-wide UrlOpener. Tests install
// a RecordingUrlOpener with ScopedUrlOpener so nothing real is started.

#include "interfaces/services/UrlOpener.h"

class DesktopUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const QString& address) override;
};

// The opener in force: the desktop one unless another was installed.
UrlOpener& sharedUrlOpener();
// Installs an opener; nullptr goes back to the desktop one. The caller keeps ownership.
void setSharedUrlOpener(UrlOpener* opener);

class ScopedUrlOpener {
public:
    explicit ScopedUrlOpener(UrlOpener* opener) { setSharedUrlOpener(opener); }
    ~ScopedUrlOpener() { setSharedUrlOpener(nullptr); }
    ScopedUrlOpener(const ScopedUrlOpener&) = delete;
    ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;
};
