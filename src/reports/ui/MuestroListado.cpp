/*
 * Builds the rows of one listing for the session's period in the local database and opens the
 * viewer on them. The shorter overload supplies a builder that copies the rows and never refuses;
 * the other checks that the period has rows, runs the builder and goes on to the viewer only if
 * both succeed.
 */
#include "reports/ui/MuestroListado.h"

#include "data/Connections.h"
#include "reports/ReportEngine.h"
#include "reports/ui/FrmListado.h"
#include "session/Guard.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"

namespace sorteval {

void MuestroListado(TipoListado tipo, QWidget* parent) {
    const DatosListado listado = datosDeListado(tipo, session().PeriodYear);
    // The builder holds listado by reference, which is sound because the call below uses it before
    // this function returns.
    MuestroListado(
        tipo,
        [&listado](Database& db, const QString& filter) {
            ArmoTablaDeListado(db, listado, filter);
            return QString();
        },
        parent);
}

void MuestroListado(TipoListado tipo, const ArmadoDeListado& armo, QWidget* parent) {
    const SessionContext& s = session();
    const DatosListado listado = datosDeListado(tipo, s.PeriodYear);
    // Stays false when the period has no rows, the builder refuses or something throws; the user
    // has then been told, and no viewer opens.
    bool armado = false;
    guarded(
        [&] {
            if (!PeriodoConFilas(LocalDatabase(), listado, s.PeriodFilter)) {
                MensajeError(listado.sinFilas);
                return;
            }
            MuestroEstado(9);
            const QString refusal = armo(LocalDatabase(), s.PeriodFilter);
            MuestroEstado(2);
            if (!refusal.isEmpty()) {
                MensajeError(refusal);
                return;
            }
            armado = true;
        },
        [](const Failure& failure) {
            // The listing ends here; a failure to read or copy the rows is told, not swallowed.
            MuestroEstado(2);
            showFailure(failure);
        });
    if (!armado)
        return;
    FrmListado viewer(Listado(), parent);
    viewer.pTitulo = listado.pTitulo;
    viewer.pTituloReporte = listado.pTituloReporte;
    viewer.pReporte = listado.pReporte;
    viewer.Inicializo();
}

} // namespace sorteval
