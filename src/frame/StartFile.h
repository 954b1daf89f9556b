#pragma once

// Opening files and pages with the application the desktop chooses for them, and the help page.

#include <QString>

class QWidget;

// Opens `file` (a path, or a URL such as https://... or mailto:...) with the desktop's default
// application. A path is taken relative to `folder` when that is not blank. The parameters and
// the show mode are accepted as callers pass them; the desktop takes no parameters. A missing
// file, a missing folder or no application for the type is reported in a critical message box
// titled "RunFile: Errore di esecuzione".
void RunFile(QWidget* window, const QString& file, const QString& parameters, const QString& folder, qint32 showMode);

// Opens Veltranova_help.htm of the Help folder.
void OpenGuida(QWidget* window);

// The outcome codes RunFile reports, as the shell numbers them.
namespace runfile {
constexpr qint32 kOutOfMemory = 0;
constexpr qint32 kFileNotFound = 2;
constexpr qint32 kPathNotFound = 3;
constexpr qint32 kBadFormat = 11;
constexpr qint32 kNoAssociation = 31;
constexpr qint32 kOpened = 42;
// The text shown for an outcome ("" when nothing is shown).
QString textForResult(qint32 result);
} // namespace runfile
