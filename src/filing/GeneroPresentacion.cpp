#include "filing/GeneroPresentacion.h"

#include "app/session/Mensajes.h"
#include "app/session/SessionContext.h"
#include "app/session/Version.h"
#include "data/Connections.h"
#include "data/TableColumns.h"
#include "filing/mdlTexto.h"
#include "filing/RegistrosPresentacion.h"
#include "platform/Clock.h"
#include "platform/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sorteval {

namespace {

// Why the run stopped, in words for the user; a std::exception as every type the program
// throws, so that a guard catching that family sees it too.
struct Failure : std::runtime_error {
    explicit Failure(const QString& why)
        : std::runtime_error(why.toStdString())
        , reason(why) {}
    QString reason;
};

[[noreturn]] void fail(const QString& reason) {
    throw Failure(reason);
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// The text the general number conversion gives: no grouping, the regional decimal separator,
// no trailing zeros, at most 15 significant digits.
QString generalNumberText(double value) {
    return QString::number(value, 'g', 15).replace(u'.', session().DecimalSeparator);
}

// Replaces `target` in one step. Across file systems the copy is made beside the target
// first, so the target never exists half written.
void moveInto(const QString& source, const QString& target) {
    std::error_code error;
    std::filesystem::rename(nativePath(source), nativePath(target), error);
    if (!error)
        return;
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part))
        fail(QStringLiteral("No se puede copiar el archivo %1 a %2.").arg(source, target));
    std::filesystem::rename(nativePath(part), nativePath(target), error);
    if (error) {
        QFile::remove(part);
        fail(QStringLiteral("No se puede mover el archivo %1 a %2: %3.")
                 .arg(source, target, QString::fromStdString(error.message())));
    }
    QFile::remove(source);
}

class Progreso {
public:
    Progreso(const std::function<void(double)>& callback, double total)
        : m_callback(callback)
        , m_total(total) {}
    void line() {
        ++m_lines;
        const double percentage = m_lines * 100 / m_total;
        if (m_callback && std::floor(percentage) != m_shown) {
            m_shown = std::floor(percentage);
            m_callback(percentage);
        }
    }
    void done() {
        if (m_callback)
            m_callback(100);
    }

private:
    const std::function<void(double)>& m_callback;
    double m_total;
    double m_lines = 0;
    double m_shown = -1;
};

class Escritor {
public:
    explicit Escritor(const QString& path)
        : m_file(path)
        , m_encoder("windows-1252") {
        if (!m_encoder.isValid())
            fail(QStringLiteral("El sistema no dispone de la página de códigos Windows-1252."));
        if (!m_file.open(QIODevice::WriteOnly))
            fail(QStringLiteral("No se puede crear el archivo %1: %2.")
                     .arg(path, m_file.errorString()));
        m_lines.reserve(BlockSize);
    }

    void write(const QString& line) {
        const QByteArray bytes = m_encoder(line + QStringLiteral("\r\n"));
        if (m_encoder.hasError())
            failWriting();
        m_lines += bytes;
        flush();
    }

    // The lines of records built as bytes; each gets its line end. They are written in blocks.
    QByteArray& lines() { return m_lines; }
    void endLine() {
        m_lines += "\r\n";
        if (m_lines.size() > BlockSize - LongestLine)
            flush();
    }

    // Flushes and puts the file under its name; until then it does not exist.
    void commit() {
        flush();
        if (!m_file.commit())
            fail(QStringLiteral("No se puede completar el archivo %1: %2.")
                     .arg(m_file.fileName(), m_file.errorString()));
    }

private:
    // The block is reserved once and never outgrown: no record line comes near this length.
    static constexpr qsizetype BlockSize = 1 << 14;
    static constexpr qsizetype LongestLine = 1 << 10;

    void flush() {
        if (m_file.write(m_lines) != m_lines.size())
            failWriting();
        m_lines.resize(0);
    }
    [[noreturn]] void failWriting() {
        fail(QStringLiteral("No se puede escribir el archivo %1: %2.")
                 .arg(m_file.fileName(), m_file.errorString()));
    }

    QSaveFile m_file;
    QStringEncoder m_encoder;
    QByteArray m_lines;
};

struct Figuras {
    qint64 subjects = 0;
    qint64 commissions = 0;
    qint64 cents = 0;
};

// Positions in the SELECTs of writeMovements, which list every column of their table in the
// table's order.
consteval int subjectColumn(std::string_view name) {
    return columnIndex(ObligadosColumns, name);
}

