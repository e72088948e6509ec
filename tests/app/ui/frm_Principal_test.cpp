/*
 * Drives the main window through its life: the load behind the splash and its refusals, the
 * activation check, the menus, the help and closing, and then the compaction of the database. The
 * fixtures replace the outside world, with a clock that stands still, boxes answered from a script
 * and a program end that only notes its status, so a test can look at the window after the program
 * would have ended. State seen while a box or modal window is up is noted by callbacks, which must
 * be installed before the command is triggered. LocalDatabase(), TablesDatabase() and session()
 * are shared by the whole program, so tests that check who opens or closes a database first put it
 * in a known state.
 */
#include "app/ui/frm_Principal.h"

#include "app/Startup.h"
#include "app/ui/Application.h"
#include "app/ui/frmPresentacion.h"
#include "app/ui/FrmSalida.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "periods/ui/frmSelPeriodo.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ui/HelpViewer.h"
#include "session/Config.h"
#include "session/ProgramEnd.h"
#include "session/SessionContext.h"
#include "support/ConVentanaModal.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::inodeOf;
using sorteval::test::RecordedBox;
using sorteval::test::RecordingInteraction;
using sorteval::test::TestInstallation;

namespace {

const QString LockText =
    QStringLiteral("El sistema no puede abrir la base de datos. Verifique si el "
                   "sistema ya está abierto u otro proceso tiene bloqueada la "
                   "base de datos.");

// Holds the lock that a normal first copy of the program would hold. A test that wants to be a
// second copy makes its own InstanceLock on the same file and gets Busy.
class MainWindowTest : public ::testing::Test {
protected:
    TestInstallation installation;
    RecordingInteraction ui;
    FixedClock fixedClock{QDateTime(QDate(2025, 3, 14), QTime(9, 5, 30))};
    InstanceLock lock;
    // One entry for each time the program asked to end, so comparing the whole list also catches
    // an end that is asked for twice.
    QList<int> endings;

    MainWindowTest() {
        installClock(&fixedClock);
        // Nothing really ends here, so the code under test goes on after its call and must cope
        // with that.
        installProgramEnd([this](int status) { endings << status; });
        lock.acquire(installation.appFolder() + LocalDatabaseFile);
    }
    ~MainWindowTest() override {
        // The handler captures this and the clock is a member, so neither may stay installed once
        // the fixture is gone.
        installProgramEnd({});
        installClock(nullptr);
    }

    // Reads through a connection of its own, so that it works while LocalDatabase() is closed and
    // leaves it closed for the checks that follow.
    int versionRows() {
        Database local = AbroBase(installation.appFolder() + LocalDatabaseFile);
        return local.scalar(QStringLiteral("SELECT Count(*) FROM verDB_EXE")).toInt();
    }

    // The type matters: a submenu's QMenu and its action go by the same object name, such as m13.
    static QAction* item(const QWidget& window, const char* name) {
        return window.findChild<QAction*>(QLatin1String(name));
    }

