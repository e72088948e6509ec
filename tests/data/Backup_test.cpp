/*
 * Checks the round trip of a backup: the local database goes to a dated file, that file passes the
 * checks of a restore, and its rows come back in place of the database, with the replaced file
 * kept beside it. The fixture gives each test its own installation filled with several periods,
 * and the tests compare stored rows through DatosGuardados or raw bytes through bytesOf.
 * LocalDatabase() is shared state: it is closed before a restore over its file and assigned again
 * from AbroBase afterwards. Refusals arrive as DbError, checked by number and by text.
 */
#include "data/Backup.h"

#include "app/session/FileNames.h"
#include "app/session/SessionContext.h"
#include "data/Connections.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "support/Archivos.h"
#include "support/PeriodoDePrueba.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::bytesOf;
using sorteval::test::DatosGuardados;
using sorteval::test::TestInstallation;

namespace {

// The name of a backup goes down to the minute, so 14:05:59 must give 1405; the 59 seconds would
// show a rounding up to 1406.
const QDateTime Made(QDate(2026, 12, 30), QTime(14, 5, 59));

class BackupTest : public ::testing::Test {
protected:
    TestInstallation installation;
    // Ends in a slash because the tests append file names to it directly.
    QString folder() const { return QDir(installation.root()).filePath(QStringLiteral("copias/")); }
    QString base() const { return installation.appFolder() + LocalDatabaseFile; }
    QString kept() const { return installation.appFolder() + KeptBeforeRestoreFile; }
    QString restoring() const { return installation.appFolder() + RestoredCopyFile; }

    BackupTest() {
        test::LlenoVariosPeriodos();
        QDir().mkpath(folder());
    }

    // Passes the same moment each time, so two calls within a test ask for the same file name.
    QString backUp() {
        return backUpDatabase(LocalDatabase(), folder(), session().informantCuitDigits(), Made);
    }
};

} // namespace

TEST_F(BackupTest, ABackupRestoredGivesBackEveryPeriod) {
    const QStringList saved = DatosGuardados();
    const QString path = backUp();
    EXPECT_EQ(path, folder() + QStringLiteral("DALMOR-30712345671-20261230-1405.MDB"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

    // Two changes after the backup, so that the restored rows can be told from those of the
    // database being replaced.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera WHERE Periodo = '2022'"));
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE MesPago = '03'"));
    const QStringList changed = DatosGuardados();
    LocalDatabase().close();
    const QByteArray current = bytesOf(base());

    Database backup = openBackupToRestore(path, session().InformantCuit);
    bool untouchedBeforeTheRename = false;
    // The callback runs once the copy exists and before it takes the database's name. It records
    // what it sees in a flag, which is checked after the restore returns.
    restoreDatabaseFile(backup, base(), [&](const QString& copy) {
        untouchedBeforeTheRename =
            copy == restoring() && QFileInfo::exists(copy) && bytesOf(base()) == current;
    });
    EXPECT_TRUE(untouchedBeforeTheRename);
    EXPECT_FALSE(QFileInfo::exists(restoring()));
    EXPECT_EQ(bytesOf(kept()), current);

    LocalDatabase() = AbroBase(base());
    EXPECT_EQ(DatosGuardados(), saved);
    LocalDatabase() = AbroBase(kept());
    EXPECT_EQ(DatosGuardados(), changed);
}

// Backups the program wrote on Debian 12 (SQLCipher 3.4.1) and on Debian 13 (SQLCipher 4.6.1)
// from fixtures/backup-tables: whichever engine this build has, each passes the restore's
// checks, is restored, takes a new row and is backed up again.
TEST_F(BackupTest, ABackupWrittenByEitherEngineIsRestoredWrittenAndBackedUpAgain) {
    // Counts the passes: the new backups are made at 14:06:59 and 14:07:59, so their names end in
    // 1406 and 1407 and do not collide in the one folder.
    int minutes = 0;
    for (const char* name : {"backup-sqlcipher-3.4.1.MDB", "backup-sqlcipher-4.6.1.MDB"}) {
        SCOPED_TRACE(name);
        const QString copy = folder() + QLatin1String(name);
        // The restore works on a copy, which leaves the fixture in the source tree as it is.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/data/fixtures/") +
                                    QLatin1String(name),
                                copy));
        Database backup = openBackupToRestore(copy, session().InformantCuit);
        LocalDatabase().close();
        restoreDatabaseFile(backup, base(), [](const QString&) {});

        LocalDatabase() = AbroBase(base());
        // The order makes the first row a definite one, and its Ñ shows that the text kept its
        // encoding.
        EXPECT_EQ(LocalDatabase()
                      .scalar(QStringLiteral("SELECT Denominacion FROM Obligados ORDER BY "
                                             "NumeroDocumento"))
                      .toString(),
                  QStringLiteral("AGENCIA MUÑOZ"));
        test::InsertoComision(QStringLiteral("2024"), QStringLiteral("27234567891"),
                              QStringLiteral("03"), 2, 45.5);
        const QString again =
            backUpDatabase(LocalDatabase(), folder(), session().informantCuitDigits(),
                           Made.addSecs(60 * ++minutes));
        Database written = openBackupToRestore(again, session().InformantCuit);
        // The first three amounts, 2800.35 together, come from the fixture; 45.5 is the row
        // inserted after the restore.
        EXPECT_EQ(written.scalar(QStringLiteral("SELECT Sum(Importe) FROM Comisiones")).toDouble(),
                  1500.25 + 320.10 + 980.00 + 45.5);
    }
}

