/*
 * Drives the CUIT box with real key presses, clicks and focus changes, and checks its mask, its
 * plain text and what happens on leaving it. The fixture shows a window with the box and a second
 * field, so that Tab has somewhere to go; RecordingInteraction collects the message boxes and a
 * signal spy counts lostFocus. A typed CUIT is verified when the focus leaves: a good one emits
 * lostFocus, a bad one brings a message and the focus back. A CUIT set by the program, or an empty
 * box, is let through.
 */
#include "entry/ui/ControlCuit.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/VentanaActiva.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace sorteval;

namespace {

class ControlCuitTest : public ::testing::Test {
protected:
    test::RecordingInteraction boxes;
    QWidget window;
    ControlCuit* cuit = new ControlCuit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QSignalSpy left{cuit, &ControlCuit::lostFocus};

    void SetUp() override {
        ASSERT_TRUE(test::MuestroActiva(window, {cuit, other}));
        enter();
    }

    // The caret is put at the start because digits typed into a masked box go in at the caret.
    void enter() {
        cuit->setFocus();
        ASSERT_TRUE(cuit->hasFocus());
        cuit->setCursorPosition(0);
    }

    // Leaves by the Tab key, as a user would. The focus does reach the other field even when the
    // CUIT is refused; it comes back later, once pending events are processed.
    void leave() {
        QTest::keyClick(cuit, Qt::Key_Tab);
        ASSERT_TRUE(other->hasFocus());
    }
};

} // namespace

TEST_F(ControlCuitTest, ShowsTheMaskAndGivesThePlainDigits) {
    // The typed hyphens and the letter are dropped, since the mask supplies its own hyphens. The
    // text property has to give the plain digits too, for code that reads the box by property
    // name.
    QTest::keyClicks(cuit, QStringLiteral("20-1234a5678-6"));
    EXPECT_EQ(cuit->displayText(), QStringLiteral("20-12345678-6"));
    EXPECT_EQ(cuit->text(), QStringLiteral("20123456786"));
    EXPECT_EQ(cuit->property("text").toString(), QStringLiteral("20123456786"));
    leave();
    EXPECT_EQ(cuit->text(), QStringLiteral("20123456786"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(left.count(), 1);
}

TEST_F(ControlCuitTest, SetAndClearFromTheProgram) {
    // Both spellings must end as the same eleven digits, so a caller may pass the CUIT with or
    // without hyphens.
    for (const QString& shown : {QStringLiteral("30712345671"), QStringLiteral("30-71234567-1")}) {
        cuit->setText(shown);
        EXPECT_EQ(cuit->text(), QStringLiteral("30712345671"));
        EXPECT_EQ(cuit->displayText(), QStringLiteral("30-71234567-1"));
    }
    cuit->setText(QString());
    EXPECT_EQ(cuit->text(), QString());
    cuit->setProperty("text", QStringLiteral("30712345671"));
    EXPECT_EQ(cuit->text(), QStringLiteral("30712345671"));
    cuit->clear();
    EXPECT_EQ(cuit->text(), QString());
    EXPECT_EQ(cuit->displayText(), QStringLiteral("__-________-_"));
}

// The refused digits stay and the focus comes back with the caret where it was, so one digit
// is corrected; leaving again with the CUIT mended goes on.
TEST_F(ControlCuitTest, RefusesATypedCuitThatDoesNotVerifyAndKeepsItForCorrection) {
    // The first has a wrong check digit (it should be 6) and the second is one digit short. The
    // third has the right check digit, 5 x 5 = 25, 25 mod 11 = 3, 11 - 3 = 8, and is refused all
    // the same.
    for (const char* typed : {"20123456780", "2012345678", "50000000008"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        cuit->clear();
        QTest::keyClicks(cuit, QString::fromLatin1(typed));
        const int caret = cuit->cursorPosition();
        leave();
        // The focus returns through a queued event; without this call the checks below would still
        // find it in the other field.
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(boxes.last().text, QStringLiteral("CUIT Inválida"));
        EXPECT_EQ(cuit->text(), QString::fromLatin1(typed));
        EXPECT_TRUE(cuit->hasFocus());
        EXPECT_FALSE(cuit->hasSelectedText());
        EXPECT_EQ(cuit->cursorPosition(), caret);
        EXPECT_FALSE(cuit->verifyCuit());
    }
    // A refused CUIT does not emit lostFocus, so its listeners do not act on a number that failed.
    EXPECT_EQ(left.count(), 0);
    boxes.clear();
    cuit->clear();
    cuit->setCursorPosition(0);
    QTest::keyClicks(cuit, QStringLiteral("20123456786"));
    leave();
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ControlCuitTest, LeavingEmptyOrWithTheProgramsCuitSaysNothing) {
    leave();
    // This number would fail if typed: 15 + 21 + 2 = 38, 38 mod 11 = 5, so its last digit should
    // be 6, not 0. Set by the program, it passes without a message, and lostFocus is still
    // emitted.
    cuit->setText(QStringLiteral("30700000010"));
    enter();
    leave();
    EXPECT_EQ(cuit->text(), QStringLiteral("30700000010"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(left.count(), 2);
}

TEST_F(ControlCuitTest, EnteredEmptyTheDigitsFillTheMaskFromTheLeft) {
    // Left with the caret at the end of a CUIT, emptied by the program, entered again.
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"tab", [this] { QTest::keyClick(other, Qt::Key_Tab); }},
        {"backtab", [this] { QTest::keyClick(other, Qt::Key_Backtab); }},
        {"click at the right end",
         [this] { QTest::mouseClick(cuit, Qt::LeftButton, {}, QPoint(cuit->width() - 4, 5)); }},
        {"click in the middle", [this] { QTest::mouseClick(cuit, Qt::LeftButton); }},
    };
    for (const auto& [how, enterIt] : entries) {
        SCOPED_TRACE(how);
        cuit->setFocus();
        cuit->setText(QStringLiteral("20123456786"));
        // Puts the caret at the far end before leaving. If the box kept that position after being
        // emptied, the next digits would be typed at the right of the mask.
        cuit->end(false);
        leave();
        cuit->setText(QString());
        enterIt();
        ASSERT_TRUE(cuit->hasFocus());
        QTest::keyClicks(cuit, QStringLiteral("30712345671"));
        EXPECT_EQ(cuit->displayText(), QStringLiteral("30-71234567-1"));
        leave();
        EXPECT_EQ(cuit->text(), QStringLiteral("30712345671"));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
