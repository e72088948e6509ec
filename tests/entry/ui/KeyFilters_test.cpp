/*
 * Tests the key filters that are installed on a plain QLineEdit: digits only, amounts, and
 * selecting the text on entry. FilterWindow supplies an active window with the box and a second
 * field, since the filters react to real focus changes. AmountBox runs each amount test under two
 * regional settings, putting separators and locale in place before the filter is installed and
 * restoring them afterwards. Keys and pastes go through the event queue's normal path to the
 * widget, and the tests look at the resulting text and at the recorded warnings.
 */
#include "entry/ui/KeyFilters.h"
#include "entry/ui/mdlRutinasUi.h"
#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/RecordingInteraction.h"
#include "support/VentanaActiva.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorteval;

namespace {

const QString DigitsWarning =
    QStringLiteral("Este campo permite únicamente el ingreso de números.");

// A shown, active window with the box under test and a second box to move the focus to.
class FilterWindow : public ::testing::Test {
protected:
    test::RecordingInteraction boxes;
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    void SetUp() override {
        ASSERT_TRUE(test::MuestroActiva(window, {box, other}));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }

    void leaveBox() {
        other->setFocus();
        ASSERT_FALSE(box->hasFocus());
    }

    // Pastes with Ctrl+V instead of calling insert(), so the text arrives as a key event that the
    // filter can see and refuse.
    void pasteIntoBox(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
};

struct Separators {
    QString decimal;
    QString thousands;
    QLocale locale;
};

class AmountBox : public FilterWindow, public ::testing::WithParamInterface<Separators> {
protected:
    // Copied when the fixture is constructed, before SetUp() changes the separators; TearDown()
    // puts this copy back so that later tests see the session untouched.
    SessionContext saved = session();

    void SetUp() override {
        session().DecimalSeparator = GetParam().decimal;
        session().ThousandsSeparator = GetParam().thousands;
        installRegionalLocale(GetParam().locale);
        // Twelve characters are just enough for nine integer digits, the separator and two
        // decimals, as in 123456789,50.
        box->setMaxLength(12);
        installAmountFilter(box, 2);
        // Called last, so the box receives the focus with its filter already installed.
        FilterWindow::SetUp();
    }

    void TearDown() override {
        resetRegionalLocale();
        session() = saved;
    }

    // "D" stands for the decimal separator, "T" for the thousands separator.
    QString sep(const char* text) const {
        return QString::fromLatin1(text)
            .replace(u'D', GetParam().decimal)
            .replace(u'T', GetParam().thousands);
    }
    void type(const char* keys) { QTest::keyClicks(box, sep(keys)); }
};

} // namespace

TEST_F(FilterWindow, DigitsOnlyRefusesALetterWithOneWarning) {
    installDigitFilter(box);
    // The refused letter does not stop the typing: 1 and 2 stay, and one warning is recorded.
    // Backspace further on must pass without another.
    QTest::keyClicks(box, QStringLiteral("1a2"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(boxes.last().text, DigitsWarning);

    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), QStringLiteral("19"));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

// The warning box takes the focus and hands it back when it closes; the box that selects its
// text on entry must not take that for an entry, or the next key would replace what was typed.
TEST_F(FilterWindow, AfterTheDigitsWarningTypingGoesOnAtTheEnd) {
    installSelectOnFocus(box);
    installDigitFilter(box);
    // The recorder opens no real box, so the loss and return of focus that a real one causes are
    // sent by hand, with the reason Qt gives when the active window changes.
    boxes.onMessage([this](const test::RecordedBox&) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &in);
    });
    QTest::keyClicks(box, QStringLiteral("20a"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 2);
    // Had the text been selected on the way back, these keys would replace "20" and leave "24".
    QTest::keyClicks(box, QStringLiteral("24"));
    EXPECT_EQ(box->text(), QStringLiteral("2024"));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(FilterWindow, DigitsOnlyRefusesAPasteWithAnythingButDigits) {
    installDigitFilter(box);
    QTest::keyClicks(box, QStringLiteral("1"));
    // A mixed paste is refused whole: the 2 of "2x" is not kept. Unlike a typed letter, it brings
    // no warning.
    pasteIntoBox(QStringLiteral("2x"));
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    pasteIntoBox(QStringLiteral("23"));
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_P(AmountBox, EitherSeparatorTypesTheRegionalOneOnce) {
    // The thousands key is accepted as the decimal separator, so "1234T" ends in the decimal one.
    // Once there is one, both keys are ignored; of "567" only two digits fit, and letters or a
    // minus sign are dropped without a message.
    type("1234T");
    EXPECT_EQ(box->text(), sep("1234D"));
    type("DT");
    EXPECT_EQ(box->text(), sep("1234D"));
    type("567");
    EXPECT_EQ(box->text(), sep("1234D56"));
    type("aT-");
    EXPECT_EQ(box->text(), sep("1234D56"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_P(AmountBox, IntegerPartStopsAtNineDigitsWhereverTheCaretIs) {
    type("1234567890");
    EXPECT_EQ(box->text(), sep("123456789"));
    type("D5");
    EXPECT_EQ(box->text(), sep("123456789D5"));
    // At the start of the text the new digit would be the tenth of the integer part. Looking only
    // at what stands before the caret would let it in.
    box->setCursorPosition(0);
    type("1");
    EXPECT_EQ(box->text(), sep("123456789D5"));
}

TEST_P(AmountBox, TypingOverASelectionStartsAfresh) {
    type("1234D56");
    box->selectAll();
    type("7");
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    // The selected 7 is about to disappear, so the filter must judge the text without it; the
    // separator is then left alone in the box.
    box->setSelection(0, 1);
    type("D");
    EXPECT_EQ(box->text(), sep("D"));
}

TEST_P(AmountBox, LeavingTheBoxFormatsTheAmount) {
    // The formatting itself is FormateoImporte's; here an empty box and a number are left.
    const std::pair<const char*, const char*> cases[] = {{"", "0D00"}, {"1234D5", "1234D50"}};
    for (const auto& [text, shown] : cases) {
        box->setFocus();
        box->setText(sep(text));
        leaveBox();
        EXPECT_EQ(box->text(), sep(shown)) << text;
    }
}

TEST_P(AmountBox, PasteMustLeaveAnAmountThatFits) {
    // Each of the first three pastes breaks one rule: a thousands separator, ten integer digits,
    // three decimals. They are refused whole, not trimmed, so the box stays empty until 12D34
    // fits.
    pasteIntoBox(sep("1T234D5"));
    EXPECT_EQ(box->text(), QString());
    pasteIntoBox(sep("1234567890"));
    EXPECT_EQ(box->text(), QString());
    pasteIntoBox(sep("12D345"));
    EXPECT_EQ(box->text(), QString());
    pasteIntoBox(sep("12D34"));
    EXPECT_EQ(box->text(), sep("12D34"));
}

// The locale of each set agrees with its separators. The naming function returns plain words
// because GoogleTest does not allow punctuation such as a comma in a test name.
INSTANTIATE_TEST_SUITE_P(
    Separators, AmountBox,
    ::testing::Values(Separators{QStringLiteral(","), QStringLiteral("."),
                                 QLocale(QLocale::Spanish, QLocale::Argentina)},
                      Separators{QStringLiteral("."), QStringLiteral(","),
                                 QLocale(QLocale::English, QLocale::UnitedStates)}),
    [](const auto& instance) {
        return instance.param.decimal == QStringLiteral(",") ? std::string("Comma")
                                                             : std::string("Point");
    });
