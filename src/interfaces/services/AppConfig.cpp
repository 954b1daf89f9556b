#include "interfaces/services/AppConfig.h"

#include <QRegularExpression>

namespace appconfig {

namespace {
QString fromEnv(const char* name, const QString& fallback) {
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? fallback : v;
}
} // namespace

WebAddresses fromEnvironment() {
    WebAddresses a;
    a.home = fromEnv("VELTRANOVA_URL_HOME", QStringLiteral("https://www.veltranova.example"));
    while (a.home.endsWith(QLatin1Char('/')))
        a.home.chop(1);
    a.forum = fromEnv("VELTRANOVA_URL_FORUM", a.home + QStringLiteral("/forum"));
    a.download = fromEnv("VELTRANOVA_URL_DOWNLOAD", a.home + QStringLiteral("/download"));
    a.info = fromEnv("VELTRANOVA_URL_INFO", a.home + QStringLiteral("/buy"));
    a.email = fromEnv("VELTRANOVA_MAIL", QStringLiteral("info@veltranova.example"));
    return a;
}

const WebAddresses& web() {
    static const WebAddresses addresses = fromEnvironment();
    return addresses;
}

QString mailTo() {
    return QStringLiteral("mailto:") + web().email;
}

QString withoutScheme(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(//)?"));
    QString s = address.trimmed();
    return s.remove(scheme);
}

} // namespace appconfig
