#pragma once

#include "entry/ui/EntryWindow.h"

class QWidget;

namespace sorteval {

// The command "Generar presentación" on the current period: its refusal when data are missing,
// the refusal and the error listing when the period check finds errors, otherwise the totals
// dialog with the counted figures, until it is closed. A database failure while counting or
// checking is shown alone, with its number, and the command ends.
//
// A row of the error listing that names an agent without commissions opens that agent's
// commissions window, with the import handed in as the entry windows get it.
void runGenerationCommand(QWidget* parent = nullptr,
                          const EntryWindow::ImportOpener& importacion = {});

} // namespace sorteval
