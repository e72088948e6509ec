/*
 * Runs the main window's generate command on real windows and a temporary database, and checks
 * what it shows for each state of the period's data. A test prepares the tables, opens the window
 * on 2024 with abroConPeriodo() and calls genero(), which triggers the command while the conductor
 * handles the windows that open. The steps given to the conductor copy what they see into local
 * variables, which are checked once the command has returned. The data travel through
 * LocalDatabase() and the session, so they must be ready before genero().
 */
#include "app/ui/frm_Principal.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "data/InstanceLock.h"
#include "entry/ui/frmComisiones.h"
#include "reports/ui/PreviewPane.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include "support/ConductorDeVentanas.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sorteval;
using namespace sorteval::test;

namespace {

const QString SinSujetos =
    QStringLiteral("No puede generar la presentación porque aún no ha cargado Sujetos Informados");
const QString SinComisiones = QStringLiteral("No puede generar la presentación porque aún no ha "
                                             "informado las Comisiones Pagadas en el período");
const QString ConErrores = QStringLiteral(
    "No se puede generar la presentación porque existen errores en la misma. Se va a proceder a "
    "mostrar el reporte de los errores encontrados");

// Adds an agent with no row in Comisiones. Its number 20111111112 is the one the error listing
// shows as 20-11111111-2.
void insertoAgenteSinComisiones(const QString& anio) {
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                       "NumeroDocumento, Provincia) VALUES (?, ?, ?, ?, ?)"),
        {session().InformantCuit, anio, QStringLiteral("SIN COMISIONES"), 20111111112.0, 1.0});
}

// "Generar presentación" from the main window, on the period its period window chose, with the
// windows it opens driven by a conductor. The period window is out of sight meanwhile.
class GenerationCommandTest : public ::testing::Test {
protected:
    // The body runs once all members are built, so the installation's folder exists by now. The
    // main window is given this lock already held, as after a start that obtained it.
    GenerationCommandTest() { lock.acquire(installation.appFolder() + LocalDatabaseFile); }

    void abroConPeriodo(const QString& sinMovimientos) {
        // The header row is written before the window loads, so that the load finds the period
        // that the last check expects in the session.
        InsertoCabecera(session().InformantCuit, QStringLiteral("2024"), 0,
                        QStringLiteral("00000000"), sinMovimientos);
        window = std::make_unique<frm_Principal>(lock);
        ASSERT_TRUE(window->Form_Load());
        // A child window counts as visible only while its parents are shown, and genero() relies
        // on that.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(session().PeriodYear, QStringLiteral("2024"));
    }

    // Runs the command; true when the period window was hidden every time a box or a window
    // of the command was up, and is shown again afterwards.
    bool genero() {
        QMdiSubWindow* periodFrame = window->workArea()->subWindowList().first();
        bool hidden = true;
        // One sighting of the period window behind a box is enough to turn the result false for
        // good.
        ui.onMessage([&](const RecordedBox&) { hidden = hidden && !periodFrame->isVisible(); });
        conductor.conduzco([&] { window->findChild<QAction*>(QStringLiteral("m14"))->trigger(); });
        // The handler refers to local variables of this method, so it is removed before they go.
        ui.onMessage(nullptr);
        return hidden && periodFrame->isVisible();
    }

    TestInstallation installation;
    RecordingInteraction ui;
    InstanceLock lock;
    // Declared after the installation and the lock it was given, so it is destroyed before them.
    std::unique_ptr<frm_Principal> window;
    ConductorDeVentanas conductor;
};

// One state of the tables and what the command must answer. Empty lists of messages, windows or
// figures mean that none may appear, while an empty errores only leaves the error table unchecked.
struct RefusalCase {
    const char* what;
    const char* sinMovimientos;
    std::function<void()> datos;
    QStringList messages;
    QStringList windows;
    QStringList figures; // the dialog's three boxes
    QStringList errores; // rows of tblErrores afterwards, when the check listed them
};