    // Gives each action as name=text with the & left in, and a separator as a dash, for instance
    // "mSep1=-". Hidden actions are listed too.
    static QStringList entries(const QMenu* menu) {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << action->objectName() + u'=' +
                          (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    // Waits until the window is really active: the check on the informant runs at the first
    // activation, and shortcuts and focus need an active window.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// While the closing window is up: what it shows, and that it leaves after its fifteenth tick.
struct ClosingSeen {
    QString caption;
    QString text;
    // False until seen, so a closing window that never appears fails the checks.
    bool periodWindowGone = false;
    bool stayedAfterFourteenTicks = false;
};

// Must be called before the window is closed. The closing window runs its own event loop, and the
// zero timer queued here fires inside it. `seen` is filled by reference and has to outlive that
// loop.
void watchClosingWindow(ClosingSeen& seen, const QMdiArea* workArea) {
    QTimer::singleShot(0, [&seen, workArea] {
        auto* salida = qobject_cast<FrmSalida*>(QApplication::activeModalWidget());
        if (!salida)
            return;
        seen.caption = salida->windowTitle();
        seen.text = salida->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        seen.periodWindowGone = workArea->subWindowList().isEmpty();
        // Escape ends in reject() too, and it must not cut the wait short. The visibility check
        // after the ticks covers this as well.
        salida->reject();
        // The ticks are given by hand in one go, so the test neither waits for real time nor lets
        // the window's own timer add a tick between them. Fourteen must leave it open; the one
        // after the check is the fifteenth and lets it go.
        for (int tick = 0; tick < 14; ++tick)
            salida->Timer1_Timer();
        seen.stayedAfterFourteenTicks = salida->isVisible();
        salida->Timer1_Timer();
    });
}

} // namespace

TEST_F(MainWindowTest, LoadShowsTheInformantTheClockAndThePeriodWindow) {
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sorteval versión 1.00"));
    // The CUIT 30712345671 is shown with its hyphens, and nothing follows PERIODO because no
    // period is chosen yet.
    EXPECT_TRUE(ui.statusTexts().contains(
        QStringLiteral("INFORMANTE ACTIVO: 30-71234567-1 LOTERIAS Y APUESTAS DEL P / PERIODO : ")));
    const QStatusBar* estado = window.findChild<QStatusBar*>(QStringLiteral("Estado"));
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->findChild<QLabel*>(QStringLiteral("Fecha"))->text(),
              QStringLiteral("14/03/2025"));
    // The clock stands at 09:05:30; the seconds are not shown.
    EXPECT_EQ(estado->findChild<QLabel*>(QStringLiteral("Hora"))->text(), QStringLiteral("09:05"));
    ASSERT_EQ(window.workArea()->subWindowList().size(), 1);
    EXPECT_EQ(window.workArea()->subWindowList().first()->widget(), window.periodWindow());
    EXPECT_TRUE(LocalDatabase().isOpen());
    EXPECT_TRUE(TablesDatabase().isOpen());
    EXPECT_TRUE(ui.boxes().isEmpty());
    EXPECT_TRUE(endings.isEmpty());
}

TEST_F(MainWindowTest, EveryStartAddsAVersionRowAndAllRowsHoldTheVersion) {
    const int before = versionRows();
    // Each window is destroyed before the next one starts, as in two runs one after the other.
    for (int start = 0; start < 2; ++start) {
        frm_Principal window(lock);
        ASSERT_TRUE(window.Form_Load());
    }
    EXPECT_EQ(versionRows(), before + 2);
    // Counts over the whole table and not just the two new rows, so rows that were there before
    // the starts must have been brought to this version too.
    Database local = AbroBase(installation.appFolder() + LocalDatabaseFile);
    EXPECT_EQ(local
                  .scalar(QStringLiteral("SELECT Count(*) FROM verDB_EXE WHERE version <> "
                                         "'0100000'"))
                  .toInt(),
              0);
}

// While the splash shows, the main window is built unseen with both databases open, the
// version recorded and the period window made; when the splash leaves it only shows.
TEST_F(MainWindowTest, TheMainWindowIsLoadedUnseenWhileTheSplashShows) {
    // Closed first, so that finding it open below shows that the load opened it.
    TablesDatabase().close();
    const int before = versionRows();
    QLabel* panel = nullptr;
    StartWindows windows(lock, [&panel](QLabel* shown) { panel = shown; });
    windows.show();
    // The main window is made from the event loop after the splash is shown, so it has to be
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows.mainWindow() != nullptr; }));
    frm_Principal* main = windows.mainWindow();
    EXPECT_TRUE(windows.splash()->isVisible());
    EXPECT_FALSE(main->isVisible());
    // The callback got the label of this very window, so status texts have somewhere to go before
    // the window is shown.
    EXPECT_EQ(panel, main->statusPanel());
    EXPECT_TRUE(TablesDatabase().isOpen());
    EXPECT_EQ(versionRows(), before + 1);
    EXPECT_NE(main->periodWindow(), nullptr);
    EXPECT_TRUE(ui.boxes().isEmpty());

    // Makes the splash leave now instead of waiting for it.
    windows.splash()->Sale();
    EXPECT_EQ(windows.mainWindow(), main);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Sorteval versión 1.00"));
    // Still one row more than before: leaving the splash shows the window already loaded and does
    // not load a second time.
    EXPECT_EQ(versionRows(), before + 1);
    EXPECT_TRUE(ui.boxes().isEmpty());
    EXPECT_TRUE(endings.isEmpty());
}

// What the load refuses is told only once the splash has gone, in the order of the steps: the
// lock first (then nothing is opened or written), then a database that cannot be opened.
TEST_F(MainWindowTest, RefusalsOfTheLoadWaitForTheSplashInTheirOrder) {
    // Both closed, so that a database found open afterwards could only have been opened by the
    // load.
    LocalDatabase().close();
    TablesDatabase().close();
    QFile damaged(installation.appFolder() + TablesDatabaseFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes that are no database: the file exists and can be read, but opening it as a
    // database fails with 3031, shown as "(3,031)".
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    InstanceLock second;
    // The fixture's lock already holds the file, so this one is refused, as it would be in a
    // second copy of the program.
    ASSERT_EQ(second.acquire(installation.appFolder() + LocalDatabaseFile),
              InstanceLock::Result::Busy);
    // `held` is the lock handed to the window, whatever its state. The tables file is damaged in
    // both cases, so the first one also shows that the lock is looked at before the databases.
    struct Case {
        InstanceLock* held;
        QString title;
        QString ending;
    };
    const Case cases[] = {{&second, QStringLiteral("Error crítico."), LockText},
                          {&lock, QStringLiteral("ERROR"), QStringLiteral(" (3,031)")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ui.clear();
        // ui.clear() knows nothing of this list, and the end noted in the first round would spoil
        // the comparison in the second.
        endings.clear();
        const int before = versionRows();
        StartWindows windows(*c.held, [](QLabel*) {});
        windows.show();
        ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows.mainWindow() != nullptr; }));
        // The load has failed by now, but its message and the end of the program are held back
        // until the splash goes.
        EXPECT_TRUE(ui.boxes().isEmpty());
        EXPECT_TRUE(endings.isEmpty());
        windows.splash()->Sale();
        ASSERT_EQ(ui.boxes().size(), 1);
        EXPECT_EQ(ui.last().title, c.title);
        EXPECT_TRUE(ui.last().text.endsWith(c.ending)) << ui.last().text.toStdString();
        EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
        EXPECT_FALSE(windows.mainWindow()->isVisible());
        EXPECT_FALSE(LocalDatabase().isOpen());
        // A refused start leaves no version row, whether it stopped at the lock or at the tables.
        EXPECT_EQ(versionRows(), before);
    }
}

