#pragma once

#include "data/Database.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace sorteval {

// Empties tmpObligados, tmpComisiones and tblErrores, in this order, in one unit; a table that
// was never made is passed over. Throws DbError.
void emptyWorkTables(Database& db);

struct CompactedSizes {
    qint64 before = 0; // bytes of the database file
    qint64 after = 0;  // bytes of its compacted copy
};

// Compacts the closed database file `source` through its copy at `copy` (beside it): the
// engine's export, keyed with the configured password, flushed to disk and checked
// (checkCompactedCopy). Then `beforeReplace` runs, and the copy takes the source's name in one
// rename, whose folder is flushed too. Until that rename `source` is never touched, so a
// crash leaves either the old file or the whole new one under its name.
//
// A `copy` already there (left by an interrupted run) fails with DatabaseExists and is left
// alone; a copy this call made is removed when anything before the rename fails, including
// `beforeReplace`. Throws DbError, or what `beforeReplace` throws.
CompactedSizes compactDatabaseFile(const QString& source, const QString& copy,
                                   const std::function<void(const CompactedSizes&)>& beforeReplace);

// Fails with Damaged when `copy` does not pass the engine's integrity check or holds
// another number of rows of Cabecera, Obligados or Comisiones than `source`.
void checkCompactedCopy(Database& source, const QString& copy);
// Why `db` does not pass the engine's integrity check ("el motor la encuentra dañada (...)");
// nothing when it passes. Throws DbError.
std::optional<QString> integrityFault(Database& db);

// The pieces a whole-file replacement is made of, for the backup and the restore too.

// The engine's export of `db` at `copy`, keyed with the configured password, flushed to disk
// and checked as checkCompactedCopy does, its reason beginning with `kind` ("La copia de
// seguridad"). A `copy` already there fails with DatabaseExists and is left
// alone; one this call made is removed when anything fails. Throws DbError.
void writeCheckedCopy(Database& db, const QString& copy, const QString& kind);
// `beforeRename`, then one rename of `copy` over `target` (whoever opens `target` gets the old
// file or the new one) and a flush of their folder, so the rename survives a crash. When
// `beforeRename` or the rename fails, `copy` is removed and `target` left as it was. Throws
// DbError, or what `beforeRename` throws.
void moveIntoPlace(const QString& copy, const QString& target,
                   const std::function<void()>& beforeRename);

} // namespace sorteval
