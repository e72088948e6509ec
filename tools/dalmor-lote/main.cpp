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
#include "filing/FilingComparison.h"
#include "filing/GenerationPreparation.h"
#include "filing/GeneroPresentacion.h"
#include "filing/KeptFilings.h"
#include "import/FileImport.h"
#include "import/ImportLayout.h"
#include "periods/Periods.h"
#include "periods/SubjectsCopy.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "rules/RecordKind.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTextStream>

#include <functional>

namespace sorteval {
namespace {

// The exit statuses, the same for every command: a script tells errors in its data (1) from a
// command it wrote wrong (2), one that stopped half way (3) and one that never started (4).
constexpr int Done = 0;
constexpr int DataErrors = 1;
constexpr int Misused = 2;
constexpr int Unfinished = 3;
constexpr int NotStarted = 4;

// Also the manual page (cmake/ManPage.cmake makes it from this text): the first line is its
// name, each command a line of its own under "Uso:" with its description indented below, then
// the paragraphs on the command as a whole and the exit statuses.
const char* const Introduction =
    "dalmor-lote: genera, controla, importa y respalda presentaciones de Sorteval sin ventanas.\n"
    "\n"
    "Uso:\n";

const char* const OwnOptions = "  dalmor-lote --help\n"
                               "      Muestra esta ayuda.\n"
                               "  dalmor-lote --version\n"
                               "      Muestra la versión.\n";

const char* const Closing =
    "\n"
    "Usa la configuración, la base DALMOR.MDB y la base de Quibel de su propia carpeta, y no\n"
    "trabaja mientras el programa tiene abierta la misma base. Nunca pregunta nada. Lo que hace\n"
    "sale por la salida estándar; los avisos, los rechazos y las fallas, por la salida de\n"
    "errores. Cada orden muestra su ayuda con --help; una opción se escribe --opción valor o\n"
    "--opción=valor, y -- antes de un archivo cuyo nombre empieza con un guion.\n"
    "\n"
    "Estado de salida:\n"
    "  0   Todo salió bien.\n"
    "  1   Los datos tienen errores o faltan: generar, validar, importar y copiar-sujetos\n"
    "      muestran cada error en la salida estándar, verificar cada falta del archivo;\n"
    "      copiar-sujetos también cuando los períodos no permiten la copia; comparar\n"
    "      encontró diferencias.\n"
    "  2   La orden está mal escrita: una orden, una opción o un valor desconocidos, un valor\n"
    "      o un archivo que faltan o un argumento que sobra.\n"
    "  3   La orden empezó y no pudo terminar: un archivo que no se puede leer, una copia que\n"
    "      no se puede restaurar, una presentación dañada que comparar, una falla de la base\n"
    "      de datos o del disco.\n"
    "  4   La orden no pudo empezar, como el programa no empieza: falta Dalmor.ini o una base,\n"
    "      el programa tiene abierta la base, el informante es desconocido, no tiene domicilio\n"
    "      o no es una persona jurídica, el período no existe o no tiene presentación que\n"
    "      comparar, o el archivo a importar no es TXT ni PRN.\n";

QTextStream& out() {
    return standardOutput();
}

// One line: what was wrong and where the help is, as a command tells it.
int misused(const QString& reason) {
    QTextStream(stderr) << "dalmor-lote: " << reason << " Vea dalmor-lote --help.\n";
    return Misused;
}

// What a command was given: the value of each option it takes, its flags and its files or
// folders, in order.
struct Arguments {
    QHash<QString, QString> values;
    QStringList flags;
    QStringList operands;
    bool help = false;

