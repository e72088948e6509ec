#pragma once

#include <QString>

namespace sorteval {

class Database;

// The working table of "Diferencias con la última presentación", tmpDiferencias: a row for each
// difference between the current period's rows, as the writer would write them, and a filing
// (agents added, removed, and each changed field of the others; commission rows added, removed
// and changed, with both amounts), then three totals: agents, commission rows and amount, of
// both and their difference.
namespace differences {
inline constexpr char Table[] = "tmpDiferencias";
// The columns, in the listing's order after Orden.
inline constexpr char Columns[] = "Cambio, CUIT, Mes, Juego, Campo, Presentado, Actual, Diferencia";
} // namespace differences

struct FilingComparison {
    // Why the file cannot be compared, for the user: unreadable, refused by the check (with
    // its faults), or the filing of another informant or year. Empty when compared.
    QString refusal;
    // The file's name and the sequence its record 01 gives.
    QString fileName;
    QString sequence;
    // The rows that are differences, the totals left out: none when the period's rows are the
    // filing's.
    qint64 changes = 0;
};

// Makes tmpDiferencias from the session's period and the filing file or package at `path`,
// which is read once, through the check of `dalmor-lote verificar`: a damaged file is refused
// with its reason and leaves the table of the run before. Both sides are streamed in CUIT
// order (the file is, or the check refuses it) and merged; what is held is one agent's
// commissions of each side. Throws DbError, and a FailureException for a row the writer would
// refuse.
FilingComparison buildDifferencesTable(Database& db, const QString& path);

} // namespace sorteval
