#pragma once

#include "periods/Periods.h"
#include "platform/Failure.h"
#include "reports/ReportRoutines.h"

#include <QString>

#include <functional>
#include <optional>

namespace sorteval {

class Database;

// "Copiar los sujetos informados del período …": the agents of one year of the informant go
// into another year, which holds none yet; the commissions stay where they are.
struct SubjectsCopy {
    QString cuitDigits;
    QString desde;   // the year the agents come from
    QString periodo; // the year they go to
    // Agents checked so far, of how many: a few dozen calls a second at most, then one at the
    // end with both the same.
    std::function<void(qint64 revisados, qint64 total)> avance;
};

// Why the copy cannot even be checked: the CUIT or a year cannot make a period filter, both
// years are one, desde has no agents, or periodo has agents already. Empty when it can. Throws
// DbError.
[[nodiscard]] std::optional<Failure> subjectsCopyRefusal(Database& db, const SubjectsCopy& copia);

// Checks every agent of desde as an import checks a line of a subjects file, each failure a
// row of tblErrores (emptied first) whose record number is the agent's CUIT, since a copied
// agent has no line; when every agent passed, an agent twice in desde is a row with record 0,
// as in a file. Returns how many rows it wrote: 0 when the agents may be copied. One unit on
// db, which holds the agents and the table of errors (LocalDatabase() for the listing to show
// them). Throws DbError.
qint64 checkSubjectsToCopy(Database& db, const SubjectsCopy& copia);

// Copies the agents of desde into periodo as they are stored, inside the caller's unit, and
// returns how many. Throws a FailureException, copying nothing, when subjectsCopyRefusal
// refuses, or when periodo has no header or is a filing without movements. Throws DbError.
qint64 copySubjectRows(Database& db, const SubjectsCopy& copia);

// The whole copy into a stored period, as the batch command runs it: the refusal, else the
// check, else the copy in one unit.
struct SubjectsCopyResult {
    std::optional<Failure> refusal;
    qint64 errores = 0;  // rows of tblErrores: nothing was copied
    qint64 copiados = 0; // agents copied
};
SubjectsCopyResult copySubjects(Database& db, const SubjectsCopy& copia);

// A new period with the agents of another year, as the period window adds it: the sequence's
// refusal (storePeriod's), else the copy's refusal, else the check, else the header and the
// copy in one unit. Nothing is stored unless the whole result is clean.
struct NewPeriodWithSubjects {
    std::optional<PeriodRefusal> rechazo;
    SubjectsCopyResult copia;
};
NewPeriodWithSubjects storePeriodWithSubjects(Database& db, const NewPeriod& periodo,
                                              const SubjectsCopy& copia);

// Caption and heading of the error listing of a copy from the year desde.
ListingTitles subjectsCopyErrorTitles(const QString& desde);

} // namespace sorteval
