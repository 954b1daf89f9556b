#pragma once

// Column layouts of the record lists: widths, alignments and the user's column order, saved to
// the settings store's key/value tree at exit and restored at start when the stored layout still
// fits the list (same number of columns, same container, same list name). Also the small helpers
// the list code uses: the column of a key and the sort-order cycle of a header click; the
// record key's id (ParseID) comes with ReportsControl.
//
// Stored under the store's root, key path "<container>.<list>":
//   ColumnsCount, ContainerName, Name
// and for each column i, key path "<container>.<list>.<i>":
//   Key, Text, Alignment, Position (element i of the column order), Width (twips).
// Keys and header texts are written but not restored: the column builders set them in the
// current language.

#include "frame/ReportsControl.h"
#include "platform/ListView.h"

#include <QList>
#include <QString>

class SettingsStore;

// One column's layout.
struct ColonnaLayoutRec {
    QString Key;
    QString Text;
    float Width = 0;
    qint32 Alignment = 0;
    qint16 Position = 0;
};

// The working record of one save or load.
struct ListViewLayoutRec {
    qint16 ColumnsCount = 0;
    QList<ColonnaLayoutRec> Colonne;
    ::ListView* ListView = nullptr;
    QString ContainerName;
    QString Name;
};

// The list's layout as it stands (name, container, columns and order).
ListViewLayoutRec ReadLayout(ListView& list);
// Puts a layout's widths, alignments and column order on the list's columns, column i from entry
// i; keys and header texts stay. An order that is not a permutation of the columns is refused.
void ApplyLayout(ListView& list, const ListViewLayoutRec& layout);

// Writes the list's layout; a list without columns writes nothing.
void SaveColumns(ListView& list);
void SaveColumns(ListView& list, SettingsStore& store);
// Restores the stored layout when it fits the list; otherwise the list keeps its columns as built.
void LoadColumns(ListView& list);
void LoadColumns(ListView& list, SettingsStore& store);

// 0-based index of the first column whose key equals `key` ignoring case; 9999 when none.
qint32 GetColumnIndex(const ListView& list, const QString& key);
// The sort-order cycle of a header click: 0 gives 1, 1 gives 2, 2 gives 1, anything else 0.
qint32 GetNextSortOrder(qint32 order);
