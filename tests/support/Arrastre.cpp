/*
 * Plays a drag and drop on a window by sending Qt the enter, drop or leave events itself. The
 * window must have been shown first, because windowHandle() is null until the native window
 * exists.
 */
#include "support/Arrastre.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

namespace sorteval::test {

bool dropUrls(QWidget& window, QWidget& over, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = over.mapTo(&window, over.rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window.windowHandle(), &enter);
    if (!enter.isAccepted()) {
        // Ends the refused drag, so no control is left as if one were still over it.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window.windowHandle(), &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window.windowHandle(), &drop);
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

} // namespace sorteval::test
