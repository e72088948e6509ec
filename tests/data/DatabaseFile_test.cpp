/*
 * Tests the operations that put a rebuilt copy in place of the local database, compaction and
 * restore, and the backups a restore starts from. The copy is built under another name and a
 * callback runs before it is renamed; the tests look at the files or throw from there to prove
 * that the database is untouched until then. LocalDatabase() is shared: it is closed before its
 * file is replaced and assigned again from AbroBase to read the result, and a compaction also
 * needs the lock on the database held. Further tests plant foreign objects, damage files and fill
 * disks, and expect a DbError or the program's own tables alone.
 */
#include "data/DatabaseFile.h"

#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"
#include "support/Archivos.h"
#include "support/DbErrors.h"
#include "support/Faults.h"
#include "support/PeriodoDePrueba.h"
#include "support/Respaldos.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorteval;
using sorteval::test::bytesOf;
using sorteval::test::DatosGuardados;
using sorteval::test::errorNumberOf;
using sorteval::test::FilasDe;
using sorteval::test::TestInstallation;

namespace {

// A period of many subjects with twelve commission rows each, and a work table filled and
// emptied again, so the file holds free pages a compaction gives back.
void fillManyRows(int subjects) {
    Database& db = LocalDatabase();
    // One transaction for the whole filling: 2500 subjects make 2500 inserts in Obligados and
    // 30000 in Comisiones, which SQLite would otherwise commit one by one.
    Transaction unit(db);
    db.execute(QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', 0, '00000000', 'N')"),
               {session().InformantCuit});
    for (int i = 0; i < subjects; ++i) {
        // Eleven digits, as a CUIT has, and a different number for each subject; a double holds
        // integers of this size exactly.
        const double cuit = 20100000000.0 + i;
        db.execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                  "NumeroDocumento, Calle, Provincia) VALUES (?, '2024', ?, ?, "
                                  "'Calle Falsa', 2)"),
                   {session().InformantCuit, QStringLiteral("AGENCIA Nº %1").arg(i), cuit});
        // Months are written with two digits, '01' to '12'. The amount differs in each row:
        // subject 3 in month 2 gets 1234.5 + 3 + 0.02 = 1237.52, so rows exchanged or mixed up by
        // the copy would show in the comparison.
        for (int mes = 1; mes <= 12; ++mes)
            db.execute(QStringLiteral("INSERT INTO Comisiones VALUES (?, '2024', ?, ?, ?, ?)"),
                       {session().InformantCuit, QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')),
                        cuit, 100 + mes, 1234.5 + i + mes / 100.0});
    }
    db.execute(QStringLiteral("CREATE TABLE tmpComisiones AS SELECT * FROM Comisiones"));
    unit.commit();
    // Emptied after the commit, so the copied rows did reach the file and their pages stay in it
    // as free ones.
    db.execute(QStringLiteral("DELETE FROM tmpComisiones"));
}

// Holds the lock on the database for the whole test, as compactDatabaseFile demands of its caller.
// The lock is declared after the installation, so it is released first, while the installation
// still stands. Filling the database is left to each test.
class CompactionTest : public ::testing::Test {
protected:
    TestInstallation installation;
    InstanceLock lock;
    QString base() const { return installation.appFolder() + LocalDatabaseFile; }
    QString copy() const { return installation.appFolder() + CompactedCopyFile; }

    CompactionTest() { lock.acquire(base()); }
};

} // namespace

