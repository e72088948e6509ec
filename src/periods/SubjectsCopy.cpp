/*
 * Copies the informed agents of one year of an informant into another year that has none, once
 * they pass the checks an import would make. refusalOf looks for a reason to say no,
 * checkSubjectsToCopy writes the agents' errors to tblErrores, and copySubjectRows inserts the
 * rows. copySubjects chains these for a year already stored, and storePeriodWithSubjects for a new
 * one, whose header goes in the same unit as the copy. The check commits before that unit opens,
 * so the error listing remains when nothing is copied.
 */
#include "periods/SubjectsCopy.h"

#include "data/Connections.h"
#include "data/Database.h"
#include "data/References.h"
#include "data/TableColumns.h"
#include "periods/Periods.h"
#include "rules/mdlValidaciones.h"
#include "rules/tblErrores.h"
#include "session/ProgressThrottle.h"

#include <variant>

namespace sorteval {

namespace {

// The filters of both years, made only from a checked CUIT and years: what is pasted into the
// statements.
struct CopyFilters {
    QString desde;
    QString periodo;
};

// The filters, or the reason a year or the CUIT cannot make one.
std::variant<CopyFilters, Failure> filtersOf(const SubjectsCopy& copia) {
    const std::optional<QString> desde = periodFilter(copia.cuitDigits, copia.desde);
    const std::optional<QString> periodo = periodFilter(copia.cuitDigits, copia.periodo);
    if (!desde)
        return Failure{periodFilterRefusal(copia.cuitDigits, copia.desde)};
    if (!periodo)
        return Failure{periodFilterRefusal(copia.cuitDigits, copia.periodo)};
    return CopyFilters{*desde, *periodo};
}

CopyFilters checkedFilters(const SubjectsCopy& copia) {
    auto filters = filtersOf(copia);
    if (const Failure* refusal = std::get_if<Failure>(&filters))
        throw FailureException(*refusal);
    return std::get<CopyFilters>(filters);
}

qint64 agentsIn(Database& db, const QString& filter) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM Obligados WHERE ") + filter).toLongLong();
}

// The stored number as the digits a line would hold: 11 for a CUIT, 2 for a province; nothing
// for a number never stored, which the rules then ask for.
QString digitsOf(const QVariant& stored, int width) {
    if (stored.isNull())
        return {};
    // Puts back the leading zeros a number does not keep: province 2 with width 2 gives "02". A
    // longer number is not cut.
    return QStringLiteral("%1").arg(stored.toLongLong(), width, 10, QLatin1Char('0'));
}

// Reads by position, so the SELECT in checkSubjectsToCopy must keep its order: the CUIT at 0, the
// province at 7, the texts between.
SubjectFieldValues fieldsOf(const Query& row) {
    return {digitsOf(row.value(0), 11), row.value(1).toString(),  row.value(2).toString(),
            row.value(3).toString(),    row.value(4).toString(),  row.value(5).toString(),
            row.value(6).toString(),    digitsOf(row.value(7), 2)};
}

// Adds one row per repeated CUIT, however many times it is stored: three equal agents give one
// row.
void writeDuplicates(Database& db, const QString& filter, ErrorRows& errores) {
    Query rows = db.query(QStringLiteral("SELECT NumeroDocumento FROM Obligados WHERE ") + filter +
                          QStringLiteral(" GROUP BY NumeroDocumento HAVING count(*) > 1 ORDER BY "
                                         "NumeroDocumento"));
    while (rows.next())
        errores.add(0, duplicateAgentText(rows.value(0).toLongLong()));
}

// Every column of Obligados in the table's order, the year a parameter.
QString copiedColumns() {
    // Must list the columns in the order of columnList(ObligadosColumns), as the INSERT matches
    // them by position. Periodo becomes a placeholder, bound to the new year; the other columns
    // are copied as stored.
    QStringList columns;
    for (const TableColumn& column : ObligadosColumns)
        columns << (column.name == "Periodo" ? QStringLiteral("?") : column.columnName());
    return columns.join(QStringLiteral(", "));
}

// The year the agents go to must be stored, and with movements.
std::optional<Failure> headerRefusal(Database& db, const SubjectsCopy& copia,
                                     const QString& filter) {
    const QVariant sinMovimientos =
        db.scalar(QStringLiteral("SELECT SinMovimientos FROM Cabecera WHERE ") + filter);
    if (!sinMovimientos.isValid())
        return Failure{
            QStringLiteral("No existe el período %1 del informante.").arg(copia.periodo)};
    // Only "S" refuses; another stored value lets the copy go on.
    if (sinMovimientos.toString() == QLatin1String("S"))
        return Failure{QStringLiteral("El período %1 es una presentación SIN movimientos: no "
                                      "lleva sujetos informados.")
                           .arg(copia.periodo)};
    return std::nullopt;
}

// The order matters: the filters come first because the later queries paste them in. withHeader is
// false while the receiving year may not be stored yet, as when a new period is being added.
std::optional<Failure> refusalOf(Database& db, const SubjectsCopy& copia, bool withHeader) {
    auto checked = filtersOf(copia);
    if (const Failure* refusal = std::get_if<Failure>(&checked))
        return *refusal;
    const CopyFilters& filters = std::get<CopyFilters>(checked);
    // The counts below would refuse equal years too, but with a message about agents that hides
    // the real mistake.
    if (copia.desde == copia.periodo)
        return Failure{QStringLiteral("Los sujetos informados se copian de otro período.")};
    if (withHeader) {
        if (std::optional<Failure> refusal = headerRefusal(db, copia, filters.periodo))
            return refusal;
    }
    if (agentsIn(db, filters.desde) == 0)
        return Failure{
            QStringLiteral("El período %1 no tiene sujetos informados.").arg(copia.desde)};
    if (agentsIn(db, filters.periodo) > 0)
        return Failure{QStringLiteral("El período %1 ya tiene sujetos informados: se copian solo "
                                      "a un período que no tiene ninguno.")
                           .arg(copia.periodo)};
    return std::nullopt;
}

} // namespace

