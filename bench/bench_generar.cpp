// Times the batch command `dalmor-lote generar` on one period of 100,000 agents and 899,997
// commission rows against the sqlcipher shell's ordered dump of the same rows from the same
// encrypted DALMOR.MDB: bench_generar [rounds] [dalmor-lote ...]. Without a program the
// build's own batch command runs; with several (an earlier build, say) each runs in every
// round. Each round runs every side once, the order turning from round to round, so a load
// that comes and goes falls on all of them. The shell runs twice a round: the dump alone, and
// the dump with the counts, the total and the period check the command makes before it writes.
// The shell comes from the Debian package sqlcipher and is looked up on PATH; without it only
// the batch commands run. Time and peak resident memory are each process's own (wait4); a
// process started this way inherits the bench's own peak as a floor, so the bench keeps
// itself small (it fills the database in a child and reads files in blocks) and prints it.

#include "Medicion.h"
#include "PeriodoGrande.h"
#include "SqlcipherShell.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/TableColumns.h"
#include "periods/Periods.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <vector>

extern char** environ;

namespace sorteval {
namespace {

constexpr qint64 Subjects = 100'000;
constexpr qint64 Commissions = 899'997;

using bench::loadAverage;
using bench::median;
using bench::out;

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs program with stdin, stdout and stderr from and to the given files.
Measure spawn(const QString& program, const QStringList& args, const QString& input,
              const QString& output, const QString& errors) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts{path};
    for (const QString& arg : args)
        texts.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, QFile::encodeName(input).constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, QFile::encodeName(output).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, QFile::encodeName(errors).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), &files, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", path.constData());
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = timer.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile log(errors);
        log.open(QIODevice::ReadOnly);
        qFatal("%s failed: %s", path.constData(), log.readAll().constData());
    }
    return {seconds, usage.ru_maxrss};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The demo installation of this build, with its own staging folder, a program file for
// record 04's date and the given batch commands beside it.
QString install(const QString& root, const QStringList& tools) {
    const QString app = CopioInstalacionDemo(root);
    QDir().mkpath(root + QStringLiteral("/windows"));
    writeFile(app + QStringLiteral("dalmor"), "program");
    for (qsizetype i = 0; i < tools.size(); ++i) {
        CopioArchivo(tools[i], app + QStringLiteral("dalmor-lote-%1").arg(i));
        QFile::setPermissions(app + QStringLiteral("dalmor-lote-%1").arg(i),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSettings ini(app + QStringLiteral("Dalmor.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Carpetas/Windows"), root + QStringLiteral("/windows"));
    ini.sync();
    return app;
}

void loadConfig(const QString& app) {
    QString error;
    const std::optional<Config> loaded = Config::load(app + QStringLiteral("Dalmor.ini"), &error);
    if (!loaded)
        qFatal("%s", qPrintable(error));
    installConfig(*loaded);
    session().InformantCuit = 30712345671.0;
    session().AppFolder = app;
}

// Run in a process of its own (bench_generar --llenar <app folder>), so that the memory it
// takes is not counted in the peaks of the processes the bench starts afterwards.
int fillDatabase(const QString& app) {
    loadConfig(app);
    CreoBaseDeDatos();
    openLocalDatabase();
    LlenoPeriodoGrande(Subjects, Commissions);
    LocalDatabase().close();
    return 0;
}

// The writer's two SELECTs, with their output in `dump`; with `checks`, first the counts, the
// total and the subjects without commissions the command looks for.
QByteArray shellScript(const QString& filter, const QString& dump, bool checks) {
    QString script = QStringLiteral("PRAGMA key = '%1';\n").arg(config().databasePassword()) +
                     Database::fileFormatStatements();
    if (checks)
        script +=
            QStringLiteral(".output /dev/null\n"
                           "Select Count(*) From Obligados Where %1;\n"
                           "Select Count(*) From Comisiones Where %1;\n"
                           "Select Sum(Importe) From Comisiones Where %1;\n"
                           "SELECT o.NumeroDocumento FROM Obligados o LEFT JOIN (SELECT DISTINCT "
                           "NumeroDocumento FROM Comisiones WHERE (%1)) c ON c.NumeroDocumento = "
                           "o.NumeroDocumento WHERE c.NumeroDocumento IS NULL AND (%1);\n")
                .arg(filter);
    script += QStringLiteral(".output %1\n").arg(dump);
    script += QStringLiteral("Select %1 from Obligados Where %2 Order By NumeroDocumento;\n")
                  .arg(columnList(ObligadosColumns), filter);
    script +=
        QStringLiteral("Select %1 From Comisiones Where %2 Order By NumeroDocumento, MesPago;\n")
            .arg(columnList(ComisionesColumns), filter);
    return script.toUtf8();
}

struct Side {
    QString name;
    std::function<Measure()> run;
    std::vector<double> seconds;
    long peakKilobytes = 0;
};

// A digest of the staged file without record 01, which carries the time of the run and its
// number. Read in blocks: the bench keeps no file in memory.
QByteArray digestWithoutRecord01(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(file.readLine());
    file.readLine();
    hash.addData(&file);
    return hash.result();
}

qint64 lineCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 16).count('\n');
    return lines;
}

