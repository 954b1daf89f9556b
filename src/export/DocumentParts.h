#pragma once

// What the exporters of the logical document share: where a table's totals stand and the logo as
// PNG bytes.

#include "reportengine/PageModel.h"

#include <QByteArray>

namespace report {

// The column under which the i-th of a table's totals prints: the totals fill the last columns,
// so the sum stands under the summed amount and "Totale" just before it.
int totalColumn(const Table& table, int i);

// The logo encoded as PNG; empty when there is no logo.
QByteArray logoPng(const Document& document);

// Right-aligned columns (amounts, distances).
bool alignedRight(const Column& column);

} // namespace report
