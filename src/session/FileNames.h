#pragma once

#include <QString>

namespace sorteval {

// Fixed file names, relative to AppFolder (the host database to HostFolder).
inline const QString LocalDatabaseFile = QStringLiteral("DALMOR.MDB");
inline const QString TablesDatabaseFile = QStringLiteral("QB010000.MDB");
inline const QString HostDatabaseFile = QStringLiteral("corvana.mdb");
// The compacted copy of DALMOR.MDB, until it takes that name.
inline const QString CompactedCopyFile = QStringLiteral("pp.cmp");
// A backup being restored, until it takes the name of DALMOR.MDB.
inline const QString RestoredCopyFile = QStringLiteral("DALMOR.MDB.restaurada");
// DALMOR.MDB as it was before the last restore.
inline const QString KeptBeforeRestoreFile = QStringLiteral("DALMOR.MDB.antes-de-restaurar");
// Names the temporary of a backup while it is written, wherever that is: a backup killed
// meanwhile leaves it, and the next backup or restore removes what it names.
inline const QString BackupInProgressNote = QStringLiteral("DALMOR.MDB.respaldo-en-curso");
// The folder of the automatic copies of DALMOR.MDB, beside it.
inline const QString UndoCopiesFolder = QStringLiteral("copias-automaticas");
// The folder of the last filing generated of each year and sequence.
inline const QString KeptFilingsFolder = QStringLiteral("Presentaciones");

} // namespace sorteval
