#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace sorteval {

// The number masks the program and its SQL use ("00", "0000", "#0.00", "#,###",
// "##-########-#"): '0' a digit always written, '#' a digit written only when there is one,
// ',' in the integer part asks for thousands grouping, '.' the decimal point, anything else a
// literal. Separators are the regional ones. A value that is not a number is returned as text.
QString Format(const QVariant& value, const QString& mask);
QString Format(const QVariant& value, const QString& mask, const QLocale& locale);

// A number's decimal digits rounded half away from zero to the given places, without
// exponent ("1234.50" for 1234.5 and 2). Exact for what a double prints shortest.
QString decimalText(double value, int places);

} // namespace sorteval
