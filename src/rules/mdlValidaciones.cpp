#include "rules/mdlValidaciones.h"

#include "data/Connections.h"
#include "data/mdlBase.h"
#include "data/Referencias.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "rules/Importe.h"
#include "rules/mdlCodigoPostal.h"
#include "rules/mdlRutinas.h"
#include "rules/mdlTexto.h"
#include "rules/tblErrores.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <optional>

namespace sorteval {

namespace {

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

QString etiqueta(int codigo) {
    switch (codigo) {
    case CodigoCampo::CuitAgente:
        return QStringLiteral("CUIT AGENTE DE LOTERIA");
    case CodigoCampo::Denominacion:
        return QStringLiteral("APELLIDO Y NOMBRE o DENOMINACION DEL AGENTE DE LOTERIA");
    case CodigoCampo::Calle:
        return QStringLiteral("CALLE ");
    case CodigoCampo::NroPuerta:
        return QStringLiteral("NUMERO DE PUERTA ");
    case CodigoCampo::CodigoPostal:
        return QStringLiteral("CODIGO POSTAL");
    case CodigoCampo::Localidad:
        return QStringLiteral("LOCALIDAD");
    case CodigoCampo::Partido:
        return QStringLiteral("PARTIDO O DEPARTAMENTO");
    case CodigoCampo::Provincia:
        return QStringLiteral("CODIGO DE PROVINCIA");
    case CodigoCampo::MesPago:
        return QStringLiteral("MES DE PAGO DE COMISIONES");
    case CodigoCampo::CodigoJuego:
        return QStringLiteral("CODIGO DE JUEGO");
    case CodigoCampo::Importe:
        return QStringLiteral("IMPORTE TOTAL DE COMISIONES");
    default:
        return QString();
    }
}

bool limpioEnBlanco(const QString& valor) {
    return EstaVacio(LimpioTexto(valor));
}

bool soloCeros(const QString& digitos) {
    return std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c == u'0'; });
}

bool esModoImportacion(const QString& modo) {
    if (modo == QLatin1String("2"))
        return true;
    bool ok = false;
    return modo.trimmed().toDouble(&ok) == 2 && ok;
}

// The ending of the first rule the value breaks; empty when it breaks none.
QString reglaCuit(const QString& valor, bool importacion) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    if (soloCeros(valor))
        return NoCero;
    if (valor.mid(2, 8) == QLatin1String("00000000"))
        return Invalido;
    if (importacion && !ValidoCuit(valor))
        return Invalido;
    if (digitsValue(valor) == session().InformantCuit)
        return DistintaDelInformante;
    return QString();
}

QString reglaLocalidad(const QString& valor, const QString& provincia) {
    if (provincia.isEmpty())
        return QString();
    if (provincia == QLatin1String("00"))
        return limpioEnBlanco(valor) ? QString() : NoDebeInformarse;
    return limpioEnBlanco(valor) ? DebeInformarse : QString();
}

QString reglaProvincia(const QString& valor, bool importacion) {
    if (EstaVacio(valor))
        return DebeInformarse;
    if (importacion && !ExisteProvincia(valor))
        return NoExiste;
    return QString();
}

QString reglaMes(const QString& valor) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    if (valor == QLatin1String("00"))
        return DebeInformarse;
    const int mes = valor.right(2).toInt();
    return mes < 1 || mes > 12 ? Invalido : QString();
}

QString reglaJuego(const QString& valor, bool importacion) {
    if (!SoloNumeros(valor))
        return SoloDigitos;
    if (importacion && !ExisteJuego(valor))
        return NoExiste;
    return QString();
}

// The import carries the amount in cents as digits; the entry window as the regional text
// of its amount box.
QString reglaImporte(const QString& valor, bool importacion) {
    if (importacion) {
        if (!SoloNumeros(valor))
            return SoloDigitos;
        return soloCeros(valor) ? NoIgualCero : QString();
    }
    if (EstaVacio(valor))
        return DebeInformarse;
    double importe = 0;
    if (!LeoImporte(valor, &importe))
        return Invalido;
    return importe == 0 ? NoIgualCero : QString();
}

