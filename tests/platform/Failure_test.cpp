#include "platform/Failure.h"

#include "data/DbError.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace sorteval {
namespace {

class FailureTest : public ::testing::Test {
protected:
    ~FailureTest() override { resetRegionalLocale(); }
};

// The text a caught failure is shown with: the number grouped as the region groups thousands,
// and no parentheses at all for a failure without a number (a refusal, a file that cannot be
// read), which is told by its words alone.
TEST_F(FailureTest, TextGroupsTheNumberTheRegionsWayAndLeavesOutAMissingOne) {
    const QLocale argentina(QLocale::Spanish, QLocale::Argentina);
    const struct {
        QLocale locale;
        int number;
        const char* text;
    } cases[] = {
        {QLocale::c(), 3022, "La clave está repetida (3,022)"},
        {argentina, 3022, "La clave está repetida (3.022)"},
        {argentina, 20513, "La clave está repetida (20.513)"},
        {argentina, 1234567, "La clave está repetida (1.234.567)"},
        {argentina, 482, "La clave está repetida (482)"},
        {argentina, 0, "La clave está repetida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        installRegionalLocale(c.locale);
        EXPECT_EQ((Failure{QStringLiteral("La clave está repetida"), c.number}.text()),
                  QString::fromUtf8(c.text));
    }
}

// A database failure is caught as the one exception type, with its number and words intact;
// what() is for logs and keeps the number ungrouped.
TEST_F(FailureTest, ADatabaseFailureIsCaughtAsTheOneExceptionType) {
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    try {
        throw DbError(DbErrorNumber::DuplicateKey, QStringLiteral("La clave está repetida"));
    } catch (const FailureException& caught) {
        EXPECT_EQ(caught.failure(),
                  (Failure{QStringLiteral("La clave está repetida"), DbErrorNumber::DuplicateKey}));
        EXPECT_STREQ(caught.what(), "La clave está repetida (3022)");
    }
    const FailureException refusal({QStringLiteral("No existe el período 2024 del informante.")});
    EXPECT_STREQ(refusal.what(), "No existe el período 2024 del informante.");
    EXPECT_EQ(refusal.number(), 0);
}

} // namespace
} // namespace sorteval
