#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace sorteval {

class InstanceLock;

// DALMOR.MDB as a file: its keyed copies, their checks, and the one rename that puts a copy in
// its place, for the compaction, the backup and the restore.

// Why `db` does not pass the engine's integrity check ("el motor la encuentra dañada (...)");
// nothing when it passes. Throws DbError.
std::optional<QString> integrityFault(Database& db);
// Fails with Damaged when `copy` does not pass the engine's integrity check or holds
// another number of rows of Cabecera, Obligados or Comisiones than `source`; the reason begins
// with `kind` ("La copia compactada").
void checkCopyOf(Database& source, const QString& copy, const QString& kind);

// The engine's export of `db` at `copy`, keyed with the configured password, flushed to disk
// and checked by checkCopyOf, its reason beginning with `kind` ("La copia de
// seguridad"). A `copy` already there fails with DatabaseExists and is left
// alone; one this call made is removed when anything fails. Throws DbError.
void writeCheckedCopy(Database& db, const QString& copy, const QString& kind);
// Extends `lock` to `copy`, a file about to be renamed over DALMOR.MDB. Throws DbError.
void lockCopy(InstanceLock& lock, const QString& copy);
// `beforeRename`, then one rename of `copy` over `target` (whoever opens `target` gets the old
// file or the new one) and a flush of their folder, so the rename survives a crash. When
// `beforeRename` or the rename fails, `copy` is removed and `target` left as it was. Throws
// DbError, or what `beforeRename` throws.
void moveIntoPlace(const QString& copy, const QString& target,
                   const std::function<void()>& beforeRename);

struct CompactedSizes {
    qint64 before = 0; // bytes of the database file
    qint64 after = 0;  // bytes of its compacted copy
};

// Compacts the closed database file `source` through its copy at `copy` (beside it): the
// engine's export, keyed with the configured password, flushed to disk and checked
// (checkCopyOf). Then `beforeReplace` runs, and the copy takes the source's name in one
// rename, whose folder is flushed too. Until that rename `source` is never touched, so a
// crash leaves either the old file or the whole new one under its name.
//
// A `copy` already there (left by an interrupted run) fails with DatabaseExists and is left
// alone; a copy this call made is removed when anything before the rename fails, including
// `beforeReplace`. Throws DbError, or what `beforeReplace` throws.
CompactedSizes compactDatabaseFile(const QString& source, const QString& copy,
                                   const std::function<void(const CompactedSizes&)>& beforeReplace);

// "DALMOR-30712345671-20261230-1405.MDB": the informant and the minute the backup was made.
QString backupFileName(const QString& cuitDigits, const QDateTime& made);

// Writes a consistent, keyed copy of the open database `db` into `folder` (ending with a
// separator) under backupFileName: the engine's export under that name + ".part", flushed,
// checked (integrity, row counts) and only then renamed to its name, the folder flushed. A
// backup of that name already there fails with DatabaseExists and is left alone; a ".part"
// left by an interrupted run is replaced. Returns the
// backup's path. Throws DbError.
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

// Opens the backup at `path` with the configured key and checks that it can take the place of
// DALMOR.MDB for `informantCuit`: it passes the engine's integrity check, has every table and
// column the creation makes, and holds a filing of that informant. Returns it open. Throws
// DbError whose description names the file and the reason.
Database openBackupToRestore(const QString& path, double informantCuit);

// Puts the checked `backup` in the place of the closed database file `database`: the engine's
// export of the backup beside it (RestoredCopyFile), flushed and checked against the backup;
// the current file kept whole as KeptBeforeRestoreFile (replacing the one of an earlier
// restore); `beforeReplace` with the copy's path; one rename of the copy over `database`, its
// folder flushed. Until that rename `database` is never touched; whatever fails before it
// leaves no copy behind. Throws DbError, or what `beforeReplace` throws.
void restoreDatabaseFile(Database& backup, const QString& database,
                         const std::function<void(const QString& copy)>& beforeReplace);

} // namespace sorteval
