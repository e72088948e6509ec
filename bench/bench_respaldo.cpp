// Times the batch command's `respaldar` and `restaurar` on one period of 100,000 agents and
// 899,997 commission rows, with the commissions also in the import's work table as an import
// leaves them, against `cp` and `sync` of the same file: bench_respaldo [rounds] [subjects]
// [commissions]. Each round runs both sides of each command, the order turning from round to
// round, so a load that comes and goes falls on all of them; medians and their ratios are
// printed. Every restore starts from the same DALMOR.MDB, put back untimed. Last, the automatic
// copy a step that deletes many rows keeps first (keepUndoCopy, in this process) against the
// same baseline: what such a step costs more.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/UndoCopies.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace sorteval {
namespace {

using bench::loadAverage;
using bench::median;
using bench::numberArgument;
using bench::out;

double timed(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s %s failed", qPrintable(program), qPrintable(args.join(u' ')));
    return double(timer.nsecsElapsed()) / 1e9;
}

// The bare baseline: the file copied and flushed to the disk.
double copyAndSync(const QString& from, const QString& to) {
    QFile::remove(to);
    return timed(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$1\" && sync \"$1\""), from, to});
}

// The demo installation of this build with its batch command.
QString install(const QString& root) {
    const QString app = CopioInstalacionDemo(root);
    CopioArchivo(QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/dalmor-lote"),
                 app + QStringLiteral("dalmor-lote"));
    QFile::setPermissions(app + QStringLiteral("dalmor-lote"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return app;
}

void fill(const QString& app, qint64 subjects, qint64 commissions) {
    QString error;
    const std::optional<Config> loaded = Config::load(app + QStringLiteral("Dalmor.ini"), &error);
    if (!loaded)
        qFatal("%s", qPrintable(error));
    installConfig(*loaded);
    session().AppFolder = app;
    CreoBaseDeDatos();
    openLocalDatabase();
    LlenoPeriodoGrande(subjects, commissions);
    LocalDatabase().execute(QStringLiteral("CREATE TABLE tmpComisiones AS SELECT * FROM "
                                           "Comisiones"));
    LocalDatabase().close();
}

struct Side {
    QString name;
    std::function<double()> run;
    std::vector<double> seconds;
};

void report(const QString& command, std::vector<Side>& sides, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            Side& side = sides[(i + size_t(round)) % sides.size()];
            side.seconds.push_back(side.run());
        }
    }
    const double ours = median(sides[0].seconds);
    const double bare = median(sides[1].seconds);
    for (const Side& side : sides) {
        const auto [low, high] = std::minmax_element(side.seconds.begin(), side.seconds.end());
        out() << command << ", " << side.name << ": median " << median(side.seconds) << " s ("
              << *low << "–" << *high << ")" << Qt::endl;
    }
    out() << command << ": " << ours / bare << "x the copy and its flush" << Qt::endl;
}

int run(int rounds, qint64 subjects, qint64 commissions) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString app = install(root);
    const QString database = app + LocalDatabaseFile;
    fill(app, subjects, commissions);
    const QString pristine = root + QStringLiteral("/antes.mdb");
    CopioArchivo(database, pristine);
    const QString backups = root + QStringLiteral("/copias/");
    QDir().mkpath(backups);
    out() << "DALMOR.MDB: " << QFileInfo(database).size() << " bytes; load average "
          << loadAverage() << Qt::endl;

    const QString tool = app + QStringLiteral("dalmor-lote");
    const QString cuit = QStringLiteral("30712345671");
    const QString bareCopy = root + QStringLiteral("/copia-cp.MDB");
    std::vector<Side> backup{
        {QStringLiteral("dalmor-lote respaldar"),
         [&] {
             QDir(backups).removeRecursively();
             QDir().mkpath(backups);
             return timed(tool,
                          {QStringLiteral("respaldar"), QStringLiteral("--cuit"), cuit, backups});
         },
         {}},
        {QStringLiteral("cp + sync"), [&] { return copyAndSync(database, bareCopy); }, {}},
    };
    report(QStringLiteral("respaldar"), backup, rounds);

    const QStringList made = QDir(backups).entryList({QStringLiteral("DALMOR-*.MDB")});
    if (made.size() != 1)
        qFatal("no backup to restore");
    const QString copy = root + QStringLiteral("/respaldo.MDB");
    CopioArchivo(backups + made.first(), copy);
    const QString restored = app + QStringLiteral("restaurada-cp.MDB");
    std::vector<Side> restore{
        {QStringLiteral("dalmor-lote restaurar"),
         [&] {
             CopioArchivo(pristine, database);
             QDir(app + UndoCopiesFolder).removeRecursively();
             return timed(tool, {QStringLiteral("restaurar"), QStringLiteral("--cuit"), cuit, copy,
                                 QStringLiteral("--confirmar")});
         },
         {}},
        {QStringLiteral("cp + sync"), [&] { return copyAndSync(copy, restored); }, {}},
    };
    report(QStringLiteral("restaurar"), restore, rounds);

    CopioArchivo(pristine, database);
    std::vector<Side> undo{
        {QStringLiteral("keepUndoCopy"),
         [&] {
             QDir(app + UndoCopiesFolder).removeRecursively();
             openLocalDatabase();
             QElapsedTimer timer;
             timer.start();
             keepUndoCopy(LocalDatabase(), QStringLiteral("Eliminar el período 2024"));
             const double seconds = double(timer.nsecsElapsed()) / 1e9;
             LocalDatabase().close();
             return seconds;
         },
         {}},
        {QStringLiteral("cp + sync"), [&] { return copyAndSync(database, bareCopy); }, {}},
    };
    report(QStringLiteral("copia automática"), undo, rounds);
    out() << "load average after: " << loadAverage() << Qt::endl;
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return sorteval::run(int(sorteval::bench::numberArgument(1, 5)),
                         sorteval::bench::numberArgument(2, 100'000),
                         sorteval::bench::numberArgument(3, 899'997));
}