TEST_F(MainWindowTest, SecondCopyStopsAtTheLockWithoutTouchingTheDatabase) {
    // The databases may already be open here, and the check at the end must speak of what the load
    // did.
    LocalDatabase().close();
    TablesDatabase().close();
    InstanceLock second;
    ASSERT_EQ(second.acquire(installation.appFolder() + LocalDatabaseFile),
              InstanceLock::Result::Busy);
    const int before = versionRows();
    // Loaded directly, without the splash, so the refusal comes out of Form_Load() itself.
    frm_Principal window(second);
    EXPECT_FALSE(window.Form_Load());
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().icon, MessageIcon::Critical);
    EXPECT_EQ(ui.last().title, QStringLiteral("Error crítico."));
    EXPECT_EQ(ui.last().text, LockText);
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    EXPECT_EQ(versionRows(), before);
    EXPECT_FALSE(LocalDatabase().isOpen());
    // The load stopped before the period window was made.
    EXPECT_EQ(window.periodWindow(), nullptr);
}

TEST_F(MainWindowTest, DatabaseThatCannotBeOpenedEndsTheLoadWithItsError) {
    // Closed before the file is overwritten, so that the load has to open the damaged one.
    TablesDatabase().close();
    QFile damaged(installation.appFolder() + TablesDatabaseFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    frm_Principal window(lock);
    EXPECT_FALSE(window.Form_Load());
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(ui.last().text.endsWith(QStringLiteral(" (3,031)")))
        << ui.last().text.toStdString();
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    // The sound database is closed too: a failed load leaves neither half of the pair open.
    EXPECT_FALSE(LocalDatabase().isOpen());
    EXPECT_EQ(window.periodWindow(), nullptr);
}

// The period window's grid reads Cabecera as it is built.
TEST_F(MainWindowTest, DatabaseWithoutCabeceraEndsTheLoadWithItsError) {
    // Makes the load fail late, with both databases open and the period window under construction,
    // so there is more to undo than in the refusals before.
    LocalDatabase().execute(QStringLiteral("DROP TABLE Cabecera"));
    frm_Principal window(lock);
    // Starts true, so an exception that escaped could not pass for a load that returned false.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = window.Form_Load());
    EXPECT_FALSE(loaded);
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("No se encuentra la tabla o consulta de entrada 'Cabecera'. "
                             "Compruebe que existe y que su nombre está escrito correctamente. "
                             "(3,078)"));
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    EXPECT_FALSE(LocalDatabase().isOpen());
    EXPECT_FALSE(TablesDatabase().isOpen());
    EXPECT_EQ(window.periodWindow(), nullptr);
    // The failed period window must not leave an empty frame behind in the work area.
    EXPECT_TRUE(window.workArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, NaturalPersonEndsAtTheFirstActivation) {
    // A CUIT that begins with 20 belongs to a natural person; the one the other tests use begins
    // with 30, as a company's does.
    session().InformantCuit = 20123456786.0;
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    // Loading says nothing about it: the check waits until the window is activated.
    EXPECT_TRUE(ui.boxes().isEmpty());
    activate(window);
    // The refusal may come a little after the activation, so it is waited for instead of read at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !endings.isEmpty(); }));
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().icon, MessageIcon::Critical);
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(
        ui.last().text,
        QStringLiteral("Este aplicativo debe ser utilizado únicamente por personas jurídicas."));
    // Ending this way also closes the databases that the load had opened.
    EXPECT_FALSE(LocalDatabase().isOpen());
    EXPECT_FALSE(TablesDatabase().isOpen());
}

TEST_F(MainWindowTest, NaturalPersonEndsWhenShownOnADesktopThatNeverActivates) {
    session().InformantCuit = 20123456786.0;
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    // No window manager: the window is shown but never told it is active.
    struct NoActivation : QObject {
        // Returning true swallows the event, so the window never learns that it is active and the
        // refusal has to come from its being shown.
        bool eventFilter(QObject*, QEvent* event) override {
            return event->type() == QEvent::WindowActivate;
        }
    } noActivation;
    window.installEventFilter(&noActivation);
    // Closing, the real box hands the activation back to the window while the check runs.
    ui.onMessage([&](const RecordedBox&) {
        // Runs while the refusal's box is up. sendEvent() delivers at once, so the activation
        // enters the window in the middle of its own check and must start neither a second box nor
        // a second end.
        window.removeEventFilter(&noActivation);
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activation);
    });
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !endings.isEmpty(); }));
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    // One text only: the activation sent from inside the box added nothing.
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral(
                  "Este aplicativo debe ser utilizado únicamente por personas jurídicas.")});
    EXPECT_FALSE(LocalDatabase().isOpen());
    // Activated after all, it says nothing more.
    ui.onMessage({});
    // The same once the check is over: the box and the end stay at one each.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activation);
    EXPECT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
}

