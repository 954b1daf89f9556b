#include "interfaces/AppConfig.h"

#include <QRegularExpression>

namespace appconfig {

namespace {
QString fromEnv(const char* name, const char* fallback) {
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}
} // namespace

const WebAddresses& web() {
    static const WebAddresses addresses{
        fromEnv("VELTRANOVA_URL_HOME", "https://www.veltranova.example/"),
        fromEnv("VELTRANOVA_URL_INFO", "https://www.veltranova.example/informazioni/"),
        fromEnv("VELTRANOVA_URL_FORUM", "https://forum.veltranova.example/"),
        fromEnv("VELTRANOVA_URL_DOWNLOAD", "https://www.veltranova.example/download/"),
        fromEnv("VELTRANOVA_MAIL", "mailto:info@veltranova.example"),
    };
    return addresses;
}

QString withoutScheme(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(//)?"));
    QString s = address.trimmed();
    return s.remove(scheme);
}

} // namespace appconfig
