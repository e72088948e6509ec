/*
 * Draws a page laid out in millimetres on the painter's device: frames, then lines, then texts,
 * each text cut to its box's width. One scale, made from the device's resolution and the zoom,
 * converts the geometry, while fonts take only the zoom because point sizes already follow the
 * resolution. Texts are measured with the font and device that paint them, so the cut matches the
 * drawing.
 */
#include "platform/ui/PintoPagina.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace sorteval {

QFont fontOf(const PageText& text, double zoom) {
    QFont font(text.fixedPitch ? QStringLiteral("DejaVu Sans Mono")
                               : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(text.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setPointSizeF(text.pointSize * zoom);
    font.setBold(text.bold);
    return font;
}

QString cutToWidth(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Halves the gap between a length that fits and one that does not: with room for 6 of 10
    // characters it tries 5, 7 and 6, then stops at 6. When not even one fits, the result is
    // empty.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.left(fits);
}

void PintoPagina(QPainter& painter, const DrawnPage& page, double zoom) {
    QPaintDevice* device = painter.device();
    const double dotsPerMm = device->logicalDpiX() / 25.4 * zoom;
    const auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    // A quarter of a millimetre, but at least one dot: at 96 dpi and zoom 1 it comes to 0.94, so 1
    // is used.
    pen.setWidthF(qMax(1.0, 0.25 * dotsPerMm));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& frame : page.frames)
        painter.drawRect(toDevice(frame));
    for (const QLineF& line : page.lines)
        painter.drawLine(QLineF(line.p1() * dotsPerMm, line.p2() * dotsPerMm));
    for (const PageText& text : page.texts) {
        const QFont font = fontOf(text, zoom);
        const QRectF box = toDevice(text.box);
        painter.setFont(font);
        painter.drawText(box, int(text.alignment) | Qt::TextSingleLine,
                         cutToWidth(text.text, font, box.width(), device));
    }
    painter.restore();
}

} // namespace sorteval
