/*
 * Tests the upkeep of the local database on a test installation: emptying the work tables, undoing
 * a step that changed many rows, and leaving rows and kept copies alone when a step is refused or
 * fails. The two undo tests run a table of steps over one database and compare the stored data
 * before and after each, so every round has to hand the next one the data it started with.
 */
#include "app/Maintenance.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "data/InstanceLock.h"
#include "entry/Comisiones.h"
#include "entry/Obligados.h"
#include "periods/Periods.h"
#include "platform/Clock.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"
#include "support/RecordingInteraction.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace sorteval;
using sorteval::test::FilasDe;
using sorteval::test::TestInstallation;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts from an installation object of
// its own.
class MaintenanceTest : public ::testing::Test {
protected:
    TestInstallation installation;
};

// Name and province are fixed, so the cases built on this entry differ in the CUIT alone.
SubjectEntry agencyWithCuit(const QString& cuit) {
    SubjectEntry subject;
    subject.Cuit = cuit;
    subject.Denominacion = QStringLiteral("AGENCIA 3");
    subject.Provincia = QStringLiteral("02");
    return subject;
}

// Every file of the folder of the automatic copies: the copies and their steps' names.
QStringList undoFolderOf(const TestInstallation& installation) {
    // Sorted by name, so that two listings can be compared as plain lists.
    return QDir(installation.appFolder() + UndoCopiesFolder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// A missing table must neither raise an error nor end the work early: in the second case
// tmpObligados is absent, yet the other two must still be emptied.
TEST_F(MaintenanceTest, EmptiesTheWorkTablesThereAreAndPassesOverTheMissingOnes) {
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("tmpComisiones"), QStringLiteral("tblErrores")},
        {QStringLiteral("tmpObligados"), QStringLiteral("tmpComisiones"),
         QStringLiteral("tblErrores")},
    };
    // This row is copied into each table made below, so a later count of 0 proves that the table
    // was emptied and not that it was empty from the start.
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
            // Dropped so that the next case starts with none of the work tables and its CREATE
            // TABLE does not meet an existing name.
            LocalDatabase().execute(QStringLiteral("DROP TABLE ") + table);
        }
        // The source table has to keep its row: only the work tables may lose theirs.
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
    // Held through all the rounds, because undoLastStep() is given this lock each time.
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(installation.appFolder() + LocalDatabaseFile),
              InstanceLock::Result::Held);
    // Pairs the name the kept copy must carry, compared letter by letter, with the action that
    // makes the copy. The names contain the year and CUIT of the test data, so they change
    // together with it.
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
             // The first argument is the CUIT the subject has now, the entry carries the new one;
             // as the two differ, this is a CUIT change and not a plain edit.
             ASSERT_EQ(PeriodSubjects()
                           .modify(QStringLiteral("20100000003"),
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
                                    .Provincia = QStringLiteral("02")})
                           .result,
                       PeriodSubjects::Result::Stored);
         }},
    };
    // The rounds depend on each other: the first deletes the period 2024, and the second can
    // remove its subjects only because the first was undone.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step.toStdString());
        const QStringList before = test::DatosGuardados();
        s.take();
        // Without this check, a step that did nothing would pass the final comparison as well.
        ASSERT_NE(test::DatosGuardados(), before);
        const std::optional<UndoCopy> kept = lastUndoCopy(installation.appFolder());
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->step, s.step);

        // The refusal is tried first. It gives no backup and must leave the copy in place, since
        // the same `kept` is then asked about again with Yes.
        ui.scriptReplies({Reply::No});
        EXPECT_FALSE(chooseUndo(*kept).backup);
        EXPECT_EQ(ui.last().defaultReply, Reply::No);
        ui.scriptReplies({Reply::Yes});
        RestoreChoice choice = chooseUndo(*kept);
        ASSERT_TRUE(choice.backup);
        // The question must open with the text of the undo command and a colon, so the user sees
        // the same step named in both.
        EXPECT_TRUE(ui.last().text.startsWith(undoCommandText(kept) + u':'))
            << ui.last().text.toStdString();
        undoLastStep(lock, *choice.backup, *kept);
        choice.backup.reset();
        // The undo puts another file under the database's name, so the database is opened again
        // before its rows are compared.
        reopenLocalDatabase();
        EXPECT_EQ(test::DatosGuardados(), before);
        // The undo uses up its copy and leaves none of its own, so what lastUndoCopy() finds in
        // the next round can only come from that round's step.
        EXPECT_FALSE(lastUndoCopy(installation.appFolder())) << "the copy brought back stays";
    }
}

