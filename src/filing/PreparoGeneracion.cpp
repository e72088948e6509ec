#include "filing/PreparoGeneracion.h"

#include "app/session/SessionContext.h"
#include "data/Connections.h"
#include "filing/mdlValidaciones.h"

namespace sorteval {

namespace {

// A figure read as 0 when there is no row, or it is null, empty or 0.
double figure(const QVariant& value) {
    return value.isNull() || value.toString().isEmpty() ? 0 : value.toDouble();
}

struct CommissionFigures {
    double rows = 0;
    double total = 0;
};

// The rows and their total in one reading of the table; the statement is done when this
// returns, so the period check may write.
CommissionFigures commissionFigures(const QString& filter) {
    Query rows = LocalDatabase().query(
        QStringLiteral("Select Count(*) As Cant, Sum(Importe) As Total From Comisiones Where ") +
        filter);
    if (!rows.next())
        return {};
    return {figure(rows.value(0)), figure(rows.value(1))};
}

} // namespace

DatosPresentacion CuentoPeriodo() {
    const QString filter = session().PeriodFilter;
    const double subjects = figure(LocalDatabase().scalar(
        QStringLiteral("Select Count(*) As Cant From Obligados Where ") + filter));
    const auto [commissions, total] = commissionFigures(filter);
    return {subjects, commissions, total};
}

PreparacionGeneracion PreparoGeneracion() {
    PreparacionGeneracion result;
    if (session().PeriodNoMovements != QLatin1String("N"))
        return result;
    const DatosPresentacion cifras = CuentoPeriodo();
    const double subjects = cifras.pCantSuj;
    const double commissions = cifras.pCantCom;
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
