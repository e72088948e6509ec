// Times the import of a subjects file and of a commissions file through the code the import
// window runs (file check, file-wide stages, move into the period), against the sqlcipher
// shell's .import of the same commission rows as csv into the same kind of encrypted file:
// bench_importacion [commission lines] [subjects] [rounds]. The reference tables and the password
// are the demo installation's. Without the shell (Debian package sqlcipher) only the import runs.

#include "Medicion.h"
#include "PeriodoGrande.h"
#include "SqlcipherShell.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "import/FileImport.h"
#include "import/ImportLayout.h"
#include "session/Config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace sorteval {
namespace {

constexpr qint64 Informant = 30712345671;
const int Games[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 101};

using bench::median;
using bench::out;

int checkDigit(qint64 body) {
    static const int weights[10] = {2, 3, 4, 5, 6, 7, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 10; ++i, body /= 10)
        sum += int(body % 10) * weights[i];
    const int digit = 11 - sum % 11;
    return digit == 11 ? 0 : digit;
}

// Agents' CUITs with a valid check digit.
std::vector<qint64> agents(qint64 count) {
    std::vector<qint64> cuits;
    cuits.reserve(size_t(count));
    for (qint64 body = 2010000000; qint64(cuits.size()) < count; body += 7) {
        const int digit = checkDigit(body);
        if (digit < 10)
            cuits.push_back(body * 10 + digit);
    }
    return cuits;
}

QString field(const QString& text, int width) {
    return text.leftJustified(width, u' ', true);
}

// One subject a line, 192 characters, Windows-1252; one in five in the capital (no locality).
void writeSubjects(const QString& path, const std::vector<qint64>& cuits) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (size_t i = 0; i < cuits.size(); ++i) {
        const bool capital = i % 5 == 0;
        const QString line =
            QString::number(cuits[i]) + field(QStringLiteral("AGENCIA MUÑIZ Nº %1").arg(i), 30) +
            field(QStringLiteral("AV. SAN MARTÍN"), 30) + field(QString::number(i % 9999 + 1), 6) +
            field(QString::number(i % 12), 5) + field(QStringLiteral("B"), 5) + field({}, 15) +
            (capital ? QStringLiteral("C1055AAB") : QStringLiteral("B1900AAA")) +
            field(capital ? QString() : QStringLiteral("LA PLATA"), 30) +
            field(capital ? QString() : QStringLiteral("LA PLATA"), 50) +
            (capital ? QStringLiteral("00") : QStringLiteral("01")) + QStringLiteral("\r\n");
        file.write(line.toLatin1());
    }
}

