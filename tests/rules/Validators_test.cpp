/*
 * Checks the rules for typed keys, digit texts, CUIT numbers, postal codes and amounts, mainly
 * through tables of cases. Rules that need no database are tested bare, while those that consult
 * reference tables run on a test installation with a recorder for message boxes. The amount tests
 * run once with a decimal comma and once with a decimal point. The regional locale is shared state
 * that the amount routines read, so it must be installed before them and reset afterwards.
 */
#include "data/Connections.h"
#include "platform/Clock.h"
#include "rules/Importe.h"
#include "rules/mdlCodigoPostal.h"
#include "rules/mdlRutinas.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

// The two characters must be those of the locale: some functions get them as arguments, others
// take them from the installed locale, and both have to agree.
struct Separators {
    QChar decimal;
    QChar thousands;
    QLocale locale;
};

const Separators Comma{u',', u'.', QLocale(QLocale::Spanish, QLocale::Argentina)};
const Separators Point{u'.', u',', QLocale(QLocale::English, QLocale::UnitedStates)};

// Cases are written with "D" for the decimal separator and "T" for the thousands separator.
QString withSeparators(QString text, const Separators& s) {
    // 1234D5 becomes 1234,5 for Comma and 1234.5 for Point. A capital D or T in a case text is
    // therefore a separator and cannot be used as a plain letter.
    return text.replace(u'D', s.decimal).replace(u'T', s.thousands);
}

class RegionalTest : public ::testing::TestWithParam<Separators> {
protected:
    // FormateoImporte is given no separators, so it depends on the locale installed here.
    void SetUp() override { installRegionalLocale(GetParam().locale); }
    void TearDown() override { resetRegionalLocale(); }
    QString sep(const char* text) const {
        return withSeparators(QString::fromUtf8(text), GetParam());
    }
};

} // namespace

TEST(Validators, NumericKeysAndDigitTexts) {
    // 8, 9 and 13 are backspace, tab and carriage return, which have to pass along with the
    // digits.
    for (int code : std::initializer_list<int>{'0', '5', '9', 8, 9, 13})
        EXPECT_TRUE(EsTeclaNumerica(code)) << code;
    // The slash and the colon are the neighbours of 0 and 9 in the character table, so they catch
    // a range that is off by one. 0x0660 is an Arabic digit: a digit to Unicode, but not accepted
    // here.
    for (int code : std::initializer_list<int>{'/', ':', 'a', ' ', '-', 0, 27, 127, 0x0660})
        EXPECT_FALSE(EsTeclaNumerica(code)) << code;

    for (const char* text : {"0", "0123456789", "00000000000"})
        EXPECT_TRUE(SoloNumeros(QString::fromUtf8(text))) << text;
    // An empty text does not count as digits, nor does one in Arabic digits.
    for (const char* text : {"", " 12", "12 ", "1,5", "-1", "1a", "١٢"})
        EXPECT_FALSE(SoloNumeros(QString::fromUtf8(text))) << text;
}

TEST(Validators, DigitsReadAsToDoubleReadsThem) {
    // The comparison is exact. 9007199254740993 is 2 to the 53rd plus 1, which a double cannot
    // hold, so both readings must round it alike; the last text is too long for a 64-bit integer.
    for (const char* digits : {"0", "007", "20123456786", "00000000150", "999999999999999999",
                               "123456789012345678", "9007199254740993", "12345678901234567890123"})
        EXPECT_EQ(digitsValue(QString::fromLatin1(digits)), QString::fromLatin1(digits).toDouble())
            << digits;
}

TEST(Validators, CuitCheckDigitWithoutTable) {
    // The digits are weighted 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1 and the sum must be divisible by 11.
    // For 20123456786 the first ten give 148, and 148 + 6 = 154 = 14 * 11; with a final 0 the sum
    // stays 148 and fails. In 20-12345678-6 the first eleven characters, with the dash as 0, give
    // 124, which leaves 3.
    const std::pair<const char*, bool> cases[] = {
        {"20123456786", true},
        {"30712345671", true},
        {"00123456785", true},  // leading zeros, value not zero
        {"201234567869", true}, // judged on its first eleven
        {"20123456786-", true},
        {"20123456780", false}, // check digit fails
        {"2012345678", false},  // ten characters
        {"00000000000", false}, // sum divisible but value zero
        {"50000000008", false}, // country CUIT, check digit verifies
        {"", false},
        {"20-12345678-6", false}, // separators read as zeros
    };
    for (const auto& [cuit, valid] : cases)
        EXPECT_EQ(hasValidCheckDigit(QString::fromUtf8(cuit)), valid) << cuit;
}

TEST(Validators, LettersOfPostalCodes) {
    for (const char* text : {"ABC", "xyz", "Ñ", "ñandu", "¥"})
        EXPECT_TRUE(SoloLetras(QString::fromUtf8(text))) << text;
    // These are letters to Unicode but not to this rule. The dotless i and the sharp s turn into
    // plain letters when upper-cased, so a check made after upper-casing would let them in.
    for (const char* text : {"", "AB1", "A B", "É", "ı", "ß", "Ÿ"})
        EXPECT_FALSE(SoloLetras(QString::fromUtf8(text))) << text;
}