TEST_F(CompactionTest, CompactedFileKeepsEveryRowOfAPeriodOfManyRowsUnderTheSameKey) {
    fillManyRows(2500);
    const QStringList before = DatosGuardados();
    // Closed before the bytes are read, so that the file is at rest and the comparison with it
    // means something.
    LocalDatabase().close();
    bool baseUntouchedBeforeTheRename = false;
    const QByteArray original = bytesOf(base());
    // The callback gets the sizes while both files still exist, the last moment at which the copy
    // can be measured under its own name.
    const CompactedSizes sizes =
        compactDatabaseFile(lock, base(), copy(), [&](const CompactedSizes& made) {
            baseUntouchedBeforeTheRename =
                bytesOf(base()) == original && QFileInfo(copy()).size() == made.after;
        });
    EXPECT_TRUE(baseUntouchedBeforeTheRename);
    EXPECT_FALSE(QFileInfo::exists(copy()));
    // The sizes reported must be those of the real files: the first that of the database as it
    // was, the second that of the file now bearing its name.
    EXPECT_EQ(sizes.before, original.size());
    EXPECT_EQ(QFileInfo(base()).size(), sizes.after);
    // The emptied work table, a copy of the commissions, took nearly half the file.
    EXPECT_LT(sizes.after, sizes.before * 2 / 3);

    LocalDatabase() = AbroBase(base());
    EXPECT_EQ(DatosGuardados(), before);
    // 2500 subjects by twelve months.
    EXPECT_EQ(FilasDe(QStringLiteral("SELECT Count(*) FROM Comisiones")),
              QStringList{QStringLiteral("30000")});
    // The work tables are made again by their owners; the saved queries came made.
    EXPECT_FALSE(LocalDatabase().tableExists(QStringLiteral("tmpComisiones")));
    EXPECT_TRUE(LocalDatabase().tableExists(QStringLiteral("ConsultaTotal")));
    // The primary key and the sizes of the texts came along with the rows.
    EXPECT_EQ(errorNumberOf([] {
                  // Repeats the CUIT, the period and the 0 of the row stored by fillManyRows, so
                  // the insert has to collide with it.
                  LocalDatabase().execute(
                      QStringLiteral("INSERT INTO Cabecera VALUES (?, '2024', 0, '', 'N')"),
                      {session().InformantCuit});
              }),
              DbErrorNumber::DuplicateKey);
    EXPECT_EQ(errorNumberOf([] {
                  // '20245' is one character longer than a year, enough to overrun Periodo.
                  LocalDatabase().execute(
                      QStringLiteral("INSERT INTO Obligados (Periodo) VALUES ('20245')"));
              }),
              DbErrorNumber::FieldTooSmall);
    EXPECT_EQ(errorNumberOf([&] { Database::open(base(), QString()); }),
              DbErrorNumber::WrongPassword);
}

// DALMOR.MDB is never removed before the rename: a pp.cmp found by the holder of the lock was
// left by a run that was killed, and would otherwise refuse every later compaction.
TEST_F(CompactionTest, ACopyLeftByAKilledRunIsRemovedWithItsJournalAndTheCompactionGoesOn) {
    LocalDatabase().close();
    // SQLite takes a file of this name for the rollback journal of pp.cmp. Left in place, it could
    // be applied to the next copy made under that name, so it has to go together with the copy.
    const QString journal = copy() + QStringLiteral("-journal");
    for (const QString& leftover : {copy(), journal})
        ASSERT_FALSE(writeFileAtomically(leftover, "a half-written copy"));
    const QByteArray original = bytesOf(base());

    // A lock that was not acquired: the compaction must refuse before it touches anything, since
    // without the lock the copy found might belong to a run still at work.
    InstanceLock none;
    EXPECT_EQ(errorNumberOf([&] { compactDatabaseFile(none, base(), copy(), {}); }),
              DbErrorNumber::CannotOpen);
    EXPECT_EQ(bytesOf(copy()), QByteArray("a half-written copy")) << "removed without the lock";
    EXPECT_EQ(bytesOf(base()), original);

    // The same call with the lock held goes through, and an empty callback is accepted.
    ASSERT_NO_THROW(compactDatabaseFile(lock, base(), copy(), {}));
    EXPECT_FALSE(QFileInfo::exists(copy()));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_NE(test::inodeOf(base()), 0u);
    EXPECT_NO_THROW(AbroBase(base()).scalar(QStringLiteral("SELECT Count(*) FROM Cabecera")));
}

