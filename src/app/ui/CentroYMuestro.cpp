/*
 * Places windows on the screen: one function shows the window while doing so, the other only moves
 * it.
 */
#include "app/ui/CentroYMuestro.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sorteval {

void CentroYMuestro(QWidget* window) {
    QWidget* frame = window;
    // Inside an MDI area it is the frame around the widget that has to move, not the widget
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame = sub;
    // Shown first: a window's frame is known only once it is on the screen.
    window->show();
    frame->show();
    const QRect screen = frame->screen()->availableGeometry();
    const QSize size = frame->frameGeometry().size();
    const int left = std::max(0, (screen.width() - size.width()) / 2);
    const int top = std::max(0, (screen.height() - size.height()) / 2 - twipsToPixels(500));
    // A top-level window moves in desktop coordinates, so the screen's corner is added; a child
    // moves relative to its parent and starts from zero.
    const QPoint origin = frame->isWindow() ? screen.topLeft() : QPoint();
    frame->move(origin + QPoint(left, top));
}

void centerOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace sorteval