TEST_F(MainWindowTest, LegalPersonWorksOnAfterActivation) {
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    // Nothing happening cannot be waited for, so the event loop gets a moment in which a late
    // check would still show itself.
    QTest::qWait(20);
    EXPECT_TRUE(ui.boxes().isEmpty());
    EXPECT_TRUE(endings.isEmpty());
    EXPECT_TRUE(LocalDatabase().isOpen());
}

TEST_F(MainWindowTest, MenuTreeInDisplayOrder) {
    // Not loaded, because the constructor already builds the menus.
    frm_Principal window(lock);
    QStringList bar;
    for (const QAction* action : window.menuBar()->actions())
        bar << action->objectName() + u'=' + action->text();
    EXPECT_EQ(bar, (QStringList{"m0=&Archivo", "m1=&Detalle", "mAyuda=Ay&uda"}));
    // Each menu by its object name with its entries in order. A submenu appears twice: as an entry
    // of its parent, such as "mMnt=Mantenimiento" under m0, and as a menu with its own list.
    const std::pair<const char*, QStringList> menus[] = {
        {"m0", {"mMnt=Mantenimiento", "mSep1=-", "m4=Salir"}},
        {"mMnt",
         {"mCmp=Compactar base de datos", "mCopia=Copia de seguridad…",
          "mRestaurar=Restaurar copia…", "mDeshacer=Deshacer"}},
        {"m1",
         {"m11=Sujetos Informados", "sep1=-", "m13=Listar información ingresada",
          "mTbl=Listar las Tablas del sistema", "sep2=-", "m14=Generar presentación"}},
        {"m13",
         {"mLstCptes=Sujetos Informados", "mLstItems=Comisiones abonadas",
          "mLstResumen=Resumen por mes y juego",
          "mLstDiferencias=Diferencias con la última presentación", "mLstFull=Completo"}},
        {"mAyuda",
         {"mAyu2=Contenido", "sAyu=-", "mMesa=Mesa de ayuda", "sAyu2=-", "mAyu1=Acerca de DALMOR"}},
    };
    for (const auto& [name, expected] : menus) {
        const QMenu* menu = window.findChild<QMenu*>(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(entries(menu), expected) << name;
    }
    EXPECT_EQ(item(window, "m4")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // It is in the tree above although the user does not see it.
    EXPECT_FALSE(item(window, "mLstFull")->isVisible());
    // Every command has its window now: none is greyed for a chosen period with movements.
    for (const char* name :
         {"mCmp", "mCopia", "mRestaurar", "m4", "m11", "mLstCptes", "mLstItems", "mLstResumen",
          "mLstDiferencias", "mTbl", "m14", "mAyu2", "mMesa", "mAyu1"})
        EXPECT_TRUE(item(window, name)->isEnabled()) << name;
    for (const char* name : {"mCopia", "mRestaurar"})
        EXPECT_FALSE(item(window, name)->icon().isNull()) << name;
}

TEST_F(MainWindowTest, DataMenusFollowThePeriodWindow) {
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    // Menus are looked up first, because a submenu shares its name with its action; a menu is
    // greyed through its menuAction().
    const auto enabled = [&](const char* name) {
        if (const QMenu* menu = window.findChild<QMenu*>(QLatin1String(name)))
            return menu->menuAction()->isEnabled();
        return item(window, name)->isEnabled();
    };
    // Makes a single period the chosen one. Hiding and showing the period window makes it read
    // Cabecera again, and the row can then be deleted because the menus have already followed. The
    // next call thus inserts the same period into an empty table.
    const auto choose = [&](const char* sinMovimientos) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, "
                           "SinMovimientos) VALUES (30712345671, '2024', 0, '00000000', ?)"),
            {QLatin1String(sinMovimientos)});
        window.periodWindow()->hide();
        window.periodWindow()->show();
        LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera"));
    };
    // Without periods the whole menu is greyed.
    EXPECT_FALSE(enabled("m1"));
    // With "S" the period has no movements: the menu itself opens up, but the commands that work
    // on movements stay grey.
    choose("S");
    EXPECT_EQ(session().PeriodYear, QStringLiteral("2024"));
    EXPECT_TRUE(enabled("m1"));
    EXPECT_FALSE(enabled("m11"));
    EXPECT_FALSE(enabled("m13"));
    // The reference tables have nothing to do with the period's movements.
    EXPECT_TRUE(enabled("mTbl"));
    choose("N");
    EXPECT_TRUE(enabled("m1"));
    EXPECT_TRUE(enabled("m11"));
    EXPECT_TRUE(enabled("m13"));
}

