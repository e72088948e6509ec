/*
 * Reads and changes the commissions of one subject within the session's period, where month and
 * game together identify a commission. Adding and modifying share one path: read the amount,
 * normalise the key, look for a duplicate and write inside a transaction, reporting the outcome as
 * a Result. Deleting everything first takes an undo copy, while deleting one commission does not.
 * The statements take their period from the session when they run, so the same object follows a
 * change of period.
 */
#include "entry/Comisiones.h"

#include "data/Connections.h"
#include "data/TableColumns.h"
#include "data/UndoCopies.h"
#include "platform/Format.h"
#include "rules/Importe.h"
#include "session/SessionContext.h"

namespace sorteval {

namespace {

consteval TableColumn column(std::string_view name) {
    return columnOf(ComisionesColumns, name);
}

// The month is stored and compared as text, so what is written and what is searched both pass
// through here: "3" and "03" must meet the same row.
QString twoDigitMonth(const QString& mes) {
    return Format(mes, QStringLiteral("00"));
}

// PeriodFilter enters as SQL text and brings no bound values; a mark inside it would shift the
// values the callers bind.
QString periodWhere() {
    return QStringLiteral(" WHERE ") + session().PeriodFilter;
}

// Callers bind number, month and game in exactly this order, the month already in its two-digit
// form.
QString keyWhere() {
    return periodWhere() +
           QStringLiteral(" AND NumeroDocumento = ? AND MesPago = ? AND CodigoJuego = ?");
}

QList<ColumnValue> valuesOf(qint64 ndoc, const QString& mes, int juego, double importe) {
    return {storedValue(column("CUIT"), session().InformantCuit),
            storedValue(column("Periodo"), session().PeriodYear),
            storedValue(column("MesPago"), mes),
            storedValue(column("NumeroDocumento"), ndoc),
            storedValue(column("CodigoJuego"), juego),
            storedValue(column("Importe"), importe)};
}

} // namespace

// An empty text means success, so a caller can show whatever comes back when it is not empty.
QString SubjectCommissions::message(Result result) {
    switch (result) {
    case Result::Stored:
        return {};
    case Result::Duplicate:
        return QStringLiteral("El Código del Juego ya ha sido informado para el Mes de Pago.");
    case Result::Missing:
        return QStringLiteral("El Código del Juego no ha sido informado para el Mes de Pago");
    case Result::InvalidAmount:
        return QStringLiteral("El campo IMPORTE TOTAL DE COMISIONES es inválido");
    }
    return {};
}

// A text that is not a whole number becomes 0, and the object then works on the rows of number 0.
SubjectCommissions::SubjectCommissions(const QString& ndoc)
    : m_ndoc(ndoc.trimmed().toLongLong()) {}

GridQuery SubjectCommissions::gridQuery() const {
    return {
        QStringLiteral("Comisiones"),
        {{QStringLiteral("NumeroDocumento"), QStringLiteral("Ndoc"), QStringLiteral("00000000000")},
         {QStringLiteral("MesPago"), QStringLiteral("Mes"), QStringLiteral("00")},
         {QStringLiteral("CodigoJuego"), QStringLiteral("Jgo"), QStringLiteral("000")},
         {QStringLiteral("Importe"), QStringLiteral("Puni"), QStringLiteral("#0.00")}},
        session().PeriodFilter + QStringLiteral(" AND NumeroDocumento = ?"),
        {m_ndoc},
        {QStringLiteral("MesPago"), QStringLiteral("CodigoJuego")}};
}

double SubjectCommissions::total(const std::vector<qint64>& rowIds) const {
    // Answered here because an empty list would otherwise build "rowid In ()" and ask the database
    // for nothing.
    if (rowIds.empty())
        return 0;
    QStringList ids;
    // The ids are integers written as digits, so they can be joined into the text: 4 and 9 give
    // "rowid In (4,9)". Number and period still apply, so an id from another subject adds nothing.
    for (const qint64 id : rowIds)
        ids << QString::number(id);
    const QVariant sum = LocalDatabase().scalar(
        QStringLiteral("Select Sum(Importe) From Comisiones") + periodWhere() +
            QStringLiteral(" And NumeroDocumento = ? And rowid In (") + ids.join(u',') + u')',
        {m_ndoc});
    // Sum over no rows is null, as when the listed rows have been deleted meanwhile.
    return sum.isNull() ? 0 : sum.toDouble();
}

QString SubjectCommissions::agentName() const {
    return LocalDatabase()
        .scalar(QStringLiteral("SELECT Denominacion FROM Obligados") + periodWhere() +
                    QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
                {m_ndoc})
        .toString()
        .trimmed();
}

bool SubjectCommissions::exists(const QString& mes, int juego) {
    return LocalDatabase()
        .scalar(QStringLiteral("SELECT 1 FROM Comisiones") + keyWhere(), {m_ndoc, mes, juego})
        .isValid();
}

SubjectCommissions::Outcome SubjectCommissions::add(const CommissionEntry& commission) {
    double importe = 0;
    // Checked before the transaction starts, so a bad amount reaches neither the duplicate check
    // nor the table.
    if (!readAmount(commission.Importe, &importe))
        return {Result::InvalidAmount};
    const QString mes = twoDigitMonth(commission.MesPago);
    const int juego = commission.CodigoJuego.toInt();
    Database& db = LocalDatabase();
    Transaction work(db);
    // The check belongs to the same unit as the insert. Returning here leaves the unit uncommitted
    // with nothing written.
    if (exists(mes, juego))
        return {Result::Duplicate};
    const qint64 row =
        insertRow(db, QStringLiteral("Comisiones"), valuesOf(m_ndoc, mes, juego, importe));
    work.commit();
    return {Result::Stored, row};
}

SubjectCommissions::Outcome SubjectCommissions::modify(const QString& mesElegido,
                                                       const QString& juegoElegido,
                                                       const CommissionEntry& commission) {
    double importe = 0;
    if (!readAmount(commission.Importe, &importe))
        return {Result::InvalidAmount};
    const QString mes = twoDigitMonth(commission.MesPago);
    const int juego = commission.CodigoJuego.toInt();
    const QString mesBefore = twoDigitMonth(mesElegido);
    const int juegoBefore = juegoElegido.toInt();
    Database& db = LocalDatabase();
    Transaction work(db);
    // Looked for only when the key changes: correcting just the amount of month 03, game 12 would
    // otherwise find the row itself and be refused as a duplicate.
    if ((mes != mesBefore || juego != juegoBefore) && exists(mes, juego))
        return {Result::Duplicate};
    // One row only, as the user picked one line of the grid.
    const QVariant row = db.scalar(QStringLiteral("SELECT rowid FROM Comisiones") + keyWhere(),
                                   {m_ndoc, mesBefore, juegoBefore});
    if (!row.isValid())
        return {Result::Missing};
    // Written by rowid, with the key columns included, so the row keeps its identity when month or
    // game changes and the returned id still points to it.
    updateRow(db, QStringLiteral("Comisiones"), row, valuesOf(m_ndoc, mes, juego, importe));
    work.commit();
    return {Result::Stored, row.toLongLong()};
}

// Deletes whatever matches the key; when nothing does, it ends without an error.
void SubjectCommissions::remove(const QString& mesElegido, const QString& juegoElegido) {
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones") + keyWhere(),
                            {m_ndoc, twoDigitMonth(mesElegido), juegoElegido.toInt()});
}

void SubjectCommissions::removeAll() {
    Database& db = LocalDatabase();
    // Must come before the Transaction, since the copy needs the database at rest. If anything
    // throws before keep(), the pending copy is removed with this object.
    PendingUndoCopy undo(db, QStringLiteral("Eliminar Todas las comisiones de %1 en %2")
                                 .arg(m_ndoc)
                                 .arg(session().PeriodYear));
    // In a unit, so that a copy that cannot be kept leaves the rows as they were.
    Transaction work(db);
    db.execute(QStringLiteral("DELETE FROM Comisiones") + periodWhere() +
                   QStringLiteral(" AND NumeroDocumento = ?"),
               {m_ndoc});
    // Kept before the commit, so the deletion never becomes final without its copy in place.
    undo.keep();
    work.commit();
}

} // namespace sorteval
