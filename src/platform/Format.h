#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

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

// An amount in whole cents as decimalText(amount, 2) reads: the shortest decimal text that
// reads back as the same double, rounded half away from zero at the second decimal (0.285 is
// 29 cents, where amount * 100 rounds to 28). Empty when the amount is not finite or its cents
// do not fit in 64 bits.
std::optional<qint64> centsOf(double amount);

} // namespace sorteval
