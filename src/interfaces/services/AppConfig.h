#pragma once

// The maker's web addresses, in one place. They are configuration values: the defaults below
// hold unless the environment names others, read once on first use:
//   VELTRANOVA_URL_HOME      home page (default https://www.veltranova.example)
//   VELTRANOVA_URL_FORUM     support forum (default: home + "/forum")
//   VELTRANOVA_URL_DOWNLOAD  download page (default: home + "/download")
//   VELTRANOVA_URL_INFO      commercial information (default: home + "/buy")
//   VELTRANOVA_MAIL          e-mail address (default info@veltranova.example)

#include <QString>

namespace appconfig {

struct WebAddresses {
    QString home;
    QString forum;    // offered by the error reporter and the error popup
    QString download; // named by the beta notice
    QString info;
    QString email; // the bare address; mailTo() is the link that opens it
};

// The addresses in force, read from the environment once, on first use.
const WebAddresses& web();
// The addresses as the environment gives them now (what web() read).
WebAddresses fromEnvironment();

// The e-mail address as a link that opens the mail program ("mailto:" + the address).
QString mailTo();

// The address without its scheme ("https://forum.example/x" -> "forum.example/x"), as the
// notices show it.
QString withoutScheme(const QString& address);

} // namespace appconfig
