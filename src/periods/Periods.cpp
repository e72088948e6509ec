/*
 * Checks, stores, lists and deletes the yearly filing periods of an informant and makes one the
 * session's current period. Statements on a single period take their condition from periodFilter,
 * which yields one only for a well-formed CUIT and year. A new period has its typed fields checked
 * by checkPeriodFields and its sequence by checkSequence against the stored header; storePeriod
 * runs the latter inside its transaction before writing. Refusals and failures come back as values
 * with the text to show.
 */
#include "periods/Periods.h"

#include "data/Database.h"
#include "data/UndoCopies.h"
#include "rules/mdlRutinas.h"
#include "session/SessionContext.h"

namespace sorteval {

namespace {

constexpr int LastRectification = 99;
constexpr int FirstValidYear = 1980;
constexpr int LastValidYear = 2030;
constexpr int FirstYearOfTheRegime = 2009;

// Stands in FechaGeneracion for a header whose filing is not generated; storePeriod writes it and
// isGenerated treats it like a null or empty date.
const QString NotGenerated = QStringLiteral("00000000");

constexpr int CuitDigits = 11;
constexpr int YearDigits = 4;

PeriodRefusal onYear(const QString& message) {
    return {message, PeriodField::Anio};
}

bool hasDigits(const QString& text, int count) {
    return text.size() == count && SoloNumeros(text);
}

// The first header row of the period, if any. Throws DbError.
std::optional<StoredHeader> readStoredHeader(Database& db, const QString& filter) {
    Query rows = db.query(
        QStringLiteral("SELECT Secuencia, FechaGeneracion, SinMovimientos FROM Cabecera WHERE ") +
        filter);
    if (!rows.next())
        return std::nullopt;
    return StoredHeader{rows.value(0).toInt(), rows.value(1), rows.value(2).toString()};
}

bool isGenerated(const QVariant& date) {
    return !date.isNull() && !date.toString().isEmpty() && date.toString() != NotGenerated;
}

// Whether and when the filing of the year's sequence was generated: "No" or dd/mm/yyyy.
QString generatedText(const QVariant& stored) {
    if (!isGenerated(stored))
        return QStringLiteral("No");
    // The stored date is yyyymmdd: "20240315" is cut into 15, 03 and 2024 and shown as 15/03/2024.
    const QString fecha = stored.toString();
    return fecha.mid(6, 2) + u'/' + fecha.mid(4, 2) + u'/' + fecha.left(4);
}

} // namespace

QStringList sequenceItems() {
    QStringList items{QStringLiteral("Original")};
    for (int i = 1; i <= LastRectification; ++i)
        items.append(QStringLiteral("Rectificativa ") + QString::number(i));
    return items;
}

bool isPeriodYear(const QString& year) {
    return hasDigits(year, YearDigits);
}

// The CUIT is tested first, so when both are wrong its message is the one shown. Empty means both
// passed; periodFilter relies on that, so the two can't disagree.
QString periodFilterRefusal(const QString& cuitDigits, const QString& year) {
    if (!hasDigits(cuitDigits, CuitDigits))
        return QStringLiteral("La CUIT del informante \"%1\" no tiene once dígitos.")
            .arg(cuitDigits);
    if (!isPeriodYear(year))
        return QStringLiteral("El período \"%1\" no es un año de cuatro dígitos.").arg(year);
    return QString();
}

// The CUIT goes in as a bare number and the year as quoted text: for 2024 the condition ends in
// And Periodo = '2024'. Callers test for nullopt before building a statement.
std::optional<QString> periodFilter(const QString& cuitDigits, const QString& year) {
    if (!periodFilterRefusal(cuitDigits, year).isEmpty())
        return std::nullopt;
    return QStringLiteral("CUIT = ") + cuitDigits + QStringLiteral(" And Periodo = '") + year +
           u'\'';
}

// Everything is checked before the first session field is set, so a failure leaves the former
// period whole, not half replaced. The sequence is stored with two digits: 3 becomes "03".
std::optional<Failure> publishPeriod(const QString& year, int sequence,
                                     const QString& noMovements) {
    SessionContext& s = session();
    const std::optional<QString> filter = periodFilter(s.informantCuitDigits(), year);
    if (!filter)
        return Failure{periodFilterRefusal(s.informantCuitDigits(), year)};
    if (sequence < 0 || sequence > LastRectification)
        return Failure{QStringLiteral("La secuencia %1 del período %2 no está entre 00 y 99.")
                           .arg(sequence)
                           .arg(year)};
    s.PeriodYear = year;
    s.PeriodSequence = QStringLiteral("%1").arg(sequence, 2, 10, QLatin1Char('0'));
    s.PeriodNoMovements = noMovements;
    s.PeriodFilter = *filter;
    return std::nullopt;
}

// The sequence and the no-movements mark come from the stored header, not from the caller; a year
// without a header is a failure and leaves the session's period as it was.
std::optional<Failure> publishStoredPeriod(Database& db, const QString& year) {
    const QString cuit = session().informantCuitDigits();
    const std::optional<QString> filter = periodFilter(cuit, year);
    if (!filter)
        return Failure{periodFilterRefusal(cuit, year)};
    const std::optional<StoredHeader> stored = readStoredHeader(db, *filter);
    if (!stored)
        return Failure{QStringLiteral("No existe el período %1 del informante.").arg(year)};
    return publishPeriod(year, stored->secuencia, stored->sinMovimientos);
}

std::optional<PeriodRefusal> checkPeriodFields(const QString& year, int sequenceIndex,
                                               const QDate& today) {
    const QString text = year.trimmed();
    if (text.isEmpty())
        return onYear(QStringLiteral("El Año debe ser ingresado."));
    // Text that isn't a number, or is too large for an int, counts as 0 and fails the range below.
    const int value = SoloNumeros(text) ? text.toInt() : 0;
    if (value < FirstValidYear || value > LastValidYear)
        return onYear(QStringLiteral("El Año ingresado es inválido."));
    // Comes after the wide range so that the messages differ: 1979 is invalid, while 2008 is told
    // to be too early.
    if (value < FirstYearOfTheRegime)
        return onYear(QStringLiteral("El Año no puede ser anterior a 2009."));
    if (value > today.year())
        return onYear(QStringLiteral("El Año no puede ser mayor al año actual."));
    if (sequenceIndex < 0)
        return PeriodRefusal{QStringLiteral("Debe informar la secuencia de la presentación"),
                             PeriodField::Secuencia};
    return std::nullopt;
}

// The order of the tests decides the message. Without a header only the original passes. With one,
// sequence 0 is always refused, and a rectification needs the stored filing generated.
std::optional<PeriodRefusal> checkSequence(const std::optional<StoredHeader>& stored,
                                           int nuevaSecuencia) {
    if (!stored) {
        if (nuevaSecuencia > 0)
            return onYear(QStringLiteral("No puede generar una presentación RECTIFICATIVA porque "
                                         "no existe una ORIGINAL."));
        return std::nullopt;
    }
    if (!isGenerated(stored->fechaGeneracion) && nuevaSecuencia > 0)
        return onYear(QStringLiteral("No puede generar una presentación RECTIFICATIVA, ya que aún "
                                     "no generó la presentación anterior."));
    if (nuevaSecuencia == 0 && stored->secuencia > 0)
        return onYear(QStringLiteral(
            "No puede generar una presentación ORIGINAL, ya que existe RECTIFICATIVA."));
    if (nuevaSecuencia == 0)
        return onYear(QStringLiteral("El período ya ha sido generado."));
    // At most one step ahead: with 2 stored, 1 to 3 pass and 4 is refused.
    if (stored->secuencia + 1 < nuevaSecuencia)
        return PeriodRefusal{QStringLiteral("La secuencia no es correlativa con la DJ anterior."),
                             PeriodField::Secuencia};
    return std::nullopt;
}

// Asks without writing. storePeriod still checks again, as the header may change in between.
std::optional<PeriodRefusal> sequenceRefusal(Database& db, const NewPeriod& periodo) {
    const std::optional<QString> filter = periodFilter(periodo.cuitDigits, periodo.anio);
    if (!filter)
        return onYear(periodFilterRefusal(periodo.cuitDigits, periodo.anio));
    return checkSequence(readStoredHeader(db, *filter), periodo.secuencia);
}

std::optional<PeriodRefusal> storePeriod(Database& db, const NewPeriod& periodo) {
    const std::optional<QString> checked = periodFilter(periodo.cuitDigits, periodo.anio);
    if (!checked)
        return onYear(periodFilterRefusal(periodo.cuitDigits, periodo.anio));
    const QString& filter = *checked;
    Transaction transaction(db);
    const std::optional<StoredHeader> stored = readStoredHeader(db, filter);
    if (std::optional<PeriodRefusal> refused = checkSequence(stored, periodo.secuencia))
        return refused;
    // In the order of the placeholders of both statements below: a column added to one must be
    // added here and to the other. The date goes back to NotGenerated, since the new sequence has
    // yet to be generated.
    const QVariantList values{
        periodo.cuitDigits.toDouble(), periodo.anio, static_cast<double>(periodo.secuencia),
        periodo.sinMovimientos ? QStringLiteral("S") : QStringLiteral("N"), NotGenerated};
    if (stored) {
        // The header is rewritten, not added to: with 1 stored and 2 asked for, the row with
        // sequence 1 becomes 2. The stored sequence in the condition limits the update to the
        // header that was checked.
        QVariantList params = values;
        params.append(static_cast<double>(stored->secuencia));
        db.execute(QStringLiteral("UPDATE Cabecera SET CUIT = ?, Periodo = ?, Secuencia = ?, "
                                  "SinMovimientos = ?, FechaGeneracion = ? WHERE ") +
                       filter + QStringLiteral(" AND Secuencia = ?"),
                   params);
    } else {
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, SinMovimientos, "
                                  "FechaGeneracion) VALUES (?, ?, ?, ?, ?)"),
                   values);
    }
    transaction.commit();
    return std::nullopt;
}

