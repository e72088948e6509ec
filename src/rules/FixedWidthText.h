#pragma once

#include <QChar>
#include <QString>

namespace sorteval {

// Text routines of the fixed-width filing fields. They count characters (code points), not
// UTF-16 units, so a width in characters is a width in bytes once the text is written in
// Windows-1252.

// Exactly `width` characters: padded on the right with blanks or cut; nothing trimmed.
QString AjustoTexto(const QString& text, int width);
// Same length: letters A-Z and a-z, digits, "-", "." and "/" stay, every other character goes
// through ReemplazoCaracter. A null text gives one blank.
QString LimpioTexto(const QString& text);
// LimpioTexto(text) written into `out` (another string than text), whose room serves call
// after call.
void cleanInto(const QString& text, QString& out);
// AjustoTexto(LimpioTexto(text), width) as the `width` bytes it is written in, at `out`: what
// LimpioTexto leaves is ASCII, one byte a character.
void cleanFitted(const QString& text, int width, char* out);
// Accented vowels and the enye (also the old DOS enye bytes 164 and 165) to their plain
// letter; anything else to a blank.
QChar ReemplazoCaracter(char32_t character);
// "dd/mm/yyyy" (withSeparators) or "ddmmyyyy" as "yyyymmdd"; "00000000" for a null or blank
// text.
QString InviertoFecha(const QString& date, bool withSeparators);

} // namespace sorteval
