#pragma once

#include <QString>

namespace sorteval {

class Database;

// "versión 1.00"; a beta build's label ends in "BETA ".
QString VersionLabel();
// The version as the version record keeps it: major "00", minor "00", revision "000".
QString versionRecordText();
// One row more in verDB_EXE, and every row set to this program's version. Throws DbError.
void GraboVersion(Database& local);

} // namespace sorteval
