#pragma once

class QWidget;

namespace sorteval {

// The listing "Diferencias con la última presentación" of the current period: the open-file
// dialog offers the last filing kept of the period (Enter takes it) or any filing file or
// package; the one chosen is read through the check, so a damaged file is refused with its
// reason; otherwise the viewer shows its differences with the period's rows until it is
// closed. A database failure is shown alone, with its number.
void runDifferencesCommand(QWidget* parent = nullptr);

} // namespace sorteval
