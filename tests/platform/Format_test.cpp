#include "platform/Format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace sorteval {
namespace {

// The cents as the writer has always taken them: the amount's decimal text rounded to two
// places, the point removed, read as a 64-bit number.
std::optional<qint64> centsByDecimalText(double amount) {
    bool fits = false;
    const qint64 cents = decimalText(amount, 2).remove(u'.').toLongLong(&fits);
    return fits ? std::optional<qint64>(cents) : std::nullopt;
}

struct CentsCase {
    double amount;
    std::optional<qint64> cents;
};

// Amounts whose double lies just below the decimal half they were typed as: a rounding of
// amount × 100 would lose the cent there.
TEST(CentsOf, RoundsTheTypedDecimalsHalfAwayFromZero) {
    const CentsCase cases[] = {
        {1234.56, 123456},
        {0.5, 50},
        {0.125, 13},
        {1.005, 101},
        {2.675, 268},
        {1.115, 112},
        {123.455, 12346},
        {0.015, 2},
        {99.995, 10000},
        {0.004, 0},
        {0.0049999, 0},
        {0.005, 1},
        {-0.004, 0},
        {-0.0, 0},
        {-0.005, -1},
        {-0.5, -50},
        {999999999.99, 99999999999},
        {1000000000.5, 100000000050},
        {9e16, 9'000'000'000'000'000'000},
        {1e17, std::nullopt},
        {-1e17, std::nullopt},
        {1e300, std::nullopt},
        {1e-300, 0},
        {5e-324, 0},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const CentsCase& c : cases) {
        EXPECT_EQ(centsOf(c.amount), c.cents) << c.amount;
        EXPECT_EQ(centsOf(c.amount), centsByDecimalText(c.amount)) << c.amount;
    }
}

TEST(CentsOf, AgreesWithTheDecimalTextOnManyAmounts) {
    std::mt19937_64 random(20241226);
    std::uniform_int_distribution<qint64> cents(-1'000'000, 100'000'000'000);
    std::uniform_int_distribution<qint64> mills(0, 10'000'000);
    std::uniform_int_distribution<quint64> bits;
    for (int i = 0; i < 20000; ++i) {
        const double amounts[] = {
            double(cents(random)) / 100,
            double(mills(random)) / 1000,
            std::nextafter(double(mills(random)) / 1000, 0.0),
            std::bit_cast<double>(bits(random)),
        };
        for (const double amount : amounts) {
            if (std::isfinite(amount)) {
                ASSERT_EQ(centsOf(amount), centsByDecimalText(amount)) << amount;
            }
        }
    }
}

} // namespace
} // namespace sorteval
