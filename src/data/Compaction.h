#pragma once

#include "data/Database.h"

#include <QString>
#include <QtGlobal>

#include <functional>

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

} // namespace sorteval
