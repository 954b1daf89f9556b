#include "interfaces/services/ConfigFolder.h"

#include <QStandardPaths>

QString ConfigFolder::user() {
    const QString env = qEnvironmentVariable("VELTRANOVA_CONFIG_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Veltranova");
}
