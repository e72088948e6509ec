/*
 * Drives the totals dialog, the progress window it starts and the media window that follows, as a
 * user goes through them. The fixture provides an installation, a chosen period and a program
 * file, and records the message boxes. The dialog is first examined without a run, and the
 * progress window is run alone over many agents to measure its drawing. The remaining tests press
 * keys and buttons through the chain, then check the windows seen, the messages and the files left
 * behind.
 */
#include "filing/ui/FrmGeneracion.h"

#include "data/Connections.h"
#include "data/Database.h"
#include "filing/GeneroPresentacion.h"
#include "filing/ui/FrmCreacion.h"
#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/ConductorDeVentanas.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace sorteval {
namespace {

// A period of the demo informant with movements, chosen as the period window does, and the
// program file whose date the filing carries.
class FrmGeneracionTest : public ::testing::Test {
protected:
    // The header row goes in before the period is chosen. Its generation date of 00000000 is what
    // the test of a failed run expects to find unchanged. Opening the program file for writing
    // creates it empty, which is enough for a successful run.
    void SetUp() override {
        test::InsertoCabecera(session().InformantCuit, QStringLiteral("2024"), 0,
                              QStringLiteral("00000000"), QStringLiteral("N"));
        test::EligoPeriodo(QStringLiteral("2024"));
        QFile program(mainProgramPath());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }

    // Agents with one commission each, written in one transaction.
    static void insertoAgentes(int count) {
        Database& db = LocalDatabase();
        // 20,000 agents mean 40,000 inserts, and one transaction spares a commit for each of them.
        Transaction work(db);
        Statement subject = db.prepare(
            QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, "
                           "Calle, NroPuerta, CodigoPostal, Localidad, Provincia) VALUES (?, "
                           "'2024', 'AGENCIA', ?, 'CALLE', '1', 'B1636ABC', 'OLIVOS', 1)"));
        Statement commission = db.prepare(
            QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                           "CodigoJuego, Importe) VALUES (?, '2024', '01', ?, 1, 10.25)"));
        for (int i = 0; i < count; ++i) {
            // Numbers rise in tens, 20100000000, 20100000010 and so on, so each agent has its own.
            // The commission carries the same number, which ties it to its agent. A double holds
            // eleven digits exactly.
            const double document = 20100000000.0 + i * 10;
            subject.execute({session().InformantCuit, document});
            commission.execute({session().InformantCuit, document});
        }
        work.commit();
    }

    // The totals dialog of one agent with one commission, shown until it closes.
    static void abroDialogoDeUnAgente() {
        FrmGeneracion dialog;
        // The dialog is given its figures by the caller, so they are set before Inicializo shows
        // it.
        dialog.pCantSuj = 1;
        dialog.pCantCom = 1;
        dialog.pTtalCom = 150.5;
        dialog.Inicializo();
    }

    // Finds a child by object name and type. ASSERT cannot be used in a function that returns a
    // value, so a missing control is reported by name and the caller gets null.
    template <typename T> static T* control(const QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Built before SetUp runs, which already uses the session and the database.
    test::TestInstallation installation;
    test::RecordingInteraction ui;
};

