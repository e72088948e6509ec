#pragma once

#include "data/Compaction.h"

#include <QString>

namespace sorteval {

class InstanceLock;

// The command "Compactar base de datos" without its window.

// Asks whether to compact now (the program ends afterwards); true for Yes.
bool ConfirmoCompactacion();

// Status text once the copy is made: the sizes before and after, in MB.
QString textoCompactacionFinalizada(const CompactedSizes& sizes);

// Closes LocalDatabase() and compacts AppFolder + DALMOR.MDB through AppFolder + pp.cmp,
// telling its steps in the status bar. `lock` is extended to the copy before the copy takes
// the name, so no second copy of the program can start on the new file while this one still
// runs. Throws DbError with LocalDatabase() closed; DALMOR.MDB is then the old file whole, or
// (when only the folder could not be flushed) the checked new one.
void CompactoBaseDeDatos(InstanceLock& lock);

// Extends `lock` to `copy`, a file about to be renamed over DALMOR.MDB. Throws DbError.
void BloqueoCopia(InstanceLock& lock, const QString& copy);

// Opens LocalDatabase() again after a compaction that failed. Throws DbError.
void ReabroBaseLocal();

} // namespace sorteval