namespace {

// What anyone who knows the password, the same in every installation, can put in a file that
// then passes for a backup: triggers on the agents and the commissions that write elsewhere,
// a table and a view of their own, a CHECK that refuses later amounts, and the error table as
// a view.
void plantCode(Database& db) {
    // The order counts: Vista reads Espia, and Limitada can take the name of Comisiones only after
    // that table is dropped. The CHECK gets into Comisiones this way, in a table built with it
    // that first takes over the rows, so the amounts stored beforehand must be below 500 or the
    // INSERT itself fails. SELECT * also needs the columns in the same order in both tables.
    // Informados is the exception in the list: its row is expected to survive the copy.
    const char* const statements[] = {
        "CREATE TABLE Espia (dato)",
        "CREATE TRIGGER AlAgregar AFTER INSERT ON Obligados BEGIN INSERT INTO Espia VALUES "
        "(new.Denominacion); END",
        "CREATE TRIGGER AlCambiar AFTER UPDATE ON Comisiones BEGIN INSERT INTO Espia VALUES "
        "(new.Importe); END",
        "CREATE TRIGGER AlBorrar AFTER DELETE ON Comisiones BEGIN INSERT INTO Espia VALUES "
        "(old.Importe); END",
        "CREATE VIEW Vista AS SELECT * FROM Espia",
        "CREATE TABLE Limitada (CUIT Double, Periodo Text(4), MesPago Text(6), NumeroDocumento "
        "Double, CodigoJuego Double, Importe Double, CHECK (Importe < 500))",
        "INSERT INTO Limitada SELECT * FROM Comisiones",
        "DROP TABLE Comisiones",
        "ALTER TABLE Limitada RENAME TO Comisiones",
        "CREATE VIEW tblErrores AS SELECT 1 AS NREG_ERR, 'plantado' AS DESC_ERR",
        "CREATE TABLE Informados (CUIT Double, APYN_PRV TEXT(30), ACUM_PRV Double, CCOM_PRV "
        "Double)",
        "INSERT INTO Informados (CUIT, APYN_PRV) VALUES (20123456786, 'AGENCIA RECORDADA')",
    };
    for (const char* statement : statements)
        db.execute(QLatin1String(statement));
}

// Nothing in the file but the program's own tables, their index and its saved queries, the
// name memory with its row, and the rows of before; and the engine takes what the planted
// CHECK refused.
void expectOnlyTheProgramsOwn(const QString& path, const QStringList& saved) {
    Database db = AbroBase(path);
    QStringList objects;
    // Sorted by type and then by name in byte order, which puts verDB_EXE, with its small letter,
    // after the tables that begin with a capital.
    Query rows = db.query(
        QStringLiteral("SELECT type || ' ' || name FROM sqlite_master ORDER BY type, name"));
    while (rows.next())
        objects << rows.value(0).toString();
    // The comparison is with the full list, so Espia, Vista, tblErrores or a trigger left in the
    // file would make it fail. The index is the one SQLite itself creates for the primary key of
    // Cabecera.
    EXPECT_EQ(objects, (QStringList{"index sqlite_autoindex_Cabecera_1", "table Cabecera",
                                    "table Comisiones", "table Informados", "table Obligados",
                                    "table verDB_EXE", "view ConsultaComisiones",
                                    "view ConsultaObligagos", "view ConsultaTotal"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT APYN_PRV FROM Informados")).toString(),
              QStringLiteral("AGENCIA RECORDADA"));
    // DatosGuardados takes no database and reads the shared one, so the file just opened has to
    // become LocalDatabase().
    LocalDatabase() = std::move(db);
    EXPECT_EQ(DatosGuardados(), saved);
    // 600 would break the planted CHECK (Importe < 500); errorNumberOf gives 0 when nothing was
    // refused. The insert comes after the comparison of rows because it adds one.
    EXPECT_EQ(errorNumberOf([] {
                  test::InsertoComision(QStringLiteral("2024"), QStringLiteral("20123456786"),
                                        QStringLiteral("05"), 3, 600.0);
              }),
              0);
}

} // namespace

// A compaction copies rows alone, as a restore does: code planted in DALMOR.MDB by a restore of
// an earlier version is left behind too.
TEST_F(CompactionTest, CarriesNothingButTheRowsOfTheProgramsTables) {
    test::LlenoVariosPeriodos();
    // Read before the planting, which rebuilds Comisiones but must leave its rows the same.
    const QStringList saved = DatosGuardados();
    plantCode(LocalDatabase());
    LocalDatabase().close();
    compactDatabaseFile(lock, base(), copy(), {});
    expectOnlyTheProgramsOwn(base(), saved);
}

TEST_F(CompactionTest, FailureBeforeTheRenameLeavesTheDatabaseAndRemovesTheCopy) {
    LocalDatabase().close();
    const QByteArray original = bytesOf(base());
    // The error thrown by the callback has to come out with its own number, not replaced by one of
    // the compaction's.
    EXPECT_EQ(errorNumberOf([&] {
                  compactDatabaseFile(lock, base(), copy(), [](const CompactedSizes&) {
                      throw DbError(DbErrorNumber::DiskError, QStringLiteral("sin lugar"));
                  });
              }),
              DbErrorNumber::DiskError);
    EXPECT_EQ(bytesOf(base()), original);
    EXPECT_FALSE(QFileInfo::exists(copy()));
}

// A rebuilt copy is checked against the rows read for it; a byte copy, whose rows are the
// database's by its bytes, against damage alone.
TEST_F(CompactionTest, CheckRefusesACopyWithOtherRowsOrDamaged) {
    LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera VALUES (1, '2024', 0, '', 'N')"));
    // CodigoJuego runs from 0 to 399, so deleting code 7 below takes away exactly one row.
    for (int i = 0; i < 400; ++i)
        test::InsertoComision(QStringLiteral("2024"), QStringLiteral("20123456786"),
                              QStringLiteral("03"), i, 10.0);
    // The 1 is the header and the 400 the commissions inserted above; the refusals quote both
    // numbers.
    const RowCounts rows{1, 0, 400};
    struct Spoiler {
        const char* what;
        std::function<void()> spoil;
        // With no counts, checkCopy has nothing to compare and the refusal must come from the
        // engine's own check.
        std::optional<RowCounts> expected;
        QString reason;
    };
    const Spoiler spoilers[] = {
        {"a row less",
         [&] {
             // The connection lives within the lambda, so it is gone before checkCopy opens the
             // same file.
             Database copied = AbroBase(copy());
             copied.execute(QStringLiteral("DELETE FROM Comisiones WHERE CodigoJuego = 7"));
         },
         rows, QStringLiteral(": la tabla Comisiones tiene 399 filas en lugar de 400.")},
        {"a row more",
         [&] {
             Database copied = AbroBase(copy());
             copied.execute(QStringLiteral("INSERT INTO Cabecera VALUES (2, '2024', 0, '', 'N')"));
         },
         rows, QStringLiteral(": la tabla Cabecera tiene 2 filas en lugar de 1.")},
        {"bytes overwritten",
         [&] {
             QFile file(copy());
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // The damage begins at the middle, past the start of the file that SQLite needs to
             // open it, and is left for the check of the contents to find.
             file.seek(file.size() / 2);
             file.write(QByteArray(2048, '\x5a'));
         },
         std::nullopt, QStringLiteral(": el motor la encuentra dañada (")},
    };
    for (const Spoiler& spoiler : spoilers) {
        // Each spoiler gets a fresh export, so what the one before did to the file does not count.
        QFile::remove(copy());
        LocalDatabase().exportTo(copy(), config().connectText());
        // The copy passes before it is spoiled; the refusal that follows is therefore due to the
        // spoiler alone.
        ASSERT_NO_THROW(checkCopy(copy(), QStringLiteral("La copia compactada"), rows))
            << spoiler.what;
        spoiler.spoil();
        try {
            checkCopy(copy(), QStringLiteral("La copia compactada"), spoiler.expected);
            ADD_FAILURE() << spoiler.what << " passed";
        } catch (const DbError& failure) {
            EXPECT_EQ(failure.number(), DbErrorNumber::Damaged) << spoiler.what;
            // Both kinds of refusal, other rows and damage, begin with the same words; the reason
            // after them tells which it was.
            EXPECT_TRUE(failure.description().startsWith(
                QStringLiteral("La copia compactada '%1' no coincide con la base de datos")
                    .arg(copy())));
            EXPECT_TRUE(failure.description().contains(spoiler.reason))
                << failure.description().toStdString();
        }
    }
}

namespace {

// The file name keeps year to minute, 20261230-1405, and drops the 59 seconds.
const QDateTime Made(QDate(2026, 12, 30), QTime(14, 5, 59));

// Starts from a database with several periods and, unlike CompactionTest, holds no lock, since
// neither backUpDatabase nor restoreDatabaseFile asks for one.
class BackupTest : public ::testing::Test {
protected:
    TestInstallation installation;
    // The slash at the end lets the tests append a file name as it is.
    QString folder() const { return QDir(installation.root()).filePath(QStringLiteral("copias/")); }
    QString base() const { return installation.appFolder() + LocalDatabaseFile; }
    // Where a restore leaves the database it replaced, byte for byte.
    QString kept() const { return installation.appFolder() + KeptBeforeRestoreFile; }
    // The name of the copy while a restore is under way; nothing may be left under it once the
    // restore has ended or failed.
    QString restoring() const { return installation.appFolder() + RestoredCopyFile; }

    BackupTest() {
        test::LlenoVariosPeriodos();
        QDir().mkpath(folder());
    }

    // With the moment fixed, a second call in the same test asks for a name already taken.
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

    // The current database is made to differ from the backup in two tables, so a restore that did
    // nothing would be noticed.
    LocalDatabase().execute(QStringLiteral("DELETE FROM Cabecera WHERE Periodo = '2022'"));
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE MesPago = '03'"));
    const QStringList changed = DatosGuardados();
    LocalDatabase().close();
    const QByteArray current = bytesOf(base());

    Database backup = openBackupToRestore(path, session().InformantCuit).db;
    bool untouchedBeforeTheRename = false;
    restoreDatabaseFile(backup, base(), [&](const QString& copy) {
        // Three conditions at once: the callback is given the path of the copy, the copy is
        // already on the disk, and the database still has its former bytes.
        untouchedBeforeTheRename =
            copy == restoring() && QFileInfo::exists(copy) && bytesOf(base()) == current;
    });
    EXPECT_TRUE(untouchedBeforeTheRename);
    EXPECT_FALSE(QFileInfo::exists(restoring()));
    EXPECT_EQ(bytesOf(kept()), current);

    LocalDatabase() = AbroBase(base());
    EXPECT_EQ(DatosGuardados(), saved);
    // The kept file must be a working database too, with the changes made after the backup.
    LocalDatabase() = AbroBase(kept());
    EXPECT_EQ(DatosGuardados(), changed);
}

// Backups the program wrote on Debian 12 (SQLCipher 3.4.1) and on Debian 13 (SQLCipher 4.6.1)
// from fixtures/backup-tables: whichever engine this build has, each passes the restore's
// checks, is restored, takes a new row and is backed up again.
TEST_F(BackupTest, ABackupWrittenByEitherEngineIsRestoredWrittenAndBackedUpAgain) {
    // Added to the fixed moment as minutes: the two passes write backups named 1406 and 1407, so
    // the second is not refused as a duplicate.
    int minutes = 0;
    for (const char* name : {"backup-sqlcipher-3.4.1.MDB", "backup-sqlcipher-4.6.1.MDB"}) {
        SCOPED_TRACE(name);
        const QString copy = folder() + QLatin1String(name);
        // The fixture is copied out of the source tree first, and what is opened and restored is
        // that copy.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORTEVAL_SOURCE_DIR "/tests/data/fixtures/") +
                                    QLatin1String(name),
                                copy));
        Database backup = openBackupToRestore(copy, session().InformantCuit).db;
        // On the second pass this closes the database restored and written by the first.
        LocalDatabase().close();
        restoreDatabaseFile(backup, base(), [](const QString&) {});

        LocalDatabase() = AbroBase(base());
        // Sorting by document fixes which row comes first; the Ñ in its name would show a text
        // that lost its encoding.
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
        Database written = openBackupToRestore(again, session().InformantCuit).db;
        // 1500.25 + 320.10 + 980.00 = 2800.35 came with the fixture backup, and 45.5 was inserted
        // after the restore: 2845.85 in all.
        EXPECT_EQ(written.scalar(QStringLiteral("SELECT Sum(Importe) FROM Comisiones")).toDouble(),
                  1500.25 + 320.10 + 980.00 + 45.5);
    }
}

TEST_F(BackupTest, ABackupOfTheSameNameIsLeftAlone) {
    const QString path = backUp();
    const QByteArray first = bytesOf(path);
    // Without this change a second backup could have the same contents, and the comparison of
    // bytes would prove less.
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
    // Put under the backup's name plus .part, which is where a killed export leaves its half; the
    // finished name is still free, so the next backup is not refused.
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
        // Goes back to the sound bytes, so each copy has a single fault and the reason expected is
        // that of its own.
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
            // The path belongs in the opening words alone; an engine message passed on with the
            // path in it would make the count 2.
            EXPECT_EQ(refusal.description().count(path), 1) << refusal.description().toStdString();
            // One sentence, whatever the reason's source.
            EXPECT_TRUE(refusal.description().endsWith(u'.') &&
                        !refusal.description().endsWith(QLatin1String("..")))
                << refusal.description().toStdString();
        }
    }
}

