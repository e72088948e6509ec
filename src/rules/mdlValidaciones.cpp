/*
 * Applies the field rules to one value at a time and checks that the subjects of a period have
 * commissions. ValidoCampo has the rule picked by field code; a rule returns the ending of a
 * message, firstBrokenRule puts the field's label before it, and an empty text means success. In
 * import mode a failure also becomes an upper-cased row of tblErrores, and checkSubjectFields and
 * checkCommissionFields gather the results of a whole record. failedFieldCode and
 * cuitWithoutCommissions read such messages back, so they depend on the same constants and labels
 * that build them.
 */
#include "rules/mdlValidaciones.h"

#include "data/Connections.h"
#include "data/DatabaseHelpers.h"
#include "data/References.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "rules/FixedWidthText.h"
#include "rules/Importe.h"
#include "rules/mdlCodigoPostal.h"
#include "rules/mdlRutinas.h"
#include "rules/tblErrores.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <optional>

namespace sorteval {

namespace {

// These endings are joined straight onto a field label, hence the leading blank.
// CodigoPostalErroneo is a whole message and takes no label.
const QString SoloDigitos = QStringLiteral(" debe ser completado únicamente con números");
const QString NoCero = QStringLiteral(" no puede ser cero (0)");
const QString Invalido = QStringLiteral(" es inválido");
const QString DistintaDelInformante =
    QStringLiteral(" debe ser diferente a la CUIT del Informante");
const QString DebeInformarse = QStringLiteral(" debe ser informado");
const QString NoDebeInformarse =
    QStringLiteral(" no debe ser informado para la provincia indicada");
const QString NoExiste = QStringLiteral(" no existe");
const QString NoIgualCero = QStringLiteral(" no puede ser igual a cero (0)");
const QString CodigoPostalErroneo = QStringLiteral("El Código Postal es erróneo");

// failedFieldCode matches stored rows against these labels, so a changed label leaves rows written
// earlier unrecognised. The blank that ends some of them is part of the match too.
QString fieldLabel(int codigo) {
    switch (codigo) {
    case FieldCode::CuitAgente:
        return QStringLiteral("CUIT AGENTE DE LOTERIA");
    case FieldCode::Denominacion:
        return QStringLiteral("APELLIDO Y NOMBRE o DENOMINACION DEL AGENTE DE LOTERIA");
    case FieldCode::Calle:
        return QStringLiteral("CALLE ");
    case FieldCode::NroPuerta:
        return QStringLiteral("NUMERO DE PUERTA ");
    case FieldCode::CodigoPostal:
        return QStringLiteral("CODIGO POSTAL");
    case FieldCode::Localidad:
        return QStringLiteral("LOCALIDAD");
    case FieldCode::Partido:
        return QStringLiteral("PARTIDO O DEPARTAMENTO");
    case FieldCode::Provincia:
        return QStringLiteral("CODIGO DE PROVINCIA");
    case FieldCode::MesPago:
        return QStringLiteral("MES DE PAGO DE COMISIONES");
    case FieldCode::CodigoJuego:
        return QStringLiteral("CODIGO DE JUEGO");
    case FieldCode::Importe:
        return QStringLiteral("IMPORTE TOTAL DE COMISIONES");
    default:
        return QString();
    }
}

// The value is judged as LimpioTexto leaves it: "***" becomes three blanks and so counts as
// nothing entered, while "-" stays as it is.
bool isBlankWhenCleaned(const QString& valor) {
    return EstaVacio(LimpioTexto(valor));
}

// True for an empty text as well; the callers run SoloNumeros first, which refuses that one with
// its own message.
bool onlyZeros(const QString& digitos) {
    return std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c == u'0'; });
}

bool isImportMode(const QString& modo) {
    if (modo == QLatin1String("2"))
        return true;
    bool ok = false;
    // The conversion stands on the left of && so that it has set ok before ok is read.
    return modo.trimmed().toDouble(&ok) == 2 && ok;
}

// The ending of the first rule the value breaks; empty when it breaks none.
QString cuitFailure(const QString& valor, bool importacion) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    if (onlyZeros(valor))
        return NoCero;
    // The eight digits between the two-digit prefix and the check digit. 20000000001 satisfies the
    // modulus 11 sum, so without this test it would pass the import.
    if (QStringView(valor).mid(2, 8) == QLatin1String("00000000"))
        return Invalido;
    // Only the import verifies the check digit here; in the other mode a wrong one does not make
    // this rule fail.
    if (importacion && !ValidoCuit(valor))
        return Invalido;
    // Compared as numbers, since the session holds the informant's CUIT as one. SoloNumeros above
    // meets the precondition of digitsValue.
    if (digitsValue(valor) == session().InformantCuit)
        return DistintaDelInformante;
    return QString();
}

