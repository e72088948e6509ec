#pragma once

#include <QString>

namespace sorteval {

// One informed subject of the current period as the entry window hands it over.
struct Obligado {
    QString Cuit; // 11 digits, no separators
    QString Denominacion;
    QString Calle;
    QString NroPuerta;
    QString Piso;
    QString Dpto;
    QString Sector;
    QString Torre;
    QString Manzana;
    QString CodigoPostal;
    QString Localidad;
    QString Partido;
    QString Provincia; // the two-digit code
};

enum class ResultadoGrabacion { Grabado, SujetoDuplicado, SujetoExistente, SujetoInexistente };

// The text the user is shown for a refused write; empty for Grabado.
QString mensajeDe(ResultadoGrabacion resultado);

// The rows of the current period as the subjects' grid lists them.
QString ConsultaObligados();

// The writes below work on the current period of session() and throw DbError when the engine
// fails; nothing of a failed write is kept. A stored subject's name becomes the known name of
// its CUIT.
ResultadoGrabacion AgregoObligado(const Obligado& datos);
// cuitElegida: the CUIT of the row being changed. A new CUIT takes the agent's commissions of
// the period with it.
ResultadoGrabacion ModificoObligado(const QString& cuitElegida, const Obligado& datos);
// The agent and its commissions of the period; other periods keep theirs.
void EliminoObligado(const QString& cuit);
// Every agent and every commission of the period.
void EliminoObligados();

} // namespace sorteval
