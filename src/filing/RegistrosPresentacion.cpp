/*
 * Builds the lines of the filing as fixed-width text: the heading and the records 01 to 04.
 * Numbers are filled with zeros on the left and refused when they do not fit, while texts are
 * filled with blanks on the right and cut. A field helper that refuses a value throws
 * FilingFieldError with a bare reason; inRow, around each line, adds the row and the closing
 * period and throws it again. No partial line is therefore returned.
 */
#include "filing/RegistrosPresentacion.h"

#include "app/session/Version.h"
#include "filing/mdlTexto.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sorteval {

namespace {

// Used just in the failure texts, to show the CUIT grouped as 2, 8 and 1 digits; the records carry
// it without hyphens.
QString cuitText(const QVariant& value) {
    return Format(value, QStringLiteral("##-########-#"));
}

// Reasons are built without their closing period: the caller adds the row they belong to.
[[noreturn]] void fail(const QString& reason) {
    throw FilingFieldError(reason);
}

// Refuses what does not fit instead of cutting it, because a lost digit would give another valid
// number. With width 6, 42 becomes "000042" and 1000000, with seven digits, is refused. The sign
// is tested before the width, so a negative value is reported as negative whatever its length.
QString zeroPadded(qint64 value, int width, const QString& what) {
    const QString digits = QString::number(value);
    if (value < 0)
        fail(QStringLiteral("%1 (%2) es negativo").arg(what, digits));
    if (digits.size() > width)
        fail(QStringLiteral("%1 (%2) no cabe en %3 posiciones").arg(what, digits).arg(width));
    return digits.rightJustified(width, u'0');
}

double numberOf(const QVariant& value, const QString& what) {
    if (value.isNull())
        fail(QStringLiteral("%1 está vacío").arg(what));
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        fail(QStringLiteral("%1 (%2) no es un número").arg(what, value.toString()));
    return number;
}

// A whole number written with exactly `width` digits, as the masks "00" and "#00000000000" do
// for the values that fit.
QString numberField(const QVariant& value, int width, const QString& what) {
    const double number = numberOf(value, what);
    // Tested before rounding: llround has no defined result beyond the range of its type, and
    // below 1e15 a double still holds each whole number exactly.
    if (std::fabs(number) >= 1e15)
        fail(QStringLiteral("%1 (%2) no cabe en %3 posiciones")
                 .arg(what, decimalText(number, 0))
                 .arg(width));
    // llround takes halves away from zero, so 2.5 is written as 3. A negative result is refused by
    // zeroPadded.
    return zeroPadded(std::llround(number), width, what);
}

// Null is refused, but an empty text is accepted and becomes a field of blanks. Cleaning comes
// before fitting, so the width is counted on the characters that are really written. A longer text
// is cut without notice.
QString textField(const QVariant& value, int width, const QString& what) {
    if (value.isNull())
        fail(QStringLiteral("El campo %1 está vacío").arg(what));
    return AjustoTexto(LimpioTexto(value.toString()), width);
}

// Runs `build`; a field that does not fit is reported with the row it belongs to.
template <typename Build> QString inRow(const Build& build, const std::function<QString()>& row) {
    try {
        return build();
    } catch (const FilingFieldError& e) {
        // The row is described only here, after a failure, so rows that pass do not pay for
        // formatting it.
        const QString where = row();
        throw FilingFieldError(e.reason() + (where.isEmpty() ? QString() : u' ' + where) + u'.');
    }
}

// The 27 printable characters that Windows-1252 keeps in the bytes 0x80 to 0x9F. Their Unicode
// values are above 0xFF, so the range test in singleByteText does not find them.
bool windows1252Special(char16_t c) {
    static const char16_t upper[] = {u'€', u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰',
                                     u'Š', u'‹', u'Œ', u'Ž', u'‘', u'’', u'“', u'”', u'•',
                                     u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', u'ž', u'Ÿ'};
    return std::find(std::begin(upper), std::end(upper), c) != std::end(upper);
}

// Leaves one character for each code point, each with a single byte in Windows-1252, so that the
// width counted afterwards is also the width in bytes. Control characters and whatever lies
// outside that set become blanks. Accents stay, unlike in LimpioTexto.
QString singleByteText(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Skips the second half of a surrogate pair; the first half fails the printable test, so
        // the pair leaves one blank and not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const bool printable =
            (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) || windows1252Special(c);
        result += printable ? QChar(c) : QChar(u' ');
    }
    return result;
}

} // namespace

// Both codes have five characters, so the choice does not move the fields that follow in record
// 01.
QString CodigoVersion(const QString& versionLabel) {
    return EsEtiquetaBeta(versionLabel) ? QStringLiteral("B0100") : QStringLiteral("00100");
}

QString LineaEncabezado(qint64 records) {
    return inRow(
        [&] {
            return Presentacion::HeaderPrefix +
                   zeroPadded(records, 6, QStringLiteral("La cantidad de registros"));
        },
        [] { return QStringLiteral("(encabezado)"); });
}

