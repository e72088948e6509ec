/*
 * Stores failure rows in tblErrores and empties it. Both statements are compiled through
 * SobreErrores, which creates the table on first need. Writing swallows database errors, while
 * emptying lets them reach the caller.
 */
#include "filing/tblErrores.h"

#include "data/Connections.h"

namespace sorteval {

namespace {

// Must match the width of DESC_ERR in CreoTblErrores.
constexpr int LargoDescripcion = 255;

bool faltaLaTabla(const DbError& error) {
    return error.number() == DbErrorNumber::TableNotFound ||
           error.number() == DbErrorNumber::OutputTableNotFound;
}

void CreoTblErrores() {
    LocalDatabase().execute(
        QStringLiteral("CREATE TABLE tblErrores (NREG_ERR Double, DESC_ERR Text(255))"));
}

// Compiles the statement; when tblErrores is missing, creates it and compiles it once more.
Statement SobreErrores(const QString& sql) {
    try {
        return LocalDatabase().prepare(sql);
    } catch (const DbError& error) {
        // Only a missing table is repaired; other errors go on to the caller, as does a failure of
        // the second attempt.
        if (!faltaLaTabla(error))
            throw;
        CreoTblErrores();
        return LocalDatabase().prepare(sql);
    }
}

} // namespace

void GraboError(double registro, const QString& descripcion) {
    ErrorRows().add(registro, descripcion);
}

ErrorRows::ErrorRows() {
    try {
        m_insert = SobreErrores(
            QStringLiteral("INSERT INTO tblErrores (NREG_ERR, DESC_ERR) VALUES (?, ?)"));
    } catch (const DbError&) {
    }
}

void ErrorRows::add(double registro, const QString& descripcion) {
    // The statement stays invalid when the constructor could not compile it; each row is then
    // dropped here.
    if (!m_insert.isValid())
        return;
    try {
        m_insert.execute({registro, descripcion.left(LargoDescripcion)});
    } catch (const DbError&) {
    }
}

void VacioErrores() {
    SobreErrores(QStringLiteral("DELETE FROM tblErrores")).execute();
}

} // namespace sorteval
