#pragma once

#include "platform/ui/imgIconos.h"

namespace sorteval {

// The program's own pictures, one for each key of the icon store, drawn in code at every size
// a window asks for: the buttons look the same on every desktop, themed or not, and no two
// commands share a picture (the keys of one command, "Todos", "ET" and "Eliminar Todos", do).
void addDrawnIcons(IconStore& store);

} // namespace sorteval
