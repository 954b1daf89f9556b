#pragma once

// The product family's small utility object: waiting without freezing the windows, registering
// the running application and its version, and the data component's version text.

#include <QList>
#include <QString>

#include <functional>

class AppUtility {
public:
    // Returns when `milliseconds` have passed; window events keep running meanwhile. A time of
    // 0 or less just lets pending events run.
    void Wait(qint32 milliseconds);

    // Records which application runs in which version (also as the application's version for
    // Qt). The third argument is accepted as callers pass it ("").
    void RegisterApplicazione(const QString& applicationName, const QString& version, const QString& extra);
    QString registeredName() const { return m_name; }
    QString registeredVersion() const { return m_version; }

    // The data component's version text.
    QString GetVersioneSDK() const;

    // Every Wait asked for, in order (read by tests).
    const QList<qint32>& waits() const { return m_waits; }
    void clearWaits() { m_waits.clear(); }
    // Replaces the real waiting (tests); an empty function goes back to it.
    void setWaitFunction(std::function<void(qint32)> wait) { m_waitFunction = std::move(wait); }

private:
    QString m_name;
    QString m_version;
    QList<qint32> m_waits;
    std::function<void(qint32)> m_waitFunction;
};

// The program's version: major, minor and revision numbers joined by "." (e.g. 1.0.0).
QString programVersionText();

// The program-wide object, created on first use.
AppUtility& sharedAppUtility();
