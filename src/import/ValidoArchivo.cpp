#include "import/ValidoArchivo.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "data/mdlBase.h"
#include "data/Referencias.h"
#include "import/Disenio.h"
#include "import/LectorLineas.h"
#include "platform/Format.h"
#include "rules/mdlRutinas.h"
#include "rules/mdlTexto.h"
#include "rules/mdlValidaciones.h"
#include "rules/tblErrores.h"
#include "rules/TipoRegistro.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"

#include <QElapsedTimer>

#include <memory>

namespace sorteval {

namespace {

const QString DisenioErroneo =
    QStringLiteral("EL DISEÑO DEL ARCHIVO NO SE CORRESPONDE CON EL DISEÑO DE REGISTRO ESTABLECIDO");
const QString MascaraCuit = QStringLiteral("##-########-#");
// About thirty repaints a second: the bar moves smoothly and costs nothing next to the lines.
constexpr qint64 MilisegundosEntreAvisos = 33;

// Where the checked fields sit in a line, in layout order (from 0).
namespace CampoSujeto {
constexpr int Cuit = 0, Denominacion = 1, Calle = 2, NroPuerta = 3, Piso = 4, Dpto = 5, Sector = 6,
              Torre = 7, Manzana = 8, CodigoPostal = 9, Localidad = 10, Partido = 11,
              Provincia = 12, Cantidad = 13;
} // namespace CampoSujeto
namespace CampoComision {
constexpr int Cuit = 0, Mes = 1, Juego = 2, Importe = 3, Cantidad = 4;
} // namespace CampoComision

struct CampoRevisado {
    int codigo;
    int indice;
};

constexpr CampoRevisado CamposSujetos[] = {{CodigoCampo::CuitAgente, CampoSujeto::Cuit},
                                           {CodigoCampo::Denominacion, CampoSujeto::Denominacion},
                                           {CodigoCampo::Calle, CampoSujeto::Calle},
                                           {CodigoCampo::NroPuerta, CampoSujeto::NroPuerta},
                                           {CodigoCampo::CodigoPostal, CampoSujeto::CodigoPostal},
                                           {CodigoCampo::Localidad, CampoSujeto::Localidad},
                                           {CodigoCampo::Partido, CampoSujeto::Partido},
                                           {CodigoCampo::Provincia, CampoSujeto::Provincia}};
constexpr CampoRevisado CamposComisiones[] = {{CodigoCampo::CuitAgente, CampoComision::Cuit},
                                              {CodigoCampo::MesPago, CampoComision::Mes},
                                              {CodigoCampo::CodigoJuego, CampoComision::Juego},
                                              {CodigoCampo::Importe, CampoComision::Importe}};

QString digitos(const QVariant& numero) {
    return QString::number(numero.toLongLong());
}

// The bar and the status text, redrawn when enough time has passed since the last time.
class Avisador {
public:
    Avisador(AvisoDeAvance aviso, qint64 tamanio)
        : m_aviso(std::move(aviso))
        , m_tamanio(double(tamanio)) {}

    void linea(double registro, qsizetype largo) {
        if (!m_aviso || (m_reloj.isValid() && m_reloj.elapsed() < MilisegundosEntreAvisos))
            return;
        m_reloj.start();
        m_aviso(estado(registro), std::min(100.0, double(largo) * registro * 100 / m_tamanio));
    }
    // The pass has gone through the whole file: the bar ends full.
    void fin(double ultimo) {
        if (m_aviso)
            m_aviso(estado(ultimo), 100);
    }

private:
    static QString estado(double registro) {
        return QStringLiteral("N° de Registro leído: ") + QString::number(qint64(registro));
    }

