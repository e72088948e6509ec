#pragma once

#include "data/Database.h"

#include <QString>

namespace sorteval {

// Creates session().AppFolder + "DALMOR.MDB" with its four tables. Built under a temporary
// name and renamed into place only when complete. Throws DbError.
void CreoBaseDeDatos();
// Opens a database file with the configured password. Throws DbError.
Database AbroBase(const QString& path);

} // namespace sorteval