// One commission a line, 27 characters: each agent paid in one month after another, over the
// games in turn, so no key repeats. The same rows as the table stores them go to the csv file.
void writeCommissions(const QString& path, const QString& csvPath, qint64 lines,
                      const std::vector<qint64>& cuits) {
    QFile file(path);
    QFile csv(csvPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    const qint64 subjects = qint64(cuits.size());
    char line[64];
    for (qint64 i = 0; i < lines; ++i) {
        const qint64 agent = i % subjects;
        const qint64 round = i / subjects;
        const int month = int(1 + round % 12);
        const int game = Games[(agent + round / 12) % 12];
        const qint64 cents = 1 + (i * 7919) % 99999999;
        file.write(line, std::snprintf(line, sizeof line, "%011lld%02d%03d%011lld\n",
                                       cuits[size_t(agent)], month, game, cents));
        csv.write(line, std::snprintf(line, sizeof line, "%lld,%s,%02d,%lld,%d,%lld.%02lld\n",
                                      Informant, "2024", month, cuits[size_t(agent)], game,
                                      cents / 100, cents % 100));
    }
}

// The whole import of one file, timed; stops the bench unless it stored the file.
double importSeconds(const QString& kind, const QString& path, int& repaints) {
    QElapsedTimer timer;
    timer.start();
    loadLayout(kind);
    ImportParameters request{kind, false, [&](const QString&, double) { ++repaints; }};
    if (checkAndImportFile(path, request) != ImportOutcome::Correcto)
        qFatal("the import of %s did not store it", qPrintable(path));
    return timer.nsecsElapsed() / 1e9;
}

qint64 rowsOf(const QString& table) {
    return LocalDatabase().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

QString report(const QString& what, qint64 lines, double seconds, int repaints) {
    return QStringLiteral("%1: %2 lines in %3 s (%4 lines/s, %5 repaints)")
        .arg(what)
        .arg(lines)
        .arg(seconds, 0, 'f', 3)
        .arg(qint64(double(lines) / seconds))
        .arg(repaints);
}

struct Timings {
    std::vector<double> subjects;
    std::vector<double> commissions;
    std::vector<double> shell;
};

// Both imports on a fresh installation, each stopping the bench unless it stored its file.
void importBoth(const QString& app, const QString& subjectsFile, qint64 subjects,
                const QString& commissionsFile, qint64 lines, Timings& timings) {
    InstaloDemo(QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/"), app);
    int repaints = 0;
    timings.subjects.push_back(importSeconds(QStringLiteral("2"), subjectsFile, repaints));
    out() << report(QStringLiteral("subjects import   "), subjects, timings.subjects.back(),
                    repaints)
          << Qt::endl;
    repaints = 0;
    timings.commissions.push_back(importSeconds(QStringLiteral("3"), commissionsFile, repaints));
    out() << report(QStringLiteral("commissions import"), lines, timings.commissions.back(),
                    repaints)
          << Qt::endl;
    if (rowsOf(QStringLiteral("Comisiones")) != lines ||
        rowsOf(QStringLiteral("Obligados")) != subjects)
        qFatal("the import stored another number of rows");
    LocalDatabase().close();
    TablesDatabase().close();
}

void loadBare(const QString& shell, const QString& folder, const QString& csv, qint64 lines,
              Timings& timings) {
    timings.shell.push_back(bench::shellImportSeconds(
        shell, BaseNueva(folder), config().databasePassword(), csv, QStringLiteral("Comisiones")));
    out() << report(QStringLiteral("shell .import     "), lines, timings.shell.back(), 0)
          << Qt::endl;
}

int run(qint64 lines, qint64 subjects, int rounds) {
    QTemporaryDir dir;
    const std::vector<qint64> cuits = agents(subjects);
    const QString subjectsFile = dir.filePath(QStringLiteral("sujetos.txt"));
    const QString commissionsFile = dir.filePath(QStringLiteral("comisiones.txt"));
    const QString csv = dir.filePath(QStringLiteral("comisiones.csv"));
    writeSubjects(subjectsFile, cuits);
    writeCommissions(commissionsFile, csv, lines, cuits);
    const QString shell = bench::sqlcipherShell();
    if (shell.isEmpty())
        out() << "the sqlcipher shell is not on PATH (Debian package sqlcipher): no bare load to "
                 "compare with"
              << Qt::endl;

    Timings timings;
    const QString app = dir.filePath(QStringLiteral("Sorteval/"));
    const QString bare = dir.filePath(QStringLiteral("bare/"));
    InstaloConfiguracionDemo(QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/"), app);
    for (int round = 0; round < rounds; ++round) {
        out() << "round " << round + 1 << Qt::endl;
        // Alternating which side goes first evens out the machine's other work.
        if (!shell.isEmpty() && round % 2 == 1)
            loadBare(shell, bare, csv, lines, timings);
        importBoth(app, subjectsFile, subjects, commissionsFile, lines, timings);
        if (!shell.isEmpty() && round % 2 == 0)
            loadBare(shell, bare, csv, lines, timings);
    }
    out() << "median subjects import:    " << median(timings.subjects) << " s" << Qt::endl;
    out() << "median commissions import: " << median(timings.commissions) << " s" << Qt::endl;
    out() << "peak memory: " << bench::peakKilobytes() / 1024 << " MiB (goal: under 150 MB)"
          << Qt::endl;
    if (shell.isEmpty())
        return 0;
    out() << "median shell .import:      " << median(timings.shell) << " s" << Qt::endl;
    out() << "checked import / bare load: "
          << QString::number(median(timings.commissions) / median(timings.shell), 'f', 2)
          << "x (goal: at most 2.0x)" << Qt::endl;
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using sorteval::bench::numberArgument;
    QCoreApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 1'000'000),
                         std::max<qint64>(numberArgument(2, 100'000), 1),
                         int(std::max<qint64>(numberArgument(3, 3), 1)));
}
