#pragma once

#include "data/QueryModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace sorteval {

class Database;

// The field of the period window that gets the focus after a refused period.
enum class CampoPeriodo { Anio, Secuencia };

struct RechazoPeriodo {
    QString mensaje;
    CampoPeriodo foco;
};

// "Original", then "Rectificativa 1" to "Rectificativa 99": the position is the sequence.
QStringList itemsSecuencia();

// "CUIT = <digits> And Periodo = '<year>'": the condition every query of a period uses.
QString FiltroPeriodo(const QString& cuitDigits, const QString& year);

// The year box and the sequence chosen (-1 none) against the rules of a new filing, in their
// order; empty when they pass.
std::optional<RechazoPeriodo> ControloCamposPeriodo(const QString& year, int sequenceIndex,
                                                    const QDate& today);

// The stored header of a year, as far as the rules of a new sequence read it.
struct CabeceraGuardada {
    int secuencia = 0;
    QVariant fechaGeneracion;
};

// A new sequence (0 the original) against the year's header, if there is one.
std::optional<RechazoPeriodo> ControloSecuencia(const std::optional<CabeceraGuardada>& stored,
                                                int nuevaSecuencia);

// The first header row of the period, if any. Throws DbError.
std::optional<CabeceraGuardada> LeoCabecera(Database& db, const QString& filter);

// The period a user asks for, once the window's fields passed their own checks.
struct NuevoPeriodo {
    QString cuitDigits;
    QString anio;      // "0000"
    int secuencia = 0; // position in the list
    bool sinMovimientos = false;
};

// Checks the sequence against the year's header and, when it passes, adds the header or
// rewrites it with the new sequence (not yet generated), in one transaction. Throws DbError.
std::optional<RechazoPeriodo> GraboPeriodo(Database& db, const NuevoPeriodo& periodo);

// The header, informed subjects and commissions of the period, all or none. Throws DbError.
void EliminoPeriodo(Database& db, const QString& filter);

// The grid's rows: the informant's periods in year order.
GridQuery ConsultaPeriodos(const QString& cuitDigits);

} // namespace sorteval
