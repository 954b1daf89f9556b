#pragma once

// Draws one laid-out page on any paint device (the preview, a printer, a PDF writer, an image),
// so every output of a report shows the same page.

#include "reportengine/PageModel.h"

class QPainter;

namespace report {

// Paints the page with its top-left corner at the painter's origin, one point to `scale` device
// units (a 300 dpi image: scale 300/72). Fonts are sized in points on the same scale.
void paintPage(QPainter& painter, const Page& page, qreal scale);

} // namespace report
