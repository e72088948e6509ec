#include "support/PeriodoDePrueba.h"

#include "app/session/SessionContext.h"
#include "data/Connections.h"

namespace sorteval::test {

void EligoPeriodo(const QString& anio) {
    session().PeriodYear = anio;
    session().PeriodFilter = QStringLiteral("CUIT = ") + session().informantCuitDigits() +
                             QStringLiteral(" And Periodo = '") + anio + u'\'';
}

QStringList FilasDe(const QString& select) {
    QStringList rows;
    Query q = LocalDatabase().query(select);
    while (q.next()) {
        QStringList values;
        for (int column = 0; column < q.columnCount(); ++column)
            values << q.value(column).toString();
        rows << values.join(u' ');
    }
    return rows;
}

QStringList ObligadosGrabados() {
    return FilasDe(
        QStringLiteral("SELECT Periodo, Format(NumeroDocumento, '00000000000'), Denominacion "
                       "FROM Obligados ORDER BY Periodo, NumeroDocumento"));
}

QStringList DatosGuardados() {
    QStringList all;
    for (const char* select :
         {"SELECT * FROM Cabecera ORDER BY Periodo, Secuencia",
          "SELECT * FROM Obligados ORDER BY Periodo, NumeroDocumento",
          "SELECT * FROM Comisiones ORDER BY Periodo, NumeroDocumento, MesPago, CodigoJuego",
          "SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY name"})
        all << FilasDe(QLatin1String(select));
    return all;
}

void InsertoComision(const QString& anio, const QString& cuit, const QString& mes, int juego,
                     double importe) {
    LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                           "NumeroDocumento, CodigoJuego, Importe) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {session().InformantCuit, anio, mes, cuit.toDouble(), juego, importe});
}

} // namespace sorteval::test
