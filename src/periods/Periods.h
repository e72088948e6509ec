#pragma once

#include "data/QueryModel.h"
#include "platform/Failure.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace sorteval {

class Database;

// The field of the period window that gets the focus after a refused period.
enum class PeriodField { Anio, Secuencia };

struct PeriodRefusal {
    QString mensaje;
    PeriodField foco;
};

// "Original", then "Rectificativa 1" to "Rectificativa 99": the position is the sequence.
QStringList sequenceItems();

// A year as a period holds it: four digits, nothing else.
bool isPeriodYear(const QString& year);

// Why the informant's CUIT and the year cannot make a period filter, in Spanish; empty when
// they can: 11 digits and 4 digits, nothing else. The filter is pasted into SQL, and a stored
// year such as '<>' would otherwise make it hold for every year of the informant.
[[nodiscard]] QString periodFilterRefusal(const QString& cuitDigits, const QString& year);

// "CUIT = <digits> And Periodo = '<year>'": the condition every query of a period uses. None
// when periodFilterRefusal gives a reason.
[[nodiscard]] std::optional<QString> periodFilter(const QString& cuitDigits, const QString& year);

// Makes the period the session's current one: PeriodYear, PeriodSequence ("00" the
// original), PeriodNoMovements and PeriodFilter, for the session's informant. When the CUIT
// or the year cannot make a filter, or the sequence is outside 0 to 99, returns why (a failure
// without a number) and leaves the session as it was.
[[nodiscard]] std::optional<Failure> publishPeriod(const QString& year, int sequence,
                                                   const QString& noMovements);

// publishPeriod with the sequence and movements of the year's stored header; refused as well
// when the informant has no header for the year. Throws DbError.
[[nodiscard]] std::optional<Failure> publishStoredPeriod(Database& db, const QString& year);

// The year box and the sequence chosen (-1 none) against the rules of a new filing, in their
// order; empty when they pass.
std::optional<PeriodRefusal> checkPeriodFields(const QString& year, int sequenceIndex,
                                               const QDate& today);

// The stored header of a year, as far as the rules of a new sequence and the choice of the
// period read it.
struct StoredHeader {
    int secuencia = 0;
    QVariant fechaGeneracion;
    QString sinMovimientos;
};

// A new sequence (0 the original) against the year's header, if there is one.
std::optional<PeriodRefusal> checkSequence(const std::optional<StoredHeader>& stored,
                                           int nuevaSecuencia);

// The period a user asks for, once the window's fields passed their own checks.
struct NewPeriod {
    QString cuitDigits;
    QString anio;      // "0000"
    int secuencia = 0; // position in the list
    bool sinMovimientos = false;
};

// The refusal storePeriod would give the period now, storing nothing. Throws DbError.
[[nodiscard]] std::optional<PeriodRefusal> sequenceRefusal(Database& db, const NewPeriod& periodo);

// Checks the sequence against the year's header and, when it passes, adds the header or
// rewrites it with the new sequence (not yet generated), in one transaction. Refused as well
// when the CUIT or the year cannot make a filter. Throws DbError.
[[nodiscard]] std::optional<PeriodRefusal> storePeriod(Database& db, const NewPeriod& periodo);

// The header, informed subjects and commissions of the period, all or none; nothing when the
// CUIT or the year cannot make a filter (the reason is returned). Throws DbError.
[[nodiscard]] std::optional<Failure> deletePeriod(Database& db, const QString& cuitDigits,
                                                  const QString& year);

// The years of the informant's periods, the latest first. Throws DbError.
QStringList informantYears(Database& db, const QString& cuitDigits);

// The grid's rows: the informant's periods in year order, each with whether and when its
// filing was generated ("No" or dd/mm/yyyy).
GridQuery periodGridQuery(const QString& cuitDigits);

} // namespace sorteval
