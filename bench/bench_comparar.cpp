// Times the comparison of a period with its last filing ("Diferencias con la última
// presentación") on a generated period: bench_comparar [subjects] [commissions] [rounds]. The
// period is generated, then one commission row in a hundred gets another amount and one agent in
// a thousand goes with its rows; each round compares the period with the filing kept, then runs
// the writer's two ordered reads of the period alone (the comparison's floor on the database's
// side) and the filing checker alone on the same file (the comparison reads the file through
// it, so the check is its floor on the file's side), then the comparison. It prints the medians and
// the resident peak each step adds to what the process held before it (VmHWM after a reset). The
// period's reads run first in each round: their sort and the engine's page cache are what the
// comparison holds on the database's side, the same as the writer's; what the comparison adds
// beyond them stays the same from 10,000 agents to 100,000.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "filing/FilingCheck.h"
#include "filing/FilingComparison.h"
#include "filing/FilingRecords.h"
#include "filing/GeneroPresentacion.h"
#include "filing/KeptFilings.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace sorteval {
namespace {

using bench::loadAverage;
using bench::median;
using bench::out;
using bench::resetPeak;
using bench::statusKilobytes;

struct Step {
    std::vector<double> seconds;
    long addedKilobytes = 0;
};

void measure(Step& step, const std::function<void()>& work) {
    const long before = statusKilobytes("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    work();
    step.seconds.push_back(timer.nsecsElapsed() / 1e9);
    step.addedKilobytes = std::max(step.addedKilobytes, statusKilobytes("VmHWM") - before);
}

// The filing of the period, kept by the generation; empty when the writer refused.
QString generate(qint64 subjects, qint64 commissions) {
    const double total = LocalDatabase()
                             .scalar(QStringLiteral("Select Sum(Importe) From Comisiones Where ") +
                                     session().PeriodFilter)
                             .toDouble();
    FilingOptions options;
    options.executablePath = QCoreApplication::applicationFilePath();
    const FilingResult result =
        GeneroPresentacion({double(subjects), double(commissions), total}, options);
    if (!result.ok) {
        out() << "writer refused: " << result.failure.text() << Qt::endl;
        return {};
    }
    const SessionContext& s = session();
    return lastKeptFiling(s.informantCuitDigits(), s.PeriodYear, s.PeriodSequence);
}

void editPeriod() {
    Transaction work(LocalDatabase());
    LocalDatabase().execute(
        QStringLiteral("UPDATE Comisiones SET Importe = Importe + 1 WHERE rowid % 100 = 0"));
    LocalDatabase().execute(QStringLiteral("DELETE FROM Comisiones WHERE NumeroDocumento IN "
                                           "(SELECT NumeroDocumento FROM Obligados WHERE rowid "
                                           "% 1000 = 0)"));
    LocalDatabase().execute(QStringLiteral("DELETE FROM Obligados WHERE rowid % 1000 = 0"));
    work.commit();
}

void readAll(Statement rows) {
    while (rows.next()) {
    }
}

void readPeriod() {
    readAll(periodSubjects(LocalDatabase(), session().PeriodFilter));
    readAll(periodCommissions(LocalDatabase(), session().PeriodFilter));
}

void print(const char* what, const Step& step) {
    out() << what << ": " << median(step.seconds) << " s (median of " << step.seconds.size()
          << "), resident peak " << step.addedKilobytes / 1024 << " MiB over what was held"
          << Qt::endl;
}

int run(qint64 subjects, qint64 commissions, int rounds) {
    QTemporaryDir dir;
    if (const std::optional<QString> refusal = PreparoEscritura(dir.path())) {
        out() << *refusal << Qt::endl;
        return 1;
    }
    LlenoPeriodoGrande(subjects, commissions);
    const QString filing = generate(subjects, commissions);
    if (filing.isEmpty())
        return 1;
    editPeriod();
    out() << subjects << " agents, " << commissions << " commission rows, a filing of "
          << QFileInfo(filing).size() << " bytes; load " << loadAverage() << Qt::endl;

    Step compare;
    Step check;
    Step read;
    FilingComparison compared;
    for (int round = 0; round < rounds; ++round) {
        measure(read, readPeriod);
        measure(check, [&] { checkFiling(filing); });
        measure(compare, [&] { compared = buildDifferencesTable(LocalDatabase(), filing); });
    }
    if (!compared.refusal.isEmpty()) {
        out() << "refused: " << compared.refusal << Qt::endl;
        return 1;
    }
    out() << compared.changes << " differences" << Qt::endl;
    print("comparison", compare);
    print("checker alone", check);
    print("period's reads alone", read);
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using sorteval::bench::numberArgument;
    QCoreApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 100'000), numberArgument(2, 899'997),
                         int(numberArgument(3, 3)));
}