TEST_F(GenerationCommandTest, RefusalsAreShownAndOnlyAFilingWithEveryAgentPaidOpensTheDialog) {
    const QString anio = QStringLiteral("2024");
    // The last two cases hold the same data, one agent with one commission of 150.50. With "N" the
    // dialog shows 1, 1 and 150.50; with "S" the period counts as without movements and all three
    // are zero.
    const RefusalCase cases[] = {
        {"commissions but no agents",
         "N",
         [&] { InsertoComision(anio, QStringLiteral("20123456786"), QStringLiteral("01"), 1, 10); },
         {SinSujetos},
         {},
         {},
         {}},
        {"agents but no commissions",
         "N",
         [&] { insertoAgenteSinComisiones(anio); },
         {SinComisiones},
         {},
         {},
         {}},
        {"an agent without commissions among others",
         "N",
         [&] {
             InsertoAgenteConComision(session().InformantCuit, anio);
             insertoAgenteSinComisiones(anio);
         },
         {ConErrores, QStringLiteral("Se va proceder a visualizar el reporte Listado de errores "
                                     "de generación")},
         {QStringLiteral("FrmListado")},
         {},
         {QStringLiteral("0 No existen detalle de comisiones abonadas para la CUIT Agente de "
                         "Lotería 20-11111111-2")}},
        {"every agent paid",
         "N",
         [&] { InsertoAgenteConComision(session().InformantCuit, anio); },
         {},
         {QStringLiteral("FrmGeneracion")},
         {"1", "1", "150.50"},
         {}},
        {"a period without movements, whatever its tables hold",
         "S",
         [&] { InsertoAgenteConComision(session().InformantCuit, anio); },
         {},
         {QStringLiteral("FrmGeneracion")},
         {"0", "0", "0.00"},
         {}},
    };
    QString caption;
    // The steps are set once and serve every case of the loop. Each one closes its window, without
    // which the command would not return.
    conductor.paso(QStringLiteral("FrmListado"), [&](QWidget& viewer) {
        caption = viewer.windowTitle();
        viewer.findChild<QToolButton*>(QStringLiteral("BtnSalir"))->click();
    });
    QStringList figures;
    conductor.paso(QStringLiteral("FrmGeneracion"), [&](QWidget& dialog) {
        for (const char* box : {"txtCantSuj", "txtCantCom", "txtTtalCom"})
            figures << dialog.findChild<QLineEdit*>(QLatin1String(box))->text();
        dialog.findChild<QToolButton*>(QStringLiteral("BtnNo"))->click();
    });
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The header goes too, because abroConPeriodo writes it again for each case.
        for (const char* table : {"Cabecera", "Obligados", "Comisiones"})
            LocalDatabase().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        c.datos();
        // Destroys the previous main window first; otherwise the new one would be built while the
        // old one still exists.
        window.reset();
        abroConPeriodo(QLatin1String(c.sinMovimientos));
        ui.clear();
        // The conductor's list grows over the whole test, so only the part after this mark belongs
        // to the case.
        const qsizetype shownBefore = conductor.vistas().size();
        figures.clear();

        EXPECT_TRUE(genero());
        EXPECT_EQ(ui.texts(), c.messages);
        EXPECT_EQ(conductor.vistas().mid(shownBefore), c.windows);
        EXPECT_FALSE(conductor.agotado());
        EXPECT_EQ(figures, c.figures);
        if (!c.errores.isEmpty()) {
            EXPECT_EQ(caption, QStringLiteral("Listado de errores de generación"));
            EXPECT_EQ(FilasDe(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores")),
                      c.errores);
        }
    }
}

TEST_F(GenerationCommandTest, ADatabaseFailureWhileCountingIsShownAloneAndTheCommandEnds) {
    abroConPeriodo(QStringLiteral("N"));
    // Dropped only after the window has loaded, so the failure falls in the command and not in the
    // load.
    LocalDatabase().execute(QStringLiteral("DROP TABLE Comisiones"));
    QString expected;
    // Provokes the same failure directly to learn its text, so the test does not depend on the
    // wording of the database library.
    try {
        LocalDatabase().scalar(QStringLiteral("SELECT Count(*) FROM Comisiones"));
    } catch (const DbError& failure) {
        expected = failure.failure().text();
    }
    // Stays empty if the query did not fail, and the comparison below would then prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(genero());
    EXPECT_EQ(ui.texts(), QStringList{expected});
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(conductor.vistas().isEmpty());
}

TEST_F(GenerationCommandTest, AnAgentWithoutCommissionsOpensItsCommissionsWindowFromTheListing) {
    InsertoAgenteConComision(session().InformantCuit, QStringLiteral("2024"));
    insertoAgenteSinComisiones(QStringLiteral("2024"));
    abroConPeriodo(QStringLiteral("N"));
    QString agente;
    QString titulo;
    // Starts, like the row count of -1, at a value the checks reject, so a step that never ran is
    // noticed.
    bool importa = false;
    int filas = -1;
    conductor.paso(QStringLiteral("FrmListado"), [&](QWidget& viewer) {
        // Return on the listing picks the agent without commissions; the viewer is then closed,
        // and the commissions window comes next.
        QTest::keyClick(viewer.findChild<PreviewPane*>(QStringLiteral("VistaPrevia")),
                        Qt::Key_Return);
        viewer.findChild<QToolButton*>(QStringLiteral("BtnSalir"))->click();
    });
    conductor.paso(QStringLiteral("frmComisiones"), [&](QWidget& ventana) {
        auto& detalle = static_cast<frmComisiones&>(ventana);
        // Copied now because the window is closed by the end of this step, before the checks run.
        agente = detalle.pNDOC;
        titulo = detalle.windowTitle();
        importa = detalle.findChild<QToolButton*>(QStringLiteral("btnImportar"))->isEnabled();
        filas = detalle.findChild<QTableView*>(QStringLiteral("Planilla"))->model()->rowCount();
        detalle.findChild<QToolButton*>(QStringLiteral("BtnSale"))->click();
    });
    EXPECT_TRUE(genero());
    EXPECT_FALSE(conductor.agotado());
    EXPECT_EQ(conductor.vistas(),
              (QStringList{QStringLiteral("FrmListado"), QStringLiteral("frmComisiones")}));
    EXPECT_EQ(agente, QStringLiteral("20111111112"));
    EXPECT_EQ(titulo, TituloDetalleComisiones);
    EXPECT_TRUE(importa);
    // The other agent has a commission, so zero rows also shows that the window is limited to the
    // agent picked.
    EXPECT_EQ(filas, 0);
}

} // namespace
