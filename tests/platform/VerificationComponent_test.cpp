/*
 * Checks the verification number computed from four texts: a CUIT, a year, a sum and a time. The
 * tests call one helper, which gets a component from the factory for each call, and compare the
 * texts it returns. Together they fix the exact digits, the spellings of a sum that count as
 * equal, the effect of each argument and the refusal of malformed input.
 */
#include "platform/VerificationComponent.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

// A valid set of arguments that the tests start from, replacing one at a time. The time is six
// digits, so 143005 stands for 14:30:05.
const QString Cuit = QStringLiteral("30-71234567-1");
const QString Year = QStringLiteral("2024");
const QString Time = QStringLiteral("143005");

QString number(const QString& cuit, const QString& year, const QString& sum, const QString& time) {
    return createVerificationComponent()->ComputeVerificationNumber(cuit, year, sum, time);
}

// Values worked out apart from this code (SHA-256 of the documented message text), so the
// description in docs/verification-number.md is what the program does.
TEST(VerificationComponent, MatchesTheDocumentedDigest) {
    EXPECT_EQ(number(Cuit, Year, QStringLiteral("1243.06"), Time), QStringLiteral("981700369255"));
    // Zero is a real sum and 000000 a real time, so neither may be taken for a missing argument.
    EXPECT_EQ(number(Cuit, Year, QStringLiteral("0"), QStringLiteral("000000")),
              QStringLiteral("135457031330"));
}

TEST(VerificationComponent, EitherDecimalSeparatorAndEveryWritingOfTheSameSumAgree) {
    const QString reference = number(Cuit, Year, QStringLiteral("1243.06"), Time);
    // The sum has to be brought to one form before it is digested: 1.24306e3 is 1.24306 x 1000,
    // the same 1243.06 as the reference.
    for (const QString& sum : {QStringLiteral("1243,06"), QStringLiteral("1243.060"),
                               QStringLiteral("01243.06"), QStringLiteral("1.24306e3")})
        EXPECT_EQ(number(Cuit, Year, sum, Time), reference) << sum.toStdString();
    EXPECT_EQ(number(Cuit, Year, QStringLiteral("10"), Time),
              number(Cuit, Year, QStringLiteral("10,00"), Time));
}

TEST(VerificationComponent, AnyArgumentChangedChangesTheNumber) {
    const QString reference = number(Cuit, Year, QStringLiteral("1243.06"), Time);
    ASSERT_EQ(reference.size(), VerificationComponent::NumberLength);
    // Each argument is changed in turn, and the CUIT, sum and time in two places each (cents and
    // units, seconds and hours), so a digest that dropped part of one would repeat the reference
    // here.
    const QString changed[] = {
        number(QStringLiteral("30-71234567-2"), Year, QStringLiteral("1243.06"), Time),
        number(QStringLiteral("33-71234567-1"), Year, QStringLiteral("1243.06"), Time),
        number(Cuit, QStringLiteral("2025"), QStringLiteral("1243.06"), Time),
        number(Cuit, Year, QStringLiteral("1243.07"), Time),
        number(Cuit, Year, QStringLiteral("1244.06"), Time),
        number(Cuit, Year, QStringLiteral("1243.06"), QStringLiteral("143006")),
        number(Cuit, Year, QStringLiteral("1243.06"), QStringLiteral("153005")),
    };
    for (const QString& other : changed) {
        EXPECT_NE(other, reference);
        EXPECT_EQ(other.size(), VerificationComponent::NumberLength);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(other).hasMatch());
    }
}

TEST(VerificationComponent, MalformedArgumentsGiveNoNumber) {
    // One argument is wrong in each row: hyphens missing or misplaced, a two-digit year, both
    // separators in one sum, an empty or negative sum, hour 24, a time without seconds. Refusal
    // shows as an empty text.
    const std::tuple<QString, QString, QString, QString> cases[] = {
        {QStringLiteral("30712345671"), Year, QStringLiteral("1"), Time},
        {QStringLiteral("30-7123456-71"), Year, QStringLiteral("1"), Time},
        {Cuit, QStringLiteral("24"), QStringLiteral("1"), Time},
        {Cuit, Year, QStringLiteral("1.234,56"), Time},
        {Cuit, Year, QStringLiteral(""), Time},
        {Cuit, Year, QStringLiteral("-5"), Time},
        {Cuit, Year, QStringLiteral("1"), QStringLiteral("240000")},
        {Cuit, Year, QStringLiteral("1"), QStringLiteral("1430")},
    };
    for (const auto& [cuit, year, sum, time] : cases)
        EXPECT_TRUE(number(cuit, year, sum, time).isEmpty())
            << cuit.toStdString() << " " << year.toStdString() << " " << sum.toStdString() << " "
            << time.toStdString();
}

} // namespace
} // namespace sorteval
