#pragma once

#include "data/DatabaseFile.h"
#include "data/UndoCopies.h"

#include <QString>

#include <optional>

namespace sorteval {

class InstanceLock;

// The commands "Compactar base de datos", "Copia de seguridad…" and "Restaurar copia…"
// without their window; the backup and the restore are shared with the batch command.

// Empties tmpObligados, tmpComisiones and tblErrores, in this order, in one unit; a table that
// was never made is passed over. Throws DbError.
void emptyWorkTables(Database& db);

// Asks whether to compact now (the program ends afterwards); true for Yes.
bool confirmCompaction();

// Status text once the copy is made: the sizes before and after, in MB.
QString compactionFinishedText(const CompactedSizes& sizes);

// Closes LocalDatabase() and compacts AppFolder + DALMOR.MDB through AppFolder + pp.cmp,
// telling its steps in the status bar. `lock` is extended to the copy before the copy takes
// the name, so no second copy of the program can start on the new file while this one still
// runs. Throws DbError with LocalDatabase() closed; DALMOR.MDB is then the old file whole, or
// (when only the folder could not be flushed) the checked new one.
void compactLocalDatabase(InstanceLock& lock);

// Opens LocalDatabase() again after a compaction or a restore closed it. Throws DbError.
void reopenLocalDatabase();

// What the backup came to: where the copy is, or why it could not be made; an empty path and no
// failure when the user cancelled the folder dialog.
struct BackupOutcome {
    QString path;
    std::optional<Failure> failure;
};

// Asks for a folder (BuscoCarpeta) and writes there the backup of LocalDatabase() named for
// the informant and clock().now(). Shows nothing but the dialog and the status line.
BackupOutcome backUpLocalDatabase();

// Told once the backup is at `path`.
QString backupMadeText(const QString& path);

// A backup checked to take the place of LocalDatabase(), open, and what replacing it means, in
// lines for the question before it or the batch command's report.
struct CheckedReplacement {
    Database backup;
    QString text;
};

// Opens and checks the backup at `path` (openBackupToRestore) while LocalDatabase() is counted
// beside it, each read on a thread of its own; a current database that cannot be read is said
// so. Throws DbError when the backup is refused.
CheckedReplacement checkReplacement(const QString& path);

// The backup chosen to restore, open and checked, when the user said Yes; otherwise nothing,
// with the refusal when the backup was refused.
struct RestoreChoice {
    std::optional<Database> backup;
    std::optional<Failure> refusal;
};

// Asks for a backup to restore (the dialog offers backups alone, after what a killed backup
// left was swept), checks it (openBackupToRestore) and asks, default No, whether to replace
// DALMOR.MDB with it. Nothing is changed and no refusal is shown.
RestoreChoice chooseBackupToRestore();

// Makes an automatic copy of LocalDatabase() (PendingUndoCopy), closes it and puts `backup` in
// the place of AppFolder + DALMOR.MDB (restoreDatabaseFile, which keeps the current file aside
// through that copy), `lock` extended to the new file before it takes the name; the copy is
// kept once the restore is done, and dropped when it fails. Throws DbError: before the close
// when the copy cannot be made, with LocalDatabase() open and nothing changed; after it with
// LocalDatabase() closed, and DALMOR.MDB then the old file whole, or (when only the folder could
// not be flushed, or the copy could not be kept) the restored one.
void restoreBackup(InstanceLock& lock, Database& backup);

// "Deshacer «Eliminar el período 2024» del 30/12/2026 14:05": the menu item of the undo, which
// names the step and when its copy was kept; "Deshacer" alone when there is no copy.
QString undoCommandText(const std::optional<UndoCopy>& copy);

// Checks the automatic copy as a backup to restore is checked (openBackupToRestore) and asks,
// default No, whether to bring it back, naming the step. As chooseBackupToRestore, without the
// dialog.
RestoreChoice chooseUndo(const UndoCopy& copy);

// Puts the checked automatic copy `copy` (kept as `kept`) in the place of DALMOR.MDB as
// restoreBackup does, without keeping another copy, and forgets it: the next undo names the
// step before. Throws DbError as restoreBackup does after its close.
void undoLastStep(InstanceLock& lock, Database& copy, const UndoCopy& kept);

// Told once DALMOR.MDB holds the restored backup at `path`.
QString restoreFinishedText(const QString& path);

// Told once DALMOR.MDB holds the automatic copy `copy` again: "Se deshizo «<step>»."
QString undoFinishedText(const UndoCopy& copy);

} // namespace sorteval