// Province "00" must leave the locality blank and any other code must fill it in; with no province
// there is nothing to judge it by.
QString localityFailure(const QString& valor, const QString& provincia) {
    if (provincia.isEmpty())
        return QString();
    if (provincia == QLatin1String("00"))
        return isBlankWhenCleaned(valor) ? QString() : NoDebeInformarse;
    return isBlankWhenCleaned(valor) ? DebeInformarse : QString();
}

QString provinceFailure(const QString& valor, bool importacion) {
    if (EstaVacio(valor))
        return DebeInformarse;
    // The table is read only in import mode. A failed read leaves as DbError and is caught in
    // ValidoCampo.
    if (importacion && !ExisteProvincia(valor))
        return NoExiste;
    return QString();
}

QString monthFailure(const QString& valor) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    // Exactly "00" is reported as not informed; other texts that end in 00 fall to the range test
    // below and are invalid.
    if (valor == QLatin1String("00"))
        return DebeInformarse;
    // All digits by now: the last two read as they stand, without a conversion per line.
    int mes = 0;
    // Only the last two digits count: "202407" gives 7 and passes, "202413" gives 13 and fails. A
    // single digit is read alone.
    for (const QChar c : QStringView(valor).right(2))
        mes = mes * 10 + (c.unicode() - u'0');
    return mes < 1 || mes > 12 ? Invalido : QString();
}

QString gameFailure(const QString& valor, bool importacion) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    if (importacion && !ExisteJuego(valor))
        return NoExiste;
    return QString();
}

// The import carries the amount in cents as digits; the entry window as the regional text
// of its amount box.
QString amountFailure(const QString& valor, bool importacion) {
    if (importacion) {
        if (!SoloNumeros(valor))
            return SoloDigitos;
        return onlyZeros(valor) ? NoIgualCero : QString();
    }
    if (EstaVacio(valor))
        return DebeInformarse;
    double importe = 0;
    // readAmount rounds to cents before the comparison with zero, so an amount of 0.004 is refused
    // as zero.
    if (!readAmount(valor, &importe))
        return Invalido;
    return importe == 0 ? NoIgualCero : QString();
}

// The whole message of the first rule the value breaks; empty when it passes.
QString firstBrokenRule(int codigo, const QString& valor, bool importacion,
                        const QString& provincia) {
    QString ending;
    switch (codigo) {
    case FieldCode::CuitAgente:
        ending = cuitFailure(valor, importacion);
        break;
    case FieldCode::Denominacion:
    case FieldCode::Calle:
    case FieldCode::NroPuerta:
        ending = isBlankWhenCleaned(valor) ? DebeInformarse : QString();
        break;
    case FieldCode::CodigoPostal:
        // A blank code gets the usual message with its label; a wrong one returns at once, because
        // its text is already complete and must not get the "El campo " prefix.
        if (isBlankWhenCleaned(valor))
            ending = DebeInformarse;
        else if (!ValidoCodigoPostal(provincia, valor))
            return CodigoPostalErroneo;
        break;
    case FieldCode::Localidad:
        ending = localityFailure(valor, provincia);
        break;
    case FieldCode::Partido:
        // The district is refused only when province "00" carries one; a blank district passes for
        // every province.
        if (provincia == QLatin1String("00") && !isBlankWhenCleaned(valor))
            ending = NoDebeInformarse;
        break;
    case FieldCode::Provincia:
        ending = provinceFailure(valor, importacion);
        break;
    case FieldCode::MesPago:
        ending = monthFailure(valor);
        break;
    case FieldCode::CodigoJuego:
        ending = gameFailure(valor, importacion);
        break;
    case FieldCode::Importe:
        ending = amountFailure(valor, importacion);
        break;
    // Codes without a rule, Piso and Dpto among them, leave the ending empty and pass.
    default:
        break;
    }
    return ending.isEmpty() ? QString() : QStringLiteral("El campo ") + fieldLabel(codigo) + ending;
}

using CopyLookup = std::optional<bool> (InMemoryReferences::*)(double) const;

