#include "reports/ui/ShowListing.h"

#include "data/Connections.h"
#include "reports/ReportEngine.h"
#include "reports/ui/FrmListado.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

namespace sorteval {

void showListing(ListingKind tipo, QWidget* parent) {
    const ListingSettings listado = listingSettings(tipo, session().PeriodYear);
    showListing(
        tipo,
        [&listado](Database& db, const QString& filter) {
            makeListingTable(db, listado, filter);
            return QString();
        },
        parent);
}

void showListing(ListingKind tipo, const ListingTableMaker& armo, QWidget* parent) {
    const SessionContext& s = session();
    const ListingSettings listado = listingSettings(tipo, s.PeriodYear);
    bool armado = false;
    guarded(
        [&] {
            if (!periodHasRows(LocalDatabase(), listado, s.PeriodFilter)) {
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
    if (armado)
        showReportViewer(listado.pTitulo, listado.pTituloReporte, listado.pReporte, parent);
}

void showReportViewer(const QString& pTitulo, const QString& pTituloReporte,
                      const QString& pReporte, QWidget* parent) {
    FrmListado viewer(Listado(), parent);
    viewer.pTitulo = pTitulo;
    viewer.pTituloReporte = pTituloReporte;
    viewer.pReporte = pReporte;
    viewer.Inicializo();
}

} // namespace sorteval
