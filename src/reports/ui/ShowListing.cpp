#include "reports/ui/ShowListing.h"

#include "data/Connections.h"
#include "platform/ui/AfterPaint.h"
#include "reports/ListingTable.h"
#include "reports/ReportEngine.h"
#include "reports/ui/FrmListado.h"
#include "reports/ui/PreviewPane.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <limits>

namespace sorteval {

bool prepareRows(const ListingTableMaker& armo, const ListingSettings* listado) {
    const SessionContext& s = session();
    bool armado = false;
    guarded(
        [&] {
            if (listado && !periodHasRows(LocalDatabase(), *listado, s.PeriodFilter)) {
                MensajeError(listado->sinFilas);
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
    return armado;
}

namespace {

// `afterFirstPage` runs once the viewer's first page is on the screen.
void openViewer(const QString& pTitulo, const QString& pTituloReporte, const QString& pReporte,
                QWidget* parent, const std::function<void()>& afterFirstPage) {
    FrmListado viewer(Listado(), parent);
    viewer.pTitulo = pTitulo;
    viewer.pTituloReporte = pTituloReporte;
    viewer.pReporte = pReporte;
    if (afterFirstPage)
        runAfterPaint(viewer.preview()->viewport(), afterFirstPage,
                      std::numeric_limits<int>::max());
    viewer.Inicializo();
}

} // namespace

// The first page comes from the period's count and first rows; the working table is made once
// that page is on the screen, or when the viewer closes if it never was, so the table is whole
// after the listing, as it was when it was made first.
void showListing(ListingKind tipo, QWidget* parent) {
    const ListingSettings listado = listingSettings(tipo, session().PeriodYear);
    std::shared_ptr<ListingTable> tabla;
    if (!prepareRows(
            [&](Database& db, const QString& filter) {
                tabla = std::make_shared<ListingTable>(db, listado, filter);
                return QString();
            },
            &listado))
        return;
    // Once: a table that could not be made is told once.
    bool intentada = false;
    const auto complete = [&] {
        if (std::exchange(intentada, true))
            return;
        MuestroEstado(9);
        guarded([&tabla] { tabla->complete(); });
        MuestroEstado(2);
    };
    Listado().setHandedRows(tabla);
    openViewer(listado.pTitulo, listado.pTituloReporte, listado.pReporte, parent, complete);
    Listado().setHandedRows(nullptr);
    complete();
}

void showListing(ListingKind tipo, const ListingTableMaker& armo, QWidget* parent) {
    const ListingSettings listado = listingSettings(tipo, session().PeriodYear);
    if (prepareRows(armo, &listado))
        showReportViewer(listado.pTitulo, listado.pTituloReporte, listado.pReporte, parent);
}

void showReportViewer(const QString& pTitulo, const QString& pTituloReporte,
                      const QString& pReporte, QWidget* parent) {
    openViewer(pTitulo, pTituloReporte, pReporte, parent, {});
}

} // namespace sorteval
