#include "import/ValidoArchivo.h"

#include "data/Connections.h"
#include "data/DbError.h"
#include "data/References.h"
#include "import/LineReader.h"
#include "platform/Format.h"
#include "rules/FixedWidthText.h"
#include "rules/mdlRutinas.h"
#include "rules/mdlValidaciones.h"
#include "rules/RecordKind.h"
#include "session/Messages.h"
#include "session/ProgressThrottle.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace sorteval {

namespace {

const QString DisenioErroneo =
    QStringLiteral("EL DISEÑO DEL ARCHIVO NO SE CORRESPONDE CON EL DISEÑO DE REGISTRO ESTABLECIDO");
const QString MascaraCuit = QStringLiteral("##-########-#");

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

QString wholeDigits(double numero) {
    return QString::number(qint64(numero));
}

QString groupedNumber(double numero) {
    return Format(numero, QStringLiteral("#,###"));
}

// The bar and the status text, redrawn when enough time has passed since the last time.
class ImportProgress {
public:
    ImportProgress(ProgressHandler aviso, qint64 tamanio)
        : m_aviso(std::move(aviso))
        , m_tamanio(double(tamanio)) {}

    void lineRead(double registro, qsizetype largo) {
        if (!m_aviso || !m_throttle.due())
            return;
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
    ProgressThrottle m_throttle;
};

// The findings of one whole-file stage, written as they come up to what the errors may hold.
class FindingsOfAStage {
public:
    FindingsOfAStage(PassErrors& errores, double leidas)
        : m_errores(errores)
        , m_leidas(leidas) {}

    // False once the errors are full: the stage stops there, and a first row says so.
    bool write(const QString& texto) {
        if (m_errores.isFull()) {
            m_errores.stoppedListing(m_leidas);
            return false;
        }
        m_errores.add(0, texto);
        m_any = true;
        return true;
    }
    bool any() const { return m_any; }

private:
    PassErrors& m_errores;
    double m_leidas;
    bool m_any = false;
};

// A stored number as the lookups compare it: a text or an empty value equals no number.
std::optional<double> numberIn(const QVariant& valor) {
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::LongLong)
        return valor.toDouble();
    return std::nullopt;
}

// The checks, the period table's rows and the keys of one kind of record.
class RecordLoader {
public:
    RecordLoader(const PassSettings& pasada, qsizetype esperadas)
        : m_tabla(periodTableOf(pasada.pTreg))
        , m_claves(std::make_unique<FileKeys>(esperadas, pasada.keysInMemory))
        , m_anteriores(LocalDatabase()
                           .scalar(QStringLiteral("SELECT max(rowid) FROM ") + m_tabla)
                           .toLongLong()) {}
    virtual ~RecordLoader() = default;
    // Checks the fields of one line and stores them when they all pass; false when one failed
    // (its error rows are written).
    virtual bool cargo(const QList<QString>& campo, double registro) = 0;
    // The file-wide stages, each only when the one before found nothing; `leidas` lines read.
    virtual void checkWholeFile(PassErrors& errores, bool agrega, double leidas) = 0;

    // A line failed: the file-wide stages will not run, so the keys need not be kept.
    void dropKeys() { m_claves.reset(); }

protected:
    void keep(const RowKey& clave) {
        if (m_claves)
            m_claves->add(clave);
    }

    FileKeys& keys() { return *m_claves; }

    // The period's rows of before the pass: those the append is checked against. The rows
    // the pass wrote come after them.
    Query rowsOfBefore(const QString& columnas) {
        return LocalDatabase().query(
            QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + m_tabla +
                QStringLiteral(" WHERE rowid <= ? AND (") + session().PeriodFilter + u')',
            {m_anteriores});
    }

