#pragma once

// A vehicle-sheet-like report for the engine's tests and benchmark: a title, a logo, two headed
// blocks of caption/field pairs, six section sub-reports (two with a total, one grouped on a field,
// one with italics for done rows) and a page footer "Stampato il ..." with "n di m".

#include "reportengine/Report.h"

#include <memory>

namespace sample {

enum SheetSection { Costs, Fuel, DeadlinesByDate, DeadlinesByKm, Readings, WearParts, SectionCount };

struct Rows {
    int counts[SectionCount] = {3, 2, 3, 2, 2, 4};
};

// Enough rows for three A4 pages, the last rows of the wear parts on the third.
Rows threePages();

// Row i (from 0) of every section: texts "<field> <i+1>", dates 1/1/2024 + i days, distances
// 1000 * (i+1), amounts 100.25 * (i+1). Done deadlines (Controllata): true, false, null, repeating.
// Wear parts: the first half Attiva true, the rest false.
struct Sheet {
    std::shared_ptr<report::ReportDefinition> report;
    std::shared_ptr<report::ReportDefinition> sections[SectionCount];
};

Sheet makeSheet(const Rows& rows = Rows());

QString sectionTitle(SheetSection s);

} // namespace sample
