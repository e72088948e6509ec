#pragma once

#include "data/Database.h"

#include <QString>

namespace sorteval {

// tblErrores of LocalDatabase(): the rule failures of an import or of the period check, one row
// per failure (NREG_ERR the import line, 0 for a whole-file or whole-period failure; DESC_ERR
// the text). The error listing reads it. It is not part of a new database: whoever writes or
// empties it creates it when it is missing.

// Adds one row. Never throws and shows nothing: a row that cannot be stored is dropped and the
// caller goes on. A description longer than the column (255) is cut to fit.
void GraboError(double registro, const QString& descripcion);

// Adds rows as GraboError does, through one statement, for a check that may find a failure on
// every row it reads.
class ErrorRows {
public:
    ErrorRows();
    void add(double registro, const QString& descripcion);

private:
    Statement m_insert;
};

// Empties the table (creating it when missing) before a run fills it. Throws DbError on any
// other failure.
void VacioErrores();

} // namespace sorteval