    QString value(const char* option) const { return values.value(QLatin1String(option)); }
    bool has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
};

// What a command takes. Every option with a value is required, and so is every operand but the
// optional ones that may follow them.
struct Grammar {
    QStringList valued;
    QStringList flags;
    int operands = 0;
    // Its one line when something it requires is missing: "generar lleva --cuit y --periodo."
    const char* lacks = "";
    int optionalOperands = 0;
};

// One command of the batch: its name, what it takes, its lines of the help (the synopsis
// indented two blanks, its continuation ten, the description six) and its work.
struct Command {
    const char* name;
    Grammar grammar;
    const char* help;
    int (*run)(const Arguments&);
};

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

// The fault of a value as the program would take it, or an empty text; the same for every
// command that takes the option.
QString valueFault(const QString& option, const QString& value) {
    if ((option == QLatin1String("--periodo") || option == QLatin1String("--desde")) &&
        !isPeriodYear(value))
        return QStringLiteral("El período debe ser un año de cuatro dígitos.");
    if (option == QLatin1String("--cuit") && ObtengoCuit(value).size() != 11)
        return QStringLiteral("La CUIT del informante tiene 11 dígitos, con los guiones "
                              "nn-nnnnnnnn-n o sin ellos: %1.")
            .arg(value);
    if (option == QLatin1String("--tipo") && value != RecordKind::Sujetos &&
        value != RecordKind::Comisiones)
        return QStringLiteral("--tipo es 2 (sujetos) o 3 (comisiones).");
    return {};
}

// The value after `at` (or after its "=") as an option's, or an empty text when there is none.
QString optionValue(const QStringList& args, qsizetype& at, qsizetype equals) {
    if (equals >= 0)
        return args[at].mid(equals + 1);
    if (at + 1 < args.size() && !args[at + 1].startsWith(QLatin1String("--")))
        return args[++at];
    return {};
}

// Reads the arguments as a shell user writes them: options and operands in any order, "--tipo
// 2" or "--tipo=2", "--" before an operand that starts with a dash, --help anywhere. The
// reason they are not what the command takes, or an empty text.
QString readArguments(const Command& command, const QStringList& args, Arguments& read) {
    const Grammar& grammar = command.grammar;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            if (read.operands.size() >= grammar.operands + grammar.optionalOperands)
                return QStringLiteral("%1: sobra un argumento: %2.")
                    .arg(QLatin1String(command.name), arg);
            read.operands << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            read.help = true;
        } else {
            const qsizetype equals = arg.indexOf(u'=');
            const QString option = arg.left(equals);
            if (grammar.flags.contains(option)) {
                if (equals >= 0)
                    return QStringLiteral("%1 no lleva valor.").arg(option);
                read.flags << option;
                continue;
            }
            if (!grammar.valued.contains(option))
                return QStringLiteral("Opción desconocida: %1.").arg(option);
            if (read.values.contains(option))
                return QStringLiteral("%1 está dos veces.").arg(option);
            const QString value = optionValue(args, i, equals);
            if (value.isEmpty())
                return QStringLiteral("Falta el valor de %1.").arg(option);
            read.values.insert(option, value);
        }
    }
    if (read.help)
        return {};
    if (read.operands.size() < grammar.operands || read.values.size() < grammar.valued.size())
        return QString::fromUtf8(grammar.lacks);
    // In the command's order, so the same line always names the same fault first.
    for (const QString& option : grammar.valued) {
        if (const QString fault = valueFault(option, read.values.value(option)); !fault.isEmpty())
            return fault;
    }
    return {};
}

// What a command reads beside DALMOR.MDB: each database opened derives its key, a start's
// slowest step, so the backup and the restore, which read DALMOR.MDB alone, open no other.
enum class Reads { TheTablesToo, LocalDatabaseAlone };

// Runs the work as the program would run it for the informant: configuration, lock, host
// lookups and the databases it reads. A refusal of any of them is a command that never started; a
// failure the work throws, one that did not finish.
int withProgram(const QString& cuit, const std::function<int(InstanceLock&)>& work,
                Reads reads = Reads::TheTablesToo) {
    InstanceLock lock;
    const StartupResult start =
        runStartup(cuit, QCoreApplication::applicationDirPath() + QDir::separator(), lock);
    if (!start.proceed)
        return NotStarted;
    if (!lock.isHeld()) {
        showUnavailableDatabase(lock);
        return NotStarted;
    }
    if (const std::optional<Failure> refusal = naturalPersonRefusal()) {
        showFailure(*refusal);
        return NotStarted;
    }
    int status = NotStarted;
    if (guarded([reads] {
            if (reads == Reads::TheTablesToo)
                openSystemDatabases();
            else
                openLocalDatabase();
        })) {
        status = Unfinished;
        guarded([&] { status = work(lock); });
    }
    closeSystemDatabases();
    return status;
}

int generateFiling(const QString& year) {
    if (!selectPeriod(year))
        return NotStarted;
    const GenerationPreparation prepared = prepareGeneration();
    if (!prepared.refusal.isEmpty()) {
        MensajeError(prepared.refusal);
        if (prepared.errorsListed)
            listErrors();
        return DataErrors;
    }
    const FilingResult result = GeneroPresentacion(prepared.figures);
    if (!result.ok) {
        MensajeError(QStringLiteral("No se pudo generar la presentación: ") +
                     result.failure.text());
        return Unfinished;
    }
    out() << QDir::toNativeSeparators(result.path) << '\n' << session().VerificationNumber << '\n';
    return Done;
}

