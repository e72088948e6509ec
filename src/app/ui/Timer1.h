#pragma once

#include <functional>

class QTimer;
class QWidget;

namespace sorteval {

// The timed windows (splash and closing): their Timer1 fires every 100 ms and each tick adds
// TickCount to the window's counter.
inline constexpr int TickCount = 10;

// Starts the window's Timer1, running `tick` on every firing.
QTimer* buildTimer1(QWidget* window, std::function<void()> tick);

} // namespace sorteval
