/*
 * Checks that ValidoPresentacion refuses a filing while some subject in Obligados has no row in
 * Comisiones for the session's informant and year, and that it writes a row to tblErrores for each
 * such subject. The tests fill the local database, run the check and read the error table back. No
 * box may be recorded, since the outcome comes through the result, the table or an exception. The
 * last test reads the CUIT back out of an error text.
 */
#include "rules/mdlValidaciones.h"
#include "rules/tblErrores.h"

#include "data/Connections.h"
#include "session/SessionContext.h"
#include "support/DbErrors.h"
#include "support/RecordingInteraction.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace sorteval;

namespace {

// The text ends in a space because the check appends the agent's CUIT with dashes: 27111111117
// becomes 27-11111111-7.
const QString SinDetalle =
    QStringLiteral("No existen detalle de comisiones abonadas para la CUIT Agente de Lotería ");

class ValidoPresentacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The filter repeats as text the values of informante and anio below; change one and the
        // others must follow, or the rows inserted would fall outside the period checked.
        session().PeriodYear = QStringLiteral("2024");
        session().PeriodFilter = QStringLiteral("CUIT = 30712345671 And Periodo = '2024'");
    }

    static void agregoObligado(double cuit, const QString& anio, double agente) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento) "
                           "VALUES (?, ?, ?)"),
            {cuit, anio, agente});
    }
    static void agregoComision(double cuit, const QString& anio, double agente) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                           "CodigoJuego, Importe) VALUES (?, ?, '03', ?, 5, 100.5)"),
            {cuit, anio, agente});
    }

    static std::vector<std::pair<double, QString>> filasDeErrores() {
        std::vector<std::pair<double, QString>> filas;
        Query q =
            LocalDatabase().query(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores"));
        while (q.next())
            filas.emplace_back(q.value(0).toDouble(), q.value(1).toString());
        return filas;
    }

    test::TestInstallation installation;
    test::RecordingInteraction interaction;
    // Eleven digits are far below 2^53, so a double holds a CUIT exactly.
    const double informante = 30712345671.0;
    const QString anio = QStringLiteral("2024");
};

} // namespace

// Commissions of the same agent in another year, or paid by another informant, do not count.
TEST_F(ValidoPresentacionTest, ListsEverySubjectOfThePeriodWithoutCommissions) {
    // A leftover row with number 5: the exact comparison below fails unless the check clears the
    // table before it writes.
    GraboError(5, QStringLiteral("de la corrida anterior"));
    agregoObligado(informante, anio, 27111111117.0);
    agregoObligado(informante, anio, 20333333334.0);
    agregoObligado(informante, anio, 20123456786.0);
    // This subject belongs to 2023 only and has no commissions, so it would be listed if the year
    // were ignored.
    agregoObligado(informante, QStringLiteral("2023"), 20444444445.0);
    agregoComision(informante, anio, 20333333334.0);
    agregoComision(informante, QStringLiteral("2023"), 27111111117.0);
    agregoComision(30700000010.0, anio, 20123456786.0);
    // A commission that names no agent hides no one.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                           "NumeroDocumento, CodigoJuego, Importe) VALUES "
                                           "(30712345671, '2024', '03', NULL, 5, 1)"));

    EXPECT_FALSE(ValidoPresentacion());
    // Of the three subjects of 2024 only 20333333334 has a commission that counts. The other two
    // are expected in the order they were inserted, which filasDeErrores does not sort, and with
    // record number 0.
    const std::vector<std::pair<double, QString>> esperadas = {
        {0, SinDetalle + QStringLiteral("27-11111111-7")},
        {0, SinDetalle + QStringLiteral("20-12345678-6")},
    };
    EXPECT_EQ(filasDeErrores(), esperadas);
    EXPECT_TRUE(interaction.boxes().isEmpty());
}

TEST_F(ValidoPresentacionTest, PassesAndLeavesTheTableEmptyWhenEverySubjectHasCommissions) {
    agregoObligado(informante, anio, 27111111117.0);
    agregoObligado(informante, anio, 20333333334.0);
    agregoComision(informante, anio, 27111111117.0);
    agregoComision(informante, anio, 27111111117.0);
    agregoComision(informante, anio, 20333333334.0);
    // Without the table at the start, the check has to create it even though it finds nothing to
    // write.
    LocalDatabase().execute(QStringLiteral("DROP TABLE IF EXISTS tblErrores"));

    EXPECT_TRUE(ValidoPresentacion());
    EXPECT_TRUE(LocalDatabase().tableExists(QStringLiteral("tblErrores")));
    EXPECT_TRUE(filasDeErrores().empty());
    EXPECT_TRUE(interaction.boxes().isEmpty());
}

// A check that could not run must not let the filing be written, nor pass for errors in the
// data: the engine's failure reaches the caller, and no box is shown twice.
TEST_F(ValidoPresentacionTest, ADatabaseFailureReachesTheCallerWithoutABox) {
    agregoObligado(informante, anio, 27111111117.0);
    LocalDatabase().execute(QStringLiteral("DROP TABLE Comisiones"));

    EXPECT_EQ(test::errorNumberOf([] { ValidoPresentacion(); }), DbErrorNumber::TableNotFound);
    EXPECT_TRUE(interaction.boxes().isEmpty());
}

TEST(cuitWithoutCommissions, NamesTheAgentOnlyOfTheRowsTheCheckWrites) {
    // The dashes are dropped from a well-formed number, so 20-11111111-2 gives 20111111112; with
    // seven digits in the middle instead of eight, or with another text, the answer is empty.
    const std::pair<const char*, const char*> casos[] = {
        {"No existen detalle de comisiones abonadas para la CUIT Agente de Lotería 20-11111111-2",
         "20111111112"},
        // A subject stored without a document.
        {"No existen detalle de comisiones abonadas para la CUIT Agente de Lotería ", ""},
        {"EL CAMPO CUIT AGENTE DE LOTERIA ES INVÁLIDO", ""},
        {"No existen detalle de comisiones abonadas para la CUIT Agente de Lotería 20-1111111-2",
         ""},
    };
    for (const auto& [texto, cuit] : casos)
        EXPECT_EQ(sorteval::cuitWithoutCommissions(QString::fromUtf8(texto)),
                  QString::fromUtf8(cuit))
            << texto;
}
