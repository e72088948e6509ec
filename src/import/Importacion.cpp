/*
 * Checks an import file against the stored layout and, if no errors were recorded, moves its rows
 * into the period's table. The check passes field positions to ValidoArchivo and then reads the
 * outcome from tblErrores; the import runs that same check first and stores only on Correcto.
 * Storing reads a working table that must already be filled.
 */
#include "import/Importacion.h"

#include "data/Connections.h"
#include "import/Disenio.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"

namespace sorteval {

namespace {

QString filtroDelPeriodo() {
    // PeriodFilter goes in as bare SQL, so it must hold a complete condition; an empty one would
    // leave a dangling WHERE.
    return QStringLiteral(" WHERE ") + session().PeriodFilter;
}

bool hayErrores() {
    return LocalDatabase().query(QStringLiteral("SELECT NREG_ERR FROM tblErrores")).hasRows();
}

} // namespace

FinImportacion ControloArchivo(const QString& txtArchivo, const PedidoImportacion& pedido) {
    PasadaArchivo pasada;
    pasada.pTreg = pedido.pTreg;
    pasada.agrega = !pedido.reemplaza;
    pasada.avance = pedido.avance;
    int nLargo = 0;
    const QList<FilaDisenio> filas = LeoDisenio();
    if (!ControloDisenio(filas))
        return FinImportacion::Detenido;
    for (const FilaDisenio& fila : filas) {
        pasada.nDesde.append(wholeNumber(fila.desde));
        pasada.nLongitud.append(wholeNumber(fila.longitud));
        // Sums the field lengths: 11, 6 and 2 give 19. A length that is not a number adds 0.
        nLargo += pasada.nLongitud.last();
    }
    double nroRegistro = 1;
    if (!ValidoArchivo(txtArchivo, nroRegistro, nLargo, pasada))
        return FinImportacion::Detenido;
    // A true result from ValidoArchivo only means that it was not stopped; rows in tblErrores
    // still make the outcome ConErrores.
    return hayErrores() ? FinImportacion::ConErrores : FinImportacion::Correcto;
}

FinImportacion ImportoArchivo(const QString& txtArchivo, const PedidoImportacion& pedido) {
    const FinImportacion fin = ControloArchivo(txtArchivo, pedido);
    if (fin != FinImportacion::Correcto)
        return fin;
    // Stored first, then told: a success message must not precede a failure to store.
    GrabaDetalle(pedido.pTreg, pedido.reemplaza);
    MensajeInformacion(QStringLiteral("La importación ha finalizado con éxito."),
                       QStringLiteral("I"));
    return FinImportacion::Correcto;
}

void GrabaDetalle(const QString& pTreg, bool reemplaza) {
    const QString cTabla = TablaDelTipo(pTreg);
    Database& db = LocalDatabase();
    Transaction unidad(db);
    if (reemplaza)
        db.execute(QStringLiteral("DELETE FROM ") + cTabla + filtroDelPeriodo());
    // SELECT * pairs columns by position, so both tables need the same columns in the same order.
    db.execute(QStringLiteral("INSERT INTO ") + cTabla + QStringLiteral(" SELECT * FROM tmp") +
               cTabla);
    unidad.commit();
}

bool TieneFilasDelPeriodo(const QString& pTreg) {
    return LocalDatabase()
        .query(QStringLiteral("SELECT CUIT FROM ") + TablaDelTipo(pTreg) + filtroDelPeriodo())
        .hasRows();
}

} // namespace sorteval