TEST_F(MainWindowTest, EveryWayOfClosingGoesThroughTheClosingWindow) {
    const std::pair<const char*, std::function<void(frm_Principal&)>> ways[] = {
        {"Salir", [](frm_Principal& w) { item(w, "m4")->trigger(); }},
        {"Ctrl+Q", [](frm_Principal& w) { QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier); }},
        {"close box", [](frm_Principal& w) { w.close(); }},
    };
    for (const auto& [way, closeIt] : ways) {
        endings.clear();
        frm_Principal window(lock);
        ASSERT_TRUE(window.Form_Load());
        activate(window);
        ClosingSeen seen;
        // Queued before closing, since closing does not come back until the closing window has
        // left.
        watchClosingWindow(seen, window.workArea());
        closeIt(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !endings.isEmpty(); })) << way;
        // Zero is a normal end, against RefusedExitStatus for a refusal, and a single entry means
        // that the end was asked for only once.
        EXPECT_EQ(endings, QList<int>{0}) << way;
        EXPECT_EQ(seen.caption, QStringLiteral("Cerrando el sistema ...")) << way;
        EXPECT_EQ(seen.text,
                  QStringLiteral("Recuerde realizar periodicamente copia de seguridad de "
                                 "sus datos. Aguarde mientras se cierra el sistema."));
        EXPECT_TRUE(seen.periodWindowGone) << way;
        EXPECT_TRUE(seen.stayedAfterFourteenTicks) << way;
        EXPECT_FALSE(window.isVisible()) << way;
        EXPECT_TRUE(ui.boxes().isEmpty()) << way;
    }
}

TEST_F(MainWindowTest, HelpDeskAndAboutBoxesHideThePeriodWindow) {
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    QMdiSubWindow* periodFrame = window.workArea()->subWindowList().first();
    // Starts at the wrong value, so a box that never came would fail the check.
    bool periodShownWithBox = true;
    ui.onMessage([&](const RecordedBox&) { periodShownWithBox = periodFrame->isVisible(); });

    item(window, "mMesa")->trigger();
    EXPECT_FALSE(periodShownWithBox);
    EXPECT_TRUE(periodFrame->isVisible());
    EXPECT_EQ(ui.last().icon, MessageIcon::None);
    EXPECT_EQ(ui.last().title, QStringLiteral("Mesa de Ayuda de DALMOR"));
    EXPECT_EQ(ui.last().text,
              QStringLiteral("Teléfono de la Mesa de Ayuda Corvana\n\n") +
                  config().helpDeskPhone() +
                  QStringLiteral("\nHorario de atención de las consultas de lunes a viernes, de "
                                 "08:00 a 19:00\n\nCorreo Electrónico: ") +
                  config().helpDeskEmail());

    // Put back to true, as the first box left it false and would otherwise hide a second one that
    // did nothing.
    periodShownWithBox = true;
    item(window, "mAyu1")->trigger();
    EXPECT_FALSE(periodShownWithBox);
    EXPECT_TRUE(periodFrame->isVisible());
    EXPECT_EQ(ui.last().title, QStringLiteral("Acerca de DALMOR"));
    // The date expected is that of the executable file's last change, in the format the box uses.
    const QString built = QFileInfo(QCoreApplication::applicationFilePath())
                              .lastModified()
                              .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QStringList lines = ui.last().text.split(u'\n');
    // Five fixed lines, then the maker's name and its units: 9 - 5 - 1 leaves three units.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"Sorteval versión 1.00", "para Windows 95, 98, NT",
                           "(Fecha compilación: " + built + ")", "", "Desarrollado por"}));
    EXPECT_EQ(lines.mid(5), QStringList{config().makerName()} + config().makerUnits());
    // The comparison above takes its text from the same configuration as the box, so an empty name
    // would match on both sides without this.
    EXPECT_FALSE(config().makerName().isEmpty());
}

TEST_F(MainWindowTest, InformedSubjectsOpenModallyWithThePeriodWindowHidden) {
    // The command is enabled only with a period chosen, and the 'N' says that it has movements.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', 0, "
                                           "'00000000', 'N')"),
                            {session().InformantCuit});
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    QMdiSubWindow* periodFrame = window.workArea()->subWindowList().first();
    QString opened;
    bool periodShown = true;
    // trigger() does not return while the window is open, so the second function runs meanwhile.
    // It has to close the window itself, here through BtnSale, or the command would never end.
    EXPECT_TRUE(test::conVentanaModal<QDialog>(
        [&] { item(window, "m11")->trigger(); },
        [&](QDialog& modal) {
            opened = modal.objectName();
            periodShown = periodFrame->isVisible();
            QTest::mouseClick(modal.findChild<QWidget*>(QStringLiteral("BtnSale")), Qt::LeftButton);
        }));
    EXPECT_EQ(opened, QStringLiteral("frmObligados"));
    EXPECT_FALSE(periodShown);
    EXPECT_TRUE(periodFrame->isVisible());
}

