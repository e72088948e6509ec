#pragma once

class QWidget;

namespace sorteval {

// The command "Generar presentación" on the current period: its refusal when data are missing,
// the refusal and the error listing when the period check finds errors, otherwise the totals
// dialog with the counted figures, until it is closed. A database failure while counting or
// checking is shown alone, with its number, and the command ends.
void MuestroGeneracion(QWidget* parent = nullptr);

} // namespace sorteval
