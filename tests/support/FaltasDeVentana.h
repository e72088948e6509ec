#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace sorteval::test {

// The smallest screen the program is used on, less a window manager's title bar and borders:
// a window whose smallest size exceeds it has controls off the screen.
inline constexpr QSize PantallaChica{1024 - 16, 768 - 40};

// What a user misses in a window, one line a fault: a smallest or current size that does not
// fit PantallaChica, a control reachable from the keyboard without an accessible name, a
// text box that would cut its text without saying its maximum length, a button of a bar with
// its picture that does not tell its key in its tooltip or shares its picture with another,
// a bar that Tab walks out of the order its buttons stand in, a window with controls and no
// help topic for F1.
QStringList FaltasDeVentana(const QWidget* window);

// From now on every window of the program (a class of namespace sorteval) that any test
// shows is checked with FaltasDeVentana, and each fault fails the running test: a new window
// is held to the rules as soon as a test opens it.
void VigiloVentanas();

} // namespace sorteval::test
