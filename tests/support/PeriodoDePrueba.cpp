/*
 * Writes known rows into the local database and reads tables back as lines of text for a test to
 * compare. The Inserto functions issue their INSERTs directly, while EligoPeriodo goes through
 * publishPeriod, the program's own code. The reading functions end in the FilasDe that takes a
 * connection, which makes one string of each row.
 */
#include "support/PeriodoDePrueba.h"

#include "data/Connections.h"
#include "periods/Periods.h"
#include "session/SessionContext.h"

#include <gtest/gtest.h>

namespace sorteval::test {

void EligoPeriodo(const QString& anio) {
    // A refusal fails the test without stopping it: the lines after the call still run.
    if (const std::optional<Failure> refusal = publishPeriod(anio, 0, QStringLiteral("N")))
        ADD_FAILURE() << refusal->text().toStdString();
}

QStringList FilasDe(const QString& select, QChar separator) {
    return FilasDe(LocalDatabase(), select, separator);
}

QStringList FilasDe(Database& db, const QString& select, QChar separator) {
    QStringList rows;
    Query q = db.query(select);
    while (q.next()) {
        QStringList values;
        for (int column = 0; column < q.columnCount(); ++column)
            values << q.value(column).toString();
        // An empty value leaves two separators in a row: "a", "" and "b" joined by "|" read
        // "a||b".
        rows << values.join(separator);
    }
    return rows;
}

QStringList ObligadosGrabados() {
    // Format pads the number to eleven digits: 123 reads 00000000123.
    return FilasDe(
        QStringLiteral("SELECT Periodo, Format(NumeroDocumento, '00000000000'), Denominacion "
                       "FROM Obligados ORDER BY Periodo, NumeroDocumento"));
}

void InsertoCabecera(double cuit, const QString& anio, int secuencia, const QVariant& generada,
                     const QString& sinMovimientos) {
    // A CUIT has eleven digits, beyond a 32-bit integer; a double holds whole numbers up to 2^53
    // exactly.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                           "FechaGeneracion, SinMovimientos) VALUES (?, ?, ?, ?, "
                                           "?)"),
                            {cuit, anio, double(secuencia), generada, sinMovimientos});
}

void InsertoAgenteConComision(double cuit, const QString& anio) {
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, Denominacion, "
                                           "NumeroDocumento, Provincia) VALUES (?, ?, ?, ?, ?)"),
                            {cuit, anio, QStringLiteral("AGENCIA"), 20123456786.0, 1.0});
    // The commission carries the CUIT, year and document number of the subject just written, which
    // ties the two rows together.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, "
                                           "NumeroDocumento, CodigoJuego, Importe) VALUES (?, ?, "
                                           "'01', ?, 1, 150.5)"),
                            {cuit, anio, 20123456786.0});
}

QStringList FilasDePeriodos() {
    // UNION ALL keeps duplicates, so two headers of one CUIT and year give two equal lines and the
    // loss of either shows.
    return FilasDe(QStringLiteral("SELECT 'Cabecera', CUIT, Periodo FROM Cabecera UNION ALL "
                                  "SELECT 'Obligados', CUIT, Periodo FROM Obligados UNION ALL "
                                  "SELECT 'Comisiones', CUIT, Periodo FROM Comisiones "
                                  "ORDER BY 1, 2, 3"));
}

QStringList DatosGuardados() {
    QStringList all;
    // Without an ORDER BY the engine may give rows in another order, and equal data would compare
    // as different. The views are read with their SQL text, so a changed query shows even under
    // the same name.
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
