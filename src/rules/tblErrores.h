#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>

namespace sorteval {

// tblErrores of LocalDatabase() (or of the database a check names, which holds what it checks):
// the rule failures of an import or of the period check, one row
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
    explicit ErrorRows(Database& db);
    virtual ~ErrorRows();
    ErrorRows(const ErrorRows&) = delete;
    ErrorRows& operator=(const ErrorRows&) = delete;

    virtual void add(double registro, const QString& descripcion);

protected:
    // For a check that keeps its rows itself until it knows what becomes of them: GraboError
    // hands them to its add(), and no insert is compiled.
    struct KeptByTheCheck {};
    explicit ErrorRows(KeptByTheCheck);

private:
    Statement m_insert;
    ErrorRows* m_previous;
};

// Empties the table (creating it when missing) before a run fills it. Throws DbError on any
// other failure.
void emptyErrorTable();
void emptyErrorTable(Database& db);

struct ErrorRow {
    double registro = 0;
    QString descripcion;
};

// The table's rows become these, in one unit: for a check that keeps what it finds until it
// knows whether its own unit stays. Unlike GraboError, a row that cannot be written is not
// dropped: throws DbError, and the table keeps its rows of before.
void replaceErrorRows(const QList<ErrorRow>& filas);

} // namespace sorteval
