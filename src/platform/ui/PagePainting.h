#pragma once

#include "platform/DrawnPage.h"

#include <QStringList>

class QFont;
class QFontMetricsF;
class QPaintDevice;
class QPainter;

namespace sorteval {

// Draws the page on whatever the painter paints on (screen, printer, PDF), with its top left
// corner at the painter's origin. zoom 1 draws the page at its real size for the device's
// resolution.
void paintPage(QPainter& painter, const DrawnPage& page, double zoom = 1);

// The font a text of the page is drawn with (DejaVu, which a PDF embeds).
QFont fontOf(const PageText& text, double zoom);

// The text as it is drawn on the device at that zoom: at the size where it fits its box whole
// (no smaller than its least size, no larger than its size), cut when it still does not fit.
PageText fittedText(const PageText& text, QPaintDevice* device, double zoom);
// The lines a wrapping text is drawn in on the device at that zoom: broken at blanks, at the
// size where they fit its box whole (no smaller than its least size), as many as the box holds.
QStringList fittedLines(const PageText& text, QPaintDevice* device, double zoom);

// The longest beginning of text that fits in width pixels of the font on that device: text that
// does not fit its box is cut, never drawn over the next one.
QString cutToWidth(const QString& text, const QFont& font, double width, QPaintDevice* device);
QString cutToWidth(const QString& text, const QFontMetricsF& metrics, double width);

} // namespace sorteval