// The copy holds the file's bytes: a database damaged on its disk gives a damaged copy, which
// the engine's check of the copy refuses before it takes a backup's name.
TEST_F(BackupTest, ABackupOfADamagedDatabaseIsRefusedAndLeavesNoCopy) {
    LocalDatabase().close();
    {
        QFile file(base());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The last 1024 bytes are spoiled and the start is left as it was, so AbroBase below still
        // opens the file and the damage is for the backup to find.
        file.seek(file.size() - 1024);
        file.write(QByteArray(1024, '\x5a'));
    }
    LocalDatabase() = AbroBase(base());
    try {
        backUp();
        ADD_FAILURE() << "a damaged database was backed up";
    } catch (const DbError& failure) {
        EXPECT_EQ(failure.number(), DbErrorNumber::Damaged);
        EXPECT_TRUE(failure.description().contains(QStringLiteral("el motor la encuentra dañada")))
            << failure.description().toStdString();
    }
    // The list is of all files, so neither a finished backup nor a .part may remain.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{});
}

// Rows cross one by one into the program's own tables, whose rules they meet there: a text
// longer than its column, written past the copy's own constraint, never reaches DALMOR.MDB. The
// engine of Debian 13 finds it in its integrity check already, the one of Debian 12 when the
// row is copied.
TEST_F(BackupTest, ARowThatBreaksTheTablesRulesNeverCrosses) {
    const QString path = backUp();
    {
        Database planted = AbroBase(path);
        // Makes SQLite skip CHECK constraints on this connection, so the oversized text can be
        // stored in a table that would refuse it.
        planted.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        planted.execute(QStringLiteral("UPDATE Obligados SET Denominacion = ? WHERE rowid = 1"),
                        {QString(40, u'X')});
    }
    LocalDatabase().close();
    const QByteArray current = bytesOf(base());
    // Opening and restoring go in one call because either may be the step that refuses the row.
    const int number = errorNumberOf([&] {
        Database backup = openBackupToRestore(path, session().InformantCuit).db;
        restoreDatabaseFile(backup, base(), {});
    });
    EXPECT_TRUE(number == DbErrorNumber::FieldTooSmall || number == DbErrorNumber::Damaged)
        << number;
    EXPECT_EQ(bytesOf(base()), current);
    EXPECT_FALSE(QFileInfo::exists(restoring()));
}

