#pragma once

#include "data/Backup.h"

#include <QString>

#include <optional>

namespace sorteval {

class InstanceLock;

// The commands "Copia de seguridad…" and "Restaurar copia…" without their window.

// Asks for a folder (BuscoCarpeta) and writes there the backup of LocalDatabase() named for
// the informant and clock().now(); tells where it is, or shows why it could not be made.
void HagoCopiaDeSeguridad();

// What replacing LocalDatabase() with the checked `backup` means, in lines for the question
// before it or the batch command's report. A current database that cannot be read is said so.
// Throws DbError when the backup cannot be read.
QString textoReemplazo(Database& backup);

// Asks for a backup to restore, checks it (openBackupToRestore) and asks, default No, whether
// to replace DALMOR.MDB with it. The checked backup, open, when the user said Yes; nothing
// when the user cancelled or answered No, or when the backup was refused (its reason shown).
// Nothing is changed.
std::optional<Database> EligoCopiaARestaurar();

// Closes LocalDatabase() and puts `backup` in the place of AppFolder + DALMOR.MDB
// (restoreDatabaseFile), `lock` extended to the new file before it takes the name. Throws
// DbError with LocalDatabase() closed; DALMOR.MDB is then the old file whole, or (when only
// the folder could not be flushed) the restored one.
void RestauroCopia(InstanceLock& lock, Database& backup);

// Told once DALMOR.MDB holds the restored backup at `path`.
QString textoRestauracionFinalizada(const QString& path);

} // namespace sorteval