TEST_F(FrmGeneracionTest, ShowsTheInformantThePeriodAndTheFiguresWithoutLettingThemBeEdited) {
    installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    FrmGeneracion dialog;
    dialog.pCantSuj = 3;
    dialog.pCantCom = 25;
    dialog.pTtalCom = 1234567.5;
    // Preparing and showing by hand takes the place of Inicializo, which would hold the test until
    // the dialog closed.
    dialog.prepareWindow();
    dialog.show();
    // Widths and focus are checked only once the window is on screen, when the layout and the
    // active window are settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generación de la presentación"));
    EXPECT_EQ(control<QLabel>(dialog, "Label12")->text(), QStringLiteral(" Informante Activo "));
    // The name cut at 25 characters.
    EXPECT_EQ(control<QLabel>(dialog, "Label5")->text().toStdString(),
              "30-71234567-1 LOTERIAS Y APUESTAS DEL P");
    EXPECT_EQ(control<QLabel>(dialog, "Label6")->text(), QStringLiteral("Período: 2024"));
    EXPECT_EQ(control<QGroupBox>(dialog, "Frame1")->title(),
              QStringLiteral("Datos para la generación"));
    // Label, box and expected text. The total 1234567.5 shows two decimals after a comma and no
    // separators between thousands.
    const std::tuple<const char*, const char*, const char*> figures[] = {
        {"Label1", "txtCantSuj", "3"},
        {"Label3", "txtCantCom", "25"},
        {"Label11", "txtTtalCom", "1234567,50"},
    };
    for (const auto& [label, box, text] : figures) {
        const QLineEdit* shown = control<QLineEdit>(dialog, box);
        EXPECT_EQ(shown->text(), QLatin1String(text)) << box;
        EXPECT_FALSE(shown->isEnabled()) << box;
        EXPECT_EQ(shown->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << box;
        // The box must be at least as wide as its text, or a long total would be cut off.
        EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text())) << box;
        const QLabel* caption = control<QLabel>(dialog, label);
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << label;
    }
    EXPECT_EQ(control<QLabel>(dialog, "Label3")->text(),
              QStringLiteral("Cantidad de registros Comisiones Abonadas"));
    EXPECT_EQ(control<QLineEdit>(dialog, "txtCantSuj")->toolTip(),
              QStringLiteral("Cantidad de registros."));
    EXPECT_EQ(control<QToolButton>(dialog, "BtnSi")->toolTip(), QStringLiteral("Generar (Alt+G)"));
    EXPECT_EQ(control<QToolButton>(dialog, "BtnNo")->toolTip(), QStringLiteral("Salir (Alt+S)"));
    EXPECT_TRUE(dialog.font().bold());
    // Only the size is tested: the frame, moved to the origin, must fit a screen of 1024 by 768.
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(QRect(QPoint(), dialog.frameSize())));
    // The focus starts on Generar, which is why a Return key alone starts a run in the last test.
    EXPECT_EQ(QApplication::focusWidget(), control<QToolButton>(dialog, "BtnSi"));
    EXPECT_TRUE(ui.boxes().isEmpty());
}

// How many times the bar was drawn (a percentage painted that the previous paint did not
// show; the label is painted again whenever the shape under it is), and the percentage it
// showed when the window went.
class Barra : public QObject {
public:
    // Filtering on the application shows the events of every widget in this thread, so the
    // progress window needs no hook of its own.
    Barra() { qApp->installEventFilter(this); }
    ~Barra() override { qApp->removeEventFilter(this); }
    int draws = 0;
    QString last;
    bool filled = false; // the blue shape as wide as the bar

protected:
    // A paint of the label counts as a draw only when its text differs from the one painted
    // before: "10%", "10%", "11%" add two. The final state is read as the window hides, the last
    // moment the user could see it. Returning false lets each event go on to its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == u"lblPorcentaje") {
            const QString painted = static_cast<QLabel*>(watched)->text();
            if (painted != std::exchange(m_painted, painted))
                ++draws;
        }
        if (event->type() == QEvent::Hide && watched->objectName() == u"FrmCreacion") {
            const auto* label = watched->findChild<QLabel*>(QStringLiteral("lblPorcentaje"));
            last = label->text();
            filled =
                watched->findChild<QWidget*>(QStringLiteral("Shape1"))->width() == label->width();
        }
        return false;
    }

private:
    // Text of the latest paint. It starts null, which compares equal to an empty text, so painting
    // the label before its first percentage is not counted.
    QString m_painted;
};

TEST_F(FrmGeneracionTest, TheProgressWindowWritesTheFilingAndDrawsItsBarAFewDozenTimesASecond) {
    constexpr int Agents = 20000;
    insertoAgentes(Agents);
    FrmCreacion creacion;
    // The figures must agree with the rows inserted: 10.25 is the amount in insertoAgentes, and
    // 20,000 of them make 205,000.
    creacion.pCantSuj = Agents;
    creacion.pCantCom = Agents;
    creacion.pTtalCom = Agents * 10.25;
    EXPECT_EQ(control<QLabel>(creacion, "Label1")->text(),
              QStringLiteral("Generando archivo, por favor aguarde un momento..."));
    EXPECT_TRUE(control<QLabel>(creacion, "lblPorcentaje")->text().isEmpty());
    EXPECT_EQ(control<QWidget>(creacion, "Shape1")->width(), 0);
    // Installed just before the run, so that only paints from here on are counted.
    Barra barra;
    QElapsedTimer clock;
    clock.start();
    // Returns when the run is over, so the time measured covers all the drawing.
    creacion.Inicializo();
    const qint64 elapsed = clock.elapsed();

    ASSERT_TRUE(creacion.filingResult().ok) << creacion.filingResult().failure.text().toStdString();
    EXPECT_TRUE(QFile::exists(creacion.filingResult().path));
    EXPECT_FALSE(creacion.isVisible());
    EXPECT_EQ(barra.last, QStringLiteral("100%"));
    EXPECT_TRUE(barra.filled);
    EXPECT_GE(barra.draws, 2) << "the first step and the last";
    // The limit follows the measured time, so a slow machine does not break it: one draw for each
    // interval, plus two for the first step and the last. With an interval of 40 ms, a run of 400
    // ms could draw at most 12 times.
    EXPECT_LE(barra.draws, elapsed / FrmCreacion::DrawEveryMs + 2)
        << barra.draws << " draws in " << elapsed << " ms";
}

