#include "frame/ListViewHandling.h"

#include "interfaces/settings/SettingsStore.h"
#include "interfaces/values/Values.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

QString layoutPath(const ListViewLayoutRec& rec) {
    return rec.ContainerName + QLatin1Char('.') + rec.Name;
}

QString columnPath(const ListViewLayoutRec& rec, int i) {
    return layoutPath(rec) + QLatin1Char('.') + QString::number(i);
}

// Every value is written with the root and the key/value object asked for afresh; a write
// that fails is skipped.
void writeValue(SettingsStore& store, const QString& keyPath, const QString& name, const QString& value) {
    store.GetKeyStore().WriteValue(store.GetRootKey(), keyPath, name, value);
}

QString readValue(SettingsStore& store, const QString& keyPath, const QString& name) {
    return store.GetKeyStore().ReadValue(store.GetRootKey(), keyPath, name);
}

// A stored number as the layout reads it (decimal point, reading stops at the first character
// that cannot continue the number, nothing gives 0); a value that does not fit counts as 0.
qint32 readInt32(const QString& text) {
    return values::toInt32(values::readNumber(text)).value_or(0);
}

qint16 readInt16(const QString& text) {
    return values::toInt16(values::readNumber(text)).value_or(0);
}

float readFloat(const QString& text) {
    const double v = values::readNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return 0;
    return float(v);
}

} // namespace

ListViewLayoutRec ReadLayout(ListView& list) {
    ListViewLayoutRec rec;
    rec.ListView = &list;
    rec.Name = list.objectName();
    rec.ContainerName = list.containerName();
    rec.ColumnsCount = qint16(qMin(list.columnCount(), int(std::numeric_limits<qint16>::max())));
    const QList<int> order = list.columnOrder();
    for (int i = 0; i < rec.ColumnsCount; ++i) {
        ColonnaLayoutRec col;
        col.Key = list.columnKey(i);
        col.Text = list.columnText(i);
        col.Width = float(list.columnWidth(i));
        col.Alignment = list.columnAlignment(i);
        col.Position = qint16(order.value(i));
        rec.Colonne.append(col);
    }
    return rec;
}

void SaveColumns(ListView& list) {
    SaveColumns(list, sharedSettingsStore());
}

void SaveColumns(ListView& list, SettingsStore& store) {
    if (list.columnCount() == 0)
        return;
    const ListViewLayoutRec rec = ReadLayout(list);
    const QString path = layoutPath(rec);
    // The layout's values reach the file in one write.
    SettingsStore::Batch batch(store);
    writeValue(store, path, QStringLiteral("ColumnsCount"), QString::number(rec.ColumnsCount));
    writeValue(store, path, QStringLiteral("ContainerName"), rec.ContainerName);
    writeValue(store, path, QStringLiteral("Name"), rec.Name);
    for (int i = 0; i < rec.Colonne.size(); ++i) {
        const ColonnaLayoutRec& col = rec.Colonne[i];
        const QString colPath = columnPath(rec, i);
        writeValue(store, colPath, QStringLiteral("Key"), col.Key);
        writeValue(store, colPath, QStringLiteral("Text"), col.Text);
        writeValue(store, colPath, QStringLiteral("Alignment"), QString::number(col.Alignment));
        writeValue(store, colPath, QStringLiteral("Position"), QString::number(col.Position));
        // Written with a decimal point whatever the locale, so that reading it back (which only
        // knows the point) keeps the fraction.
        writeValue(store, colPath, QStringLiteral("Width"), QLocale::c().toString(col.Width, 'g', 9));
    }
}

void LoadColumns(ListView& list) {
    LoadColumns(list, sharedSettingsStore());
}

void LoadColumns(ListView& list, SettingsStore& store) {
    if (list.columnCount() == 0)
        return;
    ListViewLayoutRec rec = ReadLayout(list);
    const QString path = layoutPath(rec);

    if (readInt32(readValue(store, path, QStringLiteral("ColumnsCount"))) != rec.ColumnsCount)
        return;
    if (readValue(store, path, QStringLiteral("ContainerName")) != rec.ContainerName)
        return;
    if (readValue(store, path, QStringLiteral("Name")) != rec.Name)
        return;

    for (int i = 0; i < rec.ColumnsCount; ++i) {
        ColonnaLayoutRec& col = rec.Colonne[i];
        const QString colPath = columnPath(rec, i);
        col.Key = readValue(store, colPath, QStringLiteral("Key"));
        col.Text = readValue(store, colPath, QStringLiteral("Text"));
        col.Alignment = readInt32(readValue(store, colPath, QStringLiteral("Alignment")));
        col.Position = readInt16(readValue(store, colPath, QStringLiteral("Position")));
        col.Width = readFloat(readValue(store, colPath, QStringLiteral("Width")));
    }
    ApplyLayout(list, rec);
}

void ApplyLayout(ListView& list, const ListViewLayoutRec& layout) {
    QList<int> order;
    const int count = qMin(int(layout.Colonne.size()), list.columnCount());
    for (int i = 0; i < count; ++i) {
        // A stored width other than the one the column was built with is the user's and holds;
        // the built one stays the program's, which widens to the column's texts.
        const double width = layout.Colonne[i].Width;
        if (float(list.columnWidth(i)) != float(width))
            list.setColumnUserWidth(i, width);
        list.setColumnAlignment(i, layout.Colonne[i].Alignment);
    }
    for (const ColonnaLayoutRec& col : layout.Colonne)
        order.append(col.Position);
    // An order that is not a permutation of the columns (a damaged store) is refused by the list,
    // which keeps the order it has.
    list.setColumnOrder(order);
}

qint32 GetColumnIndex(const ListView& list, const QString& key) {
    const QString wanted = key.toLower();
    for (int i = 0; i < list.columnCount(); ++i)
        if (list.columnKey(i).toLower() == wanted)
            return i;
    return 9999;
}

qint32 GetNextSortOrder(qint32 order) {
    switch (order) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}
