/*
 * Takes the user from the prepared period either to the totals dialog or to a refusal.
 * PreparoGeneracion runs inside guarded, so a failed run leaves before the result is read; a
 * refusal may bring the error listing, whose rows open the commissions window of the agent they
 * name.
 */
#include "filing/ui/MuestroGeneracion.h"

#include "entry/ui/frmComisiones.h"
#include "filing/PreparoGeneracion.h"
#include "filing/ui/FrmGeneracion.h"
#include "reports/ui/MuestroErrores.h"
#include "rules/mdlValidaciones.h"
#include "session/Guard.h"
#include "session/Mensajes.h"

#include <QApplication>

namespace sorteval {

namespace {

ErrorQueSeAbre ComisionesDelAgente(const VentanaCarga::AperturaImportacion& importacion) {
    const auto abro = [importacion](const QVariantList& valores) {
        const QString cuit = CuitSinComisiones(valores.value(1).toString());
        if (cuit.isEmpty()) {
            MensajeAdvertencia(QStringLiteral("Este error no nombra a un agente de lotería."));
            return;
        }
        // The parent is looked up when the row is opened, so the window hangs from whichever modal
        // window is active then.
        MuestroComisionesDelAgente(QApplication::activeModalWidget(), cuit, importacion);
    };
    return {abro, QStringLiteral("Enter o doble clic sobre un error: cargar las comisiones del "
                                 "agente")};
}

} // namespace

void MuestroGeneracion(QWidget* parent, const VentanaCarga::AperturaImportacion& importacion) {
    PreparacionGeneracion prepared;
    if (!guarded([&prepared] { prepared = PreparoGeneracion(); }))
        return;
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            MuestroErrores(QString(), parent, ComisionesDelAgente(importacion));
        return;
    }
    FrmGeneracion dialog(parent);
    // The figures go in before Inicializo, which returns only once the dialog is closed.
    dialog.pCantSuj = prepared.figures.pCantSuj;
    dialog.pCantCom = prepared.figures.pCantCom;
    dialog.pTtalCom = prepared.figures.pTtalCom;
    dialog.Inicializo();
}

} // namespace sorteval
