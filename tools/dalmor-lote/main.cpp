// dalmor-lote: generates and checks filing files without the windows, for organisers who feed
// the program from their own systems. Same configuration, host lookups and lock as the
// program; it never asks anything.

#include "app/Maintenance.h"
#include "app/MainWindowRules.h"
#include "app/Startup.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "filing/FilingCheck.h"
#include "filing/GenerationPreparation.h"
#include "filing/GeneroPresentacion.h"
#include "import/FileImport.h"
#include "import/ImportLayout.h"
#include "periods/Periods.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/PackagingLibrary.h"
#include "rules/RecordKind.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace sorteval {
namespace {

constexpr int Failed = 1;
constexpr int Misused = 2;
// validar and importar: 1 is for a file with errors, so what keeps them from running has its own.
constexpr int FileUnreadable = 3;
constexpr int CouldNotRun = 4;

// Also the manual page (cmake/ManPage.cmake makes it from this text): the first line is its
// name, each command a line of its own under "Uso:" with its description indented below.
const char* const Usage =
    "dalmor-lote: genera, controla, importa y respalda presentaciones de Sorteval sin ventanas.\n"
    "\n"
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
    "  dalmor-lote validar --tipo 2|3 --cuit <informante> --periodo <año> [--reemplazar]\n"
    "          <archivo>\n"
    "      Controla un archivo de importación de sujetos (tipo 2) o de comisiones (tipo 3)\n"
    "      del período como lo hace la ventana de importación: agregando a lo que el\n"
    "      período ya tiene o, con --reemplazar, reemplazándolo. Muestra cada error en una\n"
    "      línea: el número de registro, un blanco y la descripción (0 para los errores de\n"
    "      todo el archivo). No graba nada en el período.\n"
    "  dalmor-lote importar --tipo 2|3 --cuit <informante> --periodo <año> [--reemplazar]\n"
    "          <archivo>\n"
    "      Controla el archivo como validar y, si no tiene errores, lo graba en el período.\n"
    "      Con errores no graba nada y los muestra como validar.\n"
    "  dalmor-lote respaldar --cuit <informante> <carpeta>\n"
    "      Hace una copia de seguridad de DALMOR.MDB en la carpeta, con el nombre\n"
    "      DALMOR-<CUIT>-<aaaammdd>-<hhmm>.MDB, y muestra su ruta. La copia se controla\n"
    "      (integridad y cantidad de filas) antes de quedar con su nombre.\n"
    "  dalmor-lote restaurar --cuit <informante> <archivo> --confirmar\n"
    "      Reemplaza DALMOR.MDB por la copia, después de controlar que se abra con la clave\n"
    "      configurada, que esté sana, que tenga las tablas del sistema y presentaciones del\n"
    "      informante; la base anterior queda como DALMOR.MDB.antes-de-restaurar. Sin\n"
    "      --confirmar no hace nada. Muestra antes qué reemplaza.\n"
    "  dalmor-lote --help\n"
    "      Muestra esta ayuda.\n"
    "  dalmor-lote --version\n"
    "      Muestra la versión.\n"
    "\n"
    "Usa la configuración, la base DALMOR.MDB y la base de Quibel de su propia carpeta, y no\n"
    "trabaja mientras el programa tiene abierta la misma base. Nunca pregunta nada. Termina\n"
    "con 0 cuando todo salió bien y con otro valor en cualquier otro caso; validar e importar\n"
    "terminan con 1 cuando el archivo tiene errores, con 3 cuando no se lo pudo leer o\n"
    "controlar y con 4 cuando no pudieron empezar (base en uso, informante o período\n"
    "desconocidos).\n";

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// One line: what was wrong and where the help is, as a command tells it.
int misused(const QString& reason) {
    QTextStream(stderr) << "dalmor-lote: " << reason << " Vea dalmor-lote --help.\n";
    return Misused;
}

void listErrors() {
    Query rows = LocalDatabase().query(QStringLiteral("SELECT NREG_ERR, DESC_ERR FROM tblErrores"));
    while (rows.next())
        out() << rows.value(0).toLongLong() << ' ' << rows.value(1).toString() << '\n';
}

// Publishes the stored period of the year as the period window does when a row is chosen.
bool selectPeriod(const QString& year) {
    if (const std::optional<Failure> refusal = publishStoredPeriod(LocalDatabase(), year)) {
        showFailure(*refusal);
        return false;
    }
    return true;
}

int generateFiling(const QString& year) {
    if (!selectPeriod(year))
        return Failed;
    const GenerationPreparation prepared = prepareGeneration();
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            listErrors();
        return Failed;
    }
    const FilingResult result = GeneroPresentacion(prepared.figures);
    if (!result.ok) {
        MensajeError(QStringLiteral("No se pudo generar la presentación: ") +
                     result.failure.text());
        return Failed;
    }
    out() << QDir::toNativeSeparators(result.path) << '\n' << session().VerificationNumber << '\n';
    return 0;
}