    // Each file row whose key one of the period's rows of before holds, in the file's order,
    // written with its text; true when there was one. When there are more than the errors may
    // hold, the first in the file's order are told.
    bool writeRowsOfBefore(PassErrors& errores, double leidas, const QString& columnas,
                           const std::function<std::optional<RowKey>(const Query&)>& claveDe,
                           const std::function<QString(const RowKey&)>& texto) {
        std::map<qint64, RowKey> halladas;
        bool sobran = false;
        Query filas = rowsOfBefore(columnas);
        while (filas.next()) {
            const std::optional<RowKey> clave = claveDe(filas);
            const std::optional<qint64> posicion = clave ? keys().positionOf(*clave) : std::nullopt;
            if (!posicion)
                continue;
            halladas.emplace(*posicion, *clave);
            if (halladas.size() > size_t(PassErrors::MaximoDeErrores)) {
                halladas.erase(std::prev(halladas.end()));
                sobran = true;
            }
        }
        FindingsOfAStage hallazgos(errores, leidas);
        for (const auto& [posicion, clave] : halladas)
            hallazgos.write(texto(clave));
        if (sobran)
            errores.stoppedListing(leidas);
        return hallazgos.any();
    }

    QString m_tabla;

private:
    std::unique_ptr<FileKeys> m_claves;
    qint64 m_anteriores;
};

class SubjectLoader : public RecordLoader {
public:
    SubjectLoader(const PassSettings& pasada, qsizetype esperadas)
        : RecordLoader(pasada, esperadas)
        , m_inserto(LocalDatabase().prepare(QStringLiteral(
              "INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, "
              "NroPuerta, Piso, Dpto, Sector, Torre, Manzana, CodigoPostal, Localidad, Partido, "
              "Provincia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace SubjectField;
        if (!checkSubjectFields({c[Cuit], c[Denominacion], c[Calle], c[NroPuerta], c[CodigoPostal],
                                 c[Localidad], c[Partido], c[Provincia]},
                                registro))
            return false;
        const SessionContext& s = session();
        const double documento = digitsValue(c[Cuit]);
        m_inserto.executeRow({s.InformantCuit, s.PeriodYear, c[Denominacion].toUpper(), documento,
                              c[Calle].toUpper(), c[NroPuerta], c[Piso], c[Dpto].toUpper(),
                              c[Sector], c[Torre], c[Manzana], c[CodigoPostal],
                              c[Localidad].toUpper(), c[Partido],
                              c[Provincia].trimmed().toDouble()});
        keep({documento, {}, 0});
        return true;
    }

    void checkWholeFile(PassErrors& errores, bool agrega, double leidas) override {
        const auto duplicado = [](const RowKey& clave) {
            return duplicateAgentText(qint64(clave.document));
        };
        FindingsOfAStage duplicados(errores, leidas);
        keys().visitRepeated(
            [&](const RowKey& clave) { return duplicados.write(duplicado(clave)); });
        if (duplicados.any())
            return;
        if (agrega)
            writeRowsOfBefore(
                errores, leidas, QStringLiteral("NumeroDocumento"),
                [](const Query& fila) -> std::optional<RowKey> {
                    if (const std::optional<double> documento = numberIn(fila.value(0)))
                        return RowKey{*documento, {}, 0};
                    return std::nullopt;
                },
                duplicado);
    }

private:
    Statement m_inserto;
};

class CommissionLoader : public RecordLoader {
public:
    CommissionLoader(const PassSettings& pasada, qsizetype esperadas)
        : RecordLoader(pasada, esperadas)
        , m_inserto(LocalDatabase().prepare(
              QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, MesPago, NumeroDocumento, "
                             "CodigoJuego, Importe) VALUES (?, ?, ?, ?, ?, ?)"))) {}

    bool cargo(const QList<QString>& c, double registro) override {
        using namespace CommissionField;
        if (!checkCommissionFields({c[Cuit], c[Mes], c[Juego], c[Importe]}, registro))
            return false;
        const SessionContext& s = session();
        const double documento = digitsValue(c[Cuit]);
        const double juego = digitsValue(c[Juego]);
        m_inserto.executeRow({s.InformantCuit, s.PeriodYear, c[Mes], documento, juego,
                              digitsValue(c[Importe]) / 100});
        keep({documento, c[Mes], juego});
        return true;
    }

    void checkWholeFile(PassErrors& errores, bool agrega, double leidas) override {
        const QString clave =
            QStringLiteral(" (CUIT AGENTE DE LOTERIA//MES DE PAGO//CODIGO DE JUEGO): ");
        const auto conClave = [](const QString& texto) {
            return [texto](const RowKey& k) {
                return texto + Format(k.document, MascaraCuit) + QStringLiteral("//") +
                       FormatoMes(k.month) + QStringLiteral("//") + wholeDigits(k.game);
            };
        };
        const auto duplicado = conClave(QStringLiteral("CODIGO DE JUEGO DUPLICADO") + clave);
        FindingsOfAStage duplicados(errores, leidas);
        keys().visitRepeated([&](const RowKey& k) { return duplicados.write(duplicado(k)); });
        if (duplicados.any())
            return;
        if (agrega && writeRowsOfBefore(
                          errores, leidas, QStringLiteral("NumeroDocumento, MesPago, CodigoJuego"),
                          [](const Query& fila) -> std::optional<RowKey> {
                              const std::optional<double> documento = numberIn(fila.value(0));
                              const std::optional<double> juego = numberIn(fila.value(2));
                              if (!documento || !juego ||
                                  fila.value(1).typeId() != QMetaType::QString)
                                  return std::nullopt;
                              return RowKey{*documento, fila.value(1).toString(), *juego};
                          },
                          conClave(QStringLiteral("CODIGO DE JUEGO YA HA SIDO INFORMADO") + clave)))
            return;
        // Replacing commissions never replaces the informed subjects: both modes check them.
        const std::vector<double> informados = periodSubjects();
        FindingsOfAStage inexistentes(errores, leidas);
        keys().visitDocuments([&](double documento) {
            return std::binary_search(informados.begin(), informados.end(), documento) ||
                   inexistentes.write(QStringLiteral("CUIT AGENTE DE LOTERIAS INEXISTENTE: ") +
                                      Format(documento, MascaraCuit));
        });
    }

private:
    // The documents of the period's informed subjects, in order.
    static std::vector<double> periodSubjects() {
        std::vector<double> documentos;
        Query filas =
            LocalDatabase().query(QStringLiteral("SELECT NumeroDocumento FROM Obligados WHERE ") +
                                  session().PeriodFilter);
        while (filas.next()) {
            if (const std::optional<double> documento = numberIn(filas.value(0)))
                documentos.push_back(*documento);
        }
        std::sort(documentos.begin(), documentos.end());
        return documentos;
    }

    Statement m_inserto;
};

// At most how many rows a file of this size can store: each takes a line of at least the
// record's length, and a line end unless it is the last.
qsizetype rowsAtMost(qint64 tamanio, int nLargo) {
    return qsizetype((tamanio + 1) / (qMax(nLargo, 0) + 1));
}

std::unique_ptr<RecordLoader> makeLoader(const PassSettings& pasada, qsizetype esperadas) {
    if (pasada.pTreg == RecordKind::Sujetos)
        return std::make_unique<SubjectLoader>(pasada, esperadas);
    return std::make_unique<CommissionLoader>(pasada, esperadas);
}

// What QString::mid gives, written into the field's own text, whose room serves line after line.
void cutField(const QString& linea, qsizetype desde, qsizetype largo, QString& campo) {
    if (desde > linea.size()) {
        campo = QString();
        return;
    }
    if (largo < 0 || largo > linea.size() - desde)
        largo = linea.size() - desde;
    campo.resize(largo);
    std::copy_n(linea.constData() + desde, largo, campo.data());
}

// The fields of a cleaned line that the layout reaches; the others keep what they were made
// with.
void splitIntoFields(const QString& lineRead, const PassSettings& pasada, QList<QString>& campos) {
    const qsizetype alcanzados = std::min(campos.size(), pasada.nDesde.size());
    for (qsizetype i = 0; i < alcanzados; ++i)
        cutField(lineRead, pasada.nDesde[i] - 1, pasada.nLongitud.value(i), campos[i]);
}

// The lines of the file; true when one of them failed. Stops after the line that brings the
// errors to their maximum, and says so when the file had more lines.
bool checkEachLine(LineReader& lector, double& nroRegistro, int nLargo, const PassSettings& pasada,
                   RecordLoader& carga, ImportProgress& avisador, PassErrors& errores) {
    const qsizetype cantidad =
        pasada.pTreg == RecordKind::Sujetos ? SubjectField::Cantidad : CommissionField::Cantidad;
    // A field the layout does not reach is empty on every line.
    QList<QString> campos(cantidad, QStringLiteral(""));
    bool nError = false;
    QString leida;
    QString lineRead;
    while (lector.nextLine(leida)) {
        if (errores.isFull()) {
            errores.stoppedReading(nroRegistro - 1);
            break;
        }
        cleanInto(leida, lineRead);
        const qsizetype largo = lector.characterCount();
        avisador.lineRead(nroRegistro, largo);
        bool falla = largo < nLargo;
        if (falla) {
            errores.add(nroRegistro, DisenioErroneo);
        } else {
            splitIntoFields(lineRead, pasada, campos);
            falla = !carga.cargo(campos, nroRegistro);
        }
        if (falla && !nError)
            carga.dropKeys();
        nError = nError || falla;
        ++nroRegistro;
    }
    return nError;
}

// The check's own wording of a database failure: the number ungrouped, unlike Failure::text.
QString databaseFailureText(const DbError& error) {
    return error.description() + QStringLiteral(" (") +
           Format(error.number(), QStringLiteral("#####")) + u')';
}

} // namespace

PassErrors::PassErrors()
    : ErrorRows(KeptByTheCheck{}) {}

void PassErrors::add(double registro, const QString& descripcion) {
    m_filas.append({registro, descripcion});
}

void PassErrors::stoppedReading(double leidas) {
    m_filas.prepend({0, QStringLiteral("EL CONTROL SE DETUVO AL LLEGAR A %1 ERRORES: SE LEYERON Y "
                                       "CONTROLARON LOS PRIMEROS %2 REGISTROS DEL ARCHIVO; LOS "
                                       "SIGUIENTES NO SE LEYERON.")
                            .arg(groupedNumber(MaximoDeErrores), groupedNumber(leidas))});
}

void PassErrors::stoppedListing(double leidas) {
    m_filas.prepend({0, QStringLiteral("EL CONTROL SE DETUVO AL LLEGAR A %1 ERRORES: SE LEYERON "
                                       "LOS %2 REGISTROS DEL ARCHIVO, PERO ESTE CONTROL DE TODO EL "
                                       "ARCHIVO HALLÓ MÁS ERRORES, QUE NO SE INFORMAN.")
                            .arg(groupedNumber(MaximoDeErrores), groupedNumber(leidas))});
}

QString periodTableOf(const QString& pTreg) {
    return pTreg == RecordKind::Sujetos ? QStringLiteral("Obligados")
                                        : QStringLiteral("Comisiones");
}

bool ValidoArchivo(const QString& txtArchivo, double& nroRegistro, int nLargo,
                   const PassSettings& pasada, PassErrors& errores) {
    const FileExamination examen = examineFile(txtArchivo);
    if (!examen.legible) {
        MensajeError(examen.userMessage);
        return false;
    }
    nroRegistro = 1;
    try {
        // The field rules look up the reference tables for every line: the province and game
        // codes from a copy in memory, the rest (accepted CUITs) inside one read unit, where the
        // engine locks and checks the file once instead of once per lookup.
        const InMemoryReferences copia;
        Transaction referencias(TablesDatabase());
        const std::unique_ptr<RecordLoader> carga =
            makeLoader(pasada, rowsAtMost(examen.tamanio, nLargo));
        ImportProgress avisador(pasada.avance, examen.tamanio);
        LineReader lector(txtArchivo, examen);
        if (!checkEachLine(lector, nroRegistro, nLargo, pasada, *carga, avisador, errores))
            carga->checkWholeFile(errores, pasada.agrega, nroRegistro - 1);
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
