#include "import/ValidoArchivo.h"

#include "data/Connections.h"
#include "data/DatabaseHelpers.h"
#include "data/DbError.h"
#include "data/References.h"
#include "import/ImportLayout.h"
#include "import/LineReader.h"
#include "platform/Format.h"
#include "rules/FixedWidthText.h"
#include "rules/mdlRutinas.h"
#include "rules/mdlValidaciones.h"
#include "rules/RecordKind.h"
#include "rules/tblErrores.h"
#include "session/Messages.h"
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
namespace SubjectField {
constexpr int Cuit = 0, Denominacion = 1, Calle = 2, NroPuerta = 3, Piso = 4, Dpto = 5, Sector = 6,
              Torre = 7, Manzana = 8, CodigoPostal = 9, Localidad = 10, Partido = 11,
              Provincia = 12, Cantidad = 13;
} // namespace SubjectField
namespace CommissionField {
constexpr int Cuit = 0, Mes = 1, Juego = 2, Importe = 3, Cantidad = 4;
} // namespace CommissionField

struct CheckedField {
    int codigo;
    int indice;
};

constexpr CheckedField CamposSujetos[] = {{FieldCode::CuitAgente, SubjectField::Cuit},
                                          {FieldCode::Denominacion, SubjectField::Denominacion},
                                          {FieldCode::Calle, SubjectField::Calle},
                                          {FieldCode::NroPuerta, SubjectField::NroPuerta},
                                          {FieldCode::CodigoPostal, SubjectField::CodigoPostal},
                                          {FieldCode::Localidad, SubjectField::Localidad},
                                          {FieldCode::Partido, SubjectField::Partido},
                                          {FieldCode::Provincia, SubjectField::Provincia}};
constexpr CheckedField CamposComisiones[] = {{FieldCode::CuitAgente, CommissionField::Cuit},
                                             {FieldCode::MesPago, CommissionField::Mes},
                                             {FieldCode::CodigoJuego, CommissionField::Juego},
                                             {FieldCode::Importe, CommissionField::Importe}};

QString wholeDigits(const QVariant& numero) {
    return QString::number(numero.toLongLong());
}

// The bar and the status text, redrawn when enough time has passed since the last time.
class ProgressThrottle {
public:
    ProgressThrottle(ProgressHandler aviso, qint64 tamanio)
        : m_aviso(std::move(aviso))
        , m_tamanio(double(tamanio)) {}

    void lineRead(double registro, qsizetype largo) {
        if (!m_aviso || (m_reloj.isValid() && m_reloj.elapsed() < MilisegundosEntreAvisos))
            return;
        m_reloj.start();
        m_aviso(progressText(registro),
                std::min(100.0, double(largo) * registro * 100 / m_tamanio));
    }
    // The pass has gone through the whole file: the bar ends full.
    void fin(double ultimo) {
        if (m_aviso)
            m_aviso(progressText(ultimo), 100);
    }

private:
    static QString progressText(double registro) {
        return QStringLiteral("N° de Registro leído: ") + QString::number(qint64(registro));
    }

    ProgressHandler m_aviso;
    double m_tamanio;
    QElapsedTimer m_reloj;
};

// The checks and the working table of one kind of record.
class RecordLoader {
public:
    // The working table gets its index before its first row: the engine keeps its sorts and
    // temporary tables in memory (so that nothing of the file reaches a disk unencrypted), and
    // an index built after loading would sort the whole file there. Kept up row by row, and
    // read in order by the checks below, it keeps memory from growing with the file.
    explicit RecordLoader(const QString& indice) { LocalDatabase().execute(indice); }
    virtual ~RecordLoader() = default;
    // Checks the fields of one line and stores them when they all pass; false when one failed
    // (its error rows are written).
    virtual bool cargo(const QList<QString>& campo, double registro) = 0;
    // The file-wide stages, each only when the one before found nothing.
    virtual void checkWholeFile(ErrorRows& errores, bool agrega) = 0;

protected:
    // Runs the field rule in import mode; clears `valida` when it fails.
    void applyFieldRule(bool& valida, int codigo, const QString& valor, double registro,
                        const QString& provincia = QString()) {
        if (!ValidoCampo(codigo, valor, m_mensaje, registro, m_modo, provincia))
            valida = false;
    }

    // Each row the query yields, written with the text it makes of the row; true when there
    // was one.
    static bool writeFindings(ErrorRows& errores, const QString& sql,
                              const std::function<QString(const Query&)>& texto) {
        Query filas = LocalDatabase().query(sql);
        bool hubo = false;
        while (filas.next()) {
            errores.add(0, texto(filas));
            hubo = true;
        }
        return hubo;
    }

    static QString periodCondition() { return QStringLiteral("(") + session().PeriodFilter + u')'; }

private:
    QString m_mensaje;
    QString m_modo = QStringLiteral("2");
};

