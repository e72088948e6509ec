#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace sorteval::test {

// Runs open and, once the modal window of type Window it opens is showing, inside on it; a
// window inside left open is then rejected. False when no such window opened.
template <class Window>
bool conVentanaModal(const std::function<void()>& open,
                     const std::function<void(Window&)>& inside) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll.stop();
        seen = true;
        inside(*window);
        // Through QDialog, where reject() is public.
        if (QDialog* dialog = window; dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    open();
    return seen;
}

} // namespace sorteval::test
