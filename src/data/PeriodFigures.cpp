#include "data/PeriodFigures.h"

#include "data/Connections.h"
#include "session/SessionContext.h"

namespace sorteval {

namespace {

// A figure read as 0 when there is no row, or it is null, empty or 0.
double figure(const QVariant& value) {
    return value.isNull() || value.toString().isEmpty() ? 0 : value.toDouble();
}

struct CommissionFigures {
    double rows = 0;
    double total = 0;
};

// The rows and their total in one reading of the table; the statement is done when this
// returns, so the period check may write.
CommissionFigures commissionFigures(const QString& filter) {
    Query rows = LocalDatabase().query(
        QStringLiteral("Select Count(*) As Cant, Sum(Importe) As Total From Comisiones Where ") +
        filter);
    if (!rows.next())
        return {};
    return {figure(rows.value(0)), figure(rows.value(1))};
}

} // namespace

FilingFigures countPeriod() {
    const QString filter = session().PeriodFilter;
    const double subjects = figure(LocalDatabase().scalar(
        QStringLiteral("Select Count(*) As Cant From Obligados Where ") + filter));
    const auto [commissions, total] = commissionFigures(filter);
    return {subjects, commissions, total};
}

} // namespace sorteval
