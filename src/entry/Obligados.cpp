/*
 * Keeps the Obligados rows of the session's period, together with the Comisiones rows that carry
 * the same NumeroDocumento: a changed number is passed on to them and a deletion takes them along.
 * Each write runs inside a Transaction committed as its last step, so an early return or an
 * exception stores nothing. The object holds no state; period, filter and informant are read from
 * session() at each call. add() and modify() hand the stored name to dataServices() once their
 * transaction has ended.
 */
#include "entry/Obligados.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/RowOrder.h"
#include "data/TableColumns.h"
#include "data/UndoCopies.h"
#include "rules/mdlRutinas.h"
#include "session/SessionContext.h"

#include <QVariantList>

namespace sorteval {

namespace {

consteval TableColumn column(std::string_view name) {
    return columnOf(ObligadosColumns, name);
}

// The filter goes in as SQL text, not as a bound value, and callers append " AND ..." to it, so
// PeriodFilter must keep its meaning when followed by AND.
QString periodWhere() {
    return QStringLiteral(" WHERE ") + session().PeriodFilter;
}

// Eleven digits stay far below 2^53, so a double holds them exactly and keys can be compared with
// ==. Text that is no number, such as one with dashes, gives 0.
double numberOf(const QString& cuit) {
    return cuit.toDouble();
}

// Serves insert and update alike, so a modification rewrites every column listed, informant and
// period included. Provincia is cut to two characters and stored as a number: "02" becomes 2, an
// empty text 0.
QList<ColumnValue> valuesOf(const SubjectEntry& s) {
    return {storedValue(column("CUIT"), session().InformantCuit),
            storedValue(column("Periodo"), session().PeriodYear),
            storedValue(column("NumeroDocumento"), numberOf(s.Cuit)),
            storedValue(column("Denominacion"), s.Denominacion),
            storedValue(column("Calle"), s.Calle),
            storedValue(column("NroPuerta"), s.NroPuerta),
            storedValue(column("Piso"), s.Piso),
            storedValue(column("Dpto"), s.Dpto),
            storedValue(column("Sector"), s.Sector),
            storedValue(column("Torre"), s.Torre),
            storedValue(column("Manzana"), s.Manzana),
            storedValue(column("CodigoPostal"), s.CodigoPostal),
            storedValue(column("Localidad"), s.Localidad),
            storedValue(column("Partido"), s.Partido),
            storedValue(column("Provincia"), s.Provincia.left(2).toDouble())};
}

// The first stored row of the agent in the period, or an invalid value when there is none.
QVariant rowOf(double documentNumber) {
    return LocalDatabase().scalar(QStringLiteral("SELECT rowid FROM Obligados") + periodWhere() +
                                      QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
                                  {documentNumber});
}

bool exists(double documentNumber) {
    return rowOf(documentNumber).isValid();
}

// Opens no transaction of its own; modify() calls it inside the one that changes the agent's row.
// The bound values follow the placeholders, hence `to` before `from`.
void moveCommissions(double from, double to) {
    LocalDatabase().execute(QStringLiteral("UPDATE Comisiones SET NumeroDocumento = ?") +
                                periodWhere() + QStringLiteral(" AND NumeroDocumento = ?"),
                            {to, from});
}

// The stored number as the grid writes it, eleven digits; Format's mask costs more on every
// agent of a search.
QString cuitDigits(const QVariant& documentNumber) {
    // Through qint64, because QString::number() on a double would turn 20123456789 into
    // 2.01235e+10. Shorter numbers are padded: 123 becomes 00000000123.
    return QString::number(qint64(documentNumber.toDouble())).rightJustified(11, u'0');
}

bool hasCommissions(double documentNumber) {
    return LocalDatabase()
        .query(QStringLiteral("SELECT 1 FROM Comisiones") + periodWhere() +
                   QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
               {documentNumber})
        .hasRows();
}

// Called after the commit, so a refused or failed write leaves the known name alone.
void rememberName(const SubjectEntry& subject) {
    dataServices().setInformados(subject.Cuit, subject.Denominacion);
}

} // namespace

QString PeriodSubjects::message(Result result) {
    switch (result) {
    case Result::Stored:
        return {};
    case Result::Duplicate:
        return QStringLiteral("Sujeto Duplicado.");
    case Result::Existing:
        return QStringLiteral("Sujeto Existente.");
    case Result::Missing:
        return QStringLiteral("Sujeto Inexistente.");
    }
    // Reached only by a value outside the enumeration. Without a default in the switch, compilers
    // can warn when a new Result has no text.
    return {};
}

GridQuery PeriodSubjects::gridQuery() const {
    QList<GridColumn> columns{
        {QStringLiteral("NumeroDocumento"), QStringLiteral("Ndoc"), QStringLiteral("00000000000")}};
    // The order of this list is the order of the grid's columns after Ndoc; whatever addresses
    // columns by position depends on it.
    for (const char* name :
         {"Denominacion", "Calle", "NroPuerta", "Piso", "Dpto", "Sector", "Torre", "Manzana",
          "CodigoPostal", "Localidad", "Partido", "Provincia"})
        columns.append({QLatin1String(name)});
    return {QStringLiteral("Obligados"),
            columns,
            session().PeriodFilter,
            {},
            {QStringLiteral("NumeroDocumento")}};
}

std::optional<GridSearch> PeriodSubjects::search(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // "20-1234" is looked for as "201234", which 20123456789 contains; the name is still compared
    // with the text as typed.
    QString digits = wanted;
    digits.remove(u'-');
    const bool byCuit = SoloNumeros(digits);
    const QString name = alphabeticalForm(wanted);
    // The columns named here fix the positions the predicate reads: 0 the number, 1 the name. It
    // captures by value because it outlives this call.
    return GridSearch{{QStringLiteral("NumeroDocumento"), QStringLiteral("Denominacion")},
                      [byCuit, digits, name](const QVariantList& values) {
                          if (byCuit && cuitDigits(values.value(0)).contains(digits))
                              return true;
                          // Digits not found in the CUIT are still tried in the name, which may
                          // hold numbers too.
                          return holdsAlphabetically(values.value(1).toString(), name);
                      }};
}

PeriodSubjects::Outcome PeriodSubjects::add(const SubjectEntry& subject) {
    Database& db = LocalDatabase();
    qint64 row = -1;
    {
        // The check and the insert share one transaction; the return for a duplicate leaves it
        // uncommitted.
        Transaction work(db);
        if (exists(numberOf(subject.Cuit)))
            return {Result::Duplicate};
        row = insertRow(db, QStringLiteral("Obligados"), valuesOf(subject));
        work.commit();
    }
    rememberName(subject);
    return {Result::Stored, row};
}

PeriodSubjects::Outcome PeriodSubjects::modify(const QString& cuitElegida,
                                               const SubjectEntry& subject) {
    // Compared as numbers, so texts that differ only in leading zeros count as the same CUIT.
    const double before = numberOf(cuitElegida);
    const double after = numberOf(subject.Cuit);
    Database& db = LocalDatabase();
    // Asked before the copy is made, out of the unit: this process alone writes the file (the
    // instance lock), so the answer still holds in it.
    if (after != before && exists(after))
        return {Result::Existing};
    // A change refused or failed is no step to undo: its copy pushes none of the kept ones out.
    std::optional<PendingUndoCopy> undo;
    // Only a new number that carries commissions along gets an undo copy; a changed address does
    // not.
    if (after != before && hasCommissions(before))
        undo.emplace(db, QStringLiteral("Cambiar la CUIT %1 por %2 en %3")
                             .arg(cuitElegida, subject.Cuit, session().PeriodYear));
    QVariant row;
    {
        Transaction work(db);
        row = rowOf(before);
        if (!row.isValid())
            return {Result::Missing};
        updateRow(db, QStringLiteral("Obligados"), row, valuesOf(subject));
        if (after != before)
            moveCommissions(before, after);
        // Kept before the commit: if keep() throws, the commit is not reached and the change is
        // dropped too.
        if (undo)
            undo->keep();
        work.commit();
    }
    rememberName(subject);
    return {Result::Stored, row.toLongLong()};
}

// Makes no undo copy, and does not tell whether a row matched: deleting an absent agent ends
// normally.
void PeriodSubjects::remove(const QString& cuitElegida) {
    const QVariantList number = {numberOf(cuitElegida)};
    Database& db = LocalDatabase();
    Transaction work(db);
    db.execute(QStringLiteral("DELETE FROM Obligados") + periodWhere() +
                   QStringLiteral(" AND NumeroDocumento = ?"),
               number);
    db.execute(QStringLiteral("DELETE FROM Comisiones") + periodWhere() +
                   QStringLiteral(" AND NumeroDocumento = ?"),
               number);
    work.commit();
}

void PeriodSubjects::removeAll() {
    Database& db = LocalDatabase();
    // The copy is made before the transaction opens, while the rows are still there, and stays
    // pending until keep().
    PendingUndoCopy undo(db, QStringLiteral("Eliminar Todos los sujetos informados de ") +
                                 session().PeriodYear);
    Transaction work(db);
    db.execute(QStringLiteral("DELETE FROM Obligados") + periodWhere());
    db.execute(QStringLiteral("DELETE FROM Comisiones") + periodWhere());
    undo.keep();
    work.commit();
}

} // namespace sorteval
