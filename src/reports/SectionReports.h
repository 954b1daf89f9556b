#pragma once

// The six section reports of the vehicle sheet, each laid out as a titled table.

#include "interfaces/data/RecordTables.h"
#include "reportengine/Report.h"

#include <memory>

namespace sheet {

// Width of the printable area of an A4 page with the engine's margins, and one text line.
constexpr qreal kWidth = 523;
constexpr qreal kLine = 14;

enum class Sezione { Costi, SchedeCarburante, ScadenzeDate, ScadenzeKm, Km, PartiUsura };

// A new section report of that kind, without rows: ActiveReport_Costi, _SchedeCarburante,
// _Scadenze_Date, _Scadenze_Km, _Km, _PartiUsura.
std::shared_ptr<report::ReportDefinition> makeSection(Sezione sezione);
// The format the sheet prints a described column in: a day "dd-mmm-yyyy", an amount "#,##0.00",
// a whole number or a quantity "#,##0", anything else as it is ("").
QString formatOf(tables::Stored kind);
// The title its group header prints ("Costi", "Schede carburante", ...).
QString sectionTitle(Sezione sezione);

} // namespace sheet
