#pragma once

#include "data/QueryModel.h"

#include <QString>

#include <vector>

namespace sorteval {

// One commission row as the entry window hands it over once the field rules have passed:
// month and game code as digit text, the amount as the regional text of the amount box.
struct CommissionEntry {
    QString MesPago;
    QString CodigoJuego;
    QString Importe;
};

// The commissions of one agent in the current period of session(), on LocalDatabase(). Month
// and game keys are compared as stored: the month as 2-digit text, the game as a number. The
// writes throw DbError when the engine fails; nothing of a failed write is kept.
class SubjectCommissions {
public:
    enum class Result { Stored, Duplicate, Missing, InvalidAmount };
    // What a write came to, and the rowid of the row it stored (-1 when it was refused).
    struct Outcome {
        Result result;
        qint64 row = -1;
    };
    // The text the user is shown for a refused write; empty for Stored.
    static QString message(Result result);

    // ndoc: the agent's CUIT, 11 digits.
    explicit SubjectCommissions(const QString& ndoc);

    qint64 documentNumber() const { return m_ndoc; }
    // The grid's rows (Ndoc, Mes, Jgo, Puni) of the agent, by month and game.
    GridQuery gridQuery() const;

    // The sum of the agent's amounts in the period, as the filing adds them, read from the rows
    // with these ids (the grid's): only their pages are read, and the engine adds them in the
    // order of the table, as a reading of the whole table does.
    double total(const std::vector<qint64>& rowIds) const;
    // The agent's name as the period's informed subjects hold it; empty when it has none.
    QString agentName() const;
    Outcome add(const CommissionEntry& commission);
    // mesElegido, juegoElegido: the key of the row being modified as the grid shows it.
    Outcome modify(const QString& mesElegido, const QString& juegoElegido,
                   const CommissionEntry& commission);
    void remove(const QString& mesElegido, const QString& juegoElegido);
    // Every commission of the agent in the period.
    void removeAll();

private:
    bool exists(const QString& mes, int juego);

    qint64 m_ndoc;
};

} // namespace sorteval
