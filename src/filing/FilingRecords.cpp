/*
 * Turns period rows and counts into the fixed-width lines of a filing, and supplies the two
 * queries that feed them. subjectOf and commissionOf lift a row out of a query as raw variants;
 * the record builders then convert, check and pad the fields. Small helpers throw a reason with no
 * row in it, and inRow, wrapped round each builder, adds which row failed. A number that does not
 * fit is refused instead of cut, because a wrong width would shift the fields after it.
 */
#include "filing/FilingRecords.h"

#include "data/Database.h"
#include "data/TableColumns.h"
#include "platform/Failure.h"
#include "platform/Format.h"
#include "rules/FixedWidthText.h"
#include "session/Version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace sorteval {

namespace {

QString cuitText(const QVariant& value) {
    return Format(value, QStringLiteral("##-########-#"));
}

// Reasons are built without their closing period: the caller adds the row they belong to.
[[noreturn]] void fail(const QString& reason) {
    throw FailureException({reason});
}

// `value` as exactly `width` digits at `out`, zeros on the left.
void putDigits(qint64 value, int width, const QString& what, char* out) {
    // Twenty characters hold the longest qint64, nineteen digits and a minus sign.
    char digits[20];
    char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    if (value < 0)
        fail(QStringLiteral("%1 (%2) es negativo").arg(what, QString::number(value)));
    const int count = int(end - digits);
    if (count > width)
        fail(QStringLiteral("%1 (%2) no cabe en %3 posiciones")
                 .arg(what, QLatin1String(digits, count))
                 .arg(width));
    // 45 at width 6 has two digits, so four zeros go before it: 000045; 0 gives all zeros.
    std::fill(out, out + width - count, '0');
    std::copy(digits, end, out + width - count);
}

QString zeroPadded(qint64 value, int width, const QString& what) {
    QByteArray digits(width, '0');
    putDigits(value, width, what, digits.data());
    return QString::fromLatin1(digits);
}

// Plain digits, as the entry and the import store months, are read without the general
// conversion, which gives the same value for them.
std::optional<double> plainDigits(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Reads the string in place, without a copy; valid because the type was checked above. Fifteen
    // digits at most keeps the number below 2^53, where a double is exact.
    const QString& text = *static_cast<const QString*>(value.constData());
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return double(number);
}

double numberOf(const QVariant& value, const QString& what) {
    if (value.isNull())
        fail(QStringLiteral("%1 está vacío").arg(what));
    if (const std::optional<double> digits = plainDigits(value))
        return *digits;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        fail(QStringLiteral("%1 (%2) no es un número").arg(what, value.toString()));
    return number;
}

// A whole number written with exactly `width` digits at `out`, as the masks "00" and
// "#00000000000" do for the values that fit.
void putNumber(const QVariant& value, int width, const QString& what, char* out) {
    const double number = numberOf(value, what);
    // Checked before rounding, since llround() has no dependable result for a value beyond its
    // integer type.
    if (std::fabs(number) >= 1e15)
        fail(QStringLiteral("%1 (%2) no cabe en %3 posiciones")
                 .arg(what, decimalText(number, 0))
                 .arg(width));
    // Rounds halves away from zero, and before the width is checked: 99.6 at width 2 becomes 100
    // and is refused.
    putDigits(std::llround(number), width, what, out);
}

QString numberField(const QVariant& value, int width, const QString& what) {
    QByteArray digits(width, '0');
    putNumber(value, width, what, digits.data());
    return QString::fromLatin1(digits);
}

void putText(const QVariant& value, int width, const QString& what, char* out) {
    // Null is refused here, while an empty text is let through to the fitting.
    if (value.isNull())
        fail(QStringLiteral("El campo %1 está vacío").arg(what));
    cleanFitted(value.toString(), width, out);
}

// Fills a record's fields left to right.
class Fields {
public:
    // The cursor has no end to test against, so the widths asked for have to add up to the
    // buffer's size.
    explicit Fields(char* start)
        : m_at(start) {}
    void literal(std::string_view text) { m_at = std::copy(text.begin(), text.end(), m_at); }
    void text(const QVariant& value, int width, const QString& what) {
        putText(value, width, what, m_at);
        m_at += width;
    }
    void number(const QVariant& value, int width, const QString& what) {
        putNumber(value, width, what, m_at);
        m_at += width;
    }
    void digits(qint64 value, int width, const QString& what) {
        putDigits(value, width, what, m_at);
        m_at += width;
    }

private:
    char* m_at;
};

// Runs `build`; a field that does not fit is reported with the row it belongs to.
template <typename Build, typename Row> auto inRow(const Build& build, const Row& row) {
    try {
        return build();
    } catch (const FailureException& e) {
        // The row is described on failure alone, sparing the work for good rows. Month 123 gives
        // "El mes (123) no cabe en 2 posiciones (comisión de la CUIT 20-12345678-9, mes 123).";
        // exceptions of other types pass through unchanged.
        const QString where = row();
        throw FailureException(
            {e.description() + (where.isEmpty() ? QString() : u' ' + where) + u'.'});
    }
}

// The 27 characters Windows-1252 keeps in bytes 0x80 to 0x9F. Their Unicode values lie above 0xFF,
// so the ranges in isRecord04Character() cannot catch them.
bool windows1252Special(char16_t c) {
    static const char16_t upper[] = {u'€', u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰',
                                     u'Š', u'‹', u'Œ', u'Ž', u'‘', u'’', u'“', u'”', u'•',
                                     u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', u'ž', u'Ÿ'};
    return std::find(std::begin(upper), std::end(upper), c) != std::end(upper);
}

QString singleByteText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is two QChars; skipping the second leaves one blank
        // for it, not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        result += isRecord04Character(c) ? c : QChar(u' ');
    }
    return result;
}