// Whether the reference table holds the code; the copy in memory answers when there is one.
// A code that is not a number is in no table.
bool codeExists(const QString& tabla, const QString& codigo, CopyLookup enCopia) {
    const QString digitos = codigo.trimmed();
    if (!SoloNumeros(digitos))
        return false;
    // Read as digits: the regional conversion costs more than the lookup, line after line.
    constexpr qsizetype DigitosExactos = 18;
    // Up to 18 digits always fit a qlonglong. A longer text goes through toLongLong, which clears
    // ok on overflow, and such a code is reported as not found. Leading zeros drop out: "007" is
    // looked up as 7.
    bool ok = digitos.size() <= DigitosExactos;
    qlonglong numero = 0;
    if (ok) {
        for (const QChar c : digitos)
            numero = numero * 10 + (c.unicode() - u'0');
    } else {
        numero = digitos.toLongLong(&ok);
    }
    if (!ok)
        return false;
    const InMemoryReferences* copia = InMemoryReferences::inForce();
    // The condition tests whether the copy gave an answer, not what it answered: a false inside
    // the optional is final, and only an empty optional or the lack of a copy leads to the query.
    if (const std::optional<bool> hay = copia ? (copia->*enCopia)(double(numero)) : std::nullopt)
        return *hay;
    // The table name is joined into the statement, so it must stay a literal of the callers below;
    // the code itself is bound as a parameter.
    return TablesDatabase()
        .query(QStringLiteral("SELECT Codigo FROM ") + tabla + QStringLiteral(" WHERE Codigo = ?"),
               {numero})
        .hasRows();
}

// Both the writer, noCommissionsText, and the reader, cuitWithoutCommissions, use this text; its
// final blank separates it from the number.
const QString SinComisiones =
    QStringLiteral("No existen detalle de comisiones abonadas para la CUIT Agente de Lotería ");

QString noCommissionsText(const QVariant& documentNumber) {
    return SinComisiones + Format(documentNumber, QStringLiteral("##-########-#"));
}

// One field rule in import mode, its failure a row of tblErrores; clears `passed` when it fails.
void importRule(bool& passed, int codigo, const QString& valor, double registro,
                const QString& provincia = QString()) {
    // The message is dropped, since ValidoCampo has already written it to tblErrores. The flag is
    // never set back to true, so one flag can collect several rules.
    QString mensaje;
    if (!ValidoCampo(codigo, valor, mensaje, registro, QStringLiteral("2"), provincia))
        passed = false;
}

} // namespace

bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro, QString& modo,
                 const QString& provincia) {
    // The default is written back into the caller's variable, which is why this overload takes
    // modo by reference.
    if (modo.isEmpty())
        modo = QStringLiteral("1");
    const bool importacion = isImportMode(modo);
    QString falla;
    try {
        falla = firstBrokenRule(codigo, valor, importacion, provincia);
    } catch (const DbError& error) {
        // A value that could not be checked has not passed.
        falla = error.failure().text();
        // In the other mode the caller shows mensaje itself, so a box here would show the same
        // failure twice.
        if (importacion)
            MensajeError(falla);
    }
    if (falla.isEmpty())
        return true;
    mensaje = falla;
    // This stands outside the try block: an exception while the row is written goes to the caller
    // and is not taken for a field failure.
    if (importacion)
        GraboError(registro, regionalLocale().toUpper(falla));
    return false;
}

bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro,
                 const QString& modo, const QString& provincia) {
    // The copy must not be const: a non-const QString selects the overload above, whereas passing
    // modo itself would call this one again without end.
    QString propio = modo;
    return ValidoCampo(codigo, valor, mensaje, registro, propio, provincia);
}

bool checkSubjectFields(const SubjectFieldValues& campos, double registro) {
    bool valida = true;
    importRule(valida, FieldCode::CuitAgente, campos.cuit, registro);
    importRule(valida, FieldCode::Denominacion, campos.denominacion, registro);
    importRule(valida, FieldCode::Calle, campos.calle, registro);
    importRule(valida, FieldCode::NroPuerta, campos.nroPuerta, registro);
    // The province has a flag of its own because the postal code rule needs the province's letter.
    // After a province failure the postal code is skipped, which spares a second row with the same
    // cause; locality and district are still checked against the code as given.
    bool provincia = true;
    importRule(provincia, FieldCode::Provincia, campos.provincia, registro);
    if (provincia)
        importRule(valida, FieldCode::CodigoPostal, campos.codigoPostal, registro,
                   campos.provincia);
    importRule(valida, FieldCode::Localidad, campos.localidad, registro, campos.provincia);
    importRule(valida, FieldCode::Partido, campos.partido, registro, campos.provincia);
    return valida && provincia;
}