// The whole message of the first rule the value breaks; empty when it passes.
QString primeraFalla(int codigo, const QString& valor, bool importacion, const QString& provincia) {
    QString ending;
    switch (codigo) {
    case CodigoCampo::CuitAgente:
        ending = reglaCuit(valor, importacion);
        break;
    case CodigoCampo::Denominacion:
    case CodigoCampo::Calle:
    case CodigoCampo::NroPuerta:
        ending = limpioEnBlanco(valor) ? DebeInformarse : QString();
        break;
    case CodigoCampo::CodigoPostal:
        if (limpioEnBlanco(valor))
            ending = DebeInformarse;
        else if (!ValidoCodigoPostal(provincia, valor))
            return CodigoPostalErroneo;
        break;
    case CodigoCampo::Localidad:
        ending = reglaLocalidad(valor, provincia);
        break;
    case CodigoCampo::Partido:
        if (provincia == QLatin1String("00") && !limpioEnBlanco(valor))
            ending = NoDebeInformarse;
        break;
    case CodigoCampo::Provincia:
        ending = reglaProvincia(valor, importacion);
        break;
    case CodigoCampo::MesPago:
        ending = reglaMes(valor);
        break;
    case CodigoCampo::CodigoJuego:
        ending = reglaJuego(valor, importacion);
        break;
    case CodigoCampo::Importe:
        ending = reglaImporte(valor, importacion);
        break;
    default:
        break;
    }
    return ending.isEmpty() ? QString() : QStringLiteral("El campo ") + etiqueta(codigo) + ending;
}

using BuscoEnCopia = std::optional<bool> (ReferenciasEnMemoria::*)(double) const;

// Whether the reference table holds the code; the copy in memory answers when there is one.
// A code that is not a number is in no table.
bool existeCodigo(const QString& tabla, const QString& codigo, BuscoEnCopia enCopia) {
    const QString digitos = codigo.trimmed();
    bool ok = false;
    const qlonglong numero = digitos.toLongLong(&ok);
    if (!SoloNumeros(digitos) || !ok)
        return false;
    const ReferenciasEnMemoria* copia = ReferenciasEnMemoria::vigente();
    if (const std::optional<bool> hay = copia ? (copia->*enCopia)(double(numero)) : std::nullopt)
        return *hay;
    return TablesDatabase()
        .query(QStringLiteral("SELECT Codigo FROM ") + tabla + QStringLiteral(" WHERE Codigo = ?"),
               {numero})
        .hasRows();
}

const QString SinComisiones =
    QStringLiteral("No existen detalle de comisiones abonadas para la CUIT Agente de Lotería ");

QString sinComisiones(const QVariant& numeroDocumento) {
    return SinComisiones + Format(numeroDocumento, QStringLiteral("##-########-#"));
}

} // namespace

bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro, QString& modo,
                 const QString& provincia) {
    if (modo.isEmpty())
        modo = QStringLiteral("1");
    const bool importacion = esModoImportacion(modo);
    QString falla;
    try {
        falla = primeraFalla(codigo, valor, importacion, provincia);
    } catch (const DbError& error) {
        // A value that could not be checked has not passed.
        falla = error.failure().text();
        if (importacion)
            MensajeError(falla);
    }
    if (falla.isEmpty())
        return true;
    mensaje = falla;
    if (importacion)
        GraboError(registro, regionalLocale().toUpper(falla));
    return false;
}

bool ValidoCampo(int codigo, const QString& valor, QString& mensaje, double registro,
                 const QString& modo, const QString& provincia) {
    QString propio = modo;
    return ValidoCampo(codigo, valor, mensaje, registro, propio, provincia);
}

QString CuitSinComisiones(const QString& descripcion) {
    if (!descripcion.startsWith(SinComisiones))
        return {};
    QString digitos = descripcion.mid(SinComisiones.size());
    digitos.remove(u'-');
    return digitos.size() == 11 && SoloNumeros(digitos) ? digitos : QString();
}

int CodigoDeLaFalla(const QString& descripcion) {
    static const int codigos[] = {
        CodigoCampo::CuitAgente,  CodigoCampo::Denominacion, CodigoCampo::Calle,
        CodigoCampo::NroPuerta,   CodigoCampo::CodigoPostal, CodigoCampo::Localidad,
        CodigoCampo::Partido,     CodigoCampo::Provincia,    CodigoCampo::MesPago,
        CodigoCampo::CodigoJuego, CodigoCampo::Importe};
    const QLocale regional = regionalLocale();
    if (descripcion == regional.toUpper(CodigoPostalErroneo))
        return CodigoCampo::CodigoPostal;
    // Every label follows "El campo " and none begins another, so one at most matches.
    for (const int codigo : codigos) {
        if (descripcion.startsWith(
                regional.toUpper(QStringLiteral("El campo ") + etiqueta(codigo))))
            return codigo;
    }
    return 0;
}

bool ExisteProvincia(const QString& codigo) {
    return existeCodigo(QStringLiteral("TblProvincias"), codigo,
                        &ReferenciasEnMemoria::hayProvincia);
}

bool ExisteJuego(const QString& codigo) {
    return existeCodigo(QStringLiteral("TblJuegos"), codigo, &ReferenciasEnMemoria::hayJuego);
}

bool ValidoPresentacion() {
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
    Transaction unidad(db);
    VacioErrores();
    bool valida = true;
    ErrorRows errores;
    Query filas = db.query(huerfanos);
    while (filas.next()) {
        errores.add(0, sinComisiones(filas.value(0)));
        valida = false;
    }
    unidad.commit();
    return valida;
}

} // namespace sorteval
