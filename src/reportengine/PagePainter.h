#pragma once

// Draws one laid-out page on any paint device (the preview, a printer, a PDF writer, an image),
// so every output of a report shows the same page; and measures texts in the same fonts, so the
// layout knows how many lines a text takes before any page is drawn.

#include "reportengine/PageModel.h"

#include <QFont>
#include <QStringList>

class QPainter;

namespace report {

// Paints the page with its top-left corner at the painter's origin, one point to `scale` device
// units (a 300 dpi image: scale 300/72). Fonts are sized in points on the same scale.
void paintPage(QPainter& painter, const Page& page, qreal scale);

// The font a text item is drawn with, one point to `scale` device units.
QFont itemFont(const TextItem& style, qreal scale);

// The width in points a one-line text takes in the item's font.
qreal textWidth(const TextItem& style, const QString& text);

// The narrowest box, in points, in which breakLines leaves the text on one line.
qreal oneLineWidth(const TextItem& style, const QString& text);

// The distance in points from one line of the item's font to the next.
qreal lineSpacing(const TextItem& style);

// The text broken into lines no wider than `width` points: at blanks where it can, inside a word
// longer than a line; its own line breaks stay. The lines are measured with some room to spare,
// so that a device whose glyphs come out a little wider still shows each line whole.
QStringList breakLines(const TextItem& style, const QString& text, qreal width);

} // namespace report
