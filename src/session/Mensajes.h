#pragma once

#include <QString>

namespace sorteval {

// The three message boxes every window uses (an OK button each).
void MensajeAdvertencia(const QString& text);
// Puts the pointer back to the arrow first: it may be shown in the middle of a long task.
void MensajeError(const QString& text);
// kind "A" titles the box "ATENCION", anything else "INFORMACION".
void MensajeInformacion(const QString& text, const QString& kind);

// A caught failure as the user sees it: its description, " (", its number as "#,###", ")".
QString errorText(const QString& description, int number);

// The active informant as the windows head their data: CUIT "##-########-#", a blank and the
// first 25 characters of the name.
QString LineaInformante();

// Panel 1 of the status bar and the pointer: 1 and 9 busy, any other mode the informant and
// the period.
void MuestroEstado(int mode);
QString statusText(int mode);

} // namespace sorteval
