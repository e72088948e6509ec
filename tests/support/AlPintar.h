#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace sorteval::test {

// Calls `antes` each time the widget is about to paint, while it lives: what the window holds
// at the moment its rows reach the screen.
class AlPintar : public QObject {
public:
    AlPintar(QObject* widget, std::function<void()> antes)
        : m_antes(std::move(antes)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_antes();
        return false;
    }

private:
    std::function<void()> m_antes;
};

} // namespace sorteval::test