    AvisoDeAvance m_aviso;
    double m_tamanio;
    QElapsedTimer m_reloj;
};

// The checks and the working table of one kind of record.
class Carga {
public:
    // The working table gets its index before its first row: the engine keeps its sorts and
    // temporary tables in memory (so that nothing of the file reaches a disk unencrypted), and
    // an index built after loading would sort the whole file there. Kept up row by row, and
    // read in order by the checks below, it keeps memory from growing with the file.
    explicit Carga(const QString& indice) { LocalDatabase().execute(indice); }
    virtual ~Carga() = default;
    // Checks the fields of one line and stores them when they all pass; false when one failed
    // (its error rows are written).
    virtual bool cargo(const QList<QString>& campo, double registro) = 0;
    // The file-wide stages, each only when the one before found nothing.
    virtual void revisoArchivo(ErrorRows& errores, bool agrega) = 0;

protected:
    // Runs the field rule in import mode; clears `valida` when it fails.
    void controlo(bool& valida, int codigo, const QString& valor, double registro,
                  const QString& provincia = QString()) {
        if (!ValidoCampo(codigo, valor, m_mensaje, registro, m_modo, provincia))
            valida = false;
    }

    // Each row the query yields, written with the text it makes of the row; true when there
    // was one.
    static bool escribo(ErrorRows& errores, const QString& sql,
                        const std::function<QString(const Query&)>& texto) {
        Query filas = LocalDatabase().query(sql);
        bool hubo = false;
        while (filas.next()) {
            errores.add(0, texto(filas));
            hubo = true;
        }
        return hubo;
    }

