#include "reports/Listings.h"

#include "data/Connections.h"
#include "session/SessionContext.h"

#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

void InsertoObligado(const QString& anio, double cuit, const QString& nombre) {
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                                           "Denominacion) VALUES (?, ?, ?, ?)"),
                            {session().InformantCuit, anio, cuit, nombre});
}

} // namespace

TEST(Listados, CaptionsHeadingsAndReportsOfBothListings) {
    const ListingSettings sujetos =
        listingSettings(ListingKind::SujetosInformados, QStringLiteral("2024"));
    EXPECT_EQ(sujetos.pReporte, QStringLiteral("Obligados.Rpt"));
    EXPECT_EQ(sujetos.pTitulo, QStringLiteral("Detalle de los Sujetos Informados"));
    EXPECT_EQ(sujetos.pTituloReporte,
              QStringLiteral("DETALLE DE LOS SUJETOS INFORMADOS DEL PERIODO 2024"));
    const ListingSettings comisiones =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));
    EXPECT_EQ(comisiones.pReporte, QStringLiteral("Comisiones.Rpt"));
    EXPECT_EQ(comisiones.pTitulo, QStringLiteral("Detalle de las Comisiones Abonadas"));
    EXPECT_EQ(comisiones.pTituloReporte,
              QStringLiteral("DETALLE DE LAS COMISIONES ABONADAS DEL PERIODO 2024"));
}

TEST(Listados, LeftoverWorkingTableIsReplacedByThePeriodsRowsInOrder) {
    TestInstallation inst;
    EligoPeriodo(QStringLiteral("2024"));
    const ListingSettings listado =
        listingSettings(ListingKind::SujetosInformados, QStringLiteral("2024"));
    EXPECT_FALSE(periodHasRows(LocalDatabase(), listado, session().PeriodFilter));
    InsertoObligado(QStringLiteral("2024"), 27222222223, QStringLiteral("SEGUNDO"));
    InsertoObligado(QStringLiteral("2024"), 20111111112, QStringLiteral("PRIMERO"));
    InsertoObligado(QStringLiteral("2023"), 20000000001, QStringLiteral("DE OTRO AÑO"));
    LocalDatabase().execute(QStringLiteral("CREATE TABLE tmpObligados (Denominacion Text(30))"));
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO tmpObligados VALUES ('DE UNA IMPORTACION')"));

    EXPECT_TRUE(periodHasRows(LocalDatabase(), listado, session().PeriodFilter));
    makeListingTable(LocalDatabase(), listado, session().PeriodFilter);
    EXPECT_EQ(
        FilasDe(QStringLiteral("SELECT Periodo, Denominacion FROM tmpObligados ORDER BY rowid")),
        (QStringList{"2024 PRIMERO", "2024 SEGUNDO"}));
}

TEST(Listados, CommissionsComeByAgentMonthAndGameCodeAsThreeDigits) {
    TestInstallation inst;
    EligoPeriodo(QStringLiteral("2024"));
    const ListingSettings listado =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));
    EXPECT_FALSE(periodHasRows(LocalDatabase(), listado, session().PeriodFilter));
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202402"),
                    1, 10);
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    12, 20);
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    5, 30);
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20000000001"), QStringLiteral("202403"),
                    7, 40);
    for (int run = 0; run < 2; ++run)
        makeListingTable(LocalDatabase(), listado, session().PeriodFilter);
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT Format(NumeroDocumento, '00000000000'), MesPago, "
                                     "CodigoJuego FROM tmpComisiones ORDER BY rowid")),
              (QStringList{"20000000001 202403 7", "20111111112 202401 5", "20111111112 202401 12",
                           "20111111112 202402 1"}));
}
