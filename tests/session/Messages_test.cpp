/*
 * Checks the boxes and the status line the program shows, using a recorder that keeps each box and
 * status text. The texts depend on two globals, the regional locale and the session, so the
 * fixture sets both before each test and resets them after. An error box must lift the busy state,
 * and MuestroEstado sets or clears it by mode.
 */
#include "session/Messages.h"

#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::RecordingInteraction;

namespace {

class MensajesTest : public ::testing::Test {
protected:
    RecordingInteraction ui;
    MensajesTest() {
        installRegionalLocale(QLocale::c());
        session() = SessionContext{};
        session().InformantCuit = 30712345671.0;
        // Longer than the status line allows: only the first 25 characters, up to DEL P, are
        // expected there.
        session().InformantName = QStringLiteral("LOTERIAS Y APUESTAS DEL PLATA SOCIEDAD ANONIMA");
    }
    ~MensajesTest() override {
        session() = SessionContext{};
        resetRegionalLocale();
    }
};

} // namespace

TEST_F(MensajesTest, ErrorBoxShowsTheArrowEvenInTheMiddleOfALongTask) {
    MuestroEstado(1);
    ASSERT_TRUE(ui.busy());
    // Starts true so that the test also fails if the box never reaches the callback.
    bool busyWhileShown = true;
    ui.onMessage([&](const test::RecordedBox&) { busyWhileShown = ui.busy(); });
    MensajeError(QStringLiteral("Falla"));
    EXPECT_FALSE(busyWhileShown);
    EXPECT_EQ(ui.last().icon, MessageIcon::Critical);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.last().text, QStringLiteral("Falla"));
}

TEST_F(MensajesTest, BoxTitlesAndIcons) {
    MensajeAdvertencia(QStringLiteral("a"));
    MensajeInformacion(QStringLiteral("b"), QStringLiteral("A"));
    MensajeInformacion(QStringLiteral("c"), QStringLiteral("I"));
    MensajeInformacion(QStringLiteral("d"), QString());
    const std::pair<MessageIcon, const char*> expected[] = {
        {MessageIcon::Warning, "ADVERTENCIA"},
        {MessageIcon::Information, "ATENCION"},
        {MessageIcon::Information, "INFORMACION"},
        {MessageIcon::Information, "INFORMACION"},
    };
    ASSERT_EQ(ui.boxes().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ui.boxes()[i].icon, expected[i].first) << i;
        EXPECT_EQ(ui.boxes()[i].title, QLatin1String(expected[i].second)) << i;
        EXPECT_EQ(ui.boxes()[i].buttons, MessageButtons::Ok);
    }
}

TEST_F(MensajesTest, StatusLineByMode) {
    const QString idle =
        QStringLiteral("INFORMANTE ACTIVO: 30-71234567-1 LOTERIAS Y APUESTAS DEL P / PERIODO : ");
    // Busy modes 1 and 9 come just before idle ones, so each idle row also shows that the busy
    // state was cleared.
    const std::tuple<int, QString, bool> cases[] = {
        {1, QStringLiteral("Aguarde un momento por favor ..."), true},
        {2, idle, false},
        {9, QStringLiteral("Aguarde un momento por favor, generando el reporte solicitado ..."),
         true},
        {0, idle, false},
    };
    for (const auto& [mode, text, busy] : cases) {
        MuestroEstado(mode);
        EXPECT_EQ(ui.statusTexts().last().toStdString(), text.toStdString()) << mode;
        EXPECT_EQ(ui.busy(), busy) << mode;
    }
    // Mode 3 gives the same idle line as 2 and 0, now with the year after PERIODO.
    session().PeriodYear = QStringLiteral("2024");
    MuestroEstado(3);
    EXPECT_EQ(ui.statusTexts().last().toStdString(),
              "INFORMANTE ACTIVO: 30-71234567-1 LOTERIAS Y APUESTAS DEL P / PERIODO : 2024");
}
