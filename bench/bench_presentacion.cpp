// Times the filing writer on a generated period: bench_presentacion [subjects] [commissions].
// The defaults are the largest filing the format holds with 100,000 subjects (the header
// counts six digits of records).

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "filing/FilingCheck.h"
#include "filing/GeneroPresentacion.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlcipher/sqlite3.h>

namespace sorteval {
namespace {

using bench::out;
using bench::peakKilobytes;

// Fills the period, runs the writer, then checks the file it wrote, with a separate timing for
// each step. Returns 0 only if the writer succeeds and the checker finds no fault; a refused
// setup, a refused filing or any fault returns 1.
int run(qint64 subjects, qint64 commissions) {
    QTemporaryDir dir;
    if (const std::optional<QString> refusal = PreparoEscritura(dir.path())) {
        out() << *refusal << Qt::endl;
        return 1;
    }
    const SessionContext& s = session();
    QElapsedTimer timer;
    timer.start();
    LlenoPeriodoGrande(subjects, commissions);
    out() << "filled " << subjects << " subjects and " << commissions << " commissions in "
          << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    // Summed from the stored rows before the timer restarts, so this query is not charged to the
    // writer.
    const double total =
        LocalDatabase()
            .scalar(QStringLiteral("Select Sum(Importe) As Cant From Comisiones Where ") +
                    s.PeriodFilter)
            .toDouble();
    // The process peak never falls by itself, so the filling counts in both readings and only a
    // rise between them belongs to the writer.
    const long peakBefore = peakKilobytes();
    sqlite3_int64 engineNow = 0;
    sqlite3_int64 enginePeak = 0;
    // The last argument, 1, resets the engine's high-water mark to its current use. The read after
    // the writer therefore leaves out the filling; the values returned here are overwritten by it.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineNow, &enginePeak, 1);

    int redraws = 0;
    FilingOptions options;
    options.executablePath = QCoreApplication::applicationFilePath();
    options.progress = [&](double) { ++redraws; };
    timer.restart();
    const FilingResult result =
        GeneroPresentacion({double(subjects), double(commissions), total}, options);
    const double seconds = timer.elapsed() / 1000.0;
    const long peakAfter = peakKilobytes();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineNow, &enginePeak, 0);
    // Closed before the result is looked at, so the refusal path leaves it closed too.
    LocalDatabase().close();

    if (!result.ok) {
        out() << "writer refused after " << seconds << " s: " << result.failure.text() << Qt::endl;
        return 1;
    }
    // Both kinds of row count: 100,000 subjects and 899,997 commissions in 4 s print as 249999
    // rows/s, the fraction dropped.
    out() << "writer: " << seconds << " s, " << qint64((subjects + commissions) / seconds)
          << " rows/s, " << QFileInfo(result.path).size() << " bytes, " << redraws << " bar redraws"
          << Qt::endl;
    out() << "peak memory: " << peakBefore / 1024 << " MiB before the writer, " << peakAfter / 1024
          << " MiB after (the process's resident peak); database "
             "engine's own peak during the writer: "
          << enginePeak / (1024 * 1024) << " MiB" << Qt::endl;
    timer.restart();
    const QList<FilingFault> faults = checkFiling(result.path);
    // The elapsed time is read before the fault text is built, and first() is reached only when
    // the list has an entry.
    out() << "checker: " << timer.elapsed() / 1000.0 << " s, "
          << (faults.isEmpty() ? QStringLiteral("correcto")
                               : QStringLiteral("%1 faults, first: %2")
                                     .arg(faults.size())
                                     .arg(faultText(faults.first())))
          << Qt::endl;
    return faults.isEmpty() ? 0 : 1;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using sorteval::bench::numberArgument;
    // Must exist before run, which asks it for the executable's path.
    QCoreApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 100'000), numberArgument(2, 899'997));
}
