#include "filing/ui/MuestroGeneracion.h"

#include "app/session/Mensajes.h"
#include "data/DbError.h"
#include "filing/PreparoGeneracion.h"
#include "filing/ui/FrmGeneracion.h"
#include "reports/ui/MuestroErrores.h"

namespace sorteval {

void MuestroGeneracion(QWidget* parent) {
    PreparacionGeneracion prepared;
    try {
        prepared = PreparoGeneracion();
    } catch (const DbError& failure) {
        MensajeError(errorText(failure));
        return;
    }
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            MuestroErrores(QString(), parent);
        return;
    }
    FrmGeneracion dialog(parent);
    dialog.pCantSuj = prepared.figures.pCantSuj;
    dialog.pCantCom = prepared.figures.pCantCom;
    dialog.pTtalCom = prepared.figures.pTtalCom;
    dialog.Inicializo();
}

} // namespace sorteval
