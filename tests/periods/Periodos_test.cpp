/*
 * Tests storing and deleting a period directly against the local database. One test makes a delete
 * fail halfway and expects the earlier deletes to be undone; the other runs GraboPeriodo against
 * one header with different generation dates. GraboPeriodo reports a refusal through its returned
 * optional, while a database failure in EliminoPeriodo arrives as a DbError.
 */
#include "periods/Periodos.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;

TEST(EliminoPeriodo, AFailureLeavesAllThreeTables) {
    test::TestInstallation installation;
    Database& db = LocalDatabase();
    db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, FechaGeneracion, "
                              "SinMovimientos) VALUES (30712345671, '2024', 0, '00000000', 'N')"));
    db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento) VALUES "
                              "(30712345671, '2024', 20123456786)"));
    // Without the commissions table the third delete fails after the first two ran.
    db.execute(QStringLiteral("DROP TABLE Comisiones"));

    const QString filter = FiltroPeriodo(QStringLiteral("30712345671"), QStringLiteral("2024"));
    EXPECT_THROW(EliminoPeriodo(db, filter), DbError);
    // A count of 1 here and below shows that the deletes already run were rolled back with the
    // failed one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Cabecera")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Obligados")).toInt(), 1);
}

TEST(GraboPeriodo, RectificationNeedsTheStoredSequenceGenerated) {
    test::TestInstallation installation;
    Database& db = LocalDatabase();
    // A header never generated may carry an empty or missing date as well as "00000000".
    struct Case {
        // A default QVariant is the missing date. It and the empty text give the same blank trace,
        // so a failure in either looks alike.
        QVariant date;
        bool refused;
    };
    const Case cases[] = {{QVariant(), true},
                          {QStringLiteral(""), true},
                          {QStringLiteral("00000000"), true},
                          {QStringLiteral("20250310"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        // Leaves one header per case, which the unfiltered SELECT below relies on.
        db.execute(QStringLiteral("DELETE FROM Cabecera"));
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                  "FechaGeneracion, SinMovimientos) VALUES (30712345671, '2024', "
                                  "0, ?, 'N')"),
                   {c.date});
        const auto refused =
            GraboPeriodo(db, {QStringLiteral("30712345671"), QStringLiteral("2024"), 1, false});
        EXPECT_EQ(refused.has_value(), c.refused);
        // Sequence 1 is asked for over a stored 0: accepted it replaces the 0, refused the 0 must
        // remain.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Secuencia FROM Cabecera")).toInt(),
                  c.refused ? 0 : 1);
    }
}
