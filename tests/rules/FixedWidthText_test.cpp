/*
 * Runs tables of cases through the routines that prepare text for fixed-width records: fitting to
 * a width, replacing characters, and turning dates round. Cleaning comes before fitting, and
 * cleanFitted does both in one pass into a byte buffer, so it is checked against the two separate
 * routines. A null and an empty string are told apart by the cleaning but not by the fitting.
 */
#include "rules/FixedWidthText.h"

#include <gtest/gtest.h>

namespace sorteval {
namespace {

struct AjustoCase {
    QString text;
    // Counted in characters, not in UTF-16 units: the emoji case of width 3 yields three
    // characters stored in four units.
    int width;
    QString expected;
};

TEST(AjustoTexto, PadsCutsAndNeverTrims) {
    // Null and empty texts both become a run of blanks, and a width of 0 gives an empty text. The
    // leading blank of \" a \" is kept, and one blank is added to reach 4.
    const AjustoCase cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc  ")},
        {QStringLiteral("abcdefg"), 5, QStringLiteral("abcde")},
        {QString(), 3, QStringLiteral("   ")},
        {QStringLiteral(""), 3, QStringLiteral("   ")},
        {QStringLiteral(" a "), 4, QStringLiteral(" a  ")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("Peñón"), 5, QStringLiteral("Peñón")},
        // One character outside the basic plane counts as one, and is never split.
        {QStringLiteral("a\U0001F600bc"), 2, QStringLiteral("a\U0001F600")},
        {QStringLiteral("a\U0001F600"), 3, QStringLiteral("a\U0001F600 ")},
    };
    for (const AjustoCase& c : cases)
        EXPECT_EQ(AjustoTexto(c.text, c.width), c.expected) << c.text.toStdString();
}

TEST(AjustoTexto, NameOfTwoHundredFiftyIsCutToTwoHundred) {
    // 199 + 2 + 49 makes 250 characters, with y as the 200th: a cut one place early or late would
    // lose the y or let the z in.
    const QString name = QString(199, u'x') + QStringLiteral("yz") + QString(49, u'w');
    EXPECT_EQ(AjustoTexto(name, 200), QString(199, u'x') + u'y');
}

TEST(LimpioTexto, KeepsAllowedReplacesTheRestKeepingLength) {
    // Acute and dieresis leave the plain letter, while circumflex and cedilla give a blank. An
    // emoji takes two units but becomes one blank. An empty text stays empty, whereas a null one
    // becomes a single blank.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("AZaz09-./"), QStringLiteral("AZaz09-./")},
        {QStringLiteral("MUÑOZ Y CÍA. D'ALESSANDRO"), QStringLiteral("MUNOZ Y CIA. D ALESSANDRO")},
        {QStringLiteral("Güemes ñandú"), QStringLiteral("Guemes nandu")},
        {QStringLiteral("ÂêÇ\"*,_+@"), QStringLiteral("         ")},
        {QStringLiteral("a\tb\nc"), QStringLiteral("a b c")},
        {QStringLiteral("\u00A5\u00A4"), QStringLiteral("Nn")},
        {QStringLiteral("x\U0001F600y"), QStringLiteral("x y")},
        {QStringLiteral(""), QStringLiteral("")},
        {QString(), QStringLiteral(" ")},
    };
    // One string serves every case, the longer before the shorter, as the import reuses it.
    QString reused;
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LimpioTexto(text), expected) << text.toStdString();
        // The buffer still holds the previous result, so cleanInto has to replace both its content
        // and its length.
        cleanInto(text, reused);
        EXPECT_EQ(reused, expected) << text.toStdString();
    }
}

// The writer's bytes must be the text routines' characters, one byte each.
TEST(LimpioTexto, CleanFittedBytesAreTheCleanedAndFittedText) {
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("NUÑEZ Güemes D'Agostino"), 30},
        {QStringLiteral("Agencia El Trébol"), 5},
        {QStringLiteral("x\U0001F600yz"), 3},
        {QStringLiteral("x\U0001F600"), 2},
        {QStringLiteral("\U0001F600"), 1},
        {QStringLiteral("a\tb\u00A5\u00A4€"), 8},
        {QStringLiteral(""), 4},
        {QString(), 4},
        {QString(), 0},
        {QStringLiteral("abc"), 0},
    };
    for (const auto& [text, width] : cases) {
        // The extra byte is a guard. It must still be # afterwards, which shows that no more than
        // width bytes are written, and none at all for width 0.
        QByteArray bytes(width + 1, '#');
        cleanFitted(text, width, bytes.data());
        // The sixth case, for example, cleans to six characters, two of them blanks, and is padded
        // with two more blanks to reach 8.
        EXPECT_EQ(bytes, AjustoTexto(LimpioTexto(text), width).toLatin1() + '#')
            << text.toStdString() << " / " << width;
    }
}

TEST(ReemplazoCaracter, FollowsTheTable) {
    // The last group gathers characters that have no letter of their own in the table, control
    // characters among them, and expects a blank for them.
    const std::pair<QString, char16_t> groups[] = {
        {QStringLiteral("ÁÄÀ"), u'A'},
        {QStringLiteral("ÉËÈ"), u'E'},
        {QStringLiteral("ÍÏÌ"), u'I'},
        {QStringLiteral("ÓÖÒ"), u'O'},
        {QStringLiteral("ÚÜÙ"), u'U'},
        {QStringLiteral("áäà"), u'a'},
        {QStringLiteral("éëè"), u'e'},
        {QStringLiteral("íïì"), u'i'},
        {QStringLiteral("óöò"), u'o'},
        {QStringLiteral("úüù"), u'u'},
        {QStringLiteral("Ñ\u00A5"), u'N'},
        {QStringLiteral("ñ\u00A4"), u'n'},
        {QStringLiteral(" !'\"ÂÊÎÔÛâêîôûÇç¿¡\u0001\u007F€"), u' '},
    };
    for (const auto& [characters, expected] : groups) {
        for (QChar c : characters)
            EXPECT_EQ(ReemplazoCaracter(c.unicode()), QChar(expected)) << QString(c).toStdString();
    }
}

TEST(InviertoFecha, ReordersBothFormsAndBlankGivesZeros) {
    // The flag says whether the date carries separators. 01/02/2025 becomes 20250201, which would
    // show day and month swapped. A blank date gives eight zeros with the flag on, and a null one
    // does so with it off.
    const std::tuple<QString, bool, QString> cases[] = {
        {QStringLiteral("26/12/2024"), true, QStringLiteral("20241226")},
        {QStringLiteral("26122024"), false, QStringLiteral("20241226")},
        {QStringLiteral("01/02/2025"), true, QStringLiteral("20250201")},
        {QStringLiteral("   "), true, QStringLiteral("00000000")},
        {QString(), false, QStringLiteral("00000000")},
    };
    for (const auto& [date, separators, expected] : cases)
        EXPECT_EQ(InviertoFecha(date, separators), expected) << date.toStdString();
}

} // namespace
} // namespace sorteval
