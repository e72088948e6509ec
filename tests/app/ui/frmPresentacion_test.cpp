/*
 * Drives the splash by calling its timer handler directly, with no real waiting: the label slides
 * to its stop, and the fiftieth call reports the main window once and lets the splash be deleted.
 */
#include "app/ui/frmPresentacion.h"

#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace sorteval;

TEST(frmPresentacion, LabelSlidesFromTheSecondTickAndTheSplashLeavesAfterFiftyTicks) {
    int mainWindowsShown = 0;
    QPointer<frmPresentacion> splash = new frmPresentacion([&] { ++mainWindowsShown; });
    splash->show();
    const auto* label4 = splash->findChild<QLabel*>(QStringLiteral("Label4"));
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("versión 1.00"));
    EXPECT_FALSE(splash->findChild<QLabel*>(QStringLiteral("Label6"))->isVisible());
    EXPECT_EQ(label4->text(), QStringLiteral("Cargando contribuyente ..."));
    EXPECT_TRUE(label4->isVisible());
    EXPECT_EQ(splash->label4LeftTwips(), 4680);

    // Tick number -> where the label stands after it.
    const std::pair<int, int> positions[] = {{1, 4680},  {2, 4580},  {3, 4480},
                                             {24, 2380}, {25, 2380}, {49, 2380}};
    int tick = 0;
    // Each step is 100 twips, from tick 2 to tick 24: 4680 - 23 * 100 = 2380, where the label
    // stays.
    for (const auto& [after, left] : positions) {
        while (tick < after) {
            splash->Timer1_Timer();
            ++tick;
        }
        EXPECT_EQ(splash->label4LeftTwips(), left) << "tick " << after;
        EXPECT_EQ(label4->x(), twipsToPixels(left)) << "tick " << after;
    }
    EXPECT_EQ(mainWindowsShown, 0);
    splash->Timer1_Timer();
    EXPECT_EQ(mainWindowsShown, 1);
    // Deferred deletion waits for an event loop, which does not run here, so it is delivered by
    // hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}
