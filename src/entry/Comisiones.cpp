#include "entry/Comisiones.h"

#include "app/session/SessionContext.h"
#include "data/Connections.h"
#include "entry/Importe.h"
#include "platform/Format.h"

namespace sorteval {

namespace {

QString mesDeDosDigitos(const QString& mes) {
    return Format(mes, QStringLiteral("00"));
}

QString delPeriodo() {
    return QStringLiteral(" Where ") + session().PeriodFilter;
}

} // namespace

QString MensajeComision(ResultadoComision resultado) {
    switch (resultado) {
    case ResultadoComision::Grabada:
        return {};
    case ResultadoComision::Duplicada:
        return QStringLiteral("El Código del Juego ya ha sido informado para el Mes de Pago.");
    case ResultadoComision::Inexistente:
        return QStringLiteral("El Código del Juego no ha sido informado para el Mes de Pago");
    case ResultadoComision::ImporteInvalido:
        return QStringLiteral("El campo IMPORTE TOTAL DE COMISIONES es inválido");
    }
    return {};
}

bool LeoImporte(const QString& texto, double* importe) {
    const std::optional<double> numero = amountValue(texto);
    if (!numero)
        return false;
    *importe = decimalText(*numero, 2).toDouble();
    return true;
}

ComisionesDelInformado::ComisionesDelInformado(const QString& ndoc)
    : m_ndoc(ndoc.trimmed().toLongLong()) {}

QString ComisionesDelInformado::consulta() const {
    return QStringLiteral("Select Format(NumeroDocumento, '00000000000') As Ndoc, "
                          "Format(MesPago, '00') As Mes, Format(CodigoJuego, '000') As Jgo, "
                          "Format(Importe, '#0.00') As Puni From Comisiones") +
           delPeriodo() + QStringLiteral(" And NumeroDocumento = ? Order By MesPago, CodigoJuego");
}

bool ComisionesDelInformado::existe(const QString& mes, int juego) {
    return LocalDatabase()
        .scalar(QStringLiteral("Select 1 From Comisiones") + delPeriodo() +
                    QStringLiteral(" And NumeroDocumento = ? And MesPago = ? And CodigoJuego = ?"),
                {m_ndoc, mes, juego})
        .isValid();
}

ResultadoComision ComisionesDelInformado::agrego(const Comision& comision) {
    double importe = 0;
    if (!LeoImporte(comision.importe, &importe))
        return ResultadoComision::ImporteInvalido;
    const QString mes = mesDeDosDigitos(comision.mes);
    const int juego = comision.juego.toInt();
    Database& db = LocalDatabase();
    Transaction unidad(db);
    if (existe(mes, juego))
        return ResultadoComision::Duplicada;
    db.execute(QStringLiteral("Insert Into Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                              "CodigoJuego, Importe) Values (?, ?, ?, ?, ?, ?)"),
               {session().InformantCuit, session().PeriodYear, mes, m_ndoc, juego, importe});
    unidad.commit();
    return ResultadoComision::Grabada;
}

ResultadoComision ComisionesDelInformado::modifico(const QString& mesElegido,
                                                   const QString& juegoElegido,
                                                   const Comision& comision) {
    double importe = 0;
    if (!LeoImporte(comision.importe, &importe))
        return ResultadoComision::ImporteInvalido;
    const QString mes = mesDeDosDigitos(comision.mes);
    const int juego = comision.juego.toInt();
    const QString mesAnterior = mesDeDosDigitos(mesElegido);
    const int juegoAnterior = juegoElegido.toInt();
    Database& db = LocalDatabase();
    Transaction unidad(db);
    if ((mes != mesAnterior || juego != juegoAnterior) && existe(mes, juego))
        return ResultadoComision::Duplicada;
    // One row only, as the user picked one line of the grid.
    const QVariant fila = db.scalar(
        QStringLiteral("Select rowid From Comisiones") + delPeriodo() +
            QStringLiteral(" And NumeroDocumento = ? And MesPago = ? And CodigoJuego = ?"),
        {m_ndoc, mesAnterior, juegoAnterior});
    if (!fila.isValid())
        return ResultadoComision::Inexistente;
    db.execute(QStringLiteral("Update Comisiones Set CUIT = ?, Periodo = ?, MesPago = ?, "
                              "NumeroDocumento = ?, CodigoJuego = ?, Importe = ? Where rowid = ?"),
               {session().InformantCuit, session().PeriodYear, mes, m_ndoc, juego, importe, fila});
    unidad.commit();
    return ResultadoComision::Grabada;
}

void ComisionesDelInformado::elimino(const QString& mesElegido, const QString& juegoElegido) {
    LocalDatabase().execute(
        QStringLiteral("Delete From Comisiones") + delPeriodo() +
            QStringLiteral(" And NumeroDocumento = ? And MesPago = ? And CodigoJuego = ?"),
        {m_ndoc, mesDeDosDigitos(mesElegido), juegoElegido.toInt()});
}

void ComisionesDelInformado::eliminoTodas() {
    LocalDatabase().execute(QStringLiteral("Delete From Comisiones") + delPeriodo() +
                                QStringLiteral(" And NumeroDocumento = ?"),
                            {m_ndoc});
}

} // namespace sorteval
