/*
 * Decides whether the current period may go on to the totals dialog: a period without movements
 * passes with the default zero figures, while one with movements needs subjects, commission rows
 * and a passed period check, and otherwise gets a refusal text.
 */
#include "filing/GenerationPreparation.h"

#include "data/Connections.h"
#include "rules/mdlValidaciones.h"
#include "session/SessionContext.h"

namespace sorteval {

GenerationPreparation prepareGeneration() {
    GenerationPreparation result;
    if (session().PeriodNoMovements != QLatin1String("N"))
        return result;
    const FilingFigures cifras = countPeriod();
    const double subjects = cifras.pCantSuj;
    const double commissions = cifras.pCantCom;
    // Both counts come before the period check, so ValidoPresentacion doesn't run on half-loaded
    // data. 0 subjects with 5 commissions gets the message about subjects.
    if (subjects > 0 && commissions > 0) {
        if (ValidoPresentacion()) {
            result.figures = cifras;
        } else {
            result.refusal = QStringLiteral(
                "No se puede generar la presentación porque existen errores en la misma. Se va a "
                "proceder a mostrar el reporte de los errores encontrados");
            result.errorsListed = true;
        }
    } else if (subjects == 0) {
        result.refusal = QStringLiteral(
            "No puede generar la presentación porque aún no ha cargado Sujetos Informados");
    } else {
        result.refusal = QStringLiteral("No puede generar la presentación porque aún no ha "
                                        "informado las Comisiones Pagadas en el período");
    }
    return result;
}

} // namespace sorteval
