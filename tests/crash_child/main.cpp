// crash_child: one operation of the program on an installation folder, with nothing around it,
// for the crash test to kill at random moments. Usage:
//   crash_child eliminar-periodo <program folder>   deletes the informant's period
//   crash_child cambiar-cuit <program folder>       gives an agent a new CUIT, with its
//                                                   commissions
//   crash_child compactar <program folder>          compacts DALMOR.MDB through pp.cmp
// Writes one byte on its standard output as the operation begins; ends with 0 when the
// operation was done whole.

#include "crash/CrashOperations.h"
#include "data/Connections.h"
#include "data/DatabaseFile.h"
#include "data/DbError.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "entry/Obligados.h"
#include "periods/Periods.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace sorteval {
namespace {

bool startSession(const QString& folder) {
    SessionContext& s = session();
    s.AppFolder = folder.endsWith(u'/') ? folder : folder + u'/';
    QString error;
    const std::optional<Config> loaded =
        Config::load(s.AppFolder + QLatin1String(Config::FileName), &error);
    if (!loaded) {
        QTextStream(stderr) << error << '\n';
        return false;
    }
    installConfig(*loaded);
    s.InformantCuit = crash::Informant.toDouble();
    if (const std::optional<Failure> refusal = publishPeriod(crash::Year, 0, QStringLiteral("N"))) {
        QTextStream(stderr) << refusal->text() << '\n';
        return false;
    }
    return true;
}

// The agent as the fixture stored it, under its new CUIT.
SubjectEntry movedAgent() {
    return {.Cuit = crash::MovedAgentNewCuit,
            .Denominacion = QStringLiteral("AGENCIA"),
            .Calle = QStringLiteral("CALLE"),
            .NroPuerta = QStringLiteral("1"),
            .Piso = {},
            .Dpto = {},
            .Sector = {},
            .Torre = {},
            .Manzana = {},
            .CodigoPostal = QStringLiteral("S2000ABC"),
            .Localidad = QStringLiteral("ROSARIO"),
            .Partido = QStringLiteral("ROSARIO"),
            .Provincia = QStringLiteral("21")};
}

bool runOperation(const QString& operation, const InstanceLock& lock) {
    if (operation == crash::DeletePeriod) {
        const std::optional<Failure> refusal =
            deletePeriod(LocalDatabase(), crash::Informant, crash::Year);
        if (refusal)
            QTextStream(stderr) << refusal->text() << '\n';
        return !refusal;
    }
    if (operation == crash::ChangeAgentCuit)
        return PeriodSubjects().modify(crash::MovedAgent, movedAgent()).result ==
               PeriodSubjects::Result::Stored;
    if (operation == crash::Compact) {
        LocalDatabase().close();
        compactDatabaseFile(lock, session().AppFolder + LocalDatabaseFile,
                            session().AppFolder + CompactedCopyFile, {});
        return true;
    }
    QTextStream(stderr) << "operación desconocida: " << operation << '\n';
    return false;
}

int run(const QStringList& args) {
    if (args.size() != 3 || !startSession(args[2]))
        return 2;
    // As the program and the batch command do: nothing else works on the file meanwhile.
    InstanceLock lock;
    if (lock.acquire(session().AppFolder + LocalDatabaseFile) != InstanceLock::Result::Held) {
        QTextStream(stderr) << "la base de datos está en uso\n";
        return 1;
    }
    try {
        LocalDatabase() = AbroBase(session().AppFolder + LocalDatabaseFile);
        // The crash test's kills count from here.
        std::fputc('.', stdout);
        std::fflush(stdout);
        const bool done = runOperation(args[1], lock);
        LocalDatabase().close();
        return done ? 0 : 1;
    } catch (const DbError& error) {
        QTextStream(stderr) << error.failure().text() << '\n';
        return 1;
    }
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return sorteval::run(QCoreApplication::arguments());
}
