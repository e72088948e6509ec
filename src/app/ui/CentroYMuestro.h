#pragma once

class QWidget;

namespace sorteval {

// Centres a window horizontally on the screen, its top at half the free height less 500
// twips, and shows it without waiting. A child of the main window's work area is placed the
// same way inside that area.
void CentroYMuestro(QWidget* window);

// Centres a top-level window on the screen, both ways, without showing it.
void centerOnScreen(QWidget* window);

} // namespace sorteval
