/*
 * Filters the keys of an amount box, judges and reads its text, and formats it when the box is
 * left. FiltroTeclaImporte works on the text as it stands before the key and changes nothing
 * itself: the caller carries out the action it returns. The whole text is read by amountValue,
 * whose failure FormateoImporte turns into 0 and readAmount into false. The key filter and
 * fitsAmountBox share one limit for the integer digits.
 */
#include "rules/Importe.h"

#include "platform/Clock.h"
#include "platform/Format.h"
#include "rules/mdlRutinas.h"

#include <cmath>

namespace sorteval {

namespace {

const QChar Backspace = QChar(8);

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isDigitsOrEmpty(const QString& text) {
    return text.isEmpty() || SoloNumeros(text);
}

// The 1 is the room of the separator: a box of 15 characters with 2 decimals takes 12 integer
// digits.
int integerDigitLimit(int maxLength, int decimals) {
    return maxLength - decimals - 1;
}

} // namespace

AmountKeyAction FiltroTeclaImporte(QChar key, const QString& text, bool hasSelection, int maxLength,
                                   int decimals, QChar decimalSeparator, QChar thousandsSeparator) {
    AmountKeyAction result;
    result.clearFirst = hasSelection;
    const QString current = hasSelection ? QString() : text;
    // Counted from 1, so 0 means that there is no separator yet.
    const qsizetype separatorPosition = current.indexOf(decimalSeparator) + 1;
    // Both separator keys type the decimal one, so an amount typed with its thousands reads as
    // decimals: the refusals say so.
    const QString sinMiles = QStringLiteral("; el punto y la coma escriben el separador decimal, "
                                            "no escriba el de los miles.");

    if (!isDigit(key)) {
        if (key == Backspace) {
            result.key = key;
        } else if (key == u',' || key == u'.') {
            // With "." for thousands and "," for decimals, a "." is typed as ",".
            const QChar typed = key == thousandsSeparator ? decimalSeparator : key;
            if (!current.contains(decimalSeparator))
                result.key = typed;
            else
                result.refusal =
                    QStringLiteral("El importe ya tiene su separador decimal") + sinMiles;
        } else {
            result.refusal =
                QStringLiteral("El importe admite únicamente números y un separador decimal.");
        }
        return result;
    }
    // The left side counts the decimals with the new digit included: for 2 decimals, "12,3" gives
    // 4 - 3 + 1 = 2 and takes the digit, "12,34" gives 3 and refuses it.
    if (separatorPosition != 0 && current.size() - separatorPosition + 1 > decimals) {
        result.refusal = QStringLiteral("El importe admite %1 decimales").arg(decimals) + sinMiles;
        return result;
    }
    if (separatorPosition == 0 && integerDigitLimit(maxLength, decimals) == current.size()) {
        result.refusal = QStringLiteral("El importe admite hasta %1 cifras enteras.")
                             .arg(integerDigitLimit(maxLength, decimals));
        return result;
    }
    result.key = key;
    return result;
}

std::optional<double> amountValue(const QString& text) {
    bool isNumber = false;
    const double value = regionalLocale().toDouble(text.trimmed(), &isNumber);
    // The locale reads "nan" and "inf" as numbers; no amount is either.
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormateoImporte(const QString& text, const QString& decimals) {
    const QString places = decimals.trimmed();
    // SoloNumeros refuses an empty text, so blank places take the "#" mask.
    const QString mask = SoloNumeros(places) ? QStringLiteral("#0.") + QString(places.toInt(), u'0')
                                             : QStringLiteral("#");
    return Format(amountValue(text).value_or(0.0), mask);
}

bool fitsAmountBox(const QString& text, int maxLength, int decimals, QChar decimalSeparator) {
    // Only the first separator splits the text; a second one stays in the decimal part, where
    // SoloNumeros refuses it. Either part may be empty.
    const qsizetype separator = text.indexOf(decimalSeparator);
    const QString integerPart = separator < 0 ? text : text.left(separator);
    const QString decimalPart = separator < 0 ? QString() : text.mid(separator + 1);
    return isDigitsOrEmpty(integerPart) && isDigitsOrEmpty(decimalPart) &&
           integerPart.size() <= integerDigitLimit(maxLength, decimals) &&
           decimalPart.size() <= decimals;
}

bool readAmount(const QString& texto, double* importe) {
    const std::optional<double> numero = amountValue(texto);
    if (!numero)
        return false;
    *importe = decimalText(*numero, 2).toDouble();
    return true;
}

} // namespace sorteval
