/*
 * Checks what prepareGeneration decides before a filing is written: the counts and total it hands
 * on, or the text with which it refuses. The first test runs a table of cases, each in a new
 * installation with the session and rows set up by hand. The second makes the database refuse
 * writes and expects an error to be thrown. Both also check that no message box was opened, since
 * showing the outcome is left to the caller.
 */
#include "filing/GenerationPreparation.h"

#include "data/Connections.h"
#include "periods/Periods.h"
#include "session/SessionContext.h"
#include "support/DbErrors.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

namespace sorteval {
namespace {

// One situation and its expected outcome. An empty refusal means that the period may be generated.
// A refused case expects figures of zero, even where rows were stored. errorsListed is true just
// where an agent lacks commissions, the one refusal here that comes with a listing.
struct Case {
    const char* name;
    const char* noMovements;
    QList<double> subjects;
    QList<std::pair<double, double>> commissions; // agent, amount
    FilingFigures figures;
    const char* refusal;
    bool errorsListed;
};

TEST(prepareGeneration, CountsAndRefusesAsTheGenerationCommand) {
    const Case cases[] = {
        {"without movements, rows of the year ignored",
         "S",
         {20123456786.0},
         {{20123456786.0, 5}},
         {0, 0, 0},
         "",
         false},
        {"subjects without any commission",
         "N",
         {20123456786.0},
         {},
         {0, 0, 0},
         "No puede generar la presentación porque aún no ha informado las Comisiones Pagadas "
         "en el período",
         false},
        {"commissions without subjects",
         "N",
         {},
         {{20123456786.0, 5}},
         {0, 0, 0},
         "No puede generar la presentación porque aún no ha cargado Sujetos Informados",
         false},
        {"a subject lacking commissions",
         "N",
         {20123456786.0, 23111111119.0},
         {{20123456786.0, 5}},
         {0, 0, 0},
         "No se puede generar la presentación porque existen errores en la misma. Se va a "
         "proceder a mostrar el reporte de los errores encontrados",
         true},
        {"every subject with commissions",
         "N",
         {20123456786.0, 23111111119.0},
         {{20123456786.0, 1234.56}, {23111111119.0, 0.5}, {23111111119.0, 10}},
         {2, 3, 1245.06},
         "",
         false},
    };
    for (const Case& c : cases) {
        // The installation is made inside the loop, so no case sees the rows of the one before.
        test::TestInstallation install;
        test::RecordingInteraction boxes;
        SessionContext& s = session();
        s.PeriodYear = QStringLiteral("2024");
        // In the case with "S" the stored agent and commission must not count, so zero figures
        // come without a refusal.
        s.PeriodNoMovements = QString::fromLatin1(c.noMovements);
        // The filter is built from the year, so it has to follow the assignment of PeriodYear.
        s.PeriodFilter = periodFilter(s.informantCuitDigits(), s.PeriodYear).value();
        for (double cuit : c.subjects)
            LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, "
                                                   "NumeroDocumento) VALUES (30712345671, "
                                                   "'2024', ?)"),
                                    {cuit});
        // Month and game are the same for every row, so agent 23111111119 has two rows that differ
        // only in amount. Both must count: 2 agents, 3 commissions and 1234.56 + 0.5 + 10 =
        // 1245.06.
        for (const auto& [cuit, amount] : c.commissions)
            LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, "
                                                   "MesPago, NumeroDocumento, CodigoJuego, "
                                                   "Importe) VALUES (30712345671, '2024', '01', "
                                                   "?, 1, ?)"),
                                    {cuit, amount});

        const GenerationPreparation prepared = prepareGeneration();
        EXPECT_EQ(prepared.refusal, QString::fromUtf8(c.refusal)) << c.name;
        EXPECT_EQ(prepared.errorsListed, c.errorsListed) << c.name;
        EXPECT_EQ(prepared.figures.pCantSuj, c.figures.pCantSuj) << c.name;
        EXPECT_EQ(prepared.figures.pCantCom, c.figures.pCantCom) << c.name;
        // The total is a sum of doubles, so it is compared with a tolerance far below one cent.
        EXPECT_NEAR(prepared.figures.pTtalCom, c.figures.pTtalCom, 1e-9) << c.name;
        EXPECT_TRUE(boxes.boxes().isEmpty()) << c.name;
    }
}

// The check writes tblErrores; when it cannot, the engine's failure is the caller's to show,
// never a refusal that would send the user to an error listing of the data.
TEST(prepareGeneration, ADatabaseFailureOfTheCheckIsNoRefusal) {
    test::TestInstallation install;
    test::RecordingInteraction boxes;
    test::EligoPeriodo(QStringLiteral("2024"));
    // One agent with one commission is data that passes the check, so the only thing that can go
    // wrong is the write.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, "
                                           "NumeroDocumento) VALUES (30712345671, '2024', "
                                           "20123456786)"));
    LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                           "NumeroDocumento, CodigoJuego, Importe) VALUES "
                                           "(30712345671, '2024', '01', 20123456786, 1, 5)"));
    LocalDatabase().execute(QStringLiteral("PRAGMA query_only = 1"));

    EXPECT_EQ(test::errorNumberOf([] { prepareGeneration(); }), DbErrorNumber::ReadOnly);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace sorteval
