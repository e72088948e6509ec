/*
 * Draws a percentage into the image kept by a PercentageBox, which its paintEvent then copies to
 * the screen. Each call builds the image anew at the current size, so nothing of the previous bar
 * remains.
 */
#include "filing/ui/DibujoPorcentaje.h"

#include "platform/Format.h"

#include <QPainter>

namespace sorteval {

PercentageBox::PercentageBox(QWidget* parent)
    : QWidget(parent) {}

void PercentageBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas);
}

void DibujoPorcentaje(PercentageBox* box, double percentage) {
    QImage& canvas = box->canvas();
    canvas = QImage(box->size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The horizontal scale runs from 0 to 100 across the box.
    const double unit = canvas.width() / 100.0;
    const QString text = Format(percentage, QStringLiteral("###")) + u'%';
    const QFontMetricsF metrics(box->font());
    painter.setFont(box->font());
    painter.setPen(Qt::black);
    // Equals half of the free width: 200 wide with a text of 30 gives (50 - 7.5) * 2 = 85.
    const double left = (50 - metrics.horizontalAdvance(text) / unit / 2) * unit;
    const double top = (canvas.height() - metrics.height()) / 2;
    painter.drawText(QPointF(left, top + metrics.ascent()), text);
    // With a black source this mode inverts each pixel below, so white turns black and the black
    // text turns white.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.fillRect(QRectF(0, 0, percentage * unit, canvas.height()), Qt::black);
    painter.end();
    box->repaint();
}

} // namespace sorteval
