/*
 * Checks keys and digit texts, reads digits as numbers and verifies CUITs. Both CUIT checks run
 * the same early refusals and then the modulus 11 sum; ValidoCuit goes on to the table of
 * exceptions, so it reads the database only for a number that the sum rejects.
 */
#include "rules/mdlRutinas.h"

#include "data/Connections.h"

namespace sorteval {

namespace {

constexpr int CuitLength = 11;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// What a BASIC Val() of the text would read as its leading number is zero (or nothing).
bool leadingValueIsZero(const QString& text) {
    // " 0.5" goes past the blank, the zero and the point to the 5 and is not zero; "0A5" stops at
    // the A and counts as zero.
    bool signAllowed = true;
    bool pointSeen = false;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        if (signAllowed && (c == u'+' || c == u'-')) {
            signAllowed = false;
            continue;
        }
        signAllowed = false;
        if (c >= u'1' && c <= u'9')
            return false;
        if (c == u'0')
            continue;
        if (c == u'.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        break;
    }
    return true;
}

// The length test has to come before checkDigitVerifies, which indexes eleven characters without a
// check of its own.
bool refusedBeforeCheckDigit(const QString& cuit) {
    return cuit.size() < CuitLength || leadingValueIsZero(cuit) || cuit.startsWith(u'5');
}

bool checkDigitVerifies(const QString& cuit) {
    // 20000000001 gives 5 * 2 + 1 * 1 = 11, a multiple of 11, and passes.
    static constexpr int weights[CuitLength] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    int sum = 0;
    for (int i = 0; i < CuitLength; ++i) {
        const QChar c = cuit[i];
        const int digit = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
        sum += weights[i] * digit;
    }
    return sum % 11 == 0;
}

// The first eleven characters are looked up as a number; anything but digits among them ends the
// search before the query.
bool listedAsException(const QString& cuit) {
    const QString digits = cuit.left(CuitLength);
    if (!SoloNumeros(digits))
        return false;
    return TablesDatabase()
        .scalar(QStringLiteral("SELECT 1 FROM tabcuit WHERE cuittab = ?"), {digits.toDouble()})
        .isValid();
}

} // namespace

bool EsTeclaNumerica(int keyCode) {
    return (keyCode >= '0' && keyCode <= '9') || keyCode == 8 || keyCode == 9 || keyCode == 13;
}

bool SoloNumeros(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

double digitsValue(QStringView digits) {
    // Up to 18 digits the integer is exact, and its conversion rounds as the decimal's would.
    constexpr qsizetype ExactDigits = 18;
    // Nineteen digits can exceed the qint64 maximum, 9223372036854775807.
    if (digits.size() > ExactDigits)
        return digits.toDouble();
    qint64 value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return double(value);
}

bool hasValidCheckDigit(const QString& cuit) {
    return !refusedBeforeCheckDigit(cuit) && checkDigitVerifies(cuit);
}

bool ValidoCuit(const QString& cuit) {
    if (refusedBeforeCheckDigit(cuit))
        return false;
    return checkDigitVerifies(cuit) || listedAsException(cuit);
}

} // namespace sorteval