    static QString filtro() { return QStringLiteral("(") + session().PeriodFilter + u')'; }

private:
    QString m_mensaje;
    QString m_modo = QStringLiteral("2");
};

class CargaSujetos : public Carga {
public:
    CargaSujetos()
        : Carga(QStringLiteral(
              "CREATE INDEX tmpObligados_Documento ON tmpObligados (NumeroDocumento)"))
        , m_inserto(LocalDatabase().prepare(QStringLiteral(
              "INSERT INTO tmpObligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, "
              "NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, Localidad, Partido, "
              "Provincia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace CampoSujeto;
        bool valida = true;
        controlo(valida, CodigoCampo::CuitAgente, c[Cuit], registro);
        controlo(valida, CodigoCampo::Denominacion, c[Denominacion], registro);
        controlo(valida, CodigoCampo::Calle, c[Calle], registro);
        controlo(valida, CodigoCampo::NroPuerta, c[NroPuerta], registro);
        bool provincia = true;
        controlo(provincia, CodigoCampo::Provincia, c[Provincia], registro);
        if (provincia)
            controlo(valida, CodigoCampo::CodigoPostal, c[CodigoPostal], registro, c[Provincia]);
        controlo(valida, CodigoCampo::Localidad, c[Localidad], registro, c[Provincia]);
        controlo(valida, CodigoCampo::Partido, c[Partido], registro, c[Provincia]);
        if (!valida || !provincia)
            return false;
        const SessionContext& s = session();
        m_inserto.execute({s.InformantCuit, s.PeriodYear, c[Denominacion].toUpper(),
                           digitsValue(c[Cuit]), c[Calle].toUpper(), c[NroPuerta], c[Piso],
                           c[Dpto].toUpper(), c[Sector], c[Torre], c[Manzana], c[CodigoPostal],
                           c[Localidad].toUpper(), c[Partido], c[Provincia].trimmed().toDouble()});
        return true;
    }

    void revisoArchivo(ErrorRows& errores, bool agrega) override {
        const auto duplicado = [](const Query& fila) {
            return QStringLiteral("AGENTE DE LOTERIA DUPLICADO (CUIT) ") + digitos(fila.value(0));
        };
        if (escribo(errores,
                    QStringLiteral("SELECT NumeroDocumento FROM tmpObligados GROUP BY "
                                   "NumeroDocumento HAVING count(*) > 1 ORDER BY NumeroDocumento"),
                    duplicado))
            return;
        if (agrega)
            escribo(errores,
                    QStringLiteral("SELECT NumeroDocumento FROM tmpObligados NOT INDEXED WHERE "
                                   "NumeroDocumento IN (SELECT NumeroDocumento FROM Obligados "
                                   "WHERE ") +
                        filtro() + QStringLiteral(") ORDER BY rowid"),
                    duplicado);
    }

private:
    Statement m_inserto;
};

class CargaComisiones : public Carga {
public:
    CargaComisiones()
        : Carga(QStringLiteral("CREATE INDEX tmpComisiones_Clave ON tmpComisiones "
                               "(NumeroDocumento, MesPago, CodigoJuego)"))
        , m_inserto(LocalDatabase().prepare(
              QStringLiteral("INSERT INTO tmpComisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                             "CodigoJuego, Importe) VALUES (?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace CampoComision;
        bool valida = true;
        controlo(valida, CodigoCampo::CuitAgente, c[Cuit], registro);
        controlo(valida, CodigoCampo::MesPago, c[Mes], registro);
        controlo(valida, CodigoCampo::CodigoJuego, c[Juego], registro);
        controlo(valida, CodigoCampo::Importe, c[Importe], registro);
        if (!valida)
            return false;
        const SessionContext& s = session();
        m_inserto.execute({s.InformantCuit, s.PeriodYear, c[Mes], digitsValue(c[Cuit]),
                           digitsValue(c[Juego]), digitsValue(c[Importe]) / 100});
        return true;
    }

    void revisoArchivo(ErrorRows& errores, bool agrega) override {
        const QString clave =
            QStringLiteral(" (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): ");
        const auto conClave = [](const QString& texto) {
            return [texto](const Query& fila) {
                return texto + Format(fila.value(0), MascaraCuit) + QStringLiteral("//") +
                       FormatoMes(fila.value(1).toString()) + QStringLiteral("//") +
                       digitos(fila.value(2));
            };
        };
        if (escribo(errores,
                    QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego FROM "
                                   "tmpComisiones GROUP BY NumeroDocumento, MesPago, CodigoJuego "
                                   "HAVING count(*) > 1 ORDER BY NumeroDocumento, MesPago, "
                                   "CodigoJuego"),
                    conClave(QStringLiteral("CODIGO DE JUEGO DUPLICADO") + clave)))
            return;
        if (agrega &&
            escribo(errores,
                    // The file's rows in their order, each key looked up among the period's.
                    QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego FROM "
                                   "tmpComisiones NOT INDEXED WHERE (NumeroDocumento, MesPago, "
                                   "CodigoJuego) IN (SELECT NumeroDocumento, MesPago, CodigoJuego "
                                   "FROM Comisiones WHERE ") +
                        filtro() + QStringLiteral(") ORDER BY rowid"),
                    conClave(QStringLiteral("CODIGO DE JUEGO YA HA SIDO INFORMADO") + clave)))
            return;
        // Replacing commissions never replaces the informed subjects: both modes check them.
        escribo(errores,
                QStringLiteral("SELECT DISTINCT NumeroDocumento FROM tmpComisiones WHERE "
                               "NumeroDocumento NOT IN (SELECT NumeroDocumento FROM Obligados "
                               "WHERE NumeroDocumento IS NOT NULL AND ") +
                    filtro() + QStringLiteral(") ORDER BY NumeroDocumento"),
                [](const Query& fila) {
                    return QStringLiteral("CUIT AGENTE DE LOTERIAS INEXISTENTE: ") +
                           Format(fila.value(0), MascaraCuit);
                });
    }

private:
    Statement m_inserto;
};

std::unique_ptr<Carga> cargaDelTipo(const QString& pTreg) {
    if (pTreg == TipoRegistro::Sujetos)
        return std::make_unique<CargaSujetos>();
    return std::make_unique<CargaComisiones>();
}

// The fields of a cleaned line by the layout; a field the layout does not reach is empty.
void corto(const QString& linea, const PasadaArchivo& pasada, QList<QString>& campos) {
    for (qsizetype i = 0; i < campos.size(); ++i) {
        campos[i] = i < pasada.nDesde.size()
                        ? linea.mid(pasada.nDesde[i] - 1, pasada.nLongitud.value(i))
                        : QStringLiteral("");
    }
}

// The lines of the file; true when one of them failed.
bool pasoLineas(LectorLineas& lector, double& nroRegistro, int nLargo, const PasadaArchivo& pasada,
                Carga& carga, Avisador& avisador, ErrorRows& errores) {
    const qsizetype cantidad =
        pasada.pTreg == TipoRegistro::Sujetos ? CampoSujeto::Cantidad : CampoComision::Cantidad;
    QList<QString> campos(cantidad);
    bool nError = false;
    QString leida;
    while (lector.siguiente(leida)) {
        const QString linea = LimpioTexto(leida);
        const qsizetype largo = lector.caracteres();
        avisador.linea(nroRegistro, largo);
        if (largo < nLargo) {
            errores.add(nroRegistro, DisenioErroneo);
            nError = true;
        } else {
            corto(linea, pasada, campos);
            if (!carga.cargo(campos, nroRegistro))
                nError = true;
        }
        ++nroRegistro;
    }
    return nError;
}

// The working table's index takes rows in no order: with a page cache this size it stays
// mostly in memory for a file of a million lines, and the cost stays fixed whatever the size.
// The connection's own size comes back when the pass ends.
class CacheDeLaPasada {
public:
    explicit CacheDeLaPasada(Database& db)
        : m_db(db)
        , m_anterior(db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()) {
        m_db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ~CacheDeLaPasada() {
        try {
            m_db.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(m_anterior));
        } catch (const DbError&) {
        }
    }
    CacheDeLaPasada(const CacheDeLaPasada&) = delete;
    CacheDeLaPasada& operator=(const CacheDeLaPasada&) = delete;

private:
    Database& m_db;
    qlonglong m_anterior;
};

// The check's own wording of a database failure: the number ungrouped, unlike Failure::text.
QString falloDeBase(const DbError& error) {
    return error.description() + QStringLiteral(" (") +
           Format(error.number(), QStringLiteral("#####")) + u')';
}

} // namespace

QString TablaDelTipo(const QString& pTreg) {
    return pTreg == TipoRegistro::Sujetos ? QStringLiteral("Obligados")
                                          : QStringLiteral("Comisiones");
}

bool ValidoArchivo(const QString& txtArchivo, double& nroRegistro, int nLargo,
                   const PasadaArchivo& pasada) {
    const ExamenArchivo examen = ExaminoArchivo(txtArchivo);
    if (!examen.legible) {
        MensajeError(examen.mensaje);
        return false;
    }
    nroRegistro = 1;
    try {
        Database& db = LocalDatabase();
        const CacheDeLaPasada cache(db);
        // One unit: the rows of the pass appear together, and a pass that stops leaves the
        // working table and the error table of the run before.
        Transaction unidad(db);
        // The field rules look up the reference tables for every line: the province and game
        // codes from a copy in memory, the rest (accepted CUITs) inside one read unit, where the
        // engine locks and checks the file once instead of once per lookup.
        const ReferenciasEnMemoria copia;
        Transaction referencias(TablesDatabase());
        VacioErrores();
        const QString tabla = TablaDelTipo(pasada.pTreg);
        CopioEstructura(tabla, QStringLiteral("tmp") + tabla);
        const std::unique_ptr<Carga> carga = cargaDelTipo(pasada.pTreg);
        Avisador avisador(pasada.avance, examen.tamanio);
        LectorLineas lector(txtArchivo, examen);
        ErrorRows errores;
        if (!pasoLineas(lector, nroRegistro, nLargo, pasada, *carga, avisador, errores))
            carga->revisoArchivo(errores, pasada.agrega);
        unidad.commit();
        avisador.fin(nroRegistro - 1);
        return true;
    } catch (const DbError& error) {
        MensajeError(falloDeBase(error));
    } catch (const FailureException& falla) {
        showFailure(falla.failure());
    }
    return false;
}

int CampoDelCodigo(const QString& pTreg, int codigo) {
    const auto busco = [codigo](const auto& campos) {
        for (const CampoRevisado& campo : campos) {
            if (campo.codigo == codigo)
                return campo.indice;
        }
        return -1;
    };
    return pTreg == TipoRegistro::Sujetos ? busco(CamposSujetos) : busco(CamposComisiones);
}

QString FormatoMes(const QString& mes) {
    return mes.right(2) + u'/' + mes.left(4);
}

} // namespace sorteval
