#include "reference/Archivetta_ReportsControl.h"

#include "frame/ReportsControl.h"
#include "platform/FieldChooser.h"
#include "platform/GridSettings.h"
#include "platform/ReportGrid.h"
#include "reference/FieldsChooser.h"

#include <initializer_list>

namespace Archivetta_ReportsControl {

namespace {

enum Flag : unsigned { Plain = 0, Hidden = 1, Centred = 2 };

// One column of a set: caption, width in the grid's units, flags, and the record's text it shows.
template <typename Rec> struct ColumnDef {
    const char* caption; // UTF-8
    int width;
    unsigned flags;
    QString (*text)(const Rec&);
};

template <typename Rec> using ColumnSet = std::initializer_list<ColumnDef<Rec>>;

const ColumnSet<BancaRec>& banche() {
    static const ColumnSet<BancaRec> set = {
        {"ABI", 200, Centred, [](const BancaRec& r) { return r.ABI; }},
        {"CAB", 200, Centred, [](const BancaRec& r) { return r.CAB; }},
        {"Istituto", 1500, Plain, [](const BancaRec& r) { return r.Istituto; }},
        {"Filiale", 1500, Plain, [](const BancaRec& r) { return r.Filiale; }},
        {"Indirizzo", 1500, Plain, [](const BancaRec& r) { return r.Indirizzo; }},
        {"Localita", 700, Hidden, [](const BancaRec& r) { return r.Localita; }},
        {"Provincia", 200, Centred, [](const BancaRec& r) { return r.Provincia; }},
        {"CAP", 200, Hidden | Centred, [](const BancaRec& r) { return r.CAP; }},
        {"Stato", 200, Hidden | Centred, [](const BancaRec& r) { return r.Stato; }},
        {"ABI sostituto", 200, Hidden | Centred, [](const BancaRec& r) { return r.ABISostituto; }},
        {"Data agg.", 200, Hidden | Centred, [](const BancaRec& r) { return r.DataAgg; }},
    };
    return set;
}

const ColumnSet<CodiceCatastaleRec>& codiciCatastali() {
    static const ColumnSet<CodiceCatastaleRec> set = {
        {"Comune", 700, Plain, [](const CodiceCatastaleRec& r) { return r.Comune; }},
        {"Provincia", 700, Centred, [](const CodiceCatastaleRec& r) { return r.Provincia; }},
        {"Provincia estesa", 200, Hidden, [](const CodiceCatastaleRec& r) { return r.ProvinciaEstesa; }},
        {"Localita", 700, Hidden, [](const CodiceCatastaleRec& r) { return r.Localita; }},
        {"Territoriale", 700, Centred, [](const CodiceCatastaleRec& r) { return r.Territoriale; }},
        {"Urbano", 700, Centred, [](const CodiceCatastaleRec& r) { return r.Urbano; }},
    };
    return set;
}

const ColumnSet<ComuneRec>& codiciPostali() {
    static const ColumnSet<ComuneRec> set = {
        {"Comune", 700, Plain, [](const ComuneRec& r) { return r.Comune; }},
        {"CAP", 200, Centred, [](const ComuneRec& r) { return r.CAP; }},
        {"Provincia", 700, Centred | Hidden, [](const ComuneRec& r) { return r.Provincia.Sigla; }},
        {"Provincia estesa", 1500, Plain, [](const ComuneRec& r) { return r.Provincia.ProvinciaEstesa; }},
        {"Regione", 1500, Plain, [](const ComuneRec& r) { return r.Provincia.Regione.Regione; }},
    };
    return set;
}

const ColumnSet<LocalitaRec>& localita() {
    static const ColumnSet<LocalitaRec> set = {
        {"Località", 1500, Plain, [](const LocalitaRec& r) { return r.Localita; }},
        {"CAP", 200, Centred, [](const LocalitaRec& r) { return r.CAP; }},
    };
    return set;
}

const ColumnSet<ToponimoRec>& toponimi() {
    static const ColumnSet<ToponimoRec> set = {
        {"Denominazione", 1500, Plain, [](const ToponimoRec& r) { return r.Denominazione; }},
        {"CAP", 200, Centred, [](const ToponimoRec& r) { return r.CAP; }},
    };
    return set;
}

const ColumnSet<PrefissoItalianoRec>& prefissiItaliani() {
    static const ColumnSet<PrefissoItalianoRec> set = {
        {"Distretto telefonico", 700, Plain, [](const PrefissoItalianoRec& r) { return r.Distretto; }},
        {"Prefisso", 700, Centred, [](const PrefissoItalianoRec& r) { return r.Prefisso; }},
        {"Provincia", 200, Plain, [](const PrefissoItalianoRec& r) { return r.Provincia; }},
        {"Regione", 700, Plain, [](const PrefissoItalianoRec& r) { return r.Regione; }},
    };
    return set;
}

const ColumnSet<PrefissoInternazionaleRec>& prefissiInternazionali() {
    static const ColumnSet<PrefissoInternazionaleRec> set = {
        {"Paese", 700, Plain, [](const PrefissoInternazionaleRec& r) { return r.Paese; }},
        {"Prefisso", 700, Centred, [](const PrefissoInternazionaleRec& r) { return r.Prefisso; }},
    };
    return set;
}

template <typename Rec> void defineColumns(ReportGrid& grid, const ColumnSet<Rec>& set, const QString& layoutName) {
    int item = 0;
    for (const ColumnDef<Rec>& def : set) {
        const int column = grid.addColumn(item++, QString::fromUtf8(def.caption), def.width, true);
        if (def.flags & Hidden)
            grid.setColumnVisible(column, false);
        if (def.flags & Centred)
            grid.setColumnAlignment(column, ReportGrid::AlignCentre);
    }
    LoadGridLayout(grid, layoutName);
    SetNoDataText(grid);
}

template <typename Rec> void fillGrid(ReportGrid& grid, const ColumnSet<Rec>& set, const QList<Rec>& records) {
    FillGrid(grid, records.size(), [&](qsizetype i) {
        const Rec& rec = records[i];
        GridRow row{rec.ID, {}};
        for (const ColumnDef<Rec>& def : set)
            row.texts.append(def.text(rec));
        return row;
    });
}

} // namespace

void FillGrid(ReportGrid& grid, qsizetype count, const std::function<GridRow(qsizetype)>& row) {
    // Hidden while the records go in, and populated once, so the rows are not drawn one by one.
    // Shown again as it was: a grid that is a page of a tab strip not in front stays behind.
    const bool shown = !grid.isHidden();
    grid.setVisible(false);
    grid.removeAllRecords();
    try {
        for (qsizetype i = 0; i < count; ++i) {
            const GridRow r = row(i);
            const int record = grid.addRecord(MakeID(r.id));
            for (const QString& text : r.texts)
                grid.addItem(record, text);
        }
    } catch (...) {
        grid.populate();
        grid.setVisible(shown);
        throw;
    }
    grid.populate();
    grid.setVisible(shown);
}

void DefineColumnsBanche(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, banche(), layoutName);
}
void DefineColumnsCodiciCatastali(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, codiciCatastali(), layoutName);
}
void DefineColumnsCodiciPostali(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, codiciPostali(), layoutName);
}
void DefineColumnsLocalita(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, localita(), layoutName);
}
void DefineColumnsToponimi(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, toponimi(), layoutName);
}
void DefineColumnsPrefissiItaliani(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, prefissiItaliani(), layoutName);
}
void DefineColumnsPrefissiInternazionali(ReportGrid& grid, const QString& layoutName) {
    defineColumns(grid, prefissiInternazionali(), layoutName);
}

