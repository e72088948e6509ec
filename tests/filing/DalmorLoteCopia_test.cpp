// dalmor-lote copiar-sujetos, run as the organiser's scripts run it.

#include "data/Connections.h"
#include "support/BatchRun.h"
#include "support/PeriodoDePrueba.h"
#include "support/TestInstallation.h"

#include <QFile>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

using test::BatchOutcome;

// The same number as the dashed --cuit argument in copy() and the literal in the INSERT of SetUp;
// the three must change together.
const double Informant = 30712345671.0;

// Each test gets its own installation, with the program copied into it, so the batch run works
// beside the data that the test prepares and then reads back. SetUp stores two complete agents in
// 2024 and leaves 2025 empty, ready to receive them.
class DalmorLoteCopiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QFile::copy does not overwrite and returns false on failure. A fatal failure here also
        // keeps the test body from running without the program.
        ASSERT_TRUE(
            QFile::copy(test::TestInstallation::demoAppFolder() + QStringLiteral("dalmor-lote"),
                        m_install.appFolder() + QStringLiteral("dalmor-lote")));
        // Both periods get a header, but 2025 gets no agents. 2023 is left without a header, which
        // the test of the unknown period needs.
        for (const char* year : {"2024", "2025"})
            test::InsertoCabecera(Informant, QLatin1String(year), 0, QStringLiteral("00000000"),
                                  QStringLiteral("N"));
        // The addresses are complete, so both agents pass the checks made before a copy; a test
        // that wants an error blanks a field afterwards.
        for (const double cuit : {20123456786.0, 20500000059.0})
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                               "NumeroDocumento, Calle, NroPuerta, CodigoPostal, Localidad, "
                               "Partido, Provincia) VALUES (30712345671, '2024', 'AGENCIA', ?, "
                               "'CALLE', '1', 'S2000ABC', 'ROSARIO', 'ROSARIO', 12)"),
                {cuit});
        // A commission in the source year, there to show that copying agents does not bring their
        // payments along.
        test::InsertoComision(QStringLiteral("2024"), QStringLiteral("20123456786"),
                              QStringLiteral("03"), 7, 10);
    }

    BatchOutcome copy(const char* desde, const char* periodo) {
        return test::runBatchCommand(m_install.appFolder() + QStringLiteral("dalmor-lote"),
                                     {QStringLiteral("copiar-sujetos"), QStringLiteral("--cuit"),
                                      QStringLiteral("30-71234567-1"), QStringLiteral("--desde"),
                                      QLatin1String(desde), QStringLiteral("--periodo"),
                                      QLatin1String(periodo)});
    }

    // Sorted by number, so that two years can be compared directly. The street is included to show
    // that more than the agent's number was copied.
    static QStringList agentsOf(const char* year) {
        return test::FilasDe(QStringLiteral("SELECT NumeroDocumento, Calle FROM Obligados WHERE "
                                            "Periodo = '%1' ORDER BY NumeroDocumento")
                                 .arg(QLatin1String(year)));
    }

    test::TestInstallation m_install;
};

TEST_F(DalmorLoteCopiaTest, CopiesTheAgentsOfAStoredPeriodAndSaysHowMany) {
    const BatchOutcome copied = copy("2024", "2025");
    EXPECT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_EQ(copied.out,
              QStringLiteral("2 sujetos informados copiados del período 2024 al 2025.\n"));
    EXPECT_EQ(agentsOf("2025"), agentsOf("2024"));
    EXPECT_EQ(
        test::FilasDe(QStringLiteral("SELECT count(*) FROM Comisiones WHERE Periodo = '2025'")),
        QStringList{QStringLiteral("0")});

    // Once the year has agents, a second copy is refused and changes nothing.
    const QStringList before = test::DatosGuardados();
    const BatchOutcome again = copy("2024", "2025");
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("El período 2025 ya tiene sujetos informados")))
        << again.err.toStdString();
    EXPECT_EQ(test::DatosGuardados(), before);
}

TEST_F(DalmorLoteCopiaTest, AgentsWithErrorsAreListedUnderTheirCuitAndNoneIsCopied) {
    // One agent is spoilt and the other stays correct: the empty 2025 below shows that the copy is
    // all or nothing.
    LocalDatabase().execute(
        QStringLiteral("UPDATE Obligados SET Calle = '' WHERE NumeroDocumento = 20500000059"));
    const BatchOutcome listed = copy("2024", "2025");
    EXPECT_EQ(listed.status, 1);
    // The list of errors goes to standard output, one line per error headed by the agent's number,
    // while refusals such as an unknown period go to standard error. The double blank belongs to
    // the expected text.
    EXPECT_EQ(listed.out, QStringLiteral("20500000059 EL CAMPO CALLE  DEBE SER INFORMADO\n"));
    EXPECT_TRUE(agentsOf("2025").isEmpty());
}

TEST_F(DalmorLoteCopiaTest, AnUnknownPeriodOrAMisuseIsNotACopy) {
    // Scripts can tell failures apart by status: 4 for a period that does not exist, 2 for a
    // malformed argument, and 1 when the stored data prevents the copy.
    const BatchOutcome unknown = copy("2023", "2025");
    EXPECT_EQ(unknown.status, 4);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("No existe el período 2023 del informante.")))
        << unknown.err.toStdString();
    const BatchOutcome misused = copy("2024", "25");
    EXPECT_EQ(misused.status, 2);
    EXPECT_TRUE(
        misused.err.contains(QStringLiteral("El período debe ser un año de cuatro dígitos.")))
        << misused.err.toStdString();
    EXPECT_TRUE(agentsOf("2025").isEmpty());
}

} // namespace
} // namespace sorteval
