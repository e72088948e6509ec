#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace sorteval {

class InstanceLock;

// DALMOR.MDB as a file: its copies, their checks, and the one rename that puts a copy in its
// place, for the compaction, the backup, the restore and the automatic copies. Every copy is
// its owner's alone (openPrivateFile) and is made only while the program holds the lock on
// DALMOR.MDB, so that a copy of ours found under a temporary name is always a leftover.
//
// Two ways of copying: a backup (and an automatic copy) is our own file, copied byte for byte
// at the disk's speed; a restore (and the compaction) builds a new file with the program's own
// tables and saved queries and copies into it only the rows of the program's tables, column by
// column, so that nothing but data crosses from a file someone else may have made.

// Why `db` does not pass the engine's integrity check ("el motor la encuentra dañada (...)");
// nothing when it passes. Throws DbError.
std::optional<QString> integrityFault(Database& db);

// The rows of Cabecera, Obligados and Comisiones, in this order.
using RowCounts = std::array<qlonglong, 3>;
// Fails with Damaged when `copy`, opened with the configured key, does not pass the engine's
// integrity check or, when `expected` is given, holds other numbers of rows; the reason begins
// with `kind` ("La copia restaurada"). Both on one connection: its key is derived once. Throws
// DbError.
void checkCopy(const QString& copy, const QString& kind,
               const std::optional<RowCounts>& expected = std::nullopt);

// "No se puede <what> '<path>': <the system's reason>.", numbered for that reason: a full disk,
// a denied permission and a read-only drive each have their own number.
DbError fileFailure(const QString& what, const QString& path, int errnum);

// Removes the file and the journal the engine may have left beside it.
void removeWithJournal(const QString& path);

// Extends `lock` to `copy`, a file about to be renamed over DALMOR.MDB. Throws DbError.
void lockCopy(InstanceLock& lock, const QString& copy);
// `beforeRename`, then one rename of `copy` over `target` (whoever opens `target` gets the old
// file or the new one) and a flush of their folder, so the rename survives a crash. When
// `beforeRename` or the rename fails, `copy` is removed and `target` left as it was. Throws
// DbError, or what `beforeRename` throws.
void moveIntoPlace(const QString& copy, const QString& target,
                   const std::function<void()>& beforeRename);

// Writes the file of the open `db` byte for byte at `copy`, a new file, flushed to the disk,
// read back from it and compared with the file under the same read lock: a copy that holds
// other bytes than the file fails with Damaged. A `copy` already there fails with
// DatabaseExists and is left alone; one this call made is removed when anything fails. Throws
// DbError.
void writeByteCopy(Database& db, const QString& copy);

// Builds at `copy`, a new file keyed as `source` is, the program's own tables and saved
// queries, and copies into them the rows of the program's tables of `source` (the name memory
// too, when `source` has it as a table with its columns): no trigger, view, constraint or table
// of `source` crosses. The copy is flushed to the disk and checked (checkCopy) against the rows
// read from `source`, its reason beginning with `kind`. A `copy` already there fails with
// DatabaseExists and is left alone; one this call made is removed when anything fails, and the
// engine writes no journal beside it. Throws DbError.
void rebuildInto(Database& source, const QString& copy, const QString& kind);

struct CompactedSizes {
    qint64 before = 0; // bytes of the database file
    qint64 after = 0;  // bytes of its compacted copy
};

// Compacts the closed database file `source`, which `lock` holds, through a new file at `copy`
// (beside it), built by rebuildInto. Then `beforeReplace` runs, and the copy takes the source's
// name in one rename, whose folder is flushed too. Until that rename `source` is never touched,
// so a crash leaves either the old file or the whole new one under its name.
//
// A `copy` already there, with its journal, is what an interrupted run left (only the holder of
// the lock compacts) and is removed first; a copy this call made is removed when anything
// before the rename fails, including `beforeReplace`. Throws DbError, or what `beforeReplace`
// throws.
CompactedSizes compactDatabaseFile(const InstanceLock& lock, const QString& source,
                                   const QString& copy,
                                   const std::function<void(const CompactedSizes&)>& beforeReplace);

// "DALMOR-30712345671-20261230-1405.MDB": the informant and the minute the backup was made.
QString backupFileName(const QString& cuitDigits, const QDateTime& made);

// Removes what a backup killed while it wrote left on its medium (its ".part" and a journal),
// as the note the backup keeps beside DALMOR.MDB in `appFolder` names it, wherever that was.
void sweepKilledBackup(const QString& appFolder);

// Writes a keyed copy of the open database `db` into `folder` (ending with a separator) under
// backupFileName: a byte copy of the file (writeByteCopy) under that name + ".part", checked
// (checkCopy: the integrity check; its rows are the database's, byte for byte) and only then
// renamed to its name, the folder flushed. Sweeps first what a killed backup left
// (sweepKilledBackup). A backup of that name already there fails with DatabaseExists and is left
// alone; a ".part" of that name is replaced. Returns the backup's path. Throws DbError.
QString backUpDatabase(Database& db, const QString& folder, const QString& cuitDigits,
                       const QDateTime& made);

// What a database file holds, told before it is replaced.
struct DatabaseContents {
    qlonglong periods = 0; // filings (rows of Cabecera) of the informant
    qlonglong subjects = 0;
    qlonglong commissions = 0;
    qlonglong otherInformantsPeriods = 0;
};
DatabaseContents contentsOf(Database& db, double informantCuit);

// A backup checked to take the place of DALMOR.MDB, open, and what it holds.
struct CheckedBackup {
    Database db;
    DatabaseContents contents;
};

// Opens the backup at `path` with the configured key and checks that it can take the place of
// DALMOR.MDB for `informantCuit`: it is not the ".part" of an unfinished backup, passes the
// engine's integrity check, has every table (a table, not a view) and column the creation
// makes, and holds a filing of that informant. Its contents are counted on a connection of
// their own while the integrity check reads the whole file. Sweeps first what a killed backup
// left. Throws DbError whose description names the file and the reason.
CheckedBackup openBackupToRestore(const QString& path, double informantCuit);

// Puts the checked `backup` in the place of the closed database file `database`: a new file
// built from its rows beside it (RestoredCopyFile, rebuildInto); the current file kept whole as
// KeptBeforeRestoreFile (replacing the one of an earlier restore), through a second name of
// `copied` when that is a byte copy of it made meanwhile (the automatic copy), so that the file
// is not read again; `beforeReplace` with the copy's path; one rename of the copy over
// `database`, its folder flushed. Until that rename `database` is never touched; whatever fails
// before it leaves no copy and no journal behind. Throws DbError, or what `beforeReplace`
// throws.
void restoreDatabaseFile(Database& backup, const QString& database,
                         const std::function<void(const QString& copy)>& beforeReplace,
                         const QString& copied = {});

} // namespace sorteval
