/*
 * Builds a repeating timer, already started, that belongs to its window and is deleted with it.
 */
#include "app/ui/Timer1.h"

#include <QTimer>
#include <QWidget>

namespace sorteval {

namespace {

constexpr int TickMs = 100;

} // namespace

QTimer* buildTimer1(QWidget* window, std::function<void()> tick) {
    auto* timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(TickMs);
    // The window is also the connection's context, so `tick` cannot run once the window is
    // destroyed.
    QObject::connect(timer, &QTimer::timeout, window, std::move(tick));
    timer->start();
    return timer;
}

} // namespace sorteval