TEST_F(BackupTest, ABackupOfTheSameNameIsLeftAlone) {
    const QString path = backUp();
    const QByteArray first = bytesOf(path);
    // Emptying Cabecera gives the second backup other contents, so an overwrite would change the
    // bytes compared below.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera"));
    try {
        backUp();
        ADD_FAILURE() << "wrote over an earlier backup";
    } catch (const DbError& failure) {
        EXPECT_EQ(failure.number(), DbErrorNumber::DatabaseExists);
        EXPECT_EQ(failure.description(),
                  QStringLiteral("Ya existe la copia de seguridad '%1'.").arg(path));
    }
    EXPECT_EQ(bytesOf(path), first);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
}

// A run killed while it exported leaves its half copy; the next one of that minute replaces it.
TEST_F(BackupTest, AHalfCopyLeftByAKilledRunGivesWayToTheNextBackup) {
    const QString path = folder() + backupFileName(session().informantCuitDigits(), Made);
    // The result tests false when the write succeeded, hence ASSERT_FALSE.
    ASSERT_FALSE(writeFileAtomically(path + QStringLiteral(".part"), QByteArray(5000, 'x')));
    EXPECT_EQ(backUp(), path);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    EXPECT_NO_THROW(openBackupToRestore(path, session().InformantCuit));
}

TEST_F(BackupTest, EachSpoiledCopyIsRefusedWithItsReason) {
    const QString path = backUp();
    const QByteArray sound = bytesOf(path);
    for (const test::CopiaEstropeada& copia : test::CopiasEstropeadas()) {
        SCOPED_TRACE(copia.what);
        // Each pass starts again from the sound bytes, so one spoiled copy does not carry its
        // damage into the next.
        ASSERT_FALSE(writeFileAtomically(path, sound));
        copia.spoil(path);
        try {
            openBackupToRestore(path, session().InformantCuit);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& refusal) {
            EXPECT_EQ(refusal.number(), copia.number);
            EXPECT_TRUE(refusal.description().startsWith(
                QStringLiteral("La copia '%1' no se puede restaurar: ").arg(path)));
            EXPECT_TRUE(refusal.description().contains(copia.reason))
                << refusal.description().toStdString();
            // The path stands in the opening words already; a reason that quoted it again would
            // make the count 2.
            EXPECT_EQ(refusal.description().count(path), 1) << refusal.description().toStdString();
            // One sentence, whatever the reason's source.
            EXPECT_TRUE(refusal.description().endsWith(u'.') &&
                        !refusal.description().endsWith(QLatin1String("..")))
                << refusal.description().toStdString();
        }
    }
}

TEST_F(BackupTest, AFailureBeforeTheRenameLeavesTheDatabaseAndNoCopy) {
    const QString path = backUp();
    LocalDatabase().close();
    const QByteArray current = bytesOf(base());
    Database backup = openBackupToRestore(path, session().InformantCuit);
    EXPECT_THROW(restoreDatabaseFile(backup, base(),
                                     [](const QString&) {
                                         // An exception from the callback must reach the caller
                                         // after the restore has removed its own copy.
                                         throw DbError(DbErrorNumber::CannotOpen,
                                                       QStringLiteral("sin bloqueo"));
                                     }),
                 DbError);
    EXPECT_EQ(bytesOf(base()), current);
    EXPECT_FALSE(QFileInfo::exists(restoring()));
}