// A step refused or failed after its copy was made is not one to undo: the kept copies stay as
// they were, none pushed out, and the rows too.
TEST_F(MaintenanceTest, AStepNotTakenLeavesTheKeptCopiesAsTheyWere) {
    test::LlenoVariosPeriodos();
    ASSERT_FALSE(publishStoredPeriod(LocalDatabase(), QStringLiteral("2024")));
    InstanceLock lock;
    ASSERT_EQ(lock.acquire(installation.appFolder() + LocalDatabaseFile),
              InstanceLock::Result::Held);
    // Agent 5 is gone from the period, its commissions left.
    LocalDatabase().execute(QStringLiteral(
        "DELETE FROM Obligados WHERE Periodo = '2024' AND NumeroDocumento = 20100000005"));
    // Only the last case uses this backup. It is taken here, before a case has put its triggers in
    // place.
    const QString backup = backUpDatabase(LocalDatabase(), installation.root(),
                                          session().informantCuitDigits(), sorteval::clock().now());
    // Fills the kept copies up to their limit: one more would push out "Paso 1", and the folder
    // listing would show it.
    for (int step = 1; step <= KeptUndoCopies; ++step)
        keepUndoCopy(LocalDatabase(), QStringLiteral("Paso %1").arg(step));
    // A commission that cannot be deleted or moved makes each step fail once its copy is made.
    const auto refusingCommissions = [] {
        // RAISE(ABORT) makes SQLite undo the statement and report an error, which the cases expect
        // as a DbError. A TEMP trigger belongs to the connection and is not written to the
        // database file, so copies of the file do not carry it.
        LocalDatabase().execute(QStringLiteral(
            "CREATE TEMP TRIGGER sinBorrar BEFORE DELETE ON Comisiones BEGIN SELECT RAISE(ABORT, "
            "'no'); END"));
        // The deletions are stopped by the trigger above; this one stops the CUIT change, which
        // updates the commissions.
        LocalDatabase().execute(QStringLiteral(
            "CREATE TEMP TRIGGER sinMover BEFORE UPDATE ON Comisiones BEGIN SELECT RAISE(ABORT, "
            "'no'); END"));
    };
    const struct {
        const char* what;
        std::function<void()> take;
    } steps[] = {
        {"a CUIT change to a CUIT of the period",
         [] {
             // This refusal comes back as a result, without an exception: 20100000004 is already a
             // subject of the period.
             EXPECT_EQ(PeriodSubjects()
                           .modify(QStringLiteral("20100000003"),
                                   agencyWithCuit(QStringLiteral("20100000004")))
                           .result,
                       PeriodSubjects::Result::Existing);
         }},
        {"a CUIT change of an agent gone from the period, its commissions left",
         [] {
             EXPECT_EQ(PeriodSubjects()
                           .modify(QStringLiteral("20100000005"),
                                   agencyWithCuit(QStringLiteral("27400000021")))
                           .result,
                       PeriodSubjects::Result::Missing);
         }},
        {"a CUIT change whose commissions cannot move",
         [&] {
             // The triggers are made inside the step, after the loop has read the rows of before,
             // and the loop drops them afterwards, so the next case can create them under the same
             // names.
             refusingCommissions();
             EXPECT_THROW(PeriodSubjects()
                              .modify(QStringLiteral("20100000003"),
                                      agencyWithCuit(QStringLiteral("27400000021")))
                              .result,
                          DbError);
         }},
        {"deleting every subject",
         [&] {
             refusingCommissions();
             EXPECT_THROW(PeriodSubjects().removeAll(), DbError);
         }},
        {"deleting an agent's commissions",
         [&] {
             refusingCommissions();
             EXPECT_THROW(SubjectCommissions(QStringLiteral("20100000003")).removeAll(), DbError);
         }},
        {"deleting the period",
         [&] {
             refusingCommissions();
             EXPECT_THROW(
                 static_cast<void>(deletePeriod(LocalDatabase(), session().informantCuitDigits(),
                                                QStringLiteral("2024"))),
                 DbError);
         }},
        {"a restore that cannot keep the current file aside",
         [&] {
             // A folder stands where the current file would be kept.
             const QString kept = installation.appFolder() + KeptBeforeRestoreFile;
             // The inner folder matters: a folder that is not empty can be neither replaced by
             // renaming a file over it nor removed as an empty one.
             ASSERT_TRUE(QDir().mkpath(kept + QStringLiteral("/ocupado")));
             {
                 // The block ends the life of `checked`, and with it the backup's database, before
                 // the folder is cleared and the local database opened again.
                 CheckedBackup checked = openBackupToRestore(backup, session().InformantCuit);
                 EXPECT_THROW(restoreBackup(lock, checked.db), DbError);
             }
             QDir(kept).removeRecursively();
             // The loop uses LocalDatabase() right after the step, so it must be open whatever the
             // failed restore did with it.
             reopenLocalDatabase();
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const QStringList copies = undoFolderOf(installation);
        // Each kept copy has two files, the copy and its step's name, so every round must start
        // with the folder full.
        ASSERT_EQ(copies.size(), 2 * KeptUndoCopies);
        const QStringList before = test::DatosGuardados();
        s.take();
        // IF EXISTS, because the cases that do not call refusingCommissions() have no trigger to
        // drop.
        LocalDatabase().execute(QStringLiteral("DROP TRIGGER IF EXISTS sinBorrar"));
        LocalDatabase().execute(QStringLiteral("DROP TRIGGER IF EXISTS sinMover"));
        EXPECT_EQ(test::DatosGuardados(), before);
        // Equal listings show that no file name was added or lost; the check after it makes sure
        // that the newest step is still the last "Paso".
        EXPECT_EQ(undoFolderOf(installation), copies);
        EXPECT_EQ(lastUndoCopy(installation.appFolder())->step,
                  QStringLiteral("Paso %1").arg(KeptUndoCopies));
    }
}
