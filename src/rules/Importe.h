#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace sorteval {

// What an amount box does with a typed character.
struct AmountKeyAction {
    // The box's text is emptied before the character is applied.
    bool clearFirst = false;
    // The character to type (the decimal separator when the thousands separator was pressed);
    // null when the key is refused.
    QChar key;
    // Why the key was refused, as the user reads it; empty when it was not.
    QString refusal;

    bool refused() const { return key.isNull(); }
};

// The amount key filter: digits, backspace and one regional decimal separator (typed with
// either "," or "."); no digit once the decimals are complete, wherever the caret is; the
// integer part stops at maxLength - decimals - 1 digits while there is no separator. A box
// with a selection is emptied first.
AmountKeyAction FiltroTeclaImporte(QChar key, const QString& text, bool hasSelection, int maxLength,
                                   int decimals, QChar decimalSeparator, QChar thousandsSeparator);

// The number an amount text stands for under regionalLocale(): digits with the regional
// separators, a sign, blanks around them. Nothing for a text that is no number, "nan" and
// "inf" included, and for one beyond the range of a double.
std::optional<double> amountValue(const QString& text);

// The text an amount box shows once it is left: the number under regionalLocale() with the
// given decimals ("#0.00" for "2"; "#" when the decimals text is blank or not digits); a blank
// text or one that is not a number shows 0.
QString FormateoImporte(const QString& text, const QString& decimals);

// Whether a text can stand in an amount box: digits, at most maxLength - decimals - 1 of them
// before the decimal separator and at most `decimals` after it.
bool fitsAmountBox(const QString& text, int maxLength, int decimals, QChar decimalSeparator);

// The amount box's text read under the regional settings and rounded to cents; false when it
// is no number.
bool readAmount(const QString& texto, double* importe);

} // namespace sorteval
