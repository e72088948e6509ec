/*
 * Runs the generation command as a chain of early exits. prepareGeneration fills one result; a
 * refusal in it is shown and ends the run, with the error listing when errors were listed, and
 * otherwise its three figures go to the totals dialog. The listing gets a callback that turns a
 * chosen row into the commissions window of the agent it names.
 */
#include "filing/ui/GenerationCommand.h"

#include "entry/ui/frmComisiones.h"
#include "filing/GenerationPreparation.h"
#include "filing/ui/FrmGeneracion.h"
#include "reports/ui/MuestroErrores.h"
#include "rules/mdlValidaciones.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QApplication>

namespace sorteval {

namespace {

ErrorRowTarget agentCommissionsOpener(const EntryWindow::ImportOpener& importacion) {
    // The opener is captured by value, so the callback holds its own copy after this function has
    // returned.
    const auto abro = [importacion](const QVariantList& valores) {
        const QString cuit = cuitWithoutCommissions(valores.value(1).toString());
        if (cuit.isEmpty()) {
            MensajeAdvertencia(QStringLiteral("Este error no nombra a un agente de lotería."));
            return;
        }
        showAgentCommissions(QApplication::activeModalWidget(), cuit, importacion);
    };
    return {abro, QStringLiteral("Enter o doble clic sobre un error: cargar las comisiones del "
                                 "agente")};
}

} // namespace

void runGenerationCommand(QWidget* parent, const EntryWindow::ImportOpener& importacion) {
    GenerationPreparation prepared;
    if (!guarded([&prepared] { prepared = prepareGeneration(); }))
        return;
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            MuestroErrores(QString(), parent, agentCommissionsOpener(importacion));
        return;
    }
    FrmGeneracion dialog(parent);
    dialog.pCantSuj = prepared.figures.pCantSuj;
    dialog.pCantCom = prepared.figures.pCantCom;
    dialog.pTtalCom = prepared.figures.pTtalCom;
    dialog.Inicializo();
}

} // namespace sorteval
