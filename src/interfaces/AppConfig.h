#pragma once

// The maker's web addresses, in one place. They are configuration values: the defaults below
// hold unless the environment names others (VELTRANOVA_URL_HOME, VELTRANOVA_URL_INFO,
// VELTRANOVA_URL_FORUM, VELTRANOVA_URL_DOWNLOAD, VELTRANOVA_MAIL), read once on first use.

#include <QString>

namespace appconfig {

struct WebAddresses {
    QString home;     // the maker's home page
    QString info;     // commercial information
    QString forum;    // support forum, offered by the error reporter
    QString download; // download page, named by the beta notice
    QString email;    // the maker's e-mail address, as a mailto: address
};

const WebAddresses& web();

// The address without its scheme ("https://forum.example/x" -> "forum.example/x"), as the
// notices show it.
QString withoutScheme(const QString& address);

} // namespace appconfig
