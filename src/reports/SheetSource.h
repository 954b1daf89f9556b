#pragma once

// Where the report commands get the vehicle sheet from.

#include "reportengine/PageModel.h"

#include <QString>

namespace sheet {

// The laid-out vehicle sheet of the plate.
report::PageModel makeSheet(const QString& targa);

} // namespace sheet