// The installation is declared first, so it is built before the recorder and destroyed after it.
class ValidatorsOnTables : public ::testing::Test {
protected:
    test::TestInstallation installation;
    test::RecordingInteraction boxes;
};

TEST_F(ValidatorsOnTables, CuitAcceptsTheListedExceptionsOnly) {
    // A number passes by its check digit or by being listed in tabcuit. Listing is matched on the
    // first eleven characters, so 307000000109 is looked up as 30700000010. 50000000008 stays
    // refused although its sum, 25 + 8 = 33, is divisible by 11.
    const std::pair<const char*, bool> cases[] = {
        {"20123456786", true},
        {"30700000010", true}, // check digit fails, listed in tabcuit
        {"20111111113", true},
        {"307000000109", true}, // a listed exception judged on its first
                                // eleven
        {"20123456780", false}, // check digit fails, not listed
        {"50000000008", false},
        {"00000000000", false},
        {"3070000001", false},
    };
    for (const auto& [cuit, valid] : cases)
        EXPECT_EQ(ValidoCuit(QString::fromUtf8(cuit)), valid) << cuit;
}

TEST_F(ValidatorsOnTables, CuitReadsTheExceptionsOnlyWhenTheCheckDigitFails) {
    // With the table gone, a lookup has to fail. The first number still passes, which shows that a
    // good check digit causes no read.
    TablesDatabase().execute(QStringLiteral("DROP TABLE tabcuit"));
    EXPECT_TRUE(ValidoCuit(QStringLiteral("20123456786")));
    try {
        ValidoCuit(QStringLiteral("30700000010"));
        // Reached only if the call returns instead of throwing.
        ADD_FAILURE() << "a missing tabcuit must reach the caller";
    } catch (const DbError& error) {
        EXPECT_EQ(error.number(), DbErrorNumber::TableNotFound);
    }
    // The error travels as an exception and is not shown in a box on the way.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Province 00 goes with the letter C and the numbers 1000 to 1599, as 0999 and 1600 fail; 01 goes
// with B, and 1599 is refused for it. An empty province or 99 has no letter to match, so a bare
// 1636 passes and a code with letters fails. 00001636 is accepted for 01, while 12345 is not.
TEST_F(ValidatorsOnTables, PostalCodeAgainstTheProvinceLetter) {
    struct Case {
        const char* province;
        const char* code;
        bool valid;
    };
    // Only blanks are trimmed: a tab or a non-breaking space makes the code wrong.
    const Case cases[] = {
        {"00", "C1425ABC", true},    {"00", "1425", true},
        {"00", "1000", true},        {"00", "1599", true},
        {"00", "1600", false},       {"00", "C1600ABC", false},
        {"00", "c1425abc", true},    {"00", "0999", false},
        {"00", " 1425 ", true},      {"01", "B1636XYZ", true},
        {"01", "1636", true},        {"01", "b1636xyz", true},
        {"01", "X1636XYZ", false},   {"01", "B163XYZA", false},
        {"01", "1599", false},       {"01", "B1636XY1", false},
        {"01", "B1636ÑÑÑ", true},    {"01", "0123", false},
        {"01", "12345", false},      {"01", "B1636XY", false},
        {"01", "", false},           {"01", "    ", false},
        {"01", "B1599XYZ", false},   {"01", "00001636", true},
        {"", "1636", true},          {"", "1425", false},
        {"", "B1636XYZ", false},     {"99", "1636", true},
        {"99", "C1425ABC", false},   {"01", " B1636XYZ  ", true},
        {"01", "\t1636", false},     {"01", "1636\u00A0", false},
        {"00", "C1425ABC\t", false}, {"01", "\u00A0B1636XYZ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidoCodigoPostal(QString::fromUtf8(c.province), QString::fromUtf8(c.code)),
                  c.valid)
            << c.province << " " << c.code;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_P(RegionalTest, AmountKeyFilter) {
    struct Case {
        char16_t key; // 'D' and 'T' stand for the separators
        const char* text;
        bool selection;
        char16_t expected; // 0 refused
        bool clearFirst;
    };
    // With a length of 12 and 2 decimals, nine digits may stand before the separator: a tenth is
    // refused, but the separator is still let in. A thousands key comes out as the decimal one. A
    // selection is about to be replaced, so the old text no longer limits the key, and clearFirst
    // is set even when the key itself is refused.
    const Case cases[] = {
        {u'T', "1234", false, u'D', false},
        {u'D', "1234", false, u'D', false},
        {u'D', "1234D", false, 0, false},
        {u'T', "1234D", false, 0, false},
        {u'5', "1234D", false, u'5', false},
        {u'6', "1234D5", false, u'6', false},
        {u'7', "1234D56", false, 0, false},
        {u'7', "D56", false, 0, false},
        {u'0', "12345678", false, u'0', false},
        {u'0', "123456789", false, 0, false},
        {u'D', "123456789", false, u'D', false},
        {u'T', "123456789", false, u'D', false},
        {8, "1234D56", false, 8, false},
        {u'a', "12", false, 0, false},
        {u'-', "", false, 0, false},
        {u' ', "12", false, 0, false},
        {u'7', "1234D56", true, u'7', true},
        {u'D', "1D5", true, u'D', true},
        {u'x', "99", true, 0, true},
        {8, "99", true, 8, true},
    };
    const Separators& s = GetParam();
    for (const Case& c : cases) {
        const QChar key = c.key == u'D' ? s.decimal : c.key == u'T' ? s.thousands : QChar(c.key);
        // Only D is translated here, since a thousands separator is never an expected result.
        const QChar expected = c.expected == u'D' ? s.decimal : QChar(c.expected);
        // The filter is told the text but not the caret position, so a digit typed after two
        // decimals is refused wherever it would land.
        const AmountKeyAction action =
            FiltroTeclaImporte(key, sep(c.text), c.selection, 12, 2, s.decimal, s.thousands);
        EXPECT_EQ(action.key, expected) << QString(key).toStdString() << " on " << c.text;
        EXPECT_EQ(action.clearFirst, c.clearFirst) << c.text;
    }
}

TEST_P(RegionalTest, AmountFormattingOnLeaving) {
    // The second column is the number of decimals as text; when it is empty or not a number, none
    // are shown, so 7D6 becomes 8. Otherwise the amount is rounded, 1234D567 giving 1234D57, and
    // written without thousands separators. Texts that are no plain number, nan and 0x1A included,
    // come out as zero.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "2", "0D00"},
        {"   ", "2", "0D00"},
        {"abc", "2", "0D00"},
        {"1234D5", "2", "1234D50"},
        {"1234D", "2", "1234D00"},
        {"D5", "2", "0D50"},
        {"7", "2", "7D00"},
        {"1234D567", "2", "1234D57"},
        {"7D6", "", "8"},
        {"7", "x", "7"},
        {"123456789D99", "2", "123456789D99"},
        {"nan", "2", "0D00"},
        {"-INF", "2", "0D00"},
        {"0x1A", "2", "0D00"},
    };
    for (const auto& [text, decimals, expected] : cases)
        EXPECT_EQ(FormateoImporte(sep(text), QString::fromUtf8(decimals)), sep(expected)) << text;
}

TEST_P(RegionalTest, AmountShape) {
    // This judges the shape and not the value: empty, 1234D and D5 pass because they can occur
    // while typing. Ten digits before the separator, three decimals, a second separator, a
    // thousands separator or a sign do not.
    const std::pair<const char*, bool> cases[] = {
        {"", true},       {"123456789", true},   {"123456789D12", true}, {"D5", true},
        {"1234D", true},  {"1234567890", false}, {"1234D567", false},    {"1D2D3", false},
        {"1T234", false}, {"12a", false},        {"-5", false},
    };
    const QChar d = GetParam().decimal;
    for (const auto& [text, fits] : cases)
        EXPECT_EQ(fitsAmountBox(sep(text), 12, 2, d), fits) << text;
}

INSTANTIATE_TEST_SUITE_P(Separators, RegionalTest, ::testing::Values(Comma, Point),
                         [](const auto& instance) {
                             // The returned text becomes the end of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             return instance.param.decimal == u',' ? std::string("Comma")
                                                                   : std::string("Point");
                         });

// Installs a locale for each case itself, so it stays outside the parameterized fixture.
TEST(Validators, AmountReadUnderTheRegionalSeparatorIsRoundedToCents) {
    struct Case {
        QLocale locale;
        QString text;
        bool ok;
        double value;
    };
    const QLocale coma(QLocale::Spanish, QLocale::Argentina);
    const QLocale punto(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {coma, QStringLiteral("1234,50"), true, 1234.5},
        {coma, QStringLiteral("0,005"), true, 0.01},
        {coma, QStringLiteral("0,00"), true, 0},
        {punto, QStringLiteral("1234.56"), true, 1234.56},
        {punto, QStringLiteral("abc"), false, 0},
        {coma, QStringLiteral("nan"), false, 0},
        {punto, QStringLiteral("-inf"), false, 0},
        {punto, QString(), false, 0},
    };
    for (const Case& c : cases) {
        installRegionalLocale(c.locale);
        // Starts at a value no case expects, so that reading 0,00 shows that the zero was really
        // written.
        double value = -1;
        EXPECT_EQ(readAmount(c.text, &value), c.ok) << c.text.toStdString();
        // After a refused text the output is not looked at, so callers should not count on its
        // content.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text.toStdString();
        }
    }
    // The loop uses EXPECT and not ASSERT, so a failed case does not skip this reset.
    resetRegionalLocale();
}