class SubjectLoader : public RecordLoader {
public:
    SubjectLoader()
        : RecordLoader(QStringLiteral(
              "CREATE INDEX tmpObligados_Documento ON tmpObligados (NumeroDocumento)"))
        , m_inserto(LocalDatabase().prepare(QStringLiteral(
              "INSERT INTO tmpObligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, "
              "NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, Localidad, Partido, "
              "Provincia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace SubjectField;
        if (!checkSubjectFields({c[Cuit], c[Denominacion], c[Calle], c[NroPuerta], c[CodigoPostal],
                                 c[Localidad], c[Partido], c[Provincia]},
                                registro))
            return false;
        const SessionContext& s = session();
        m_inserto.execute({s.InformantCuit, s.PeriodYear, c[Denominacion].toUpper(),
                           digitsValue(c[Cuit]), c[Calle].toUpper(), c[NroPuerta], c[Piso],
                           c[Dpto].toUpper(), c[Sector], c[Torre], c[Manzana], c[CodigoPostal],
                           c[Localidad].toUpper(), c[Partido], c[Provincia].trimmed().toDouble()});
        return true;
    }

    void checkWholeFile(ErrorRows& errores, bool agrega) override {
        const auto duplicado = [](const Query& fila) {
            return QStringLiteral("AGENTE DE LOTERIA DUPLICADO (CUIT) ") +
                   wholeDigits(fila.value(0));
        };
        if (writeFindings(
                errores,
                QStringLiteral("SELECT NumeroDocumento FROM tmpObligados GROUP BY "
                               "NumeroDocumento HAVING count(*) > 1 ORDER BY NumeroDocumento"),
                duplicado))
            return;
        if (agrega)
            writeFindings(
                errores,
                QStringLiteral("SELECT NumeroDocumento FROM tmpObligados NOT INDEXED WHERE "
                               "NumeroDocumento IN (SELECT NumeroDocumento FROM Obligados "
                               "WHERE ") +
                    periodCondition() + QStringLiteral(") ORDER BY rowid"),
                duplicado);
    }

private:
    Statement m_inserto;
};

class CommissionLoader : public RecordLoader {
public:
    CommissionLoader()
        : RecordLoader(QStringLiteral("CREATE INDEX tmpComisiones_Clave ON tmpComisiones "
                                      "(NumeroDocumento, MesPago, CodigoJuego)"))
        , m_inserto(LocalDatabase().prepare(
              QStringLiteral("INSERT INTO tmpComisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                             "CodigoJuego, Importe) VALUES (?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace CommissionField;
        bool valida = true;
        applyFieldRule(valida, FieldCode::CuitAgente, c[Cuit], registro);
        applyFieldRule(valida, FieldCode::MesPago, c[Mes], registro);
        applyFieldRule(valida, FieldCode::CodigoJuego, c[Juego], registro);
        applyFieldRule(valida, FieldCode::Importe, c[Importe], registro);
        if (!valida)
            return false;
        const SessionContext& s = session();
        m_inserto.execute({s.InformantCuit, s.PeriodYear, c[Mes], digitsValue(c[Cuit]),
                           digitsValue(c[Juego]), digitsValue(c[Importe]) / 100});
        return true;
    }

    void checkWholeFile(ErrorRows& errores, bool agrega) override {
        const QString clave =
            QStringLiteral(" (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): ");
        const auto conClave = [](const QString& texto) {
            return [texto](const Query& fila) {
                return texto + Format(fila.value(0), MascaraCuit) + QStringLiteral("//") +
                       FormatoMes(fila.value(1).toString()) + QStringLiteral("//") +
                       wholeDigits(fila.value(2));
            };
        };
        if (writeFindings(
                errores,
                QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego FROM "
                               "tmpComisiones GROUP BY NumeroDocumento, MesPago, CodigoJuego "
                               "HAVING count(*) > 1 ORDER BY NumeroDocumento, MesPago, "
                               "CodigoJuego"),
                conClave(QStringLiteral("CODIGO DE JUEGO DUPLICADO") + clave)))
            return;
        if (agrega &&
            writeFindings(
                errores,
                // The file's rows in their order, each key looked up among the period's.
                QStringLiteral("SELECT NumeroDocumento, MesPago, CodigoJuego FROM "
                               "tmpComisiones NOT INDEXED WHERE (NumeroDocumento, MesPago, "
                               "CodigoJuego) IN (SELECT NumeroDocumento, MesPago, CodigoJuego "
                               "FROM Comisiones WHERE ") +
                    periodCondition() + QStringLiteral(") ORDER BY rowid"),
                conClave(QStringLiteral("CODIGO DE JUEGO YA HA SIDO INFORMADO") + clave)))
            return;
        // Replacing commissions never replaces the informed subjects: both modes check them.
        writeFindings(
            errores,
            QStringLiteral("SELECT DISTINCT NumeroDocumento FROM tmpComisiones WHERE "
                           "NumeroDocumento NOT IN (SELECT NumeroDocumento FROM Obligados "
                           "WHERE NumeroDocumento IS NOT NULL AND ") +
                periodCondition() + QStringLiteral(") ORDER BY NumeroDocumento"),
            [](const Query& fila) {
                return QStringLiteral("CUIT AGENTE DE LOTERIAS INEXISTENTE: ") +
                       Format(fila.value(0), MascaraCuit);
            });
    }

private:
    Statement m_inserto;
};

std::unique_ptr<RecordLoader> makeLoader(const QString& pTreg) {
    if (pTreg == RecordKind::Sujetos)
        return std::make_unique<SubjectLoader>();
    return std::make_unique<CommissionLoader>();
}

// The fields of a cleaned line by the layout; a field the layout does not reach is empty.
void splitIntoFields(const QString& lineRead, const PassSettings& pasada, QList<QString>& campos) {
    for (qsizetype i = 0; i < campos.size(); ++i) {
        campos[i] = i < pasada.nDesde.size()
                        ? lineRead.mid(pasada.nDesde[i] - 1, pasada.nLongitud.value(i))
                        : QStringLiteral("");
    }
}

// The lines of the file; true when one of them failed.
bool checkEachLine(LineReader& lector, double& nroRegistro, int nLargo, const PassSettings& pasada,
                   RecordLoader& carga, ProgressThrottle& avisador, ErrorRows& errores) {
    const qsizetype cantidad =
        pasada.pTreg == RecordKind::Sujetos ? SubjectField::Cantidad : CommissionField::Cantidad;
    QList<QString> campos(cantidad);
    bool nError = false;
    QString leida;
    while (lector.nextLine(leida)) {
        const QString lineRead = LimpioTexto(leida);
        const qsizetype largo = lector.characterCount();
        avisador.lineRead(nroRegistro, largo);
        if (largo < nLargo) {
            errores.add(nroRegistro, DisenioErroneo);
            nError = true;
        } else {
            splitIntoFields(lineRead, pasada, campos);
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
class PassPageCache {
public:
    explicit PassPageCache(Database& db)
        : m_db(db)
        , m_anterior(db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()) {
        m_db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ~PassPageCache() {
        try {
            m_db.execute(QStringLiteral("PRAGMA cache_size = ") + QString::number(m_anterior));
        } catch (const DbError&) {
        }
    }
    PassPageCache(const PassPageCache&) = delete;
    PassPageCache& operator=(const PassPageCache&) = delete;

private:
    Database& m_db;
    qlonglong m_anterior;
};

// The check's own wording of a database failure: the number ungrouped, unlike Failure::text.
QString databaseFailureText(const DbError& error) {
    return error.description() + QStringLiteral(" (") +
           Format(error.number(), QStringLiteral("#####")) + u')';
}

} // namespace

QString periodTableOf(const QString& pTreg) {
    return pTreg == RecordKind::Sujetos ? QStringLiteral("Obligados")
                                        : QStringLiteral("Comisiones");
}

bool ValidoArchivo(const QString& txtArchivo, double& nroRegistro, int nLargo,
                   const PassSettings& pasada) {
    const FileExamination examen = examineFile(txtArchivo);
    if (!examen.legible) {
        MensajeError(examen.userMessage);
        return false;
    }
    nroRegistro = 1;
    try {
        Database& db = LocalDatabase();
        const PassPageCache cache(db);
        // One unit: the rows of the pass appear together, and a pass that stops leaves the
        // working table and the error table of the run before.
        Transaction unidad(db);
        // The field rules look up the reference tables for every line: the province and game
        // codes from a copy in memory, the rest (accepted CUITs) inside one read unit, where the
        // engine locks and checks the file once instead of once per lookup.
        const InMemoryReferences copia;
        Transaction referencias(TablesDatabase());
        emptyErrorTable();
        const QString tabla = periodTableOf(pasada.pTreg);
        CopioEstructura(tabla, QStringLiteral("tmp") + tabla);
        const std::unique_ptr<RecordLoader> carga = makeLoader(pasada.pTreg);
        ProgressThrottle avisador(pasada.avance, examen.tamanio);
        LineReader lector(txtArchivo, examen);
        ErrorRows errores;
        if (!checkEachLine(lector, nroRegistro, nLargo, pasada, *carga, avisador, errores))
            carga->checkWholeFile(errores, pasada.agrega);
        unidad.commit();
        avisador.fin(nroRegistro - 1);
        return true;
    } catch (const DbError& error) {
        MensajeError(databaseFailureText(error));
    } catch (const FailureException& falla) {
        showFailure(falla.failure());
    }
    return false;
}

int fieldCheckedByCode(const QString& pTreg, int codigo) {
    const auto busco = [codigo](const auto& campos) {
        for (const CheckedField& campo : campos) {
            if (campo.codigo == codigo)
                return campo.indice;
        }
        return -1;
    };
    return pTreg == RecordKind::Sujetos ? busco(CamposSujetos) : busco(CamposComisiones);
}

QString FormatoMes(const QString& mes) {
    return mes.right(2) + u'/' + mes.left(4);
}

} // namespace sorteval