bool checkCommissionFields(const CommissionFieldValues& campos, double registro) {
    bool valida = true;
    importRule(valida, FieldCode::CuitAgente, campos.cuit, registro);
    importRule(valida, FieldCode::MesPago, campos.mesPago, registro);
    // The game and the amount follow the import's conventions: the code must exist in TblJuegos,
    // and the amount is cents in digits, "1250" for 12.50.
    importRule(valida, FieldCode::CodigoJuego, campos.codigoJuego, registro);
    importRule(valida, FieldCode::Importe, campos.importe, registro);
    return valida;
}

QString duplicateAgentText(qint64 documento) {
    return QStringLiteral("AGENTE DE LOTERIA DUPLICADO (CUIT) ") + QString::number(documento);
}

QString cuitWithoutCommissions(const QString& descripcion) {
    if (!descripcion.startsWith(SinComisiones))
        return {};
    // Undoes the mask of noCommissionsText: "20-00000000-1" becomes "20000000001". A rest that is
    // not eleven digits gives an empty text.
    QString digitos = descripcion.mid(SinComisiones.size());
    digitos.remove(u'-');
    return digitos.size() == 11 && SoloNumeros(digitos) ? digitos : QString();
}

int failedFieldCode(const QString& descripcion) {
    static const int codigos[] = {
        FieldCode::CuitAgente,   FieldCode::Denominacion, FieldCode::Calle,   FieldCode::NroPuerta,
        FieldCode::CodigoPostal, FieldCode::Localidad,    FieldCode::Partido, FieldCode::Provincia,
        FieldCode::MesPago,      FieldCode::CodigoJuego,  FieldCode::Importe};
    // Rows were upper-cased with regionalLocale() when written, so the labels have to go through
    // the same conversion to match.
    const QLocale regional = regionalLocale();
    // This message lacks the "El campo " beginning and would not be found by the loop; a blank
    // postal code is, under its label, with the same result.
    if (descripcion == regional.toUpper(CodigoPostalErroneo))
        return FieldCode::CodigoPostal;
    // Every label follows "El campo " and none begins another, so one at most matches.
    for (const int codigo : codigos) {
        if (descripcion.startsWith(
                regional.toUpper(QStringLiteral("El campo ") + fieldLabel(codigo))))
            return codigo;
    }
    return 0;
}

bool ExisteProvincia(const QString& codigo) {
    return codeExists(QStringLiteral("TblProvincias"), codigo, &InMemoryReferences::hasProvince);
}

bool ExisteJuego(const QString& codigo) {
    return codeExists(QStringLiteral("TblJuegos"), codigo, &InMemoryReferences::hasGame);
}

bool ValidoPresentacion() {
    // The filter goes into the statement twice, each time in parentheses so that an OR inside it
    // cannot take in the conditions beside it. The IS NOT NULL in the subquery matters: with a
    // single null in its list, NOT IN is true for no subject and the orphans would go unreported.
    const QString filtro = session().PeriodFilter;
    // Subjects of the period that no commission row of the period names, in table order. The
    // documents of the commissions are gathered once, without sorting them; a subject without a
    // document is named by none, and a commission without one names no subject.
    const QString huerfanos =
        QStringLiteral("SELECT NumeroDocumento FROM Obligados WHERE (") + filtro +
        QStringLiteral(") AND (NumeroDocumento IS NULL OR NumeroDocumento NOT IN (SELECT "
                       "NumeroDocumento FROM Comisiones WHERE (") +
        filtro + QStringLiteral(") AND NumeroDocumento IS NOT NULL))");
    Database& db = LocalDatabase();
    // Emptying the table and writing the new rows form one unit, and the commit is reached only
    // once every orphan has been read.
    Transaction unidad(db);
    emptyErrorTable();
    bool valida = true;
    ErrorRows errores;
    Query filas = db.query(huerfanos);
    while (filas.next()) {
        // Record 0, because the row speaks of a stored subject and not of an import line.
        errores.add(0, noCommissionsText(filas.value(0)));
        valida = false;
    }
    unidad.commit();
    return valida;
}

} // namespace sorteval
