#pragma once

#include <QtGlobal>

namespace sorteval {

// Stores in LocalDatabase() one period of the informant 30-71234567-1, year 2024, with
// movements: `subjects` agents and `commissions` rows spread over them, every month and 50
// games, amounts of two decimals. One transaction.
void LlenoPeriodoGrande(qint64 subjects, qint64 commissions);

} // namespace sorteval
