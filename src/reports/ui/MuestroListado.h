#pragma once

#include "reports/Listados.h"

class QWidget;

namespace sorteval {

// A listing of the current period: its message when the period has no rows, otherwise the
// working table made from the period's rows and the viewer on its report, until it is closed.
void MuestroListado(TipoListado tipo, QWidget* parent = nullptr);

} // namespace sorteval
