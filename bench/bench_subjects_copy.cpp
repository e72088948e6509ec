// Times "Copiar los sujetos informados del período …" on a generated year of valid agents: the
// program's whole copy (the check of every agent by the import's field rules, then the copy in
// one unit) against the sqlcipher shell running the bare INSERT ... SELECT of the same rows on
// a copy of the same encrypted file: bench_subjects_copy [agents] [rounds]. The reference
// tables and the password are the demo installation's. Rounds alternate which side goes first;
// medians are printed with the load average, as the machine may be shared.

#include "Medicion.h"
#include "PeriodoGrande.h"
#include "SqlcipherShell.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "data/TableColumns.h"
#include "periods/SubjectsCopy.h"
#include "rules/mdlRutinas.h"
#include "session/Config.h"
#include "session/FileNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace sorteval {
namespace {

const QString Demo = QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/");
const QString Informant = QStringLiteral("30712345671");

using bench::median;
using bench::out;

// The year 2024 with `agents` agents of valid CUITs, one in five in the capital (no locality),
// and the empty year 2025 they go to. One transaction.
void fillSource(qint64 agents) {
    Database& db = LocalDatabase();
    Transaction work(db);
    for (const char* year : {"2024", "2025"})
        db.execute(QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia, "
                                  "FechaGeneracion, SinMovimientos) VALUES (?, ?, 0, '00000000', "
                                  "'N')"),
                   {Informant.toDouble(), QLatin1String(year)});
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Obligados (CUIT, Periodo, Denominacion, NumeroDocumento, Calle, NroPuerta, "
        "Piso, Dpto, CodigoPostal, Localidad, Partido, Provincia) VALUES (?, '2024', ?, ?, "
        "'AV. SAN MARTIN', ?, ?, 'B', ?, ?, ?, ?)"));
    qint64 stored = 0;
    for (qint64 body = 2010000000; stored < agents; body += 7) {
        for (int digit = 0; digit < 10; ++digit) {
            const QString cuit = QString::number(body * 10 + digit);
            if (!hasValidCheckDigit(cuit))
                continue;
            const bool capital = stored % 5 == 0;
            const QString place = capital ? QString() : QStringLiteral("LA PLATA");
            insert.execute({Informant.toDouble(), QStringLiteral("AGENCIA Nº %1").arg(stored),
                            cuit.toDouble(), QString::number(stored % 9999 + 1),
                            QString::number(stored % 12),
                            capital ? QStringLiteral("C1055AAB") : QStringLiteral("B1900AAA"),
                            place, place, capital ? 0.0 : 1.0});
            ++stored;
            break;
        }
    }
    work.commit();
}

struct Timings {
    std::vector<double> check;
    std::vector<double> copy;
    std::vector<double> whole;
    std::vector<double> shell;
};

// A fresh installation with the source year, open, and the same file at `bare` for the shell.
void prepareRound(const QString& app, const QString& bare, qint64 agents) {
    InstaloDemo(Demo, app);
    fillSource(agents);
    LocalDatabase().close();
    QFile::remove(bare);
    QFile::copy(app + LocalDatabaseFile, bare);
    openLocalDatabase();
}

void copyThroughTheProgram(qint64 agents, Timings& timings) {
    int reports = 0;
    const SubjectsCopy copia{Informant, QStringLiteral("2024"), QStringLiteral("2025"),
                             [&reports](qint64, qint64) { ++reports; }};
    QElapsedTimer timer;
    timer.start();
    if (const std::optional<Failure> refusal = subjectsCopyRefusal(LocalDatabase(), copia))
        qFatal("%s", qPrintable(refusal->text()));
    if (checkSubjectsToCopy(LocalDatabase(), copia) != 0)
        qFatal("the generated agents have errors");
    const double checked = timer.nsecsElapsed() / 1e9;
    qint64 copied = 0;
    {
        Transaction unit(LocalDatabase());
        copied = copySubjectRows(LocalDatabase(), copia);
        unit.commit();
    }
    const double whole = timer.nsecsElapsed() / 1e9;
    if (copied != agents)
        qFatal("the copy stored another number of agents");
    timings.check.push_back(checked);
    timings.copy.push_back(whole - checked);
    timings.whole.push_back(whole);
    out() << "program: " << agents << " agents checked in " << checked << " s, copied in "
          << whole - checked << " s, " << whole << " s in all (" << reports << " progress calls)"
          << Qt::endl;
    LocalDatabase().close();
    TablesDatabase().close();
}

void copyThroughTheShell(const QString& shell, const QString& bare, Timings& timings) {
    const QString statement =
        QStringLiteral("INSERT INTO Obligados (") + columnList(ObligadosColumns) +
        QStringLiteral(") SELECT ") +
        columnList(ObligadosColumns).replace(QStringLiteral("Periodo"), QStringLiteral("'2025'")) +
        QStringLiteral(" FROM Obligados WHERE CUIT = ") + Informant +
        QStringLiteral(" AND Periodo = '2024'");
    timings.shell.push_back(
        bench::shellStatementSeconds(shell, bare, config().databasePassword(), statement));
    out() << "shell INSERT ... SELECT: " << timings.shell.back() << " s" << Qt::endl;
}

int run(qint64 agents, int rounds) {
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("Sorteval/"));
    const QString bare = dir.filePath(QStringLiteral("bare.MDB"));
    const QString shell = bench::sqlcipherShell();
    if (shell.isEmpty())
        out() << "the sqlcipher shell is not on PATH (Debian package sqlcipher): no bare copy to "
                 "compare with"
              << Qt::endl;
    InstaloConfiguracionDemo(Demo, app);
    const QString loadBefore = bench::loadAverage();
    Timings timings;
    for (int round = 0; round < rounds; ++round) {
        out() << "round " << round + 1 << Qt::endl;
        prepareRound(app, bare, agents);
        // Alternating which side goes first evens out the machine's other work.
        if (!shell.isEmpty() && round % 2 == 1)
            copyThroughTheShell(shell, bare, timings);
        copyThroughTheProgram(agents, timings);
        if (!shell.isEmpty() && round % 2 == 0)
            copyThroughTheShell(shell, bare, timings);
    }
    out() << "median check " << median(timings.check) << " s, copy " << median(timings.copy)
          << " s, whole " << median(timings.whole) << " s; load " << loadBefore << " -> "
          << bench::loadAverage() << Qt::endl;
    out() << "peak memory: " << bench::peakKilobytes() / 1024 << " MiB" << Qt::endl;
    if (!shell.isEmpty())
        out() << "median shell copy " << median(timings.shell) << " s; program's copy alone / "
              << "shell: " << QString::number(median(timings.copy) / median(timings.shell), 'f', 2)
              << "x, whole / shell: "
              << QString::number(median(timings.whole) / median(timings.shell), 'f', 2) << "x"
              << Qt::endl;
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using sorteval::bench::numberArgument;
    QCoreApplication app(argc, argv);
    return sorteval::run(std::max<qint64>(numberArgument(1, 100'000), 1),
                         int(std::max<qint64>(numberArgument(2, 5), 1)));
}
