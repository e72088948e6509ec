/*
 * Sets up the report viewer for the error listing and runs it modally. MuestroErrores only picks
 * the titles from the import path; showErrorListing does the rest, so another check can bring its
 * own.
 */
#include "reports/ui/MuestroErrores.h"

#include "platform/Interaction.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRoutines.h"
#include "reports/ui/FrmListado.h"

#include <QApplication>

namespace sorteval {

void MuestroErrores(const QString& cArchivo, QWidget* parent, const ErrorRowTarget& destino) {
    showErrorListing(errorListingTitles(cArchivo), parent, destino);
}

void showErrorListing(const ListingTitles& titulos, QWidget* parent,
                      const ErrorRowTarget& destino) {
    interaction().setBusyPointer(false);
    FrmListado viewer(Listado(), parent ? parent : QApplication::activeWindow());
    viewer.pTitulo = titulos.pTitulo;
    viewer.pTituloReporte = titulos.pTituloReporte;
    viewer.pReporte = ReporteErrores;
    viewer.setErrorExport(true);
    // This has to come before Inicializo, which returns only when the viewer is closed.
    if (destino.abro)
        viewer.preview()->setRowOpener(destino.abro, destino.indicacion);
    viewer.Inicializo();
}

} // namespace sorteval
