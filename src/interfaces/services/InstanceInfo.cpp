#include "interfaces/services/InstanceInfo.h"

#include <QCoreApplication>
#include <QSysInfo>

QString InstanceInfo::GetIstanza() const {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const bool app = QCoreApplication::instance() != nullptr;
    return QStringLiteral("Host: %1; User: %2; PID: %3; Path: %4")
        .arg(QSysInfo::machineHostName(), user, QString::number(app ? QCoreApplication::applicationPid() : 0),
             app ? QCoreApplication::applicationFilePath() : QString());
}

InstanceInfo& sharedInstanceInfo() {
    static InstanceInfo info;
    return info;
}