// The period leaves the three tables in one transaction, so its header can't go while its subjects
// or commissions stay.
std::optional<Failure> deletePeriod(Database& db, const QString& cuitDigits, const QString& year) {
    const std::optional<QString> filter = periodFilter(cuitDigits, year);
    if (!filter)
        return Failure{periodFilterRefusal(cuitDigits, year)};
    PendingUndoCopy undo(db, QStringLiteral("Eliminar el período ") + year);
    Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM Cabecera WHERE ") + *filter);
    db.execute(QStringLiteral("DELETE FROM Obligados WHERE ") + *filter);
    db.execute(QStringLiteral("DELETE FROM Comisiones WHERE ") + *filter);
    // Reached only when none of the deletes threw; the copy was begun before the transaction and
    // is kept just ahead of the commit.
    undo.keep();
    transaction.commit();
    return std::nullopt;
}

// Periodo is compared as text, but for years of four digits descending order is still newest
// first.
QStringList informantYears(Database& db, const QString& cuitDigits) {
    QStringList years;
    Query rows =
        db.query(QStringLiteral(
                     "SELECT DISTINCT Periodo FROM Cabecera WHERE CUIT = ? ORDER BY Periodo DESC"),
                 {cuitDigits.toDouble()});
    while (rows.next())
        years << rows.value(0).toString();
    return years;
}

// The date column goes through generatedText, so the grid shows "No" or the day instead of the
// stored digits.
GridQuery periodGridQuery(const QString& cuitDigits) {
    return {QStringLiteral("Cabecera"),
            {{QStringLiteral("Periodo"), QStringLiteral("Pdo"), QStringLiteral("0000")},
             {QStringLiteral("Secuencia"), QStringLiteral("Tpre"), QStringLiteral("00")},
             {QStringLiteral("SinMovimientos")},
             {QStringLiteral("FechaGeneracion"), QStringLiteral("Generada"), {}, generatedText}},
            QStringLiteral("CUIT = ?"),
            {cuitDigits},
            {QStringLiteral("Periodo")}};
}

} // namespace sorteval