// Positions in the SELECTs of periodSubjects and periodCommissions, which list every column of
// their table in the table's order.
consteval int subjectColumn(std::string_view name) {
    return columnIndex(ObligadosColumns, name);
}

consteval int commissionColumn(std::string_view name) {
    return columnIndex(ComisionesColumns, name);
}

} // namespace

// The filter is a complete SQL condition. The order by CUIT is relied on by the comparison, which
// merges these rows with a filing's.
Query periodSubjects(Database& db, const QString& filter) {
    return db.query(QStringLiteral("Select ") + columnList(ObligadosColumns) +
                    QStringLiteral(" from Obligados Where ") + filter +
                    QStringLiteral(" Order By NumeroDocumento"));
}

// Rows of one agent must come together, as the comparison reads them as one run; the month orders
// them within it.
Query periodCommissions(Database& db, const QString& filter) {
    return db.query(QStringLiteral("Select ") + columnList(ComisionesColumns) +
                    QStringLiteral(" From Comisiones Where ") + filter +
                    QStringLiteral(" Order By NumeroDocumento, MesPago"));
}

SubjectRow subjectOf(const Query& q) {
    return {.Denominacion = q.value(subjectColumn("Denominacion")),
            .NumeroDocumento = q.value(subjectColumn("NumeroDocumento")),
            .Calle = q.value(subjectColumn("Calle")),
            .NroPuerta = q.value(subjectColumn("NroPuerta")),
            .Piso = q.value(subjectColumn("Piso")),
            .Dpto = q.value(subjectColumn("Dpto")),
            .Sector = q.value(subjectColumn("Sector")),
            .Torre = q.value(subjectColumn("Torre")),
            .Manzana = q.value(subjectColumn("Manzana")),
            .Localidad = q.value(subjectColumn("Localidad")),
            .Partido = q.value(subjectColumn("Partido")),
            .CodigoPostal = q.value(subjectColumn("CodigoPostal")),
            .Provincia = q.value(subjectColumn("Provincia"))};
}

CommissionRow commissionOf(const Query& q) {
    return {.MesPago = q.value(commissionColumn("MesPago")),
            .NumeroDocumento = q.value(commissionColumn("NumeroDocumento")),
            .CodigoJuego = q.value(commissionColumn("CodigoJuego")),
            .Importe = q.value(commissionColumn("Importe"))};
}

bool isRecord04Character(QChar character) {
    // Leaves out the control codes: ñ (0xF1) passes, a tab (0x09) or 0x7F does not.
    const char16_t c = character.unicode();
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) || windows1252Special(c);
}

QString versionCode(const QString& versionLabel) {
    // Both codes have five characters, so what follows them in record 01 stays in place.
    return isBetaLabel(versionLabel) ? QStringLiteral("B0100") : QStringLiteral("00100");
}

QString buildHeaderLine(qint64 records) {
    return inRow(
        [&] {
            // Six digits, so a count of 1000000 is refused.
            return FilingLayout::HeaderPrefix +
                   zeroPadded(records, 6, QStringLiteral("La cantidad de registros"));
        },
        [] { return QStringLiteral("(encabezado)"); });
}

