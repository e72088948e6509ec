#pragma once

#include "platform/Failure.h"

#include <QString>

namespace sorteval {

// The three message boxes every window uses (an OK button each).
void MensajeAdvertencia(const QString& text);
// Puts the pointer back to the arrow first: it may be shown in the middle of a long task.
void MensajeError(const QString& text);
// kind "A" titles the box "ATENCION", anything else "INFORMACION".
void MensajeInformacion(const QString& text, const QString& kind);

// A failure in the error box, as the program tells one it caught (Failure::text).
void showFailure(const Failure& failure);
// A step of a window's loading that failed (the window goes on loading): "Ocurrió el siguiente
// error " + number + " - " + description in the error box.
void showLoadFailure(const Failure& failure);

// The active informant as the windows head their data: CUIT "##-########-#", a blank and the
// first 25 characters of the name.
QString informantLine();

// Panel 1 of the status bar and the pointer: 1 and 9 busy, any other mode the informant and
// the period.
void MuestroEstado(int mode);
QString statusText(int mode);

} // namespace sorteval
