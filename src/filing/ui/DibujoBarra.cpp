/*
 * Draws a percentage as a label over a coloured strip. PercentageBar builds the two widgets and
 * keeps them sized; DibujoBarra finds them by object name in whatever window it receives, so those
 * names tie the two together.
 */
#include "filing/ui/DibujoBarra.h"

#include "platform/Format.h"

#include <QApplication>
#include <QLabel>

namespace sorteval {

namespace {

void setRoleColor(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

PercentageBar::PercentageBar(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_shape(new QWidget(this)) {
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setAutoFillBackground(true);
    setRoleColor(m_shape, QPalette::Window, Qt::blue);
    m_label->setObjectName(QStringLiteral("lblPorcentaje"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    setRoleColor(m_label, QPalette::WindowText, Qt::black);
    QFont font = m_label->font();
    font.setPointSize(10);
    m_label->setFont(font);
    // The shape was created after the label and would cover it; the translucent label on top lets
    // the blue show through.
    m_label->raise();
    m_shape->setGeometry(0, 0, 0, height());
}

void PercentageBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
    // The width is kept, so after a resize the strip matches the percentage again only at the next
    // DibujoBarra.
    m_shape->setGeometry(0, 0, m_shape->width(), height());
}

bool DibujoBarra(double percentage, QWidget* window) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblPorcentaje"));
    auto* shape = window->findChild<QWidget*>(QStringLiteral("Shape1"));
    if (percentage < 0 || percentage > 100 || !label || !shape) {
        QApplication::beep();
        return false;
    }
    // An empty caption marks the first drawing, so the strip starts from nothing before the label
    // is repainted.
    if (label->text().isEmpty())
        shape->resize(0, shape->height());
    label->setText(Format(percentage, QStringLiteral("###")) + u'%');
    if (percentage >= 45)
        setRoleColor(label, QPalette::WindowText, Qt::white);
    label->repaint();
    setRoleColor(shape, QPalette::Window, Qt::blue);
    // The fraction of a pixel is dropped: 33.3 on a label 200 wide gives 66.
    shape->resize(int(percentage * label->width() / 100), shape->height());
    // repaint paints at once, without waiting for the event loop.
    shape->repaint();
    return true;
}

} // namespace sorteval