int runGenerate(const Arguments& given) {
    const QString year = given.value("--periodo");
    return withProgram(given.value("--cuit"),
                       [&year](InstanceLock&) { return generateFiling(year); });
}

int reportFaults(const QList<FilingFault>& faults) {
    if (faults.isEmpty()) {
        out() << "correcto\n";
        return Done;
    }
    for (const FilingFault& fault : faults)
        out() << faultText(fault) << '\n';
    return DataErrors;
}

int unreadable(const QString& path, const Failure& failure) {
    MensajeError(QStringLiteral("No se puede leer el archivo %1: %2")
                     .arg(QDir::toNativeSeparators(path), failure.text()));
    return Unfinished;
}

// A package is unpacked as the receiver would, as a stream, and the filing inside checked under
// the name its header gives it.
int runVerify(const Arguments& given) {
    const QString& path = given.operands.first();
    const CheckedFiling checked = checkFilingOrPackage(path);
    if (checked.unreadable)
        return unreadable(path, *checked.unreadable);
    if (!checked.packageFault.isEmpty()) {
        out() << "paquete: " << checked.packageFault << '\n';
        return DataErrors;
    }
    return reportFaults(checked.faults);
}

struct ImportRequest {
    QString kind;
    QString year;
    QString file;
    bool replace = false;
};

// The check the import window runs on the file, then, for importar, the move into the period.
int importFile(const ImportRequest& request, bool store) {
    if (!selectPeriod(request.year))
        return NotStarted;
    loadLayout(request.kind);
    const ImportParameters pedido{request.kind, request.replace, {}};
    const ImportOutcome fin =
        store ? checkAndImportFile(request.file, pedido) : checkImportFile(request.file, pedido);
    switch (fin) {
    case ImportOutcome::Correcto:
        return Done;
    case ImportOutcome::ConErrores:
        listErrors();
        return DataErrors;
    case ImportOutcome::Detenido:
        break;
    }
    return Unfinished;
}

int importCommand(const Arguments& given, bool store) {
    const ImportRequest request{given.value("--tipo"), given.value("--periodo"),
                                given.operands.first(), given.has("--reemplazar")};
    // The file the import window would refuse is refused before anything is opened.
    if (!isTextFileName(request.file)) {
        MensajeError(NotTextFileMessage);
        return NotStarted;
    }
    return withProgram(given.value("--cuit"),
                       [&](InstanceLock&) { return importFile(request, store); });
}

int runValidate(const Arguments& given) {
    return importCommand(given, false);
}

int runImport(const Arguments& given) {
    return importCommand(given, true);
}

// The agents of one stored period into another, as the period window copies them.
int copySubjectsBetween(const QString& desde, const QString& periodo) {
    if (!selectPeriod(desde) || !selectPeriod(periodo))
        return NotStarted;
    const SubjectsCopyResult result =
        copySubjects(LocalDatabase(), {session().informantCuitDigits(), desde, periodo, {}});
    if (result.refusal) {
        showFailure(*result.refusal);
        return DataErrors;
    }
    if (result.errores > 0) {
        listErrors();
        return DataErrors;
    }
    out() << result.copiados << " sujetos informados copiados del período " << desde << " al "
          << periodo << ".\n";
    return Done;
}

int runCopySubjects(const Arguments& given) {
    return withProgram(given.value("--cuit"), [&given](InstanceLock&) {
        return copySubjectsBetween(given.value("--desde"), given.value("--periodo"));
    });
}

int runBackUp(const Arguments& given) {
    const QString into = QDir::cleanPath(given.operands.first()) + u'/';
    return withProgram(
        given.value("--cuit"),
        [&into](InstanceLock&) {
            out() << QDir::toNativeSeparators(backUpDatabase(
                         LocalDatabase(), into, session().informantCuitDigits(), clock().now()))
                  << '\n';
            return Done;
        },
        Reads::LocalDatabaseAlone);
}

int runRestore(const Arguments& given) {
    if (!given.has("--confirmar"))
        return misused(QStringLiteral("restaurar reemplaza DALMOR.MDB: agregue --confirmar."));
    const QString& path = given.operands.first();
    return withProgram(
        given.value("--cuit"),
        [&path](InstanceLock& lock) {
            CheckedReplacement checked = checkReplacement(path);
            out() << checked.text << '\n';
            out().flush();
            restoreBackup(lock, checked.backup);
            return Done;
        },
        Reads::LocalDatabaseAlone);
}

