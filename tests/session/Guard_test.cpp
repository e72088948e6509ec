#include "session/Guard.h"

#include "data/DbError.h"
#include "platform/Clock.h"
#include "session/Messages.h"
#include "support/RecordingInteraction.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace sorteval;
using sorteval::test::RecordingInteraction;

namespace {

// The boxes' numbers in the C locale's grouping, whatever the machine's.
class GuardTest : public ::testing::Test {
protected:
    GuardTest() { installRegionalLocale(QLocale::c()); }
    ~GuardTest() override { resetRegionalLocale(); }
};

[[noreturn]] void throwDamaged() {
    throw DbError(DbErrorNumber::Damaged, QStringLiteral("La base de datos está dañada"));
}

// Every kind of failure a handler may meet comes out as the one box, worded as the program
// words a caught failure; a step that runs through shows nothing.
TEST_F(GuardTest, ShowsWhatAStepThrowsInOneErrorBoxAndSaysItFailed) {
    const struct {
        const char* what;
        std::function<void()> step;
        const char* shown; // nullptr: the step runs through
    } cases[] = {
        {"nothing", [] {}, nullptr},
        {"the database", throwDamaged, "La base de datos está dañada (3,049)"},
        {"a failure without a number",
         [] { throw FailureException({QStringLiteral("El archivo no se puede leer.")}); },
         "El archivo no se puede leer."},
        {"any other std::exception", [] { throw std::runtime_error("No hay papel."); },
         "No hay papel."},
        {"memory running out", [] { throw std::bad_alloc(); },
         "No hay memoria suficiente para completar la operación."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingInteraction ui;
        EXPECT_EQ(guarded(c.step), c.shown == nullptr);
        if (c.shown == nullptr) {
            EXPECT_TRUE(ui.boxes().isEmpty());
            continue;
        }
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().icon, MessageIcon::Critical);
        EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(ui.last().text, QString::fromUtf8(c.shown));
    }
}

TEST_F(GuardTest, AWindowsOwnWordingAndTheFailureKeptForLater) {
    RecordingInteraction ui;
    EXPECT_FALSE(guarded(throwDamaged, showLoadFailure));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                              "Ocurrió el siguiente error 3049 - La base de datos está dañada")});

    ui.clear();
    const std::optional<Failure> kept = caught(throwDamaged);
    EXPECT_EQ(kept, (Failure{QStringLiteral("La base de datos está dañada"), 3049}));
    EXPECT_FALSE(caught([] {}).has_value());
    EXPECT_TRUE(ui.boxes().isEmpty()) << "caught tells nothing";
}

// A slot that throws through the guard: Qt never sees the exception, the user reads one box a
// click and the window goes on taking commands.
TEST_F(GuardTest, AThrowingHandlerLeavesItsWindowUsable) {
    RecordingInteraction ui;
    QDialog window;
    auto* failing = new QPushButton(QStringLiteral("Falla"), &window);
    auto* working = new QPushButton(QStringLiteral("Sigue"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(failing);
    layout->addWidget(working);
    int worked = 0;
    QObject::connect(failing, &QPushButton::clicked, &window, [] { guarded(throwDamaged); });
    QObject::connect(working, &QPushButton::clicked, &window, [&worked] { ++worked; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(failing, Qt::LeftButton);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("La base de datos está dañada (3,049)")});
    QTest::mouseClick(working, Qt::LeftButton);
    QTest::mouseClick(failing, Qt::LeftButton);
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(ui.boxes().size(), 2);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
