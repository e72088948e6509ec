#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace sorteval {
class Database;
}

namespace sorteval::test {

// Makes the year the current period of the session's informant, an original with movements,
// as the period window publishes it.
void EligoPeriodo(const QString& anio);

// Each row the SELECT gives on LocalDatabase(), its values as text joined by blanks (or by
// `separator`, where a value may be empty).
QStringList FilasDe(const QString& select, QChar separator = u' ');
// The same on another connection (the report engine's, another copy's).
QStringList FilasDe(Database& db, const QString& select, QChar separator = u' ');

// "year cuit name" of every informed subject, in year and CUIT order.
QStringList ObligadosGrabados();

// A header row, written straight to the table.
void InsertoCabecera(double cuit, const QString& anio, int secuencia, const QVariant& generada,
                     const QString& sinMovimientos);

// An informed subject of the year with one commission, written straight to the tables.
void InsertoAgenteConComision(double cuit, const QString& anio);

// "table cuit year" of every row of Cabecera, Obligados and Comisiones, of every informant.
QStringList FilasDePeriodos();

// What a start must find again in LocalDatabase(): every filing, subject and commission with
// all its values, and the saved queries, in a fixed order.
QStringList DatosGuardados();

// A commission row of the session's informant, written straight to the table.
void InsertoComision(const QString& anio, const QString& cuit, const QString& mes, int juego,
                     double importe);

} // namespace sorteval::test
