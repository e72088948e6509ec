/*
 * Checks how a period's rows become the working table that a listing's report reads.
 * listingSettings gives the titles, report and table for a kind of listing; periodHasRows and
 * ListingTable take these settings with the session's period filter, so EligoPeriodo has to run
 * before either. ListingTable can hand out its count and first rows early, and makes the table on
 * complete or on a read further down. The tests insert rows out of order and compare the table by
 * rowid, the order in which it was filled.
 */
#include "reports/Listings.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "reports/ListingTable.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// The row goes under the session's current informant, so the period must be chosen before the
// insert; anio may differ from that period to make a row the filter has to leave out.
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
    // The year goes into the report's title alone; pTitulo has none.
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
    // Inserted against the order of their CUIT numbers, so PRIMERO can come first only by sorting.
    // The 2023 row has the lowest number and would lead the list if the filter let it through.
    InsertoObligado(QStringLiteral("2024"), 27222222223, QStringLiteral("SEGUNDO"));
    InsertoObligado(QStringLiteral("2024"), 20111111112, QStringLiteral("PRIMERO"));
    InsertoObligado(QStringLiteral("2023"), 20000000001, QStringLiteral("DE OTRO AÑO"));
    // This leftover has no Periodo column: rows added to it, instead of to a new table, could not
    // answer the query below.
    LocalDatabase().execute(QStringLiteral("CREATE TABLE tmpObligados (Denominacion Text(30))"));
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO tmpObligados VALUES ('DE UNA IMPORTACION')"));

    EXPECT_TRUE(periodHasRows(LocalDatabase(), listado, session().PeriodFilter));
    ListingTable(LocalDatabase(), listado, session().PeriodFilter).complete();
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
    // Codes sort by their three digits, 005 before 012; as bare text 12 would come before 5.
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20111111112"), QStringLiteral("202401"),
                    5, 30);
    InsertoComision(QStringLiteral("2024"), QStringLiteral("20000000001"), QStringLiteral("202403"),
                    7, 40);
    // The second pass meets the table of the first and must replace it, or the four rows would
    // appear twice.
    for (int run = 0; run < 2; ++run)
        ListingTable(LocalDatabase(), listado, session().PeriodFilter).complete();
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT Format(NumeroDocumento, '00000000000'), MesPago, "
                                     "CodigoJuego FROM tmpComisiones ORDER BY rowid")),
              (QStringList{"20000000001 202403 7", "20111111112 202401 5", "20111111112 202401 12",
                           "20111111112 202402 1"}));
}

namespace {

// The period's commissions as the listing orders them, by the engine.
QStringList inListingOrder() {
    // Taken straight from Comisiones, so the expected order does not depend on the class under
    // test.
    return FilasDe(QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego, Importe FROM "
                                  "Comisiones WHERE ") +
                   session().PeriodFilter +
                   QStringLiteral(" ORDER BY NumeroDocumento, MesPago, printf('%03d', "
                                  "CodigoJuego)"));
}

// What another connection (the report engine's) finds in the working table, in its order.
QStringList seenFromOutside() {
    // Opened anew at each call; a separate connection sees committed work alone, which shows
    // whether the table has really been replaced.
    Database other = AbroBase(session().AppFolder + LocalDatabaseFile);
    return FilasDe(other, QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego, Importe "
                                         "FROM tmpComisiones ORDER BY rowid"));
}

} // namespace

// The count and the first rows come at once from one pass over the keys, in the listing's
// order; the table is the engine's ordered copy, made when rows beyond the first are read (or
// asked for), in one unit of work: a failure leaves the table there was.
TEST(ListingTable, GivesItsCountAndFirstRowsBeforeTheTableIsMadeAsTheEngineOrdersIt) {
    TestInstallation inst;
    EligoPeriodo(QStringLiteral("2024"));
    // 7919 and 300 share no factor, so each block of 300 rows covers 300 agents once, in scattered
    // order. Rows 0, 300, 600, 900 and 1200 fall to agent 20000000000 and month 01 with codes 1 to
    // 5: no key repeats, and the expected order has no ties.
    for (int i = 0; i < 1500; ++i)
        InsertoComision(QStringLiteral("2024"), QString::number(20000000000LL + (i * 7919) % 300),
                        QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')), 1 + i / 300,
                        i / 100.0);
    InsertoComision(QStringLiteral("2023"), QStringLiteral("20000000001"), QStringLiteral("01"), 1,
                    5);
    // An earlier table with a single 2023 row, by which the old content can be told from the new.
    LocalDatabase().execute(QStringLiteral("CREATE TABLE tmpComisiones AS SELECT * FROM "
                                           "Comisiones WHERE Periodo = '2023'"));
    const QStringList before = seenFromOutside();
    ASSERT_EQ(before.size(), 1);
    const QStringList expected = inListingOrder();
    ASSERT_EQ(expected.size(), 1500);
    const ListingSettings listado =
        listingSettings(ListingKind::Comisiones, QStringLiteral("2024"));

    ListingTable tabla(LocalDatabase(), listado, session().PeriodFilter);
    EXPECT_EQ(tabla.table(), QStringLiteral("tmpComisiones"));
    EXPECT_EQ(tabla.count(), 1500);
    const std::vector<int> columns =
        tabla.columnsOf({QStringLiteral("numerodocumento"), QStringLiteral("MesPago"),
                         QStringLiteral("CodigoJuego"), QStringLiteral("Importe")});
    EXPECT_THROW(tabla.columnsOf({QStringLiteral("Nada")}), DbError);
    const auto read = [&](qint64 first, qint64 count) {
        QStringList rows;
        tabla.read(first, count, columns, [&rows](const QVariantList& values) {
            QStringList cells;
            for (const QVariant& value : values)
                cells << value.toString();
            rows << cells.join(u' ');
        });
        return rows;
    };
    EXPECT_EQ(read(0, ListingTable::KeptRows), expected.mid(0, ListingTable::KeptRows));
    EXPECT_FALSE(tabla.isComplete());
    EXPECT_EQ(seenFromOutside(), before);
    // Six rows from those kept and six beyond them: the read has to make the table on the way and
    // join both parts without a gap or a repeat.
    EXPECT_EQ(read(ListingTable::KeptRows - 6, 12), expected.mid(ListingTable::KeptRows - 6, 12));
    EXPECT_TRUE(tabla.isComplete());
    // Fifty are asked for and ten exist; the read stops at the end of the rows.
    EXPECT_EQ(read(1490, 50), expected.mid(1490));
    EXPECT_EQ(seenFromOutside(), expected);
    // The old copy was dropped without overwriting its pages; the setting is back.
    EXPECT_EQ(LocalDatabase().scalar(QStringLiteral("PRAGMA secure_delete")).toInt(), 1);

    ListingTable otra(LocalDatabase(), listado, session().PeriodFilter);
    // The constructor of otra has already read its keys, so taking Comisiones away now makes the
    // copy fail.
    LocalDatabase().execute(QStringLiteral("ALTER TABLE Comisiones RENAME TO Apartada"));
    EXPECT_THROW(otra.complete(), DbError);
    EXPECT_FALSE(otra.isComplete());
    LocalDatabase().execute(QStringLiteral("ALTER TABLE Apartada RENAME TO Comisiones"));
    EXPECT_EQ(seenFromOutside(), expected);
}