TEST_F(MainWindowTest, HelpOpensTheContentsFromTheMenuAndThePeriodPageWithF1) {
    setHelpFolder(TestInstallation::demoAppFolder());
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    // The help is a top-level window and not a child of the main window, so it is searched for
    // among the application's windows. Gives the file name of the visible page, or an empty string
    // when no help is showing.
    const auto shownPage = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<QTextBrowser*>(top);
                browser && browser->objectName() == QLatin1String("Ayuda") && browser->isVisible())
                return QFileInfo(browser->source().toLocalFile()).fileName();
        return QString();
    };
    // Right after start the period window has the focus, so F1 opens its page.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(window.periodWindow()->isAncestorOf(focused))
        << focused->objectName().toStdString();
    // Sent to the widget with the focus, as a real key press would be: the page depends on where
    // the user is.
    QTest::keyClick(focused, Qt::Key_F1);
    EXPECT_EQ(shownPage(), QStringLiteral("ayuda-14.html"));
    item(window, "mAyu2")->trigger();
    EXPECT_EQ(shownPage(), QStringLiteral("ayuda-3.html"));
    EXPECT_TRUE(ui.boxes().isEmpty());
    // Closed by hand, since closing the main window would not do it and an open one could be found
    // by a later test in the same process.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Ayuda"))
            top->close();
}

// Also the README's picture of the main window.
TEST_F(MainWindowTest, PeriodWindowShowsWholeInsideTheMainWindow) {
    // Two periods, so that the grid has rows in the picture.
    for (const char* year : {"2024", "2025"})
        LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera VALUES (?, ?, 0, "
                                               "'00000000', 'N')"),
                                {session().InformantCuit, QLatin1String(year)});
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    window.showMaximized();
    activate(window);
    // The recorder collects the status texts instead of the panel, so the last one is written
    // there by hand for the picture.
    window.statusPanel()->setText(ui.statusTexts().last());
    QMdiSubWindow* periodFrame = window.workArea()->subWindowList().first();
    EXPECT_TRUE(window.workArea()->rect().contains(periodFrame->geometry()));
    const auto* grid = window.periodWindow()->findChild<QTableView*>(QStringLiteral("Planilla"));
    ASSERT_NE(grid, nullptr);
    // The right edge of the last column must lie within the viewport, so that the grid needs no
    // sideways scrolling. The left edge alone would not tell, because the column could still be
    // cut.
    const int last = grid->model()->columnCount() - 1;
    EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last),
              grid->viewport()->width());
    test::GuardoFoto(window, "main-window.png");
}

namespace {

// Compared as a whole, including the spaces before the line breaks.
const QString CompactionQuestion = QStringLiteral(
    "Luego de compactar la base de datos el \nsistema se cerrará.\nEste proceso puede demorar "
    "varios minutos, \ndependiendo del tamaño de su Base de Datos \ny las características de "
    "su equipo.\n¿Desea Ud. compactar ahora?");

// Their order here is the order of the lines that workTableRows() gives.
const char* const WorkTables[] = {"tmpObligados", "tmpComisiones", "tblErrores"};

// Adds to the loaded window a database worth compacting. The snapshots of DatosGuardados() are
// expected to be equal before and after although the work tables are emptied or dropped, so those
// are followed separately with workTableRows().
class CompactionCommandTest : public MainWindowTest {
protected:
    QString base() const { return installation.appFolder() + LocalDatabaseFile; }
    // The file the compaction writes beside the database before it takes the database's name. It
    // must be gone after a success as well as after a failure.
    QString copy() const { return installation.appFolder() + QStringLiteral("pp.cmp"); }