void FillGridBanche(ReportGrid& grid, const QList<BancaRec>& records) {
    fillGrid(grid, banche(), records);
}
void FillGridCodiciCatastali(ReportGrid& grid, const QList<CodiceCatastaleRec>& records) {
    fillGrid(grid, codiciCatastali(), records);
}
void FillGridCodiciPostali(ReportGrid& grid, const QList<ComuneRec>& records) {
    fillGrid(grid, codiciPostali(), records);
}
void FillGridLocalita(ReportGrid& grid, const QList<LocalitaRec>& records) {
    fillGrid(grid, localita(), records);
}
void FillGridToponimi(ReportGrid& grid, const QList<ToponimoRec>& records) {
    fillGrid(grid, toponimi(), records);
}
void FillGridPrefissiItaliani(ReportGrid& grid, const QList<PrefissoItalianoRec>& records) {
    fillGrid(grid, prefissiItaliani(), records);
}
void FillGridPrefissiInternazionali(ReportGrid& grid, const QList<PrefissoInternazionaleRec>& records) {
    fillGrid(grid, prefissiInternazionali(), records);
}

void LoadGridLayout(ReportGrid& grid, const QString& layoutName) {
    GridSettings settings;
    settings.createForLoad(QStringLiteral("Settings"));
    if (!settings.loadFromFile(GetGridLayoutFile(grid, layoutName)))
        return;
    ApplyLayoutSection(settings, grid);
}

QString GetGridLayoutFile(const ReportGrid& grid, const QString& layoutName) {
    const QString name = layoutName.trimmed().isEmpty()
                             ? grid.window()->objectName() + QLatin1Char('.') + grid.objectName()
                             : layoutName;
    return GetCartella(2) + name + QStringLiteral(".xml");
}

bool ApplyLayoutSection(const GridSettings& settings, ReportGrid& grid) {
    const SettingsNode* section = settings.section(QStringLiteral("ReportControl"));
    return section && grid.applyLayout(*section);
}

void SetNoDataText(ReportGrid& grid) {
    grid.setNoItemsText(QStringLiteral("Non ci sono dati da visualizzare"));
    grid.populate();
}

QString GetSearchingText() {
    return QStringLiteral("Ricerca in corso: attendere...");
}

bool HasGridSelection(const ReportGrid& grid) {
    return grid.selectedRowCount() > 0;
}

qint32 GetSelectedRecordID(const ReportGrid& grid) {
    const int row = grid.focusedRow();
    return row < 0 ? 0 : Archivetta_ReportsControl::ParseID(grid.rowTag(row));
}

void ShowFieldChooser(ReportGrid& grid, QWidget* owner) {
    FieldsChooser* chooser = FieldsChooser::load(owner);
    grid.setFieldChooser(chooser->FieldChooser1);
    chooser->show();
    chooser->FieldChooser1->refresh();
}

QString MakeID(qint32 id) {
    return ::MakeID(id);
}

qint32 ParseID(const QString& key) {
    return ::ParseID(key);
}

} // namespace Archivetta_ReportsControl
