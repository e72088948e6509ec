#include "entry/Obligados.h"

#include "app/session/SessionContext.h"
#include "data/clsDatos.h"
#include "data/Connections.h"
#include "platform/Clock.h"

#include <QVariantList>

namespace sorteval {

namespace {

QString dondePeriodo() {
    return QStringLiteral(" WHERE ") + session().PeriodFilter;
}

double numeroDe(const QString& cuit) {
    return cuit.toDouble();
}

// Empty fields are stored as zero-length text, never as null.
QVariant texto(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

QVariant mayusculas(const QString& value) {
    return texto(regionalLocale().toUpper(value));
}

// Column order of camposObligado().
QVariantList valoresDe(const Obligado& d) {
    return {session().InformantCuit,
            session().PeriodYear,
            numeroDe(d.Cuit),
            mayusculas(d.Denominacion),
            mayusculas(d.Calle),
            texto(d.NroPuerta),
            texto(d.Piso),
            texto(d.Dpto),
            texto(d.Sector),
            texto(d.Torre),
            texto(d.Manzana),
            mayusculas(d.CodigoPostal),
            mayusculas(d.Localidad),
            mayusculas(d.Partido),
            d.Provincia.left(2).toDouble()};
}

const QStringList& camposObligado() {
    static const QStringList campos = {QStringLiteral("CUIT"),
                                       QStringLiteral("Periodo"),
                                       QStringLiteral("NumeroDocumento"),
                                       QStringLiteral("Denominacion"),
                                       QStringLiteral("Calle"),
                                       QStringLiteral("NroPuerta"),
                                       QStringLiteral("Piso"),
                                       QStringLiteral("Dpto"),
                                       QStringLiteral("Sector"),
                                       QStringLiteral("Torre"),
                                       QStringLiteral("Manzana"),
                                       QStringLiteral("CodigoPostal"),
                                       QStringLiteral("Localidad"),
                                       QStringLiteral("Partido"),
                                       QStringLiteral("Provincia")};
    return campos;
}

// The first stored row of the agent in the period, or an invalid value when there is none.
QVariant filaDe(double numeroDocumento) {
    return LocalDatabase().scalar(QStringLiteral("SELECT rowid FROM Obligados") + dondePeriodo() +
                                      QStringLiteral(" AND NumeroDocumento = ? LIMIT 1"),
                                  {numeroDocumento});
}

bool existeEnElPeriodo(double numeroDocumento) {
    return filaDe(numeroDocumento).isValid();
}

void insertoObligado(const Obligado& datos) {
    QStringList marcas;
    for (int i = 0; i < camposObligado().size(); ++i)
        marcas << QStringLiteral("?");
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO Obligados (") + camposObligado().join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')',
        valoresDe(datos));
}

void actualizoObligado(const QVariant& fila, const Obligado& datos) {
    QStringList asignaciones;
    for (const QString& campo : camposObligado())
        asignaciones << campo + QStringLiteral(" = ?");
    QVariantList valores = valoresDe(datos);
    valores << fila;
    LocalDatabase().execute(QStringLiteral("UPDATE Obligados SET ") +
                                asignaciones.join(QStringLiteral(", ")) +
                                QStringLiteral(" WHERE rowid = ?"),
                            valores);
}

void muevoComisiones(double anterior, double nueva) {
    LocalDatabase().execute(QStringLiteral("UPDATE Comisiones SET NumeroDocumento = ?") +
                                dondePeriodo() + QStringLiteral(" AND NumeroDocumento = ?"),
                            {nueva, anterior});
}

void recuerdoNombre(const Obligado& datos) {
    Datos().setInformados(datos.Cuit, datos.Denominacion);
}

} // namespace

QString mensajeDe(ResultadoGrabacion resultado) {
    switch (resultado) {
    case ResultadoGrabacion::SujetoDuplicado:
        return QStringLiteral("Sujeto Duplicado.");
    case ResultadoGrabacion::SujetoExistente:
        return QStringLiteral("Sujeto Existente.");
    case ResultadoGrabacion::SujetoInexistente:
        return QStringLiteral("Sujeto Inexistente.");
    case ResultadoGrabacion::Grabado:
        break;
    }
    return QString();
}

QString ConsultaObligados() {
    return QStringLiteral("SELECT Format(NumeroDocumento, '00000000000') AS Ndoc, Denominacion, "
                          "Calle, NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, "
                          "Localidad, Partido, Provincia FROM Obligados") +
           dondePeriodo() + QStringLiteral(" ORDER BY NumeroDocumento");
}

ResultadoGrabacion AgregoObligado(const Obligado& datos) {
    {
        Transaction unidad(LocalDatabase());
        if (existeEnElPeriodo(numeroDe(datos.Cuit)))
            return ResultadoGrabacion::SujetoDuplicado;
        insertoObligado(datos);
        unidad.commit();
    }
    recuerdoNombre(datos);
    return ResultadoGrabacion::Grabado;
}

ResultadoGrabacion ModificoObligado(const QString& cuitElegida, const Obligado& datos) {
    const double anterior = numeroDe(cuitElegida);
    const double nueva = numeroDe(datos.Cuit);
    {
        Transaction unidad(LocalDatabase());
        if (nueva != anterior && existeEnElPeriodo(nueva))
            return ResultadoGrabacion::SujetoExistente;
        const QVariant fila = filaDe(anterior);
        if (!fila.isValid())
            return ResultadoGrabacion::SujetoInexistente;
        actualizoObligado(fila, datos);
        if (nueva != anterior)
            muevoComisiones(anterior, nueva);
        unidad.commit();
    }
    recuerdoNombre(datos);
    return ResultadoGrabacion::Grabado;
}

void EliminoObligado(const QString& cuit) {
    const QVariantList numero = {numeroDe(cuit)};
    Transaction unidad(LocalDatabase());
    LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados") + dondePeriodo() +
                                QStringLiteral(" AND NumeroDocumento = ?"),
                            numero);
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones") + dondePeriodo() +
                                QStringLiteral(" AND NumeroDocumento = ?"),
                            numero);
    unidad.commit();
}

void EliminoObligados() {
    Transaction unidad(LocalDatabase());
    LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados") + dondePeriodo());
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones") + dondePeriodo());
    unidad.commit();
}

} // namespace sorteval