int run(int rounds, QStringList tools) {
    if (tools.isEmpty())
        tools << QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/dalmor-lote");
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString app = install(root, tools);
    out() << "load average before filling: " << loadAverage() << Qt::endl;
    const QString null = QStringLiteral("/dev/null");
    const QString errors = root + QStringLiteral("/errors.txt");
    spawn(QCoreApplication::applicationFilePath(), {QStringLiteral("--llenar"), app}, null, null,
          errors);
    loadConfig(app);
    const QString filter =
        periodFilter(session().informantCuitDigits(), QStringLiteral("2024")).value();
    const QString shell = bench::sqlcipherShell();
    const QString dump = root + QStringLiteral("/dump.txt");
    writeFile(root + QStringLiteral("/dump.sql"), shellScript(filter, dump, false));
    writeFile(root + QStringLiteral("/checks.sql"), shellScript(filter, dump, true));

    std::vector<Side> sides;
    std::vector<QByteArray> written(size_t(tools.size()));
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const QString program = app + QStringLiteral("dalmor-lote-%1").arg(i);
        sides.push_back({QStringLiteral("dalmor-lote %1 (%2)").arg(i).arg(tools[i]),
                         [=, &written] {
                             const QString printed = root + QStringLiteral("/printed.txt");
                             const Measure measure =
                                 spawn(program,
                                       {QStringLiteral("generar"), QStringLiteral("--cuit"),
                                        QStringLiteral("30712345671"), QStringLiteral("--periodo"),
                                        QStringLiteral("2024")},
                                       null, printed, errors);
                             const QString staged =
                                 QString::fromLocal8Bit(readFile(printed)).section(u'\n', 0, 0);
                             written[size_t(i)] = digestWithoutRecord01(staged);
                             QFile::remove(staged);
                             return measure;
                         },
                         {}});
    }
    if (shell.isEmpty()) {
        out() << "the sqlcipher shell is not on PATH (Debian package sqlcipher): only the batch "
                 "commands run"
              << Qt::endl;
    } else {
        const QString db = app + QStringLiteral("DALMOR.MDB");
        sides.push_back(
            {QStringLiteral("shell, ordered dump"),
             [=] { return spawn(shell, {db}, root + QStringLiteral("/dump.sql"), null, errors); },
             {}});
        sides.push_back(
            {QStringLiteral("shell, counts, check and dump"),
             [=] { return spawn(shell, {db}, root + QStringLiteral("/checks.sql"), null, errors); },
             {}});
    }
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < sides.size(); ++k) {
            Side& side = sides[(k + size_t(round)) % sides.size()];
            const Measure measure = side.run();
            side.seconds.push_back(measure.seconds);
            side.peakKilobytes = std::max(side.peakKilobytes, measure.peakKilobytes);
            out() << "round " << round + 1 << ", " << side.name << ": "
                  << QString::number(measure.seconds, 'f', 3) << " s, "
                  << measure.peakKilobytes / 1024 << " MiB" << Qt::endl;
        }
    }
    out() << "load average after the rounds: " << loadAverage() << Qt::endl;
    out() << "the bench's own peak, a floor of the peaks below: " << bench::peakKilobytes() / 1024
          << " MiB" << Qt::endl;
    for (const Side& side : sides)
        out() << side.name << ": median " << QString::number(median(side.seconds), 'f', 3)
              << " s, peak " << side.peakKilobytes / 1024 << " MiB" << Qt::endl;
    int status = 0;
    for (size_t i = 1; i < written.size(); ++i) {
        if (written[i] != written[0]) {
            out() << "dalmor-lote " << i << " wrote another file than dalmor-lote 0" << Qt::endl;
            status = 1;
        }
    }
    if (shell.isEmpty())
        return status;
    const qint64 dumped = lineCount(dump);
    if (dumped != Subjects + Commissions) {
        out() << "the shell dumped " << dumped << " rows" << Qt::endl;
        status = 1;
    }
    const double shellMedian = median(sides[sides.size() - 2].seconds);
    const double checkedMedian = median(sides.back().seconds);
    for (size_t i = 0; i < written.size(); ++i)
        out() << "dalmor-lote " << i << " / shell dump: "
              << QString::number(median(sides[i].seconds) / shellMedian, 'f', 2)
              << "x (goal: at most 1.5x); / shell with counts and check: "
              << QString::number(median(sides[i].seconds) / checkedMedian, 'f', 2) << 'x'
              << Qt::endl;
    return status;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--llenar"))
        return sorteval::fillDatabase(args[2]);
    const int rounds = int(std::max<qint64>(sorteval::bench::numberArgument(1, 5), 1));
    return sorteval::run(rounds, args.mid(2));
}