void listDifferences() {
    Query rows = LocalDatabase().query(
        QStringLiteral("SELECT ") + QLatin1String(differences::Columns) + QStringLiteral(" FROM ") +
        QLatin1String(differences::Table) + QStringLiteral(" ORDER BY Orden"));
    while (rows.next()) {
        QStringList fields;
        for (int column = 0; column < rows.columnCount(); ++column)
            fields << rows.value(column).toString();
        out() << fields.join(u'\t') << '\n';
    }
}

// The period's rows against the filing named, or the last one kept of the period.
int compareWithFiling(const QString& year, const QString& file) {
    if (!selectPeriod(year))
        return NotStarted;
    const SessionContext& s = session();
    const QString path =
        file.isEmpty() ? lastKeptFiling(s.informantCuitDigits(), s.PeriodYear, s.PeriodSequence)
                       : file;
    if (path.isEmpty()) {
        MensajeError(QStringLiteral("No hay una presentación generada del período %1 que "
                                    "comparar: indique el archivo de la presentación o su "
                                    "paquete .B64.")
                         .arg(year));
        return NotStarted;
    }
    const FilingComparison compared = buildDifferencesTable(LocalDatabase(), path);
    if (!compared.refusal.isEmpty()) {
        MensajeError(compared.refusal);
        return Unfinished;
    }
    out() << "Presentación comparada: " << QDir::toNativeSeparators(path) << " (secuencia "
          << compared.sequence << ")\n";
    listDifferences();
    return compared.changes == 0 ? Done : DataErrors;
}

int runCompare(const Arguments& given) {
    const QString year = given.value("--periodo");
    const QString file = given.operands.value(0);
    return withProgram(given.value("--cuit"),
                       [&](InstanceLock&) { return compareWithFiling(year, file); });
}

const QStringList CuitAndYear{QStringLiteral("--cuit"), QStringLiteral("--periodo")};
const QStringList KindCuitAndYear{QStringLiteral("--tipo"), QStringLiteral("--cuit"),
                                  QStringLiteral("--periodo")};
const QStringList CuitOnly{QStringLiteral("--cuit")};