std::optional<Failure> subjectsCopyRefusal(Database& db, const SubjectsCopy& copia) {
    return refusalOf(db, copia, false);
}

qint64 checkSubjectsToCopy(Database& db, const SubjectsCopy& copia) {
    // Throws before tblErrores is emptied, so a request that cannot be made leaves the previous
    // errors in place.
    const CopyFilters filters = checkedFilters(copia);
    Transaction unit(db);
    // As in an import: the province and game codes from a copy in memory, the accepted CUITs
    // inside one read unit of the tables database.
    const InMemoryReferences references;
    Transaction reading(TablesDatabase());
    emptyErrorTable(db);
    {
        ErrorRows errores(db);
        const qint64 total = agentsIn(db, filters.desde);
        Query rows = db.query(
            QStringLiteral("SELECT NumeroDocumento, Denominacion, Calle, NroPuerta, CodigoPostal, "
                           "Localidad, Partido, Provincia FROM Obligados WHERE ") +
            filters.desde + QStringLiteral(" ORDER BY NumeroDocumento"));
        ProgressThrottle throttle;
        qint64 checked = 0;
        bool failed = false;
        while (rows.next()) {
            // The CUIT goes in as the record number; its 11 digits fit a double exactly. A failure
            // does not stop the loop, so one run checks the remaining agents too.
            if (!checkSubjectFields(fieldsOf(rows), rows.value(0).toDouble()))
                failed = true;
            ++checked;
            if (copia.avance && throttle.due())
                copia.avance(checked, total);
        }
        if (!failed)
            writeDuplicates(db, filters.desde, errores);
        // The throttle may have skipped the last agents, so this call closes the count; with no
        // agents it reports 0 of 0.
        if (copia.avance)
            copia.avance(checked, checked);
    }
    // Counts rows rather than failed agents, so the duplicates are included.
    const qint64 written =
        db.scalar(QStringLiteral("SELECT count(*) FROM tblErrores")).toLongLong();
    unit.commit();
    return written;
}

qint64 copySubjectRows(Database& db, const SubjectsCopy& copia) {
    Transaction unit(db);
    // Asked again inside the unit, because the tables may have changed since the check. The header
    // is required here, so a new period must be stored before this call.
    if (const std::optional<Failure> refusal = refusalOf(db, copia, true))
        throw FailureException(*refusal);
    db.execute(QStringLiteral("INSERT INTO Obligados (") + columnList(ObligadosColumns) +
                   QStringLiteral(") SELECT ") + copiedColumns() +
                   QStringLiteral(" FROM Obligados WHERE ") + checkedFilters(copia).desde +
                   QStringLiteral(" ORDER BY NumeroDocumento"),
               {copia.periodo});
    const qint64 copied = db.changes();
    unit.commit();
    return copied;
}

SubjectsCopyResult copySubjects(Database& db, const SubjectsCopy& copia) {
    if (std::optional<Failure> refusal = refusalOf(db, copia, true))
        return {std::move(refusal)};
    if (const qint64 errores = checkSubjectsToCopy(db, copia); errores > 0)
        return {std::nullopt, errores};
    return {std::nullopt, 0, copySubjectRows(db, copia)};
}

NewPeriodWithSubjects storePeriodWithSubjects(Database& db, const NewPeriod& periodo,
                                              const SubjectsCopy& copia) {
    if (std::optional<PeriodRefusal> rechazo = sequenceRefusal(db, periodo))
        return {std::move(rechazo), {}};
    if (std::optional<Failure> refusal = subjectsCopyRefusal(db, copia))
        return {std::nullopt, {std::move(refusal)}};
    if (const qint64 errores = checkSubjectsToCopy(db, copia); errores > 0)
        return {std::nullopt, {std::nullopt, errores}};
    // storePeriod and copySubjectRows use units of their own inside this one; leaving without this
    // commit, by a return or an exception, keeps neither the header nor the agents.
    Transaction unit(db);
    if (std::optional<PeriodRefusal> rechazo = storePeriod(db, periodo))
        return {std::move(rechazo), {}};
    const qint64 copiados = copySubjectRows(db, copia);
    unit.commit();
    return {std::nullopt, {std::nullopt, 0, copiados}};
}

// The heading tells the reader that the record is a CUIT, as checkSubjectsToCopy has no line
// number to give.
ListingTitles subjectsCopyErrorTitles(const QString& desde) {
    return {QStringLiteral("Listado de errores de la copia de sujetos informados"),
            QStringLiteral("Reporte de ERRORES detectados en los sujetos informados del período ") +
                desde + QStringLiteral(" (registro: la CUIT del agente)")};
}

} // namespace sorteval