    // A period with subjects and commissions; with `workTables`, the three work tables too,
    // with rows.
    static void fillPeriod(bool workTables) {
        Database& db = LocalDatabase();
        db.execute(QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', 0, '00000000', 'N')"),
                   {session().InformantCuit});
        for (int i = 0; i < 40; ++i) {
            // Subjects 20100000000 to 20100000039. The numbers do not fit in 32 bits, hence the
            // LL.
            const QString cuit = QString::number(20100000000LL + i);
            db.execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                               "NumeroDocumento) VALUES (?, '2024', ?, ?)"),
                {session().InformantCuit, QStringLiteral("AGENCIA %1").arg(i), cuit.toDouble()});
            test::InsertoComision(QStringLiteral("2024"), cuit, QStringLiteral("05"), 4, 99.5 + i);
        }
        if (!workTables)
            return;
        // Copies the rows too, so the table starts with 40 of them and a count of 0 later can only
        // come from being emptied.
        db.execute(QStringLiteral("CREATE TABLE tmpObligados AS SELECT * FROM Obligados"));
        db.execute(QStringLiteral("CREATE TABLE tmpComisiones AS SELECT * FROM Comisiones"));
        db.execute(QStringLiteral("CREATE TABLE tblErrores (NREG_ERR Double, DESC_ERR Text(255))"));
        db.execute(QStringLiteral("INSERT INTO tblErrores VALUES (1, 'CUIT inválida')"));
    }

    // A table that does not exist gives no line, while an empty one gives a line such as
    // "tmpObligados 0", so the tests can tell a table that was emptied from one that is not there.
    static QStringList workTableRows() {
        QStringList rows;
        for (const char* table : WorkTables)
            if (LocalDatabase().tableExists(QLatin1String(table)))
                rows << QLatin1String(table) + u' ' +
                            test::FilasDe(QStringLiteral("SELECT Count(*) FROM ") +
                                          QLatin1String(table))
                                .join(u' ');
        return rows;
    }

    // The trial lock lives only for this call. A result other than Held means that this run still
    // keeps the file.
    bool anotherCopyCouldStart() const {
        InstanceLock another;
        return another.acquire(base()) == InstanceLock::Result::Held;
    }

    // With `workTables`, a pp.cmp and its journal left by a killed run too: the holder of the
    // lock removes them and compacts.
    void compactsAndEndsAtOnce(bool workTables) {
        fillPeriod(workTables);
        if (workTables) {
            for (const QString& leftover : {copy(), copy() + QStringLiteral("-journal")})
                ASSERT_FALSE(writeFileAtomically(leftover, "interrumpida"));
        }
        // Taken before the window exists, so it also covers whatever the load might do to the
        // data.
        const QStringList kept = test::DatosGuardados();
        const ino_t original = inodeOf(base());
        frm_Principal window(lock);
        ASSERT_TRUE(window.Form_Load());
        activate(window);
        QMdiSubWindow* periodFrame = window.workArea()->subWindowList().first();
        bool periodShownWithQuestion = true;
        QStringList workTablesAtQuestion;
        // Looks at the work tables when the question is shown: they are emptied before the user
        // has answered.
        ui.onMessage([&](const RecordedBox&) {
            periodShownWithQuestion = periodFrame->isVisible();
            workTablesAtQuestion = workTableRows();
        });
        ui.scriptReplies({Reply::Yes});

        item(window, "mCmp")->trigger();
        ASSERT_EQ(ui.boxes().size(), 1) << ui.texts().join(u'|').toStdString();
        EXPECT_EQ(ui.last().icon, MessageIcon::Question);
        EXPECT_EQ(ui.last().title, QStringLiteral("Confirmación"));
        EXPECT_EQ(ui.last().buttons, MessageButtons::YesNo);
        EXPECT_EQ(ui.last().text, CompactionQuestion);
        EXPECT_FALSE(periodShownWithQuestion);
        // Without the tables at the start there must be no line at all, since the command may not
        // create them just to empty them.
        const QStringList emptied =
            workTables ? QStringList{"tmpObligados 0", "tmpComisiones 0", "tblErrores 0"}
                       : QStringList{};
        EXPECT_EQ(workTablesAtQuestion, emptied);
        EXPECT_EQ(endings, QList<int>{0});
        const QStringList status = ui.statusTexts();
        EXPECT_TRUE(status.contains(QStringLiteral("Compactando base de datos ...")));
        // The sizes depend on the data, so only their form is checked: two decimals each, and
        // nothing after the final MB.
        static const QRegularExpression finished(QStringLiteral(
            "^La compactación ha finalizado \\.\\.\\. de \\d+\\.\\d\\d MB a \\d+\\.\\d\\d MB$"));
        EXPECT_TRUE(status.last().contains(finished)) << status.last().toStdString();
        EXPECT_FALSE(LocalDatabase().isOpen());
        EXPECT_FALSE(QFileInfo::exists(copy()));
        EXPECT_FALSE(QFileInfo::exists(copy() + QStringLiteral("-journal")));
        // The compacted copy has taken the database's name and brought its own inode with it.
        EXPECT_NE(inodeOf(base()), original);
        // The run still holds the new file until its process ends.
        EXPECT_FALSE(anotherCopyCouldStart());
        // Nothing shows on the way out: closing now would not bring the closing window.
        window.close();
        // Still the single 0 from the compaction: close() did not ask for a second end.
        EXPECT_EQ(endings, QList<int>{0});

        // The command left the database closed, and the helpers below read through
        // LocalDatabase(), so the compacted file is opened there.
        LocalDatabase() = AbroBase(base());
        EXPECT_EQ(test::DatosGuardados(), kept);
        // Only rows cross into the compacted file: their owners make the work tables again.
        EXPECT_EQ(workTableRows(), QStringList{});
    }
};

} // namespace

TEST_F(CompactionCommandTest, CompactsAndEndsAtOnceWithTheWorkTablesEmptied) {
    compactsAndEndsAtOnce(true);
}

TEST_F(CompactionCommandTest, CompactsAndEndsAtOnceOnADatabaseThatNeverHadTheWorkTables) {
    compactsAndEndsAtOnce(false);
}

TEST_F(CompactionCommandTest, AnsweringNoLeavesEverythingButTheEmptiedWorkTables) {
    fillPeriod(true);
    const QStringList kept = test::DatosGuardados();
    const ino_t original = inodeOf(base());
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    activate(window);
    ui.scriptReplies({Reply::No});
    item(window, "mCmp")->trigger();
    ASSERT_EQ(ui.boxes().size(), 1);
    EXPECT_EQ(ui.last().text, CompactionQuestion);
    EXPECT_TRUE(window.workArea()->subWindowList().first()->isVisible());
    EXPECT_TRUE(LocalDatabase().isOpen());
    EXPECT_EQ(test::DatosGuardados(), kept);
    // Emptying comes before the question, so answering No does not bring these rows back.
    EXPECT_EQ(workTableRows(), (QStringList{"tmpObligados 0", "tmpComisiones 0", "tblErrores 0"}));
    EXPECT_EQ(inodeOf(base()), original);
    EXPECT_FALSE(QFileInfo::exists(copy()));
    // The status text belongs to the work after a Yes.
    EXPECT_FALSE(ui.statusTexts().contains(QStringLiteral("Compactando base de datos ...")));
    EXPECT_TRUE(endings.isEmpty());
}