QString buildRecord01(const Record01Data& d) {
    const auto fixed = [](const QString& value, int width, const QString& what) {
        // Refused, not padded: a value of another length would move everything after it.
        if (value.size() != width)
            fail(QStringLiteral("%1 (%2) debe tener %3 caracteres").arg(what, value).arg(width));
        return value;
    };
    return inRow(
        [&] {
            // The first four fields, of 2, 11, 4 and 2 characters, are the ones filingIdentity()
            // and the comparison read by position, so their order and widths must hold.
            return QStringLiteral("01") +
                   fixed(d.cuitDigits, 11, QStringLiteral("La CUIT del informante")) +
                   fixed(d.year, 4, QStringLiteral("El período")) +
                   numberField(d.sequence, 2, QStringLiteral("La secuencia")) +
                   AjustoTexto(LimpioTexto(d.name), 200) +
                   fixed(d.time, 6, QStringLiteral("La hora")) + QStringLiteral("0103") +
                   QStringLiteral("494") + d.verificationNumber + FilingLayout::FormNumber +
                   versionCode(d.versionLabel) + QStringLiteral("00") +
                   zeroPadded(d.records, 6, QStringLiteral("La cantidad de registros 02 y 03"));
        },
        [] { return QStringLiteral("(registro 01)"); });
}

void appendRecord02(const SubjectRow& r, QByteArray& out) {
    // Filled aside and appended whole, so a refused row leaves the output untouched. The fields
    // add up to 194 characters, which Record02Length has to equal because the array starts
    // uninitialised.
    char line[FilingLayout::Record02Length];
    inRow(
        [&] {
            Fields fields(line);
            fields.literal("02");
            fields.text(r.Denominacion, 30, QStringLiteral("Denominacion"));
            fields.number(r.NumeroDocumento, 11, QStringLiteral("La CUIT"));
            fields.text(r.Calle, 30, QStringLiteral("Calle"));
            fields.text(r.NroPuerta, 6, QStringLiteral("NroPuerta"));
            fields.text(r.Piso, 5, QStringLiteral("Piso"));
            fields.text(r.Dpto, 5, QStringLiteral("Dpto"));
            fields.text(r.Sector, 5, QStringLiteral("Sector"));
            fields.text(r.Torre, 5, QStringLiteral("Torre"));
            fields.text(r.Manzana, 5, QStringLiteral("Manzana"));
            fields.text(r.Localidad, 30, QStringLiteral("Localidad"));
            fields.text(r.Partido, 50, QStringLiteral("Partido"));
            fields.text(r.CodigoPostal, 8, QStringLiteral("CodigoPostal"));
            fields.number(r.Provincia, 2, QStringLiteral("La provincia"));
        },
        [&] { return QStringLiteral("(sujeto informado %1)").arg(cuitText(r.NumeroDocumento)); });
    out.append(line, sizeof line);
}

void appendRecord03(const QByteArray& year, const CommissionRow& r, qint64* cents,
                    QByteArray& out) {
    // Everything after the year, built before anything is appended.
    char tail[FilingLayout::Record03Length - 6];
    // Type and year take the first 6 characters; 2, 11, 3 and 11 fill the tail, 33 in all. The
    // cents are also handed to the caller, which can total them without parsing the line.
    inRow(
        [&] {
            *cents = amountInCents(r.Importe);
            Fields fields(tail);
            fields.number(r.MesPago, 2, QStringLiteral("El mes"));
            fields.number(r.NumeroDocumento, 11, QStringLiteral("La CUIT"));
            fields.number(r.CodigoJuego, 3, QStringLiteral("El código de juego"));
            fields.digits(*cents, 11, QStringLiteral("El importe en centavos"));
        },
        [&] {
            return QStringLiteral("(comisión de la CUIT %1, mes %2)")
                .arg(cuitText(r.NumeroDocumento), r.MesPago.toString());
        });
    out.append("03", 2);
    // Appended as given, so it has to be four digits, or the offsets used by commissionIn() no
    // longer match.
    out.append(year);
    out.append(tail, sizeof tail);
}

// The amount is read by the same numberOf() as the numeric fields, so null, non-numeric text and
// infinity are refused here too. The eleven digits of the field reach 99999999999 cents, an amount
// of 999,999,999.99.
qint64 amountInCents(const QVariant& importe) {
    const QString amount = QStringLiteral("El importe");
    const std::optional<qint64> inCents = centsOf(numberOf(importe, amount));
    if (!inCents)
        fail(QStringLiteral("%1 (%2) no cabe en 11 posiciones").arg(amount, importe.toString()));
    return *inCents;
}

QString buildRecord04(const QString& address, qint64 subjects, qint64 commissions,
                      const QString& executableDate, const QString& today) {
    return inRow(
        [&] {
            // Characters the single-byte encoding lacks become blanks before the address is
            // fitted, so its 150 characters take 150 bytes. Both counts are refused beyond 999999.
            return QStringLiteral("04") + AjustoTexto(singleByteText(address), 150) +
                   zeroPadded(subjects, 6, QStringLiteral("La cantidad de sujetos informados")) +
                   zeroPadded(commissions, 6, QStringLiteral("La cantidad de comisiones")) +
                   AjustoTexto(executableDate, 20) + today;
        },
        [] { return QStringLiteral("(registro 04)"); });
}

} // namespace sorteval
