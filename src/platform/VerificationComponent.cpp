/*
 * Turns four text inputs into a 12-digit number that the same inputs give every time. Each input
 * is first checked for shape and brought to one spelling: the CUIT loses its dashes and the
 * control sum becomes whole cents. The results are joined in a fixed order, hashed with SHA-256,
 * and the start of the digest is cut down to decimal digits. Nothing is kept between calls, and a
 * malformed input ends the work with an empty text.
 */
#include "platform/VerificationComponent.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace sorteval {

namespace {

std::optional<QString> cuitDigits(const QString& cuit) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})-(\\d{8})-(\\d)$"));
    const QRegularExpressionMatch match = pattern.match(cuit);
    if (!match.hasMatch())
        return std::nullopt;
    // Joins the groups without their dashes: "20-12345678-9" becomes "20123456789".
    return match.captured(1) + match.captured(2) + match.captured(3);
}

bool validTime(const QString& time) {
    static const QRegularExpression pattern(QStringLiteral("^([01]\\d|2[0-3])[0-5]\\d[0-5]\\d$"));
    return pattern.match(time).hasMatch();
}

// The control sum in whole cents, whichever of "," and "." the writer's region put before the
// decimals.
std::optional<qint64> centsOf(const QString& controlSum) {
    // An exponent is accepted too, so "1243,06" and "1.24306E3" both come to 124306 cents. A sign
    // or a grouping mark is refused.
    static const QRegularExpression pattern(QStringLiteral("^\\d+([.,]\\d+)?([eE][+-]?\\d+)?$"));
    if (!pattern.match(controlSum).hasMatch())
        return std::nullopt;
    const double value = QString(controlSum).replace(u',', u'.').toDouble();
    // Below 1e16 the cents stay under 1e18, which fits a qint64.
    if (!std::isfinite(value) || value >= 1e16)
        return std::nullopt;
    // Printing with two decimals rounds the binary value correctly, where value * 100 may not.
    return QString::number(value, 'f', 2).remove(u'.').toLongLong();
}

} // namespace

QString VerificationComponent::ComputeVerificationNumber(const QString& cuit, const QString& year,
                                                         const QString& controlSum,
                                                         const QString& time) const {
    static const QRegularExpression yearPattern(QStringLiteral("^\\d{4}$"));
    const std::optional<QString> digits = cuitDigits(cuit);
    const std::optional<qint64> cents = centsOf(controlSum);
    if (!digits || !cents || !yearPattern.match(year).hasMatch() || !validTime(time))
        return {};
    const QString message =
        QStringLiteral("F0839|%1|%2|%3|%4").arg(*digits, year, QString::number(*cents), time);
    const QByteArray digest =
        QCryptographicHash::hash(message.toLatin1(), QCryptographicHash::Sha256);
    quint64 value = 0;
    // Takes the first eight digest bytes with the most significant first, so the result is the
    // same on any processor.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    constexpr quint64 modulus = 1'000'000'000'000ULL;
    static_assert(NumberLength == 12);
    // Zeros on the left keep the length at 12 when the remainder is short: 42 gives
    // "000000000042".
    return QStringLiteral("%1").arg(value % modulus, NumberLength, 10, QChar(u'0'));
}

QString controlSumText(qint64 cents) {
    // The cents are padded to two digits: 124306 gives "1243.06" and 5 gives "0.05".
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
}

std::unique_ptr<VerificationComponent> createVerificationComponent() {
    return std::make_unique<VerificationComponent>();
}

} // namespace sorteval