// A failure once LocalDatabase is closed: the user gets the database and the period window back,
// with the failure shown over them, and works on.
TEST_F(CompactionCommandTest, FailureAfterTheCloseReopensTheDatabaseAndThePeriodWindow) {
    struct Case {
        const char* what;
        QString shown;
    };
    const Case cases[] = {
        {"failure just before the rename", QStringLiteral("El disco está lleno. (3,043)")},
    };
    fillPeriod(true);
    const QStringList kept = test::DatosGuardados();
    const ino_t original = inodeOf(base());
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.what);
        ui.clear();
        QFile::remove(copy());
        // The end of the compaction is announced before the new file takes the place of the old
        // one. Throwing at that text makes it fail at the last step, with LocalDatabase() closed
        // and the copy complete.
        ui.onStatus([&](const QString& text) {
            if (text.startsWith(QStringLiteral("La compactación ha finalizado")))
                throw DbError(DbErrorNumber::DiskError, QStringLiteral("El disco está lleno."));
        });
        frm_Principal window(lock);
        ASSERT_TRUE(window.Form_Load());
        activate(window);
        bool periodBackWithTheError = false;
        // Looks while the error is shown, since by then the user must already have the period
        // window back. The pointer is tested first because there may be no period window at that
        // moment. The last box decides.
        ui.onMessage([&](const RecordedBox& box) {
            periodBackWithTheError = box.title == QLatin1String("ERROR") && window.periodWindow() &&
                                     window.periodWindow()->isVisible();
        });
        ui.scriptReplies({Reply::Yes});

        item(window, "mCmp")->trigger();
        // The question and then the failure.
        ASSERT_EQ(ui.boxes().size(), 2) << ui.texts().join(u'|').toStdString();
        EXPECT_EQ(ui.last().icon, MessageIcon::Critical);
        EXPECT_EQ(ui.last().text, failing.shown);
        EXPECT_TRUE(periodBackWithTheError);
        EXPECT_TRUE(endings.isEmpty());
        EXPECT_TRUE(LocalDatabase().isOpen());
        EXPECT_EQ(window.workArea()->subWindowList().size(), 1);
        EXPECT_TRUE(item(window, "m11")->isEnabled());
        EXPECT_EQ(test::DatosGuardados(), kept);
        // The old file never lost its name: the failure came before the exchange.
        EXPECT_EQ(inodeOf(base()), original);
        // Closing and reopening the database must not have let go of the lock.
        EXPECT_FALSE(anotherCopyCouldStart());
        EXPECT_FALSE(QFileInfo::exists(copy()));
        // Both handlers refer to locals of this round, so they are taken out before those end.
        ui.onStatus({});
        ui.onMessage({});
    }
}

TEST_F(CompactionCommandTest, DatabaseThatCannotBeOpenedAgainEndsTheProgramRefused) {
    const QString away = base() + QStringLiteral(".aparte");
    ui.onStatus([&](const QString& text) {
        if (text.startsWith(QStringLiteral("La compactación ha finalizado"))) {
            // Takes the database away and then fails, so that the attempt to open it again after
            // the failure finds no file under its name.
            QFile::rename(base(), away);
            throw DbError(DbErrorNumber::DiskError, QStringLiteral("El disco está lleno."));
        }
    });
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    ui.scriptReplies({Reply::Yes});
    item(window, "mCmp")->trigger();
    const QStringList shown = ui.texts();
    // The question, the failure of the compaction and the failure to open the database again, in
    // that order.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], QStringLiteral("El disco está lleno. (3,043)"));
    EXPECT_TRUE(shown[2].endsWith(QStringLiteral(" (3,024)"))) << shown[2].toStdString();
    // With no database to go back to, the program cannot work on as after an ordinary failure and
    // ends as refused.
    EXPECT_EQ(endings, QList<int>{RefusedExitStatus});
    EXPECT_FALSE(LocalDatabase().isOpen());
    EXPECT_FALSE(TablesDatabase().isOpen());
    // QFile::rename() does not overwrite, so success also shows that the failed reopening left no
    // new, empty database under the old name.
    EXPECT_TRUE(QFile::rename(away, base()));
}

// Before the question nothing is closed yet: the failure is shown and the command ends there.
TEST_F(CompactionCommandTest, WorkTableThatCannotBeEmptiedEndsTheCommandBeforeTheQuestion) {
    // A view has the name of a work table, but its rows cannot be deleted, so the emptying fails.
    LocalDatabase().execute(QStringLiteral("CREATE VIEW tmpObligados AS SELECT * FROM Obligados"));
    frm_Principal window(lock);
    ASSERT_TRUE(window.Form_Load());
    item(window, "mCmp")->trigger();
    // The only box is the error: the question was never asked, which is why no reply is scripted.
    ASSERT_EQ(ui.boxes().size(), 1) << ui.texts().join(u'|').toStdString();
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(LocalDatabase().isOpen());
    EXPECT_NE(window.periodWindow(), nullptr);
    EXPECT_TRUE(endings.isEmpty());
}