const Command Commands[] = {
    {"generar",
     {CuitAndYear, {}, 0, "generar lleva --cuit y --periodo."},
     "  dalmor-lote generar --cuit <informante> --periodo <año>\n"
     "      Genera la presentación del período del informante (la CUIT como la pasa Quibel:\n"
     "      11 dígitos o nn-nnnnnnnn-n) y la deja en la carpeta de Windows de la configuración.\n"
     "      Controla antes, como el programa, que haya sujetos y comisiones y que cada sujeto\n"
     "      tenga comisiones; si no, muestra los errores, uno por línea (registro y\n"
     "      descripción). Al terminar muestra la ruta del archivo y, en la línea siguiente, el\n"
     "      número de verificación.\n",
     runGenerate},
    {"verificar",
     {{}, {}, 1, "verificar lleva un archivo."},
     "  dalmor-lote verificar <archivo>\n"
     "      Controla un archivo de presentación como lo hace quien lo recibe y muestra\n"
     "      \"correcto\" o cada falta con su número de línea. Un paquete .B64 se controla\n"
     "      entero (encabezado, tamaño, resumen SHA-256) y después el archivo que contiene.\n",
     runVerify},
    {"validar",
     {KindCuitAndYear,
      {QStringLiteral("--reemplazar")},
      1,
      "validar lleva --tipo, --cuit, --periodo y un archivo."},
     "  dalmor-lote validar --tipo 2|3 --cuit <informante> --periodo <año> [--reemplazar]\n"
     "          <archivo>\n"
     "      Controla un archivo de importación de sujetos (tipo 2) o de comisiones (tipo 3)\n"
     "      del período como lo hace la ventana de importación: agregando a lo que el\n"
     "      período ya tiene o, con --reemplazar, reemplazándolo. Como la ventana, solo toma\n"
     "      archivos TXT o PRN. Muestra cada error en una línea: el número de registro, un\n"
     "      blanco y la descripción (0 para los errores de todo el archivo). No graba nada\n"
     "      en el período.\n",
     runValidate},
    {"importar",
     {KindCuitAndYear,
      {QStringLiteral("--reemplazar")},
      1,
      "importar lleva --tipo, --cuit, --periodo y un archivo."},
     "  dalmor-lote importar --tipo 2|3 --cuit <informante> --periodo <año> [--reemplazar]\n"
     "          <archivo>\n"
     "      Controla el archivo como validar y, si no tiene errores, lo graba en el período.\n"
     "      Con errores no graba nada y los muestra como validar.\n",
     runImport},
    {"copiar-sujetos",
     {{QStringLiteral("--cuit"), QStringLiteral("--desde"), QStringLiteral("--periodo")},
      {},
      0,
      "copiar-sujetos lleva --cuit, --desde y --periodo."},
     "  dalmor-lote copiar-sujetos --cuit <informante> --desde <año> --periodo <año>\n"
     "      Copia los sujetos informados del período --desde (no sus comisiones) al período\n"
     "      --periodo, que debe existir, tener movimientos y no tener sujetos. Antes controla\n"
     "      cada sujeto como la importación: si alguno tiene errores no copia ninguno y los\n"
     "      muestra como validar, con la CUIT del sujeto como número de registro. Al terminar\n"
     "      muestra cuántos copió.\n",
     runCopySubjects},
    {"respaldar",
     {CuitOnly, {}, 1, "respaldar lleva --cuit y una carpeta."},
     "  dalmor-lote respaldar --cuit <informante> <carpeta>\n"
     "      Hace una copia de seguridad de DALMOR.MDB en la carpeta, con el nombre\n"
     "      DALMOR-<CUIT>-<aaaammdd>-<hhmm>.MDB, y muestra su ruta. La copia se controla\n"
     "      (integridad y cantidad de filas) antes de quedar con su nombre.\n",
     runBackUp},
    {"restaurar",
     {CuitOnly, {QStringLiteral("--confirmar")}, 1, "restaurar lleva --cuit y un archivo."},
     "  dalmor-lote restaurar --cuit <informante> <archivo> --confirmar\n"
     "      Reemplaza DALMOR.MDB por la copia, después de controlar que se abra con la clave\n"
     "      configurada, que esté sana, que tenga las tablas del sistema y presentaciones del\n"
     "      informante; la base anterior queda como DALMOR.MDB.antes-de-restaurar. Sin\n"
     "      --confirmar no hace nada. Muestra antes qué reemplaza.\n",
     runRestore},
    {"comparar",
     {CuitAndYear, {}, 0, "comparar lleva --cuit y --periodo.", 1},
     "  dalmor-lote comparar --cuit <informante> --periodo <año> [<archivo>]\n"
     "      Compara los datos del período con la última presentación generada del período\n"
     "      (la de secuencia más alta hasta la actual) o con el archivo de presentación o el\n"
     "      paquete .B64 indicado, que se controla antes como con verificar. Muestra en la\n"
     "      primera línea la presentación comparada y después una línea por diferencia, con\n"
     "      sus campos separados por tabuladores: cambio, CUIT, mes, juego, campo, valor\n"
     "      presentado, valor actual y diferencia; al final los totales de sujetos, registros\n"
     "      de comisiones e importe. Termina con 0 cuando no hay diferencias y con 1 cuando\n"
     "      las hay.\n",
     runCompare},
};

QString usage() {
    QString text = QString::fromUtf8(Introduction);
    for (const Command& command : Commands)
        text += QString::fromUtf8(command.help);
    return text + QString::fromUtf8(OwnOptions) + QString::fromUtf8(Closing);
}

QString commandUsage(const Command& command) {
    return QStringLiteral("Uso:\n") + QString::fromUtf8(command.help) +
           QStringLiteral("\nLas demás órdenes y los estados de salida: dalmor-lote --help.\n");
}

// "generar, verificar, ... o restaurar".
QString commandNames() {
    QStringList names;
    for (const Command& command : Commands)
        names << QLatin1String(command.name);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" o ") + last;
}

const Command* commandNamed(const QString& name) {
    for (const Command& command : Commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return misused(QStringLiteral("Falta la orden: %1.").arg(commandNames()));
    const QString& name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("ayuda")) {
        out() << usage();
        return Done;
    }
    if (name == QLatin1String("--version")) {
        out() << versionLine() << '\n';
        return Done;
    }
    const Command* command = commandNamed(name);
    if (!command)
        return misused((name.startsWith(u'-') ? QStringLiteral("Opción desconocida: %1.")
                                              : QStringLiteral("Orden desconocida: %1."))
                           .arg(name));
    Arguments given;
    if (const QString wrong = readArguments(*command, args.mid(1), given); !wrong.isEmpty())
        return misused(wrong);
    if (given.help) {
        out() << commandUsage(*command);
        return Done;
    }
    return command->run(given);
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
