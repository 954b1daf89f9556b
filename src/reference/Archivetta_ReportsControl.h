#pragma once

// The common kit of the reference windows' grids: the column set of each grid, the saved layout,
// the fill from a list of reference records (one row per record, tagged with its record key),
// the selection and the texts shown while a grid is empty or a search runs.
//
// A grid's object name is its control name (e.g. "ReportControl_1") and its window's object name
// the window name (e.g. "Archivetta_Banche"): the layout file is named after both.

#include "interfaces/refdata/ReferenceRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class GridSettings;
class QWidget;
class ReportGrid;

namespace Archivetta_ReportsControl {

// Each defines the grid's columns, applies the saved layout (layoutName: see GetGridLayoutFile)
// and sets the empty-grid text. Called once on a grid without columns.
void DefineColumnsBanche(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsCodiciCatastali(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsCodiciPostali(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsLocalita(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsToponimi(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsPrefissiItaliani(ReportGrid& grid, const QString& layoutName = QString());
void DefineColumnsPrefissiInternazionali(ReportGrid& grid, const QString& layoutName = QString());

// Each makes the grid show exactly these records, one row each, in list order. The grid is
// hidden while the rows are added and then shown again (unless it was hidden before: a page of a
// tab strip that is not in front stays behind); when adding fails the rows added so far stay,
// the grid is shown again and the failure goes on to the caller.
void FillGridBanche(ReportGrid& grid, const QList<BancaRec>& records);
void FillGridCodiciCatastali(ReportGrid& grid, const QList<CodiceCatastaleRec>& records);
void FillGridCodiciPostali(ReportGrid& grid, const QList<ComuneRec>& records);
void FillGridLocalita(ReportGrid& grid, const QList<LocalitaRec>& records);
void FillGridToponimi(ReportGrid& grid, const QList<ToponimoRec>& records);
void FillGridPrefissiItaliani(ReportGrid& grid, const QList<PrefissoItalianoRec>& records);
void FillGridPrefissiInternazionali(ReportGrid& grid, const QList<PrefissoInternazionaleRec>& records);

// One row of a fill: the record's ID (its row key) and its texts, one per column in column order.
struct GridRow {
    qint32 id = 0;
    QStringList texts;
};
// The fill every FillGrid... runs: `count` rows, row i from `row(i)`. A failure of `row` stops the
// fill as above.
void FillGrid(ReportGrid& grid, qsizetype count, const std::function<GridRow(qsizetype)>& row);

// Applies the saved layout when its file loads; a missing or unreadable file changes nothing.
void LoadGridLayout(ReportGrid& grid, const QString& layoutName = QString());
// The layout file: "<layoutName>.xml" when the name is not blank, else "<window>.<grid>.xml",
// in the program's Temp folder.
QString GetGridLayoutFile(const ReportGrid& grid, const QString& layoutName = QString());
// Applies the section "ReportControl" of loaded settings; false (nothing changed) when there is
// none or it cannot be applied.
bool ApplyLayoutSection(const GridSettings& settings, ReportGrid& grid);

// "Non ci sono dati da visualizzare" while the grid has no rows; then populates the grid.
void SetNoDataText(ReportGrid& grid);
// "Ricerca in corso: attendere..."
QString GetSearchingText();

// True when at least one row is selected.
bool HasGridSelection(const ReportGrid& grid);
// The ID of the focused row's record key; 0 when no row is focused or its tag holds no number.
qint32 GetSelectedRecordID(const ReportGrid& grid);

// Opens the one column chooser for this grid, owned by `owner` (closing one open for any grid).
void ShowFieldChooser(ReportGrid& grid, QWidget* owner);

// The row key "ID:<id>" and back (the rules of the program's record key).
QString MakeID(qint32 id);
qint32 ParseID(const QString& key);

} // namespace Archivetta_ReportsControl
