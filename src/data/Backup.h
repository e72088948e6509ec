#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace sorteval {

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
