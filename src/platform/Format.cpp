/*
 * Lays numbers out under masks and turns amounts into whole cents, rounding in both cases on the
 * shortest decimal digits of the double, not on its binary value. Format reads the value as a
 * number, has decimalText round it to as many places as the mask has decimal placeholders, fills
 * the two sides of the point separately and puts the sign in front last. centsOf applies the same
 * rounding rule with integer arithmetic of its own, so a change to the rule in one must be made in
 * the other.
 */
#include "platform/Format.h"

#include "platform/Clock.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace sorteval {

namespace {

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

bool isNumberMask(const QString& mask) {
    for (QChar c : mask) {
        if (isPlaceholder(c))
            return true;
    }
    return false;
}

// Adds one unit in the last place of a string of digits.
QString incremented(QString digits) {
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached when no digit below nine stopped the carry: 999 has become 000 and needs a 1 in
    // front. The result is then one digit longer, which decimalText allows for by cutting from the
    // right.
    return QStringLiteral("1") + digits;
}

QString fillIntegerMask(const QString& mask, QString digits, QChar groupSeparator) {
    const bool grouping = mask.contains(u',');
    QString plain = mask;
    plain.remove(u',');
    if (grouping) {
        // With grouping the mask gives only its count of '0' as a minimum width; its '#' and
        // literals are not written. Under "#,###" the digits 1234567 are split 1|234|567, and no
        // digits give an empty text.
        const int zeros = int(plain.count(u'0'));
        while (digits.size() < zeros)
            digits.prepend(u'0');
        QString grouped;
        for (int i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += groupSeparator;
            grouped += digits[i];
        }
        return grouped;
    }
    QString result;
    // Mask and digits are both walked from the right, so the units digit lands under the last
    // placeholder.
    int next = int(digits.size()) - 1;
    for (int i = int(plain.size()) - 1; i >= 0; --i) {
        const QChar c = plain[i];
        if (isPlaceholder(c)) {
            if (next >= 0)
                result.prepend(digits[next--]);
            else if (c == u'0')
                result.prepend(u'0');
        } else {
            // A literal is written only if something will stand to its left: a digit still to
            // place or a '0' of the mask. Under "##-########-#" the single digit 5 gives "5",
            // without dashes.
            bool zeroLeft = false;
            for (int j = 0; j < i; ++j)
                zeroLeft = zeroLeft || plain[j] == u'0';
            if (next >= 0 || zeroLeft)
                result.prepend(c);
        }
        // The leftmost placeholder takes all the digits left over, so a number wider than its mask
        // is never cut: 1234 under "00" stays 1234.
        const bool leftmostPlaceholder = [&] {
            for (int j = 0; j < i; ++j) {
                if (isPlaceholder(plain[j]))
                    return false;
            }
            return isPlaceholder(c);
        }();
        if (leftmostPlaceholder && next >= 0) {
            result.prepend(digits.left(next + 1));
            next = -1;
        }
    }
    return result;
}

// Drops zeros from the right while the mask has '#' there, and stops at the first '0', literal or
// other digit: "50" under "0#" gives "5", under "00" it stays "50".
QString fillDecimalMask(const QString& mask, QString digits) {
    int keep = int(digits.size());
    for (int i = int(mask.size()) - 1; i >= 0 && keep > 0; --i) {
        if (mask[i] != u'#' || digits[keep - 1] != u'0')
            break;
        --keep;
    }
    return digits.left(keep);
}

std::optional<double> numberOf(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const auto type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

QString decimalText(double value, int places) {
    QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    QString integer = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1, 1);
    if (fraction.size() > places) {
        const bool roundUp = fraction[places] >= u'5';
        fraction.truncate(places);
        if (roundUp) {
            // Integer and fraction are joined so that a carry crosses the point: 9.995 to 2 places
            // gives 999, then 1000, split again as 10 and 00.
            QString joined = incremented(integer + fraction);
            integer = joined.left(joined.size() - places);
            fraction = joined.right(places);
        }
    }
    while (fraction.size() < places)
        fraction += u'0';
    // A value that rounds to zero loses its sign: -0.001 to 2 places is "0.00".
    const bool negative =
        value < 0 && (integer + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString result = integer;
    if (places > 0)
        result += u'.' + fraction;
    return negative ? u'-' + result : result;
}

QString Format(const QVariant& value, const QString& mask) {
    return Format(value, mask, regionalLocale());
}

QString Format(const QVariant& value, const QString& mask, const QLocale& locale) {
    const std::optional<double> number = numberOf(value);
    if (!number)
        return value.isNull() ? QString() : value.toString();
    if (mask.isEmpty() || !isNumberMask(mask))
        return QString::number(*number, 'f', QLocale::FloatingPointShortest);

    const qsizetype point = mask.indexOf(u'.');
    const QString integerMask = point < 0 ? mask : mask.left(point);
    const QString decimalMask = point < 0 ? QString() : mask.mid(point + 1);
    int places = 0;
    for (QChar c : decimalMask)
        places += isPlaceholder(c) ? 1 : 0;

    const QString digits = decimalText(*number, places);
    const bool negative = digits.startsWith(u'-');
    const QString unsignedDigits = negative ? digits.mid(1) : digits;
    // A lone zero counts as no digit, so '#' writes nothing for it and '0' still does: 0.5 has the
    // integer part "0" under "#0.00" and an empty one under "#.00".
    QString integerDigits = unsignedDigits.section(u'.', 0, 0);
    if (integerDigits == QStringLiteral("0"))
        integerDigits.clear();

    QString result = fillIntegerMask(integerMask, integerDigits, locale.groupSeparator().at(0));
    if (point >= 0) {
        // When '#' drops all the decimals the point goes too, unless the mask itself ends in the
        // point: 3 gives "3" under "#.##".
        const QString decimals = fillDecimalMask(decimalMask, unsignedDigits.section(u'.', 1, 1));
        if (!decimals.isEmpty() || decimalMask.isEmpty())
            result += locale.decimalPoint() + decimals;
    }
    return negative ? u'-' + result : result;
}

std::optional<qint64> centsOf(double amount) {
    if (!std::isfinite(amount))
        return std::nullopt;
    // The shortest digits that read back as the amount, and the power of ten of the first:
    // beyond them every digit is a zero, in the integer part too.
    char text[32];
    const char* end = std::to_chars(std::begin(text), std::end(text), std::fabs(amount),
                                    std::chars_format::scientific)
                          .ptr;
    const char* mark = std::find(static_cast<const char*>(text), end, 'e');
    char shortest[sizeof text];
    const int count =
        int(std::remove_copy(static_cast<const char*>(text), mark, shortest, '.') - shortest);
    const bool belowOne = mark[1] == '-';
    int exponent = 0;
    // Starts past the 'e' and the sign, because from_chars does not accept a '+'.
    std::from_chars(mark + 2, end, exponent);
    exponent = belowOne ? -exponent : exponent;
    // The digit that multiplies 10^power, zero outside the shortest digits. For 0.285 these are
    // 285 with exponent -1, so powers -1, -2 and -3 give 2, 8 and 5: 28 cents, and the 5 rounds
    // them to 29.
    const auto digitAt = [&](int power) {
        const int index = exponent - power;
        return index >= 0 && index < count ? quint64(shortest[index] - '0') : 0;
    };

    bool overflow = false;
    quint64 magnitude = 0;
    for (int power = std::max(exponent, 0); power >= -2; --power)
        overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude) ||
                   __builtin_add_overflow(magnitude, digitAt(power), &magnitude);
    if (digitAt(-3) >= 5)
        overflow = overflow || __builtin_add_overflow(magnitude, 1u, &magnitude);
    const bool negative = amount < 0 && magnitude != 0;
    // As far as a signed 64-bit number reaches: one further on the negative side.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (overflow || magnitude > limit)
        return std::nullopt;
    // Negated while still unsigned, since the lowest qint64 has no positive counterpart to negate.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

} // namespace sorteval
