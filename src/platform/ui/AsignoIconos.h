#pragma once

#include "platform/ui/imgIconos.h"

class QWidget;

namespace sorteval {

// Gives every command button of the window its picture and tooltip and clears its caption;
// buttons without tooltip are hidden (a window that needs one shows it again afterwards). The
// picture comes from the key equal to the tooltip, else from the key equal to the button's
// "Tag" property. A tooltip "Todos" becomes "Eliminar Todos"; "Crear carpeta" and "Examinar"
// keep their captions. A bar button's key follows its name in the tooltip: "Agregar (Alt+G)".
// A widget whose Tag is "Logo" gets the "Logo" picture.
void AsignoIconos(QWidget* window, const IconStore& store = imgIconos());

// Visible and enabled together.
void HabilitoControl(QWidget* control, bool flag);

} // namespace sorteval
