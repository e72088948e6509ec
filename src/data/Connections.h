#pragma once

#include "data/Database.h"

namespace sorteval {

// The two connections the program keeps open for its whole run, opened by the main window.
Database& LocalDatabase();
Database& TablesDatabase();

} // namespace sorteval
