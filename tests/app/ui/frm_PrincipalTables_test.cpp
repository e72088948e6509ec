#include "app/ui/frm_Principal.h"

#include "data/InstanceLock.h"
#include "reports/ui/frmTablas.h"
#include "session/FileNames.h"

#include "support/ConVentanaModal.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

// The tables browser from the Detalle menu: its caption, the period window out of the way
// while it is open and back once it is left.
TEST(MainWindowTables, CommandShowsTheBrowserInPlaceOfThePeriodWindow) {
    TestInstallation installation;
    RecordingInteraction ui;
    InstanceLock lock;
    lock.acquire(installation.appFolder() + LocalDatabaseFile);
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMdiSubWindow* periodFrame = window.workArea()->subWindowList().first();

    QString caption;
    bool periodsShown = true;
    EXPECT_TRUE(conVentanaModal<frmTablas>(
        [&] { window.findChild<QAction*>(QStringLiteral("mTbl"))->trigger(); },
        [&](frmTablas& browser) {
            caption = browser.windowTitle();
            periodsShown = periodFrame->isVisible();
        }));
    EXPECT_EQ(caption, QStringLiteral("Consulta de las tablas del sistema"));
    EXPECT_FALSE(periodsShown);
    EXPECT_TRUE(periodFrame->isVisible());
}