consteval int commissionColumn(std::string_view name) {
    return columnIndex(ComisionesColumns, name);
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

Figuras writeMovements(Escritor& out, Progreso& progress) {
    const SessionContext& s = session();
    Figuras written;
    Query subjects =
        LocalDatabase().query(QStringLiteral("Select ") + columnList(ObligadosColumns) +
                              QStringLiteral(" from Obligados Where ") + s.PeriodFilter +
                              QStringLiteral(" Order By NumeroDocumento"));
    while (subjects.next()) {
        progress.line();
        Registro02(subjectOf(subjects), out.lines());
        out.endLine();
        ++written.subjects;
    }
    Query rows = LocalDatabase().query(QStringLiteral("Select ") + columnList(ComisionesColumns) +
                                       QStringLiteral(" From Comisiones Where ") + s.PeriodFilter +
                                       QStringLiteral(" Order By NumeroDocumento, MesPago"));
    const QByteArray year = s.PeriodYear.toLatin1();
    while (rows.next()) {
        progress.line();
        qint64 cents = 0;
        Registro03(year, commissionOf(rows), &cents, out.lines());
        out.endLine();
        ++written.commissions;
        written.cents += cents;
    }
    return written;
}

QString verificationNumber(const OpcionesPresentacion& options, const QString& controlSum,
                           const QString& time) {
    const std::unique_ptr<VerificationComponent> component =
        options.component ? options.component() : createVerificationComponent();
    if (!component)
        fail(QStringLiteral("No se puede crear el componente de verificación."));
    return component->ComputeVerificationNumber(
        Format(session().InformantCuit, QStringLiteral("##-########-#")), session().PeriodYear,
        controlSum, time);
}

QString executableDate(const OpcionesPresentacion& options) {
    const QString path =
        options.executablePath.isEmpty() ? ProgramaPrincipal() : options.executablePath;
    const QFileInfo info(path);
    if (!info.exists())
        fail(QStringLiteral("No se encuentra el programa %1.").arg(path));
    return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void writeAndStage(const DatosPresentacion& data, const OpcionesPresentacion& options,
                   const QDateTime& now, const QString& time) {
    SessionContext& s = session();
    const qint64 subjects = std::llround(data.pCantSuj);
    const qint64 commissions = std::llround(data.pCantCom);
    const QString written = s.AppFolder + s.OutputFileName;
    const QString staged = s.WindowsFolder + s.OutputFileName;
    const QString exeDate = executableDate(options);

    QFile::remove(written);
    Escritor out(written);
    Progreso progress(options.progress, double(subjects + commissions + 2));
    progress.line();
    out.write(LineaEncabezado(subjects + commissions + 2));
    Registro01Datos head;
    head.cuitDigits = s.informantCuitDigits();
    head.year = s.PeriodYear;
    head.sequence = s.PeriodSequence;
    head.name = s.InformantName;
    head.time = time;
    head.verificationNumber = s.VerificationNumber;
    head.versionLabel = options.versionLabel.isEmpty() ? VersionLabel() : options.versionLabel;
    head.records = subjects + commissions;
    out.write(Registro01(head));

    const Figuras figures =
        s.PeriodNoMovements == QLatin1String("N") ? writeMovements(out, progress) : Figuras{};
    if (figures.subjects != subjects || figures.commissions != commissions)
        fail(QStringLiteral("Los datos del período cambiaron durante la generación: se contaron "
                            "%1 sujetos y %2 comisiones y se leyeron %3 y %4.")
                 .arg(subjects)
                 .arg(commissions)
                 .arg(figures.subjects)
                 .arg(figures.commissions));
    const QString writtenSum =
        controlSumText((figures.subjects + figures.commissions) * 100 + figures.cents);
    if (verificationNumber(options, writtenSum, time) != s.VerificationNumber)
        fail(QStringLiteral("El total de comisiones (%1) no coincide con la suma de los importes "
                            "escritos en el archivo.")
                 .arg(generalNumberText(data.pTtalCom)));

    out.write(Registro04(s.InformantAddress, subjects, commissions, exeDate,
                         now.date().toString(QStringLiteral("yyyyMMdd"))));
    progress.done();

    Transaction work(LocalDatabase());
    LocalDatabase().execute(
        QStringLiteral("UPDATE Cabecera SET FechaGeneracion = ? Where ") + s.PeriodFilter,
        {InviertoFecha(now.date().toString(QStringLiteral("dd/MM/yyyy")), true)});
    out.commit();
    moveInto(written, staged);
    try {
        work.commit();
    } catch (const DbError&) {
        QFile::remove(staged);
        throw;
    }
}

} // namespace

QString ProgramaPrincipal() {
#ifdef Q_OS_WIN
    return session().AppFolder + QStringLiteral("dalmor.exe");
#else
    return session().AppFolder + QStringLiteral("dalmor");
#endif
}

ResultadoPresentacion GeneroPresentacion(const DatosPresentacion& data,
                                         const OpcionesPresentacion& options) {
    SessionContext& s = session();
    const QDateTime now = clock().now();
    const QString time = now.toString(QStringLiteral("HHmmss"));
    ResultadoPresentacion result;
    QString number;
    try {
        number = verificationNumber(
            options, generalNumberText(data.pCantSuj + data.pCantCom + data.pTtalCom), time);
    } catch (const Failure& e) {
        result.reason = e.reason;
        return result;
    }
    static const QRegularExpression usable(QStringLiteral("^[0-9A-Za-z]+$"));
    if (!usable.match(number).hasMatch()) {
        result.reason = QStringLiteral("El componente de verificación no devolvió un número.");
        return result;
    }
    s.VerificationNumber = number;
    s.OutputFileName = number + Presentacion::FileSuffix;
    try {
        writeAndStage(data, options, now, time);
        result.ok = true;
        result.path = s.WindowsFolder + s.OutputFileName;
        return result;
    } catch (const Failure& e) {
        result.reason = e.reason;
    } catch (const FilingFieldError& e) {
        result.reason = e.reason();
    } catch (const DbError& e) {
        result.reason = errorText(e);
    }
    QFile::remove(s.AppFolder + s.OutputFileName);
    QFile::remove(s.WindowsFolder + s.OutputFileName);
    return result;
}

} // namespace sorteval
