#pragma once

#include <QString>

namespace sorteval {

class Database;

// Makes tmpResumen, the working table of the listing "Resumen por mes y juego", from the
// period's commissions (filter: the session's period condition): for each month and game the
// number of agents and the total paid, each month's total, each game's total over the year and
// the period's total; Detalle is 1 on the rows of one month and one game, the bars of its chart.
// Amounts are added as the filing writes them, each row rounded to whole
// cents first, so the period's total is the filing's to the cent. Returns why an amount cannot
// be added (one the filing would refuse too), empty when the table is made. Throws DbError.
QString buildSummaryTable(Database& db, const QString& filter);

} // namespace sorteval
