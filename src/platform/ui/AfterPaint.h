#pragma once

#include <functional>

class QWidget;

namespace sorteval {

// Runs `step` once `widget` has been painted after this call, as soon as that paint has
// reached the screen: what the user waits to see comes first and slower work follows it on
// the same thread. When no paint comes within `latestMs` (the widget hidden, or collapsed
// while a child window runs) the step runs then. Nothing runs once the widget is gone. The
// step runs from the event loop and must not throw.
void runAfterPaint(QWidget* widget, std::function<void()> step, int latestMs = 300);

} // namespace sorteval
