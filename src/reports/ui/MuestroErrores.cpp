#include "reports/ui/MuestroErrores.h"

#include "platform/Interaction.h"
#include "reports/mdlReportes.h"
#include "reports/ReportEngine.h"
#include "reports/ui/FrmListado.h"

#include <QApplication>

namespace sorteval {

void MuestroErrores(const QString& cArchivo, QWidget* parent, const ErrorQueSeAbre& destino) {
    interaction().setBusyPointer(false);
    const TitulosListado titulos = TitulosDeErrores(cArchivo);
    FrmListado viewer(Listado(), parent ? parent : QApplication::activeWindow());
    viewer.pTitulo = titulos.pTitulo;
    viewer.pTituloReporte = titulos.pTituloReporte;
    viewer.pReporte = ReporteErrores;
    viewer.setExportoErrores(true);
    if (destino.abro)
        viewer.preview()->setAbroFila(destino.abro, destino.indicacion);
    viewer.Inicializo();
}

} // namespace sorteval
