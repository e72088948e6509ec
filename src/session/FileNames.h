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
// The folder of the last filing generated of each year and sequence.
inline const QString KeptFilingsFolder = QStringLiteral("Presentaciones");

} // namespace sorteval