TEST_F(BackupTest, AFailureBeforeTheRenameLeavesTheDatabaseAndNoCopy) {
    const QString path = backUp();
    LocalDatabase().close();
    const QByteArray current = bytesOf(base());
    Database backup = openBackupToRestore(path, session().InformantCuit).db;
    // The throw comes when the copy is complete, the latest point at which the database can still
    // be left as it was.
    EXPECT_THROW(restoreDatabaseFile(backup, base(),
                                     [](const QString&) {
                                         throw DbError(DbErrorNumber::CannotOpen,
                                                       QStringLiteral("sin bloqueo"));
                                     }),
                 DbError);
    EXPECT_EQ(bytesOf(base()), current);
    EXPECT_FALSE(QFileInfo::exists(restoring()));
}

// A backup opens with the configured password, the same in every installation, so anyone can
// make one: only the rows of the program's tables cross into DALMOR.MDB.
TEST_F(BackupTest, ARestoreCarriesNothingButTheRowsOfTheProgramsTables) {
    const QStringList saved = DatosGuardados();
    const QString path = backUp();
    {
        // Only the backup is tampered with, and the block ends its connection before the restore
        // opens the file.
        Database planted = AbroBase(path);
        plantCode(planted);
    }
    LocalDatabase().close();
    // Planted objects are no reason to refuse the file: it opens, and what must stay out is held
    // back by the copying of rows.
    Database backup = openBackupToRestore(path, session().InformantCuit).db;
    restoreDatabaseFile(backup, base(), {});
    backup.close();
    expectOnlyTheProgramsOwn(base(), saved);
}

