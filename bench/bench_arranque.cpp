// Times the program's start as the user waits for it, leaving out the splash's five seconds:
// bench_arranque <program folder> [rounds] [command line]. Each round starts three processes of
// this bench in turn, each from its exec: the program's start as runApplication makes it (the
// start-up, the splash painted, then the splash's end asked at once and the main window shown
// and painted), the same start with the main window's load left until the splash's end (the
// splash leaves as soon as it is painted, before the load it would hide), and a minimal Qt
// program showing one window. The figure of a start is the time from exec to the splash on
// the screen plus the time from the splash's end to the main window on the screen; the work
// done while the splash shows is printed apart. The folder is a copy of the demo installation:
// each start adds its version row. Medians over the rounds.

#include "Medicion.h"

#include "app/Startup.h"
#include "app/ui/Application.h"
#include "app/ui/frm_Principal.h"
#include "app/ui/frmPresentacion.h"
#include "data/InstanceLock.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/Translations.h"
#include "session/SessionContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <ctime>
#include <unistd.h>
#include <vector>

namespace sorteval {
namespace {

using bench::median;
using bench::out;

// Milliseconds since the kernel started this process (its start is kept in clock ticks).
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

// For each kind of window, the time since the process started at the turn of the event loop
// after its first paint: once that paint has been done and flushed. It watches the whole
// application, ahead of every widget's own filter: a window painted while it is being shown is
// seen, and a step the window itself runs after its paint comes after this one's.
class PaintClock : public QObject {
public:
    PaintClock() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintClock() override { QCoreApplication::instance()->removeEventFilter(this); }

    double splash = -1;
    double mainWindow = -1;
    double other = -1;
    // Run at the turn after the splash's first paint.
    std::function<void()> afterSplash;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        double* at = &other;
        if (qobject_cast<frmPresentacion*>(window))
            at = &splash;
        else if (qobject_cast<frm_Principal*>(window))
            at = &mainWindow;
        if (m_seen.contains(at))
            return false;
        m_seen.insert(at);
        QTimer::singleShot(0, this, [this, at] {
            *at = sinceProcessStart();
            if (at == &splash && afterSplash)
                afterSplash();
        });
        return false;
    }

private:
    QSet<double*> m_seen;
};

void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One start of the program; prints "start splash hidden": the figure, the part until the
// splash is painted and the work done while it shows.
int startOnce(const QString& folder, const QString& commandLine, bool loadInsideSplash) {
    QApplication::setApplicationName(QStringLiteral("Sorteval"));
    QApplication::setQuitOnLastWindowClosed(false);
    installSpanishTranslations();
    QtInteraction ui;
    installInteraction(&ui);
    InstanceLock lock;
    if (!runStartup(commandLine, folder, lock).proceed)
        return 1;
    setHelpFolder(session().AppFolder);
    PaintClock clock;
    double leaving = -1;
    StartWindows windows(lock, [&ui](QLabel* panel) { ui.setStatusPanel(panel); });
    const std::function<void()> leave = [&] {
        leaving = sinceProcessStart();
        windows.splash()->Sale();
    };
    // Leaving at the turn after the splash's paint, the splash goes before the load it would
    // hide has begun.
    if (!loadInsideSplash)
        clock.afterSplash = leave;
    windows.show();
    double hidden = 0;
    if (loadInsideSplash) {
        waitFor([&] { return clock.splash >= 0 && windows.mainWindow() != nullptr; });
        hidden = sinceProcessStart() - clock.splash;
        QTimer::singleShot(0, leave);
    }
    waitFor([&] { return clock.mainWindow >= 0; });
    out() << clock.splash + (clock.mainWindow - leaving) << ' ' << clock.splash << ' ' << hidden
          << Qt::endl;
    ui.setStatusPanel(nullptr);
    installInteraction(nullptr);
    return 0;
}

int minimalWindow() {
    PaintClock clock;
    QWidget window;
    window.resize(640, 480);
    window.show();
    waitFor([&] { return clock.other >= 0; });
    out() << clock.other << " 0 0" << Qt::endl;
    return 0;
}

// The figures one process printed, or nothing when it failed.
std::vector<double> runChild(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    std::vector<double> figures;
    for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' '))
        figures.push_back(word.toDouble());
    return figures;
}

int drive(const QStringList& args) {
    if (args.size() < 2) {
        out() << "bench_arranque <program folder> [rounds] [command line]" << Qt::endl;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath() + QDir::separator();
    const int rounds = int(std::max<qint64>(1, bench::numberArgument(2, 9)));
    const QString commandLine = args.size() > 3 ? args[3] : QStringLiteral("30-71234567-1");
    const std::pair<QString, QStringList> kinds[] = {
        {QStringLiteral("the program, its load inside the splash"),
         {QStringLiteral("--start"), folder, commandLine}},
        {QStringLiteral("the program, its load after the splash"),
         {QStringLiteral("--start-loading-after"), folder, commandLine}},
        {QStringLiteral("a minimal Qt window"), {QStringLiteral("--minimal")}},
    };
    QMap<QString, std::vector<std::vector<double>>> figures;
    const QString loadBefore = bench::loadAverage();
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [what, arguments] : kinds) {
            const std::vector<double> one = runChild(arguments);
            if (one.size() != 3) {
                out() << what << ": the process failed" << Qt::endl;
                return 1;
            }
            figures[what].push_back(one);
        }
    }
    out() << rounds << " rounds, medians in ms: exec to the window on the screen, less the "
          << "splash (exec to the splash painted; work hidden in the splash); load " << loadBefore
          << " -> " << bench::loadAverage() << Qt::endl;
    for (const auto& [what, arguments] : kinds) {
        std::vector<double> columns[3];
        for (const std::vector<double>& one : figures[what]) {
            for (int i = 0; i < 3; ++i)
                columns[i].push_back(one[std::size_t(i)]);
        }
        out() << "  " << what << ": " << median(columns[0]) << " (" << median(columns[1]) << "; "
              << median(columns[2]) << ")" << Qt::endl;
    }
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using namespace sorteval;
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("--minimal"))
        return minimalWindow();
    if (mode == QLatin1String("--start") || mode == QLatin1String("--start-loading-after"))
        return startOnce(QDir(args.value(2)).absolutePath() + QDir::separator(), args.value(3),
                         mode == QLatin1String("--start"));
    return drive(args);
}