bool isYear(const QString& text) {
    return QRegularExpression(QStringLiteral("^\\d{4}$")).match(text).hasMatch();
}

// What a command reads beside DALMOR.MDB: each database opened derives its key, a start's
// slowest step, so the backup and the restore, which read DALMOR.MDB alone, open no other.
enum class Reads { TheTablesToo, LocalDatabaseAlone };

// Runs the work as the program would run it for the informant: configuration, lock, host
// lookups and the databases it reads; `refused` is the status when the program would not start.
int withProgram(const QString& cuit, int refused, const std::function<int(InstanceLock&)>& work,
                Reads reads = Reads::TheTablesToo) {
    InstanceLock lock;
    const StartupResult start =
        runStartup(cuit, QCoreApplication::applicationDirPath() + QDir::separator(), lock);
    if (!start.proceed)
        return start.exitStatus == 0 ? refused : start.exitStatus;
    if (!lock.isHeld()) {
        interaction().message(MessageIcon::Critical, UnavailableDatabaseTitle,
                              unavailableDatabase(lock).text(), MessageButtons::Ok);
        return refused;
    }
    if (const std::optional<Failure> refusal = naturalPersonRefusal()) {
        showFailure(*refusal);
        return refused;
    }
    int status = refused;
    guarded([&] {
        if (reads == Reads::TheTablesToo)
            openSystemDatabases();
        else
            openLocalDatabase();
        status = work(lock);
    });
    closeSystemDatabases();
    return status;
}

int runGenerate(const QString& cuit, const QString& year) {
    if (!isYear(year))
        return misused(QStringLiteral("El período debe ser un año de cuatro dígitos."));
    return withProgram(cuit, Failed, [&](InstanceLock&) { return generateFiling(year); });
}

int reportFaults(const QList<FilingFault>& faults) {
    if (faults.isEmpty()) {
        out() << "correcto\n";
        return 0;
    }
    for (const FilingFault& fault : faults)
        out() << faultText(fault) << '\n';
    return Failed;
}

int packageFault(const QString& reason) {
    out() << "paquete: " << reason << '\n';
    return Failed;
}

// Unpacks as the receiver would, then checks the filing under the name the header gives it.
int verifyPackage(const QString& path) {
    const FileBytes file = readWholeFile(path);
    if (file.failure)
        return packageFault(QStringLiteral("no se puede leer: ") + file.failure->description);
    const package::Unpacked unpacked = package::unpack(file.bytes);
    if (!unpacked.fault.isEmpty())
        return packageFault(unpacked.fault);
    if (package::packageName(unpacked.fileName)
            .compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) != 0)
        return packageFault(QStringLiteral("su nombre no es el del archivo que contiene (%1).")
                                .arg(unpacked.fileName));
    const QTemporaryDir folder;
    const QString text = folder.filePath(unpacked.fileName);
    if (!folder.isValid())
        return packageFault(QStringLiteral("no hay una carpeta temporal donde abrirlo."));
    if (const std::optional<Failure> failure = writeFileAtomically(text, unpacked.content))
        return packageFault(QStringLiteral("no se puede abrir: ") + failure->description);
    return reportFaults(checkFiling(text));
}

int runVerify(const QString& path) {
    if (path.endsWith(QLatin1String(".B64"), Qt::CaseInsensitive))
        return verifyPackage(path);
    return reportFaults(checkFiling(path));
}

struct ImportRequest {
    QString kind;
    QString cuit;
    QString year;
    QString file;
    bool replace = false;
};

