#pragma once

#include <QString>

namespace sorteval {

// Fixed file names, relative to AppFolder (the host database to HostFolder).
inline const QString LocalDatabaseFile = QStringLiteral("DALMOR.MDB");
inline const QString TablesDatabaseFile = QStringLiteral("QB010000.MDB");
inline const QString HostDatabaseFile = QStringLiteral("corvana.mdb");
// The compacted copy of DALMOR.MDB, until it takes that name.
inline const QString CompactedCopyFile = QStringLiteral("pp.cmp");

} // namespace sorteval
