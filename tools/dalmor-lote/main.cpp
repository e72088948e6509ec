// dalmor-lote: generates and checks filing files without the windows, for organisers who feed
// the program from their own systems. Same configuration, host lookups and lock as the
// program; it never asks anything.

#include "app/InstanceLock.h"
#include "app/Principal.h"
#include "app/session/Mensajes.h"
#include "app/session/SessionContext.h"
#include "app/Startup.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "filing/GeneroPresentacion.h"
#include "filing/PreparoGeneracion.h"
#include "filing/VerificoPresentacion.h"
#include "periods/Periodos.h"
#include "platform/Files.h"
#include "platform/PackagingLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace sorteval {
namespace {

constexpr int Failed = 1;
constexpr int Misused = 2;

const char* const Usage =
    "Uso:\n"
    "  dalmor-lote generar --cuit <informante> --periodo <año>\n"
    "      Genera la presentación del período del informante (la CUIT como la pasa Quibel:\n"
    "      11 dígitos o nn-nnnnnnnn-n) y la deja en la carpeta de Windows de la configuración.\n"
    "      Controla antes, como el programa, que haya sujetos y comisiones y que cada sujeto\n"
    "      tenga comisiones; si no, muestra los errores, uno por línea (registro y\n"
    "      descripción). Al terminar muestra la ruta del archivo y, en la línea siguiente, el\n"
    "      número de verificación.\n"
    "  dalmor-lote verificar <archivo>\n"
    "      Controla un archivo de presentación como lo hace quien lo recibe y muestra\n"
    "      \"correcto\" o cada falta con su número de línea. Un paquete .B64 se controla\n"
    "      entero (encabezado, tamaño, resumen SHA-256) y después el archivo que contiene.\n"
    "  dalmor-lote --help\n"
    "      Muestra esta ayuda.\n"
    "\n"
    "Usa la configuración, la base DALMOR.MDB y la base de Quibel de su propia carpeta, y no\n"
    "trabaja mientras el programa tiene abierta la misma base. Nunca pregunta nada. Termina\n"
    "con 0 cuando todo salió bien y con otro valor en cualquier otro caso.\n";

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

int misused(const QString& reason) {
    QTextStream(stderr) << reason << "\n\n" << Usage;
    return Misused;
}

void listErrors() {
    Query rows = LocalDatabase().query(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores"));
    while (rows.next())
        out() << rows.value(0).toLongLong() << ' ' << rows.value(1).toString() << '\n';
}

int generateFiling(const QString& year) {
    if (const std::optional<QString> refusal = publishStoredPeriod(LocalDatabase(), year)) {
        MensajeError(*refusal);
        return Failed;
    }
    const PreparacionGeneracion prepared = PreparoGeneracion();
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            listErrors();
        return Failed;
    }
    const ResultadoPresentacion result = GeneroPresentacion(prepared.figures);
    if (!result.ok) {
        MensajeError(QStringLiteral("No se pudo generar la presentación: ") + result.reason);
        return Failed;
    }
    out() << QDir::toNativeSeparators(result.path) << '\n' << session().VerificationNumber << '\n';
    return 0;
}

int generar(const QString& cuit, const QString& year) {
    if (!QRegularExpression(QStringLiteral("^\\d{4}$")).match(year).hasMatch())
        return misused(QStringLiteral("El período debe ser un año de cuatro dígitos."));
    InstanceLock lock;
    const StartupResult start =
        runStartup(cuit, QCoreApplication::applicationDirPath() + QDir::separator(), lock);
    if (!start.proceed)
        return start.exitStatus == 0 ? Failed : start.exitStatus;
    if (!lock.isHeld()) {
        AvisoBaseNoDisponible(lock);
        return Failed;
    }
    if (refuseNaturalPerson())
        return Failed;
    int status = Failed;
    try {
        AbroBasesDelSistema();
        status = generateFiling(year);
    } catch (const DbError& error) {
        MensajeError(errorText(error));
    }
    CierroBasesDelSistema();
    return status;
}

int informoFaltas(const QList<FaltaPresentacion>& faults) {
    if (faults.isEmpty()) {
        out() << "correcto\n";
        return 0;
    }
    for (const FaltaPresentacion& fault : faults)
        out() << textoFalta(fault) << '\n';
    return Failed;
}

int faltaDePaquete(const QString& reason) {
    out() << "paquete: " << reason << '\n';
    return Failed;
}

// Unpacks as the receiver would, then checks the filing under the name the header gives it.
int verificarPaquete(const QString& path) {
    const FileBytes file = readWholeFile(path);
    if (file.failure)
        return faltaDePaquete(QStringLiteral("no se puede leer: ") + file.failure->description);
    const package::Unpacked unpacked = package::unpack(file.bytes);
    if (!unpacked.fault.isEmpty())
        return faltaDePaquete(unpacked.fault);
    if (package::packageName(unpacked.fileName)
            .compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) != 0)
        return faltaDePaquete(QStringLiteral("su nombre no es el del archivo que contiene (%1).")
                                  .arg(unpacked.fileName));
    const QTemporaryDir folder;
    const QString text = folder.filePath(unpacked.fileName);
    if (!folder.isValid())
        return faltaDePaquete(QStringLiteral("no hay una carpeta temporal donde abrirlo."));
    if (const std::optional<FileFailure> failure = writeFileAtomically(text, unpacked.content))
        return faltaDePaquete(QStringLiteral("no se puede abrir: ") + failure->description);
    return informoFaltas(VerificoPresentacion(text));
}

int verificar(const QString& path) {
    if (path.endsWith(QLatin1String(".B64"), Qt::CaseInsensitive))
        return verificarPaquete(path);
    return informoFaltas(VerificoPresentacion(path));
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return misused(QStringLiteral("Falta la orden: generar o verificar."));
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("ayuda")) {
        out() << Usage;
        return 0;
    }
    if (command == QLatin1String("verificar")) {
        if (args.size() != 2)
            return misused(QStringLiteral("verificar lleva un archivo."));
        return verificar(args[1]);
    }
    if (command == QLatin1String("generar")) {
        QString cuit;
        QString year;
        for (qsizetype i = 1; i < args.size(); i += 2) {
            if (i + 1 >= args.size())
                return misused(QStringLiteral("Falta el valor de %1.").arg(args[i]));
            if (args[i] == QLatin1String("--cuit"))
                cuit = args[i + 1];
            else if (args[i] == QLatin1String("--periodo"))
                year = args[i + 1];
            else
                return misused(QStringLiteral("Opción desconocida: %1.").arg(args[i]));
        }
        if (cuit.isEmpty() || year.isEmpty())
            return misused(QStringLiteral("generar lleva --cuit y --periodo."));
        return generar(cuit, year);
    }
    return misused(QStringLiteral("Orden desconocida: %1.").arg(command));
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int status = sorteval::run(args);
    sorteval::out().flush();
    return status;
}
