#include "interfaces/services/AppUtility.h"

#include "Version.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

void AppUtility::Wait(qint32 milliseconds) {
    m_waits.append(milliseconds);
    if (m_waitFunction) {
        m_waitFunction(milliseconds);
        return;
    }
    if (!QCoreApplication::instance()) {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // A local loop keeps the windows painting and the timers running while we wait.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void AppUtility::RegisterApplicazione(const QString& applicationName, const QString& version, const QString&) {
    m_name = applicationName;
    m_version = version;
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationVersion(version);
}

QString programVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(VELTRANOVA_VERSION_MAJOR)
        .arg(VELTRANOVA_VERSION_MINOR)
        .arg(VELTRANOVA_VERSION_REVISION);
}

// The data component is built with the program, so its version is the program's.
QString AppUtility::GetVersioneSDK() const {
    return programVersionText();
}

AppUtility& sharedAppUtility() {
    static AppUtility utility;
    return utility;
}