// A full disk and a read-only drive are named as such, the first time, and what failed leaves
// no copy, no journal and no note behind.
TEST_F(BackupTest, AFullOrReadOnlyDiskIsNamedAndLeavesNothingBehind) {
    // An empty reason means that the mounts this test depends on can be made here; otherwise the
    // test is skipped with the reason shown.
    if (const QString reason = test::whyNoMount(installation.appFolder()); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // Made before any mount, so the restore case has a sound backup to read and its failure comes
    // from the full program folder.
    const QString backup = backUp();
    const QString app = installation.appFolder();
    struct Case {
        const char* what;
        QString mounted;
        test::ScopedMount::Kind kind;
        // Each operation is given the lock, though only the compaction uses it.
        std::function<void(InstanceLock&)> run;
        int number;
        QString says;
    };
    using Kind = test::ScopedMount::Kind;
    const auto compact = [&](InstanceLock& lock) {
        LocalDatabase().close();
        compactDatabaseFile(lock, base(), app + CompactedCopyFile, {});
    };
    const auto restore = [&](InstanceLock&) {
        LocalDatabase().close();
        Database copy = openBackupToRestore(backup, session().InformantCuit).db;
        restoreDatabaseFile(copy, base(), {});
    };
    // Leaves the database open, since the backup is taken from it. An hour later the name ends in
    // 1505 and not 1405; with the earlier name the refusal would be for a duplicate and not for
    // the disk.
    const auto backUpAgain = [&](InstanceLock&) {
        backUpDatabase(LocalDatabase(), folder(), session().informantCuitDigits(),
                       Made.addSecs(3600));
    };
    const Case cases[] = {
        {"compaction, full program folder", app, Kind::SmallTmpfs, compact, DbErrorNumber::DiskFull,
         QStringLiteral("No hay espacio suficiente en el disco.")},
        {"restore, full program folder", app, Kind::SmallTmpfs, restore, DbErrorNumber::DiskFull,
         QStringLiteral("No hay espacio suficiente en el disco.")},
        {"backup, full medium", folder(), Kind::SmallTmpfs, backUpAgain, DbErrorNumber::DiskFull,
         QStringLiteral(": el disco está lleno.")},
        {"backup, read-only medium", folder(), Kind::ReadOnly, backUpAgain, DbErrorNumber::ReadOnly,
         QStringLiteral(": la unidad es de solo lectura.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalDatabase().close();
        // Read before the mount and compared while it is still there, so the failed operation has
        // to leave the database with these same bytes as seen through the mount.
        const QByteArray current = bytesOf(base());
        {
            test::ScopedMount mount(c.kind, c.mounted);
            ASSERT_TRUE(mount.mounted()) << mount.reason().toStdString();
            // A read-only mount refuses writes by itself and needs no filling.
            if (c.kind == Kind::SmallTmpfs)
                test::fillUp(c.mounted);
            // Opened after the mount is in place, so the connection is to the file as seen through
            // it.
            LocalDatabase() = AbroBase(base());
            // Declared after the mount and so released before the mount is undone.
            InstanceLock lock;
            ASSERT_EQ(lock.acquire(base()), InstanceLock::Result::Held);
            try {
                c.run(lock);
                ADD_FAILURE() << "no failure";
            } catch (const DbError& failure) {
                EXPECT_EQ(failure.number(), c.number) << failure.description().toStdString();
                EXPECT_TRUE(failure.description().contains(c.says))
                    << failure.description().toStdString();
                // The engine's messages about damage speak of the "motor"; a disk problem must not
                // be reported in those terms.
                EXPECT_FALSE(failure.description().contains(QLatin1String("motor")))
                    << failure.description().toStdString();
            }
            LocalDatabase().close();
            EXPECT_EQ(bytesOf(base()), current);
            // Looked up while the mount is still there, since leftovers written on it could not be
            // seen from outside. The patterns end in * to catch a journal beside its copy.
            QStringList left =
                QDir(app).entryList({QStringLiteral("pp.cmp*"), QStringLiteral("*.restaurada*"),
                                     QStringLiteral("*-journal"), BackupInProgressNote},
                                    QDir::Files);
            left << QDir(folder()).entryList({QStringLiteral("*.part*")}, QDir::Files);
            EXPECT_EQ(left, QStringList{});
            QFile::remove(c.mounted + QStringLiteral("/relleno"));
        }
        // Opened again without the mount, so the next case starts from the ordinary database and
        // so does whatever runs after the last one.
        LocalDatabase() = AbroBase(base());
    }
}

// The copy about to take the database's name cannot be locked: the user is told why, or a
// compaction or a restore would stop with no more than "cannot".
TEST(LockCopy, ACopyThatCannotBeLockedIsRefusedWithWhy) {
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("pp.cmp"));
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock other;
    // Both locks belong to this process, so the refusal depends on two InstanceLock objects
    // excluding each other even here. Classic POSIX record locks would not do that, as they do not
    // conflict within one process.
    ASSERT_EQ(other.acquire(held), InstanceLock::Result::Held);

    // The second file is not created beforehand: locking a missing copy must fail with its reason
    // and not bring an empty file into being.
    const struct {
        QString copy;
        const char* reason;
    } cases[] = {
        {held, "otro proceso lo está usando"},
        {dir.filePath(QStringLiteral("falta.cmp")), "no existe la carpeta o el archivo"},
    };
    for (const auto& c : cases) {
        InstanceLock lock;
        try {
            lockCopy(lock, c.copy);
            ADD_FAILURE() << "locked " << c.copy.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), DbErrorNumber::CannotOpen);
            // Compared whole, path and reason included. Giving both values to one arg call keeps a
            // % in the path from being taken for a place to fill.
            EXPECT_EQ(e.description(), QStringLiteral("No se puede bloquear la copia '%1': %2.")
                                           .arg(c.copy, QString::fromUtf8(c.reason)));
        }
    }
}
