#pragma once

#include <QString>

namespace sorteval {

// Keystroke and field primitives of the entry windows that need no widget.

// Digits 0-9, backspace (8), tab (9) and enter (13).
bool EsTeclaNumerica(int keyCode);
// Not empty and digits 0-9 only.
bool SoloNumeros(QStringView text);
// The number a text of digits only (SoloNumeros) stands for, as toDouble() reads it but
// without its cost: a check of a million lines reads several such fields on each.
double digitsValue(QStringView digits);
// The check digit alone (modulus 11 on the first eleven characters), refusing a text shorter
// than eleven, one whose leading value is zero and the country CUITs beginning with 5.
bool hasValidCheckDigit(const QString& cuit);
// hasValidCheckDigit, or else listed among the accepted exceptions of tabcuit on
// TablesDatabase(). A read failure of tabcuit throws DbError.
bool ValidoCuit(const QString& cuit);

} // namespace sorteval
