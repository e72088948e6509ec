#pragma once

#include <QString>

namespace sorteval {

// Postal code against the province (its letter from TblProvincias): the 8-character form
// (letter, four digits, three letters) and the older 4-digit form.
bool ValidoCodigoPostal(const QString& provincia, const QString& codigo);
// Not empty; every character, upper-cased, is A-Z or Ñ.
bool SoloLetras(const QString& text);

} // namespace sorteval
