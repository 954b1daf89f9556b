#pragma once

// Opens a web page, an e-mail address or a file in the application the user's desktop chooses
// for it. The interface lives here; the desktop implementation and the program-wide instance
// are in frame/DesktopOpener.h (opening needs the GUI module).

#include <QList>
#include <QString>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `address` is a URL ("https://...", "mailto:...", "file:///..."). False when nothing could
    // be started for it.
    virtual bool OpenUrl(const QString& address) = 0;
};

// Records every address instead of opening it and answers with `result` (tests).
class RecordingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const QString& address) override {
        m_opened.append(address);
        return result;
    }
    const QList<QString>& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

    bool result = true;

private:
    QList<QString> m_opened;
};
