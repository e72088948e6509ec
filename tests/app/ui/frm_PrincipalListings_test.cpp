/*
 * Triggers three listing commands in a loaded main window and looks at the period window's frame
 * from inside the box or viewer that each one opens. A command runs to its end inside trigger(),
 * so the state meanwhile can only be read in the callbacks; they copy it into locals that are
 * checked once the command has returned. The data is one period with one subject and no
 * commissions: the commission listings end in a message, while the subjects listing reaches its
 * viewer. Last, the window is destroyed to see its report engine go with it.
 */
#include "app/ui/frm_Principal.h"

#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "reports/ReportEngine.h"
#include "reports/ui/FrmListado.h"
#include "reports/ui/PreviewPane.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include "support/ConVisor.h"
#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace sorteval;
using namespace sorteval::test;

// The listing commands of the Detalle menu, from the main window: the period window out of
// the way meanwhile, the main window's engine running the report.
TEST(MainWindowListings, EachCommandHidesThePeriodWindowAndUsesTheMainWindowsEngine) {
    TestInstallation installation;
    RecordingInteraction ui;
    InstanceLock lock;
    lock.acquire(installation.appFolder() + LocalDatabaseFile);
    // Without a Cabecera row the Detalle menu is greyed, and trigger() does nothing on a disabled
    // action.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', 0, "
                                           "'00000000', 'N')"),
                            {session().InformantCuit});
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                                           "Denominacion) VALUES (?, '2024', 20111111112, 'UNO')"),
                            {session().InformantCuit});
    // On the heap so that the test can destroy it early and look at Listado() afterwards.
    auto window = std::make_unique<frm_Principal>(lock);
    ASSERT_TRUE(window->Form_Load());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QMdiSubWindow* periodFrame = window->workArea()->subWindowList().first();
    const auto command = [&](const char* name) {
        return window->findChild<QAction*>(QLatin1String(name));
    };

    // Both listings of the commissions refuse a period without them.
    for (const char* name : {"mLstItems", "mLstResumen"}) {
        SCOPED_TRACE(name);
        ui.clear();
        // Starts at the wrong value, so the check below also fails if no box appears.
        bool shownWithBox = true;
        ui.onMessage([&](const RecordedBox&) { shownWithBox = periodFrame->isVisible(); });
        command(name)->trigger();
        EXPECT_EQ(ui.texts(),
                  QStringList{"Aún no ha ingresado las Comisiones Abonadas para el período."});
        EXPECT_FALSE(shownWithBox);
        EXPECT_TRUE(periodFrame->isVisible());
    }

    // The handler refers to shownWithBox, which ended with the loop.
    ui.onMessage(nullptr);
    QString caption;
    bool shownWithViewer = true;
    const ReportEngine* engine = nullptr;
    bool previewOnEngine = false;
    EXPECT_TRUE(conVisor([&] { command("mLstCptes")->trigger(); },
                         [&](FrmListado& viewer) {
                             caption = viewer.windowTitle();
                             shownWithViewer = periodFrame->isVisible();
                             engine = &Listado();
                             previewOnEngine = Listado().PreviewParent() == viewer.preview();
                         }));
    EXPECT_EQ(caption, QStringLiteral("Detalle de los Sujetos Informados"));
    EXPECT_FALSE(shownWithViewer);
    EXPECT_TRUE(previewOnEngine);
    EXPECT_TRUE(periodFrame->isVisible());
    EXPECT_EQ(Listado().DataFile(0), installation.appFolder() + LocalDatabaseFile);
    // The engine was the main window's: it goes with the window.
    window.reset();
    // Only the addresses are compared: the engine behind the old pointer is gone by now.
    EXPECT_NE(&Listado(), engine);
}