// The lengths of the CUIT, the year and the time are checked by `fixed`, which neither fills nor
// cuts: a year "24" is refused. It counts characters and does not check that they are digits. The
// verification number is added just as it comes, so the caller must give it in its final width.
QString Registro01(const Registro01Datos& d) {
    const auto fixed = [](const QString& value, int width, const QString& what) {
        if (value.size() != width)
            fail(QStringLiteral("%1 (%2) debe tener %3 caracteres").arg(what, value).arg(width));
        return value;
    };
    return inRow(
        [&] {
            return QStringLiteral("01") +
                   fixed(d.cuitDigits, 11, QStringLiteral("La CUIT del informante")) +
                   fixed(d.year, 4, QStringLiteral("El período")) +
                   numberField(d.sequence, 2, QStringLiteral("La secuencia")) +
                   AjustoTexto(LimpioTexto(d.name), 200) +
                   fixed(d.time, 6, QStringLiteral("La hora")) + QStringLiteral("0103") +
                   QStringLiteral("494") + d.verificationNumber + Presentacion::FormNumber +
                   CodigoVersion(d.versionLabel) + QStringLiteral("00") +
                   zeroPadded(d.records, 6, QStringLiteral("La cantidad de registros 02 y 03"));
        },
        [] { return QStringLiteral("(registro 01)"); });
}

// The field widths, with the two characters of the record type, add up to 194. The order of the
// additions is the layout of the record, so a field moved or resized shifts all those after it. A
// null in any column refuses the subject, even in an address part such as Piso; an empty text does
// not.
QString Registro02(const SubjectRow& r) {
    return inRow(
        [&] {
            QString line;
            line.reserve(Presentacion::Record02Length);
            line += QStringLiteral("02");
            line += textField(r.Denominacion, 30, QStringLiteral("Denominacion"));
            line += numberField(r.NumeroDocumento, 11, QStringLiteral("La CUIT"));
            line += textField(r.Calle, 30, QStringLiteral("Calle"));
            line += textField(r.NroPuerta, 6, QStringLiteral("NroPuerta"));
            line += textField(r.Piso, 5, QStringLiteral("Piso"));
            line += textField(r.Dpto, 5, QStringLiteral("Dpto"));
            line += textField(r.Sector, 5, QStringLiteral("Sector"));
            line += textField(r.Torre, 5, QStringLiteral("Torre"));
            line += textField(r.Manzana, 5, QStringLiteral("Manzana"));
            line += textField(r.Localidad, 30, QStringLiteral("Localidad"));
            line += textField(r.Partido, 50, QStringLiteral("Partido"));
            line += textField(r.CodigoPostal, 8, QStringLiteral("CodigoPostal"));
            line += numberField(r.Provincia, 2, QStringLiteral("La provincia"));
            return line;
        },
        [&] { return QStringLiteral("(sujeto informado %1)").arg(cuitText(r.NumeroDocumento)); });
}

// Also hands the amount back in cents through `cents`, which must not be null. It is set before
// the other fields are checked, so its value counts only when the line is returned. The year is
// written as given, without a length check.
QString Registro03(const QString& year, const CommissionRow& r, qint64* cents) {
    return inRow(
        [&] {
            const QString amount = QStringLiteral("El importe");
            // The amount is rounded to two decimals as text and loses its point, which avoids
            // multiplying a double by 100: 1234.5 gives "1234.50", then 123450, written as
            // "00000123450". `fits` turns false when the cents exceed 64 bits. The limit of 11
            // digits, 999999999.99, is enforced by zeroPadded below.
            bool fits = false;
            *cents = decimalText(numberOf(r.Importe, amount), 2).remove(u'.').toLongLong(&fits);
            if (!fits)
                fail(QStringLiteral("%1 (%2) no cabe en 11 posiciones")
                         .arg(amount, r.Importe.toString()));
            QString line;
            line.reserve(Presentacion::Record03Length);
            line += QStringLiteral("03");
            line += year;
            line += numberField(r.MesPago, 2, QStringLiteral("El mes"));
            line += numberField(r.NumeroDocumento, 11, QStringLiteral("La CUIT"));
            line += numberField(r.CodigoJuego, 3, QStringLiteral("El código de juego"));
            line += zeroPadded(*cents, 11, QStringLiteral("El importe en centavos"));
            return line;
        },
        [&] {
            return QStringLiteral("(comisión de la CUIT %1, mes %2)")
                .arg(cuitText(r.NumeroDocumento), r.MesPago.toString());
        });
}

// The address passes through singleByteText and not LimpioTexto, so it keeps its accents and
// punctuation. `today` closes the line as given, with no filling or check.
QString Registro04(const QString& address, qint64 subjects, qint64 commissions,
                   const QString& executableDate, const QString& today) {
    return inRow(
        [&] {
            return QStringLiteral("04") + AjustoTexto(singleByteText(address), 150) +
                   zeroPadded(subjects, 6, QStringLiteral("La cantidad de sujetos informados")) +
                   zeroPadded(commissions, 6, QStringLiteral("La cantidad de comisiones")) +
                   AjustoTexto(executableDate, 20) + today;
        },
        [] { return QStringLiteral("(registro 04)"); });
}

} // namespace sorteval