// The reason the arguments are not a request, or an empty text.
QString readImportRequest(const QStringList& args, ImportRequest& request) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--reemplazar")) {
            request.replace = true;
            continue;
        }
        QString* value = arg == QLatin1String("--tipo")      ? &request.kind
                         : arg == QLatin1String("--cuit")    ? &request.cuit
                         : arg == QLatin1String("--periodo") ? &request.year
                                                             : nullptr;
        if (value) {
            if (++i >= args.size())
                return QStringLiteral("Falta el valor de %1.").arg(arg);
            *value = args[i];
        } else if (arg.startsWith(QLatin1String("--")) || !request.file.isEmpty()) {
            return QStringLiteral("Opción desconocida: %1.").arg(arg);
        } else {
            request.file = arg;
        }
    }
    if (request.kind != RecordKind::Sujetos && request.kind != RecordKind::Comisiones)
        return QStringLiteral("--tipo es 2 (sujetos) o 3 (comisiones).");
    if (request.cuit.isEmpty() || request.file.isEmpty())
        return QStringLiteral("Faltan --cuit, --periodo o el archivo.");
    if (!isYear(request.year))
        return QStringLiteral("El período debe ser un año de cuatro dígitos.");
    return QString();
}

// The check the import window runs on the file, then, for importar, the move into the period.
int importFile(const ImportRequest& request, bool store) {
    if (!selectPeriod(request.year))
        return CouldNotRun;
    loadLayout(request.kind);
    const ImportParameters pedido{request.kind, request.replace, {}};
    ImportOutcome fin = ImportOutcome::Detenido;
    guarded([&] {
        fin = store ? checkAndImportFile(request.file, pedido)
                    : checkImportFile(request.file, pedido);
    });
    switch (fin) {
    case ImportOutcome::Correcto:
        return 0;
    case ImportOutcome::ConErrores:
        listErrors();
        return Failed;
    case ImportOutcome::Detenido:
        break;
    }
    return FileUnreadable;
}

int importCommand(bool store, const QStringList& args) {
    ImportRequest request;
    const QString wrong = readImportRequest(args, request);
    if (!wrong.isEmpty())
        return misused(wrong);
    return withProgram(request.cuit, CouldNotRun,
                       [&](InstanceLock&) { return importFile(request, store); });
}

int runBackUp(const QString& cuit, const QString& folder) {
    const QString into = QDir::cleanPath(folder) + u'/';
    return withProgram(
        cuit, Failed,
        [&into](InstanceLock&) {
            out() << QDir::toNativeSeparators(backUpDatabase(
                         LocalDatabase(), into, session().informantCuitDigits(), clock().now()))
                  << '\n';
            return 0;
        },
        Reads::LocalDatabaseAlone);
}

int runRestore(const QString& cuit, const QString& path) {
    return withProgram(
        cuit, Failed,
        [&path](InstanceLock& lock) {
            CheckedReplacement checked = checkReplacement(path);
            out() << checked.text << '\n';
            out().flush();
            restoreBackup(lock, checked.backup);
            return 0;
        },
        Reads::LocalDatabaseAlone);
}

// runBackUp and runRestore: --cuit, one file or folder, and for runRestore --confirmar.
int backupCommand(const QStringList& args) {
    const bool restoring = args.first() == QLatin1String("restaurar");
    QString cuit;
    QStringList named;
    bool confirmed = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--cuit") && i + 1 < args.size())
            cuit = args[++i];
        else if (restoring && args[i] == QLatin1String("--confirmar"))
            confirmed = true;
        else if (args[i].startsWith(QLatin1String("--")))
            return misused(QStringLiteral("Opción desconocida o sin valor: %1.").arg(args[i]));
        else
            named << args[i];
    }
    if (cuit.isEmpty() || named.size() != 1)
        return misused(restoring ? QStringLiteral("restaurar lleva --cuit y un archivo.")
                                 : QStringLiteral("respaldar lleva --cuit y una carpeta."));
    if (!restoring)
        return runBackUp(cuit, named.first());
    if (!confirmed)
        return misused(QStringLiteral("restaurar reemplaza DALMOR.MDB: agregue --confirmar."));
    return runRestore(cuit, named.first());
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return misused(QStringLiteral(
            "Falta la orden: generar, verificar, validar, importar, respaldar o restaurar."));
    const QString command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("ayuda")) {
        out() << Usage;
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out() << versionLine() << '\n';
        return 0;
    }
    if (command == QLatin1String("verificar")) {
        if (args.size() != 2)
            return misused(QStringLiteral("verificar lleva un archivo."));
        return runVerify(args[1]);
    }
    if (command == QLatin1String("respaldar") || command == QLatin1String("restaurar"))
        return backupCommand(args);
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
        return runGenerate(cuit, year);
    }
    if (command == QLatin1String("validar") || command == QLatin1String("importar"))
        return importCommand(command == QLatin1String("importar"), args.mid(1));
    if (command.startsWith(u'-'))
        return misused(QStringLiteral("Opción desconocida: %1.").arg(command));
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
