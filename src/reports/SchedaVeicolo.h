#pragma once

// The vehicle sheet: title with make, model, plate and latest km, the make's logo, the registry
// data in four blocks, and up to six sections (costs, fuel, deadlines by date and by distance,
// odometer readings, wear parts), as the print options and the report date filter ask.

#include "reportengine/PageModel.h"
#include "reportengine/Report.h"

#include <QImage>
#include <QString>

class VeltranovaSDK;

class SchedaVeicolo {
public:
    // Lays out the sheet of one vehicle with the current print options and date filter.
    static report::PageModel run(const QString& targa); // DataError on a database failure

    // The sheet's report for the vehicle row(s) of `data`; its sections read through `sdk`, which
    // must outlive the report's run.
    static report::ReportDefinition define(VeltranovaSDK& sdk, Recordset data);
    // The picture shown when the make has no logo file.
    static QImage builtInLogo();
};
