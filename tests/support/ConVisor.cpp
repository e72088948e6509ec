/*
 * Drives the report viewer through conVentanaModal and leaves it by its exit button.
 */
#include "support/ConVisor.h"

#include "reports/ui/FrmListado.h"
#include "support/ConVentanaModal.h"

#include <QToolButton>

namespace sorteval::test {

bool conVisor(const std::function<void()>& open, const std::function<void(FrmListado&)>& inside) {
    return conVentanaModal<FrmListado>(open, [&](FrmListado& viewer) {
        inside(viewer);
        // Once the click has closed the viewer, conVentanaModal sees it hidden and does not reject
        // it.
        viewer.findChild<QToolButton*>(QStringLiteral("BtnSalir"))->click();
    });
}

} // namespace sorteval::test
