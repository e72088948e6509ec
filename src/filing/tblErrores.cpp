#include "filing/tblErrores.h"

#include "data/Connections.h"

namespace sorteval {

namespace {

constexpr int LargoDescripcion = 255;

bool faltaLaTabla(const DbError& error) {
    return error.number() == DbErrorNumber::TableNotFound ||
           error.number() == DbErrorNumber::OutputTableNotFound;
}

void CreoTblErrores() {
    LocalDatabase().execute(
        QStringLiteral("CREATE TABLE tblErrores (NREG_ERR Double, DESC_ERR Text(255))"));
}

// Runs the statement; when tblErrores is missing, creates it and runs it once more.
void EjecutoSobreErrores(const QString& sql, const QVariantList& params = {}) {
    try {
        LocalDatabase().execute(sql, params);
    } catch (const DbError& error) {
        if (!faltaLaTabla(error))
            throw;
        CreoTblErrores();
        LocalDatabase().execute(sql, params);
    }
}

} // namespace

void GraboError(double registro, const QString& descripcion) {
    try {
        EjecutoSobreErrores(
            QStringLiteral("INSERT INTO tblErrores (NREG_ERR, DESC_ERR) VALUES (?, ?)"),
            {registro, descripcion.left(LargoDescripcion)});
    } catch (const DbError&) {
    }
}

void VacioErrores() {
    EjecutoSobreErrores(QStringLiteral("DELETE FROM tblErrores"));
}

} // namespace sorteval