TEST_F(FrmGeneracionTest, AFailedWriterRunIsExplainedAndTheMediaWindowDoesNotOpen) {
    test::InsertoAgenteConComision(session().InformantCuit, QStringLiteral("2024"));
    // The writer needs this file, so removing it after SetUp makes the run fail.
    ASSERT_TRUE(QFile::remove(mainProgramPath()));
    test::ConductorDeVentanas conductor;
    int shown = 0;
    conductor.paso(QStringLiteral("FrmGeneracion"), [&](QWidget& dialog) {
        // The dialog comes back after the failure. The first showing presses BtnSi to start the
        // run and the second BtnNo to leave; pressing BtnSi again would only repeat the failure.
        const char* button = shown++ == 0 ? "BtnSi" : "BtnNo";
        dialog.findChild<QToolButton*>(QLatin1String(button))->click();
    });
    conductor.conduzco(abroDialogoDeUnAgente);
    // The list has no frmSoportes, which is how the test knows that the media window stayed
    // closed.
    EXPECT_EQ(conductor.vistas(),
              (QStringList{QStringLiteral("FrmGeneracion"), QStringLiteral("FrmCreacion")}));
    EXPECT_EQ(shown, 2) << "back in the dialog, which the user leaves";
    EXPECT_FALSE(conductor.agotado());
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("No se pudo generar el archivo de la presentación.\r\n"
                                         "No se encuentra el programa ") +
                          mainProgramPath() + u'.'});
    EXPECT_EQ(ui.last().title, QStringLiteral("ERROR"));
    // A failed run leaves no file behind, and below, the header keeps the generation date SetUp
    // gave it.
    EXPECT_TRUE(QDir(session().WindowsFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(test::FilasDe(QStringLiteral("SELECT FechaGeneracion FROM Cabecera")),
              QStringList{QStringLiteral("00000000")});
}

// A stray Enter after a run must not write a second filing over the first: a delivered filing
// closes the dialog; after a cancelled media window the focus has left Generar, so Enter leaves.
TEST_F(FrmGeneracionTest, EnterAfterARunNeverWritesASecondFiling) {
    struct Case {
        const char* what;
        const char* mediaButton;
        // How many times the dialog step runs before the dialog is left, and below it, the files
        // expected in the folder afterwards.
        int dialogSteps;
        int stagedFiles;
    };
    // After a delivery the dialog closes by itself, so one Return is all it gets, and the file
    // stays. After a cancel it comes back, the second Return leaves it, and no file remains.
    const Case cases[] = {
        {"delivered", "BtnSi", 1, 1},
        {"media window cancelled", "BtnNo", 2, 0},
    };
    test::InsertoAgenteConComision(session().InformantCuit, QStringLiteral("2024"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files from the previous case would spoil the count at the end of this one.
        QDir(session().WindowsFolder).removeRecursively();
        QTemporaryDir destino;
        test::ConductorDeVentanas conductor;
        int steps = 0;
        conductor.paso(QStringLiteral("FrmGeneracion"), [&](QWidget& dialog) {
            // Past the steps expected the dialog is left, so a fault ends the run.
            if (++steps > c.dialogSteps)
                return dialog.findChild<QToolButton*>(QStringLiteral("BtnNo"))->click();
            ASSERT_NE(dialog.focusWidget(), nullptr);
            // The key goes to whatever control has the focus, not to a named button, because where
            // the focus lies is what is being tested.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        conductor.paso(QStringLiteral("frmSoportes"), [&](QWidget& media) {
            // The answer must be scripted before btnExaminar is clicked, since that click asks for
            // the folder. Both cases choose a folder, so they differ only in the last button.
            ui.scriptFolders({destino.path() + u'/'});
            media.findChild<QPushButton*>(QStringLiteral("btnExaminar"))->click();
            media.findChild<QToolButton*>(QLatin1String(c.mediaButton))->click();
        });
        conductor.conduzco(abroDialogoDeUnAgente);
        EXPECT_FALSE(conductor.agotado());
        EXPECT_EQ(steps, c.dialogSteps);
        EXPECT_EQ(conductor.vistas().count(QStringLiteral("FrmCreacion")), 1);
        EXPECT_EQ(QDir(session().WindowsFolder).entryList(QDir::Files).size(), c.stagedFiles);
    }
}

} // namespace
} // namespace sorteval
