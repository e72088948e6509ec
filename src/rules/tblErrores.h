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
// every row it reads. While one lives, GraboError writes through it too: the field rules an
// import runs on every line store their failures without compiling an insert for each. Made
// and dropped in nested order, on the thread that runs the check.
class ErrorRows {
public:
    ErrorRows();
    ~ErrorRows();
    ErrorRows(const ErrorRows&) = delete;
    ErrorRows& operator=(const ErrorRows&) = delete;

    void add(double registro, const QString& descripcion);

private:
    friend void GraboError(double registro, const QString& descripcion);

    Statement m_insert;
    ErrorRows* m_previous;
};

// Empties the table (creating it when missing) before a run fills it. Throws DbError on any
// other failure.
void emptyErrorTable();

} // namespace sorteval
