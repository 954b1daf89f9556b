#pragma once

// The program's folders by number and the record key of list items and grid rows.
//
// Folders (every path ends with "/"):
//   0 Report, 1 Export, 2 Temp, 4 Foto Articoli, 6 Help, 7 Sound under the program folder;
//   3, 5 and any other number: the program folder itself.
// The program folder is the folder of the executable. Where the program cannot write there (an
// installed copy), the folders it writes (0, 1, 2, 4 and 3, the error log's folder) are taken
// from the per-user folder of the same layout instead; the folders it only reads (5: language
// file and logos, 6 Help, 7 Sound) stay beside the executable when they are there. The rule is
// written down in docs/folders.md.

#include <QString>

// The folder `n`, made when missing.
QString GetCartella(qint32 n);
// The make's logo file: "logos/" in folder 5, the make trimmed and in lower case, ".gif"; "" for a
// make that would name a file outside that folder.
QString LogoPath(const QString& marca);
// Makes one folder (its parent must exist); false when it could not be made.
bool CreateCartella(const QString& path);

// "ID:" + the id in decimal.
QString MakeID(qint32 id);
// The id of a record key: every "ID:" removed, the leading number read, rounded down; 0 when
// there is no number or it does not fit in 32 bits.
qint32 ParseID(const QString& key);

// The folder of the executable, ending with "/".
QString ExecutableFolder();
// The per-user program folder (the user's application data folder), ending with "/".
QString UserProgramFolder();
// Replace the two folders above (tests); "" goes back to the real one.
void setExecutableFolder(const QString& folder);
void setUserProgramFolder(const QString& folder);
