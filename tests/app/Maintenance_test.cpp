#include "app/Maintenance.h"

#include "data/Connections.h"
#include "support/PeriodoDePrueba.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::FilasDe;
using sorteval::test::TestInstallation;

namespace {

class MaintenanceTest : public ::testing::Test {
protected:
    TestInstallation installation;
};

} // namespace

TEST_F(MaintenanceTest, EmptiesTheWorkTablesThereAreAndPassesOverTheMissingOnes) {
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("tmpComisiones"), QStringLiteral("tblErrores")},
        {QStringLiteral("tmpObligados"), QStringLiteral("tmpComisiones"),
         QStringLiteral("tblErrores")},
    };
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo) VALUES (1, "
                                           "'2024')"));
    for (const QStringList& made : cases) {
        for (const QString& table : made)
            LocalDatabase().execute(
                QStringLiteral("CREATE TABLE %1 AS SELECT * FROM Obligados").arg(table));
        ASSERT_NO_THROW(emptyWorkTables(LocalDatabase())) << made.join(u' ').toStdString();
        for (const QString& table : made) {
            EXPECT_EQ(FilasDe(QStringLiteral("SELECT Count(*) FROM ") + table),
                      QStringList{QStringLiteral("0")})
                << table.toStdString();
            LocalDatabase().execute(QStringLiteral("DROP TABLE ") + table);
        }
        EXPECT_EQ(FilasDe(QStringLiteral("SELECT Count(*) FROM Obligados")),
                  QStringList{QStringLiteral("1")});
    }
}
