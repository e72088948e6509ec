#include "app/Maintenance.h"

#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "entry/Comisiones.h"
#include "entry/Obligados.h"
#include "periods/Periods.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <functional>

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

// Each step that deletes or replaces many rows keeps the file first; "Deshacer" names it, asks
// the restore's question (default No) and brings the rows of before back, once.
TEST_F(MaintenanceTest, EachStepThatDeletesManyRowsIsUndoneThroughTheRestoresQuestion) {
    test::RecordingInteraction ui;
    test::LlenoVariosPeriodos();
    ASSERT_FALSE(publishStoredPeriod(LocalDatabase(), QStringLiteral("2024")));
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(installation.appFolder() + LocalDatabaseFile),
              InstanceLock::Result::Held);
    const struct {
        QString step;
        std::function<void()> take;
    } steps[] = {
        {QStringLiteral("Eliminar el período 2024"),
         [] {
             ASSERT_FALSE(deletePeriod(LocalDatabase(), session().informantCuitDigits(),
                                       QStringLiteral("2024")));
         }},
        {QStringLiteral("Eliminar Todos los sujetos informados de 2024"),
         [] { PeriodSubjects().removeAll(); }},
        {QStringLiteral("Eliminar Todas las comisiones de 20100000003 en 2024"),
         [] { SubjectCommissions(QStringLiteral("20100000003")).removeAll(); }},
        {QStringLiteral("Cambiar la CUIT 20100000003 por 27400000021 en 2024"),
         [] {
             ASSERT_EQ(PeriodSubjects().modify(QStringLiteral("20100000003"),
                                               {.Cuit = QStringLiteral("27400000021"),
                                                .Denominacion = QStringLiteral("AGENCIA 3"),
                                                .Calle = {},
                                                .NroPuerta = {},
                                                .Piso = {},
                                                .Dpto = {},
                                                .Sector = {},
                                                .Torre = {},
                                                .Manzana = {},
                                                .CodigoPostal = {},
                                                .Localidad = {},
                                                .Partido = {},
                                                .Provincia = QStringLiteral("02")}),
                       PeriodSubjects::Result::Stored);
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step.toStdString());
        const QStringList before = test::DatosGuardados();
        s.take();
        ASSERT_NE(test::DatosGuardados(), before);
        const std::optional<UndoCopy> kept = lastUndoCopy(installation.appFolder());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->step, s.step);

        ui.scriptReplies({Reply::No});
        EXPECT_FALSE(chooseUndo(*kept).backup);
        EXPECT_EQ(ui.last().defaultReply, Reply::No);
        ui.scriptReplies({Reply::Yes});
        RestoreChoice choice = chooseUndo(*kept);
        ASSERT_TRUE(choice.backup);
        EXPECT_TRUE(ui.last().text.startsWith(undoCommandText(kept) + u':'))
            << ui.last().text.toStdString();
        undoLastStep(lock, *choice.backup, *kept);
        choice.backup.reset();
        reopenLocalDatabase();
        EXPECT_EQ(test::DatosGuardados(), before);
        EXPECT_FALSE(lastUndoCopy(installation.appFolder())) << "the copy brought back stays";
    }
}
