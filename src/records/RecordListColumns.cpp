#include "records/RecordListColumns.h"

#include "frame/ListViewHandling.h"
#include "interfaces/LanguageManager.h"

#include <QHash>
#include <QList>

namespace records {

namespace {

using A = ListView::Alignment;
constexpr A L = ListView::AlignLeft;
constexpr A R = ListView::AlignRight;
constexpr A C = ListView::AlignCentre;

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The two deadline lists differ only in the sixth column and in their message IDs.
std::vector<ColumnDef> scadenzeColumns(const QStringList& headers, bool byKm) {
    return {
        {s("Targa"), headers.value(0), L, 1800},
        {s("Marca"), headers.value(1), L, 1800},
        {s("Modello"), headers.value(2), L, 1800},
        {s("Tipo"), headers.value(3), L, 1800},
        {s("Attività"), headers.value(4), L, 1800},
        {byKm ? s("KMScadenza") : s("DataScadenza"), headers.value(5), byKm ? C : R, 1400},
        {s("Importo"), headers.value(6), C, 830},
    };
}

} // namespace

ListView::SortType SortKeys::typeOf(const QString& key) const {
    if (numeric.contains(key, Qt::CaseSensitive))
        return ListView::SortNumeric;
    if (dates.contains(key, Qt::CaseSensitive))
        return ListView::SortDate;
    return ListView::SortText;
}

std::vector<ColumnDef> columnsAttivitaProgrammate() {
    return {
        {s("Tipo"), GetText("324"), L, 1800},         {s("Attività"), GetText("326"), L, 3000},
        {s("DataScadenza"), GetText("328"), R, 1400}, {s("KmScadenza"), GetText("330"), C, 600},
        {s("Svolta"), GetText("117"), C, 600},        {s("Driver"), GetText("524"), C, 2000},
    };
}

std::vector<ColumnDef> columnsRilevamentiKM() {
    return {
        {s("Data"), GetText("332"), R, 1400},
        {s("KMRilevati"), GetText("334"), C, 600},
        {s("Driver"), GetText("525"), C, 2000},
    };
}

std::vector<ColumnDef> columnsPartiUsuraRilevamenti() {
    return {
        {s("Descrizione"), GetText("336"), L, 2000},
        {s("KMInizio"), GetText("338"), R, 1200},
        {s("KMFine"), GetText("340"), C, 1200},
        {s("Data"), GetText("342"), R, 1400},
    };
}

std::vector<ColumnDef> columnsScadenzeData() {
    return scadenzeColumns({GetText("344"), GetText("346"), GetText("348"), GetText("350"), GetText("352"),
                            GetText("354"), GetText("356")},
                           false);
}

std::vector<ColumnDef> columnsScadenzeKM() {
    return scadenzeColumns({GetText("358"), GetText("360"), GetText("362"), GetText("364"), GetText("366"),
                            GetText("368"), GetText("370")},
                           true);
}

std::vector<ColumnDef> columnsCosti() {
    return {
        {s("TipoCosto"), GetText("372"), L, 1800}, {s("Descrizione"), GetText("374"), L, 3000},
        {s("Importo"), GetText("376"), C, 830},    {s("Data"), GetText("378"), R, 1400},
        {s("KM"), GetText("380"), C, 600},
    };
}

std::vector<ColumnDef> columnsSchedeCarburante() {
    return {
        {s("DataRifornimento"), GetText("382"), R, 1400},
        {s("Quantità"), GetText("384"), R, 600},
        {s("Totale"), GetText("386"), R, 600},
        {s("Km"), GetText("388"), C, 600},
        {s("Carburante"), GetText("390"), L, 1800},
        {s("Driver"), GetText("525"), L, 1800},
        {s("Supplier"), GetText("526"), L, 1800},
    };
}

const SortKeys& sortKeysAttivitaProgrammate() {
    static const SortKeys k{{s("KmScadenza")}, {s("DataScadenza")}};
    return k;
}

const SortKeys& sortKeysRilevamentiKM() {
    static const SortKeys k{{s("KMRilevati")}, {s("Data")}};
    return k;
}

const SortKeys& sortKeysPartiUsuraRilevamenti() {
    static const SortKeys k{{s("KMInizio"), s("KMFine")}, {s("Data")}};
    return k;
}

const SortKeys& sortKeysScadenzeData() {
    static const SortKeys k{{s("Importo")}, {s("DataScadenza")}};
    return k;
}

const SortKeys& sortKeysScadenzeKM() {
    static const SortKeys k{{s("KMScadenza"), s("Importo")}, {}};
    return k;
}

const SortKeys& sortKeysCosti() {
    static const SortKeys k{{s("Importo"), s("KM")}, {s("Data")}};
    return k;
}

const SortKeys& sortKeysSchedeCarburante() {
    static const SortKeys k{{s("Quantità"), s("Totale"), s("Km")}, {s("DataRifornimento")}};
    return k;
}

void buildColumns(ListView& list, const std::vector<ColumnDef>& columns) {
    list.setHeaderClickable(true);

    // Keep the cells of the rows already listed, by column key, to put them back after the
    // rebuild (removing the columns drops every cell but the row's own text).
    QList<QHash<QString, QString>> cells;
    const int rows = list.itemCount();
    if (rows > 0) {
        cells.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QHash<QString, QString> row;
            for (int c = 1; c < list.columnCount(); ++c) {
                const QString key = list.columnKey(c);
                if (!row.contains(key))
                    row.insert(key, list.itemText(r, c));
            }
            cells.append(row);
        }
    }

    list.clearColumns();
    for (const ColumnDef& def : columns) {
        const int c = list.addColumn(def.key, def.header, 1440);
        list.setColumnAlignment(c, def.alignment);
        list.setColumnWidth(c, def.widthTwips);
    }

    for (int r = 0; r < cells.size(); ++r) {
        for (auto it = cells[r].cbegin(); it != cells[r].cend(); ++it) {
            if (!it.value().isEmpty())
                list.setSubItem(r, it.key(), it.value());
        }
    }
}

void sortByColumn(ListView& list, int column, const SortKeys& keys) {
    if (column < 0 || column >= list.columnCount())
        return;
    list.setColumnSortType(column, keys.typeOf(list.columnKey(column)));
    list.setColumnSortOrder(column, static_cast<ListView::SortOrder>(GetNextSortOrder(list.columnSortOrder(column))));
    list.sortItems(column);
}

} // namespace records
