// Times the import through the code the import window runs (file check, file-wide stages,
// store into the period) against the sqlcipher shell's .import of the same rows as csv into the
// same kind of encrypted file: bench_importacion [commission lines] [subjects] [rounds].
// Each round, on a fresh installation: the subjects file added to an empty period, the
// commissions file added, the same commissions file again replacing the rows the first left;
// then (or first, every other round) the shell's .import of the subjects and of the commissions.
// It prints each step's median, its ratio to the shell's, its resident peak and a digest of the
// rows stored, against the digest the program gave before its import was rewritten, and two
// parts of a replacement timed alone (its automatic copy, the deletion of the rows). The
// reference tables and the password are the demo installation's. Without the shell (Debian
// package sqlcipher) only the import runs.

#include "Medicion.h"
#include "PeriodoGrande.h"
#include "SqlcipherShell.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/UndoCopies.h"
#include "import/FileImport.h"
#include "import/ImportLayout.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace sorteval {
namespace {

const QString Demo = QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/");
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

QString subjectName(size_t i, bool stored) {
    return field(
        (stored ? QStringLiteral("AGENCIA MUNIZ N  %1") : QStringLiteral("AGENCIA MUÑIZ Nº %1"))
            .arg(i),
        30);
}

// One subject a line, 192 characters, Windows-1252; one in five in the capital (no locality).
// The same rows as the table stores them go to the csv file.
void writeSubjects(const QString& path, const QString& csvPath, const std::vector<qint64>& cuits) {
    QFile file(path);
    QFile csv(csvPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (size_t i = 0; i < cuits.size(); ++i) {
        const bool capital = i % 5 == 0;
        const QString door = field(QString::number(i % 9999 + 1), 6);
        const QString floor = field(QString::number(i % 12), 5);
        const QString postal = capital ? QStringLiteral("C1055AAB") : QStringLiteral("B1900AAA");
        const QString place = capital ? QString() : QStringLiteral("LA PLATA");
        const QString line = QString::number(cuits[i]) + subjectName(i, false) +
                             field(QStringLiteral("AV. SAN MARTÍN"), 30) + door + floor +
                             field(QStringLiteral("B"), 5) + field({}, 15) + postal +
                             field(place, 30) + field(place, 50) +
                             (capital ? QStringLiteral("00") : QStringLiteral("01")) +
                             QStringLiteral("\r\n");
        file.write(line.toLatin1());
        const QStringList stored{QString::number(Informant),
                                 QStringLiteral("2024"),
                                 subjectName(i, true),
                                 QString::number(cuits[i]),
                                 field(QStringLiteral("AV. SAN MARTIN"), 30),
                                 door,
                                 floor,
                                 field(QStringLiteral("B"), 5),
                                 field({}, 5),
                                 field({}, 5),
                                 field({}, 5),
                                 postal,
                                 field(place, 30),
                                 field(place, 50),
                                 capital ? QStringLiteral("0") : QStringLiteral("1")};
        csv.write((stored.join(u',') + u'\n').toLatin1());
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

// Every row of both period tables in storing order, each value by its kind and exact text (17
// digits give a double back bit for bit).
QString storedRowsDigest() {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const char* table : {"Obligados", "Comisiones"}) {
        QStringList values;
        Query info = LocalDatabase().query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.next()) {
            const QString name = info.value(1).toString();
            values << QStringLiteral("typeof(%1)").arg(name)
                   << QStringLiteral("CASE typeof(%1) WHEN 'text' THEN hex(%1) ELSE "
                                     "printf('%!.17g', %1) END")
                          .arg(name);
        }
        Query rows = LocalDatabase().query(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                               .arg(values.join(QStringLiteral(", ")), table));
        while (rows.next()) {
            QByteArray row = table;
            for (int column = 0; column < rows.columnCount(); ++column)
                row += '|' + rows.value(column).toString().toLatin1();
            digest.addData(row + '\n');
        }
    }
    return QString::fromLatin1(digest.result().toHex().left(16));
}

// The digests the program's import gave before it was rewritten, for the sizes it was run at.
struct KnownDigest {
    qint64 lines;
    qint64 subjects;
    const char* afterSubjects;
    const char* afterCommissions;
    const char* afterReplacement;
};
const KnownDigest Before[] = {
    {100'000, 100'000, "1ba87a5873168948", "f6dd0ad8bf7adfe5", "f6dd0ad8bf7adfe5"},
    {1'000'000, 100'000, "1ba87a5873168948", "0a19da4e733e9202", "0a19da4e733e9202"},
    {3'000'000, 100'000, "1ba87a5873168948", "2c382c5491063983", "2c382c5491063983"},
};

const KnownDigest* digestsBefore(qint64 lines, qint64 subjects) {
    for (const KnownDigest& known : Before) {
        if (known.lines == lines && known.subjects == subjects)
            return &known;
    }
    return nullptr;
}

// One step's rounds: its times, the shell's, its peaks, the digest of what it left.
struct Step {
    const char* name = "";
    qint64 lines = 0;
    std::vector<double> seconds{};
    std::vector<double> shell{};
    long peakKilobytes = 0;
    QString digest{};
};

// Two parts of a replacement that the rules and the undo ask for beside the check and the
// store, timed alone on the file the replacement left: the automatic copy made before it, and
// the deletion of the period's rows (rolled back).
struct ReplacementParts {
    std::vector<double> copy;
    std::vector<double> deletion;
};

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void timeReplacementParts(ReplacementParts& parts) {
    parts.copy.push_back(
        secondsOf([] { PendingUndoCopy(LocalDatabase(), QStringLiteral("bench")); }));
    parts.deletion.push_back(secondsOf([] {
        Transaction unit(LocalDatabase());
        LocalDatabase().executeWithoutOverwriting(QStringLiteral("DELETE FROM Comisiones WHERE ") +
                                                  session().PeriodFilter);
    }));
    out() << "of a replacement: automatic copy " << parts.copy.back() << " s, deletion "
          << parts.deletion.back() << " s" << Qt::endl;
}

// The whole import of one file, timed; stops the bench unless it stored the file.
void timeImport(Step& step, const QString& kind, const QString& path, bool replace) {
    int repaints = 0;
    bench::resetPeak();
    QElapsedTimer timer;
    timer.start();
    loadLayout(kind);
    ImportParameters request{kind, replace, [&](const QString&, double) { ++repaints; }};
    if (checkAndImportFile(path, request) != ImportOutcome::Correcto)
        qFatal("the import of %s did not store it", qPrintable(path));
    step.seconds.push_back(timer.nsecsElapsed() / 1e9);
    step.peakKilobytes = std::max(step.peakKilobytes, bench::statusKilobytes("VmHWM"));
    out() << QStringLiteral("%1: %2 lines in %3 s (%4 lines/s, %5 repaints)")
                 .arg(QLatin1String(step.name), -32)
                 .arg(step.lines)
                 .arg(step.seconds.back(), 0, 'f', 3)
                 .arg(qint64(double(step.lines) / step.seconds.back()))
                 .arg(repaints)
          << Qt::endl;
}

qint64 rowsOf(const QString& table) {
    return LocalDatabase().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

struct Files {
    QString subjects;
    QString subjectsCsv;
    QString commissions;
    QString commissionsCsv;
};

// The three imports on a fresh installation, each stopping the bench unless it stored its file.
void importAll(const QString& app, const Files& files, Step& subjects, Step& commissions,
               Step& replacement, ReplacementParts& parts) {
    InstaloDemo(Demo, app);
    timeImport(subjects, QStringLiteral("2"), files.subjects, false);
    subjects.digest = storedRowsDigest();
    timeImport(commissions, QStringLiteral("3"), files.commissions, false);
    commissions.digest = storedRowsDigest();
    timeImport(replacement, QStringLiteral("3"), files.commissions, true);
    replacement.digest = storedRowsDigest();
    timeReplacementParts(parts);
    if (rowsOf(QStringLiteral("Comisiones")) != commissions.lines ||
        rowsOf(QStringLiteral("Obligados")) != subjects.lines)
        qFatal("the import stored another number of rows");
    LocalDatabase().close();
    TablesDatabase().close();
}

double shellLoad(const QString& shell, const QString& folder, const QString& csv,
                 const QString& table) {
    const double seconds = bench::shellImportSeconds(shell, BaseNueva(folder),
                                                     config().databasePassword(), csv, table);
    out() << "shell .import into " << table << ": " << seconds << " s" << Qt::endl;
    return seconds;
}

void loadBare(const QString& shell, const QString& folder, const Files& files, Step& subjects,
              Step& commissions, Step& replacement) {
    subjects.shell.push_back(
        shellLoad(shell, folder, files.subjectsCsv, QStringLiteral("Obligados")));
    commissions.shell.push_back(
        shellLoad(shell, folder, files.commissionsCsv, QStringLiteral("Comisiones")));
    // The replacement stores the same six columns of the same rows.
    replacement.shell.push_back(commissions.shell.back());
}

void report(const Step& step, const char* digestBefore) {
    out() << step.name << ": median " << median(step.seconds) << " s";
    if (!step.shell.empty())
        out() << ", shell " << median(step.shell) << " s, "
              << QString::number(median(step.seconds) / median(step.shell), 'f', 2)
              << "x (goal: at most 2.0x)";
    out() << "; peak " << step.peakKilobytes / 1024 << " MiB (goal: under 150 MB); rows "
          << step.digest;
    if (digestBefore && step.digest == QLatin1String(digestBefore))
        out() << " (as before the rewrite)";
    else if (digestBefore)
        out() << " (NOT as before the rewrite: " << digestBefore << ")";
    out() << Qt::endl;
}

int run(qint64 lines, qint64 subjectCount, int rounds) {
    QTemporaryDir dir;
    const std::vector<qint64> cuits = agents(subjectCount);
    const Files files{dir.filePath(QStringLiteral("sujetos.txt")),
                      dir.filePath(QStringLiteral("sujetos.csv")),
                      dir.filePath(QStringLiteral("comisiones.txt")),
                      dir.filePath(QStringLiteral("comisiones.csv"))};
    writeSubjects(files.subjects, files.subjectsCsv, cuits);
    writeCommissions(files.commissions, files.commissionsCsv, lines, cuits);
    const QString shell = bench::sqlcipherShell();
    if (shell.isEmpty())
        out() << "the sqlcipher shell is not on PATH (Debian package sqlcipher): no bare load to "
                 "compare with"
              << Qt::endl;

    Step subjects{.name = "subjects added", .lines = subjectCount};
    Step commissions{.name = "commissions added", .lines = lines};
    Step replacement{.name = "commissions replacing the same", .lines = lines};
    ReplacementParts parts;
    const QString app = dir.filePath(QStringLiteral("Sorteval/"));
    const QString bare = dir.filePath(QStringLiteral("bare/"));
    InstaloConfiguracionDemo(Demo, app);
    out() << "load average before: " << bench::loadAverage() << Qt::endl;
    for (int round = 0; round < rounds; ++round) {
        out() << "round " << round + 1 << Qt::endl;
        // Alternating which side goes first evens out the machine's other work.
        if (!shell.isEmpty() && round % 2 == 1)
            loadBare(shell, bare, files, subjects, commissions, replacement);
        importAll(app, files, subjects, commissions, replacement, parts);
        if (!shell.isEmpty() && round % 2 == 0)
            loadBare(shell, bare, files, subjects, commissions, replacement);
    }
    out() << "load average after: " << bench::loadAverage() << Qt::endl;
    const KnownDigest* before = digestsBefore(lines, subjectCount);
    report(subjects, before ? before->afterSubjects : nullptr);
    report(commissions, before ? before->afterCommissions : nullptr);
    report(replacement, before ? before->afterReplacement : nullptr);
    out() << "of a replacement, alone: the automatic copy, median " << median(parts.copy)
          << " s; the deletion of the period's rows, median " << median(parts.deletion) << " s"
          << Qt::endl;
    if (!before)
        out() << "no digest of before for these sizes" << Qt::endl;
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
