// Times the entry windows as the user waits for them: bench_ventanas [rounds] [agents...].
// Each period (10 and 100,000 agents unless given, nine commissions each) is its own
// installation; the rounds take the periods in turn. In each: the subjects window from its
// opening (the Enter on the menu) to its first rows painted, and on to the figures under the
// grid; a sort by name, by province and back by CUIT (the heading's click), a search of the last
// agent's CUIT with dashes and of part of the last agent's name (Enter in the search box), each
// to the rows it shows painted; the commissions window of the last agent to its rows painted and
// to its total. Medians over the rounds, with the load average, as the machine may be shared.
// A window without a search box (an older build) has its search and sorts left out.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "entry/ui/frmComisiones.h"
#include "entry/ui/frmObligados.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace sorteval {
namespace {

const QString Demo = QStringLiteral(SORTEVAL_BINARY_DIR "/demo/Quibel/Sorteval/");

using bench::median;
using bench::out;

// When the widget's first paint after this was done, in ms of `clock`: the turn of the event
// loop after the paint. Made once the window is shown, its filter runs before those the window
// installed: what follows the paint in the window (the figures under the grid) is not counted.
class Painted : public QObject {
public:
    Painted(QWidget* widget, const QElapsedTimer& clock)
        : m_clock(clock) {
        widget->installEventFilter(this);
    }
    double at = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_posted) {
            m_posted = true;
            QTimer::singleShot(0, this, [this] { at = m_clock.nsecsElapsed() / 1e6; });
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    bool m_posted = false;
};

void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QTableView* gridOf(QWidget* window) {
    return window->findChild<QTableView*>(QStringLiteral("Planilla"));
}

QString totalsOf(QWidget* window) {
    return window->findChild<QLabel*>(QStringLiteral("lblTotales"))->text();
}

// Milliseconds from `step` until the grid's rows have been painted after it.
double untilPainted(QWidget* window, const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    Painted painted(gridOf(window)->viewport(), timer);
    waitFor([&] { return painted.at >= 0; });
    return painted.at;
}

// The generated period's last agent, the one furthest down the grid.
qint64 lastAgentOf(qint64 agents) {
    return 20000000000 + (agents - 1) * 7;
}

using Figures = QMap<QString, double>;

void openSubjects(Figures& figures, qint64 agents) {
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<frmObligados>();
    window->show();
    Painted painted(gridOf(window.get())->viewport(), timer);
    waitFor([&] { return painted.at >= 0; });
    figures[QStringLiteral("subjects window, first rows")] = painted.at;
    waitFor([&] { return totalsOf(window.get()) != QStringLiteral("calculando…"); });
    figures[QStringLiteral("subjects window, figures under the grid")] = timer.nsecsElapsed() / 1e6;

    auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    if (!box)
        return;
    QHeaderView* headings = gridOf(window.get())->horizontalHeader();
    const std::pair<const char*, int> sorts[] = {
        {"sort by name", 1}, {"sort by province", 12}, {"sort back by CUIT", 0}};
    for (const auto& [what, column] : sorts)
        figures[QLatin1String(what)] =
            untilPainted(window.get(), [&] { emit headings->sectionClicked(column); });
    const QString cuit = QString::number(lastAgentOf(agents));
    const QString searches[][2] = {{QStringLiteral("search the last agent's CUIT"),
                                    cuit.left(2) + u'-' + cuit.mid(2, 8) + u'-' + cuit.right(1)},
                                   {QStringLiteral("search part of the last agent's name"),
                                    QStringLiteral("agencia nº %1").arg(agents - 1)}};
    for (const auto& [what, text] : searches) {
        box->setText(text);
        figures[what] = untilPainted(window.get(), [&] { emit box->returnPressed(); });
    }
}

void openCommissions(Figures& figures, qint64 agent) {
    QElapsedTimer timer;
    timer.start();
    frmComisiones window;
    window.pTitulo = TituloDetalleComisiones;
    window.pNDOC = QString::number(agent);
    window.prepareWindow();
    window.show();
    Painted painted(gridOf(&window)->viewport(), timer);
    waitFor([&] { return painted.at >= 0; });
    figures[QStringLiteral("commissions window, first rows")] = painted.at;
    waitFor([&] { return totalsOf(&window) != QStringLiteral("calculando…"); });
    figures[QStringLiteral("commissions window, total")] = timer.nsecsElapsed() / 1e6;
}

struct Period {
    qint64 agents;
    QString folder;
    QMap<QString, std::vector<double>> rounds;
};

void measure(Period& period) {
    session().AppFolder = period.folder;
    LocalDatabase() = AbroBase(period.folder + LocalDatabaseFile);
    Figures figures;
    openSubjects(figures, period.agents);
    openCommissions(figures, lastAgentOf(period.agents));
    LocalDatabase().close();
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        period.rounds[it.key()].push_back(it.value());
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using namespace sorteval;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int rounds = int(std::max<qint64>(1, bench::numberArgument(1, 5)));
    std::vector<Period> periods;
    for (qsizetype i = 2; i < args.size(); ++i)
        periods.push_back({args[i].toLongLong(), {}, {}});
    if (periods.empty())
        periods = {{10, {}, {}}, {100'000, {}, {}}};

    QTemporaryDir dir;
    InstaloConfiguracionDemo(Demo, dir.path() + u'/');
    for (std::size_t p = 0; p < periods.size(); ++p) {
        periods[p].folder = dir.path() + QStringLiteral("/periodo%1/").arg(p);
        InstaloDemo(Demo, periods[p].folder);
        LlenoPeriodoGrande(periods[p].agents, 9 * periods[p].agents);
        LocalDatabase().close();
    }
    const QString loadBefore = bench::loadAverage();
    for (int round = 0; round < rounds; ++round) {
        for (Period& period : periods)
            measure(period);
    }
    out() << rounds << " rounds, medians in ms (min); load " << loadBefore << " -> "
          << bench::loadAverage() << Qt::endl;
    for (const Period& period : periods) {
        out() << period.agents << " agents, " << 9 * period.agents << " commissions:" << Qt::endl;
        for (auto it = period.rounds.cbegin(); it != period.rounds.cend(); ++it)
            out() << "  " << it.key() << ": " << median(it.value()) << " ("
                  << *std::min_element(it.value().begin(), it.value().end()) << ")" << Qt::endl;
    }
    return 0;
}
