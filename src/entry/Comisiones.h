#pragma once

#include <QString>

namespace sorteval {

// One commission row as the entry window holds it once the field rules have passed: month and
// game code as digit text, the amount as the regional text of the amount box.
struct Comision {
    QString mes;
    QString juego;
    QString importe;
};

enum class ResultadoComision { Grabada, Duplicada, Inexistente, ImporteInvalido };

// The text the user sees for a refused write; empty for Grabada.
QString MensajeComision(ResultadoComision resultado);

// The amount box's text read under the regional settings and rounded to cents; false when it
// is no number.
bool LeoImporte(const QString& texto, double* importe);

// The commissions of one agent in the current period of session(), on LocalDatabase(). Month
// and game keys are compared as stored: the month as 2-digit text, the game as a number.
// Database failures come out as DbError.
class ComisionesDelInformado {
public:
    // ndoc: the agent's CUIT, 11 digits.
    explicit ComisionesDelInformado(const QString& ndoc);

    qint64 numeroDocumento() const { return m_ndoc; }
    // The grid's SELECT (Ndoc, Mes, Jgo, Puni) and its one parameter.
    QString consulta() const;

    ResultadoComision agrego(const Comision& comision);
    // mesElegido, juegoElegido: the key of the row being modified as the grid shows it.
    ResultadoComision modifico(const QString& mesElegido, const QString& juegoElegido,
                               const Comision& comision);
    void elimino(const QString& mesElegido, const QString& juegoElegido);
    void eliminoTodas();

private:
    bool existe(const QString& mes, int juego);

    qint64 m_ndoc;
};

} // namespace sorteval
