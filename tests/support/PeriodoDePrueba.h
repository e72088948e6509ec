#pragma once

#include <QString>
#include <QStringList>

namespace sorteval::test {

// Makes the year the current period of the session's informant: PeriodYear and PeriodFilter
// as the period window publishes them.
void EligoPeriodo(const QString& anio);

// Each row the SELECT gives on LocalDatabase(), its values as text joined by blanks.
QStringList FilasDe(const QString& select);

// "year cuit name" of every informed subject, in year and CUIT order.
QStringList ObligadosGrabados();

// What a start must find again in LocalDatabase(): every filing, subject and commission with
// all its values, and the saved queries, in a fixed order.
QStringList DatosGuardados();

// A commission row of the session's informant, written straight to the table.
void InsertoComision(const QString& anio, const QString& cuit, const QString& mes, int juego,
                     double importe);

} // namespace sorteval::test
