// Times the subjects window's grid model on a generated period: bench_planilla [rounds]
// [agents...]. For each period size (10 and 100,000 agents unless given) and each round: the
// time until the first screen of rows can be painted, the time until the last row can be, as
// Ctrl+End reaches it, and the memory the model took (the process's resident peak over that
// time, less what was resident before, taken in the first round: later rounds reuse the heap
// the first one left). Times are medians over the rounds; the load average is printed with
// them, as the machine may be shared.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/QueryModel.h"
#include "data/Schema.h"
#include "entry/Obligados.h"
#include "session/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace sorteval {
namespace {

// Rows a grid of the window shows at once, with room to spare.
constexpr int ScreenRows = 30;

using bench::loadAverage;
using bench::median;
using bench::out;
using bench::resetPeak;
using bench::statusKilobytes;

// Every cell of the rows, as the grid paints them.
qint64 paint(const QueryModel& model, int first, int last) {
    qint64 characters = 0;
    for (int r = std::max(first, 0); r <= last; ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            characters += model.data(model.index(r, c)).toString().size();
    }
    return characters;
}

struct Round {
    double firstMs;
    double lastMs;
    long peakKb;
};

Round measure() {
    resetPeak();
    const long before = statusKilobytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    auto model = std::make_unique<QueryModel>(LocalDatabase(), PeriodSubjects().gridQuery());
    paint(*model, 0, std::min(ScreenRows, model->rowCount()) - 1);
    const double first = timer.nsecsElapsed() / 1e6;
    // Ctrl+End reads the rows up to the last, then paints the last screen.
    model->fetchUpTo(int(model->rowIds().size()) - 1);
    paint(*model, model->rowCount() - ScreenRows, model->rowCount() - 1);
    const double last = timer.nsecsElapsed() / 1e6;
    const long peak = statusKilobytes("VmHWM") - before;
    return {first, last, peak};
}

void run(const QString& app, qint64 agents, int rounds) {
    QFile::remove(app + QStringLiteral("DALMOR.MDB"));
    CreoBaseDeDatos();
    openLocalDatabase();
    LlenoSujetosDesordenados(agents);
    std::vector<double> first;
    std::vector<double> last;
    std::vector<long> peak;
    const QString loadBefore = loadAverage();
    for (int i = 0; i < rounds; ++i) {
        const Round round = measure();
        first.push_back(round.firstMs);
        last.push_back(round.lastMs);
        peak.push_back(round.peakKb);
    }
    LocalDatabase().close();
    out() << agents << " agents, " << rounds << " rounds: first rows " << median(first)
          << " ms (min " << *std::min_element(first.begin(), first.end()) << "), last row "
          << median(last) << " ms (min " << *std::min_element(last.begin(), last.end())
          << "), memory " << peak.front() / 1024.0 << " MiB; load " << loadBefore << " -> "
          << loadAverage() << Qt::endl;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using namespace sorteval;
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int rounds = int(std::max<qint64>(1, bench::numberArgument(1, 7)));
    QList<qint64> sizes;
    for (qsizetype i = 2; i < args.size(); ++i)
        sizes << args[i].toLongLong();
    if (sizes.isEmpty())
        sizes = {10, 100'000};

    QTemporaryDir dir;
    const QString app = dir.path() + QStringLiteral("/Sorteval/");
    QDir().mkpath(app);
    installConfig(Config::fromValues(QStringLiteral("BenchPassword"), QString(), dir.path()));
    if (const std::optional<QString> refusal = EligoPeriodoGrande(app)) {
        out() << *refusal << Qt::endl;
        return 1;
    }
    for (const qint64 agents : sizes)
        run(app, agents, rounds);
    out() << "process resident peak: " << statusKilobytes("VmHWM") / 1024.0
          << " MiB (the last period's rounds, its filling and the engine's page cache)" << Qt::endl;
    return 0;
}
