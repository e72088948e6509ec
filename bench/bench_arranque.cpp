// Times the program's start as the user waits for it, leaving out the splash's five seconds:
// bench_arranque <program folder> [rounds] [command line]. Each round runs the start-up and the
// main window's load and show on the installation in the folder (a copy of the demo one: each
// start adds its version row), then closes everything as the program's end does. The first
// round makes DALMOR.MDB when the folder has none and is reported apart; the others give the
// median. The process's own start (loading Qt) is timed from the kernel's record of it.

#include "Medicion.h"

#include "app/MainWindowRules.h"
#include "app/Startup.h"
#include "app/ui/frm_Principal.h"
#include "data/InstanceLock.h"
#include "platform/ui/QtInteraction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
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

// Start-up, then the main window loaded, shown and painted once; false when either refused.
bool start(QtInteraction& ui, const QString& folder, const QString& commandLine) {
    InstanceLock lock;
    if (!runStartup(commandLine, folder, lock).proceed)
        return false;
    auto mainWindow = std::make_unique<frm_Principal>(lock);
    ui.setStatusPanel(mainWindow->statusPanel());
    const bool loaded = mainWindow->Form_Load();
    if (loaded) {
        mainWindow->showMaximized();
        while (!mainWindow->windowHandle() || !mainWindow->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    ui.setStatusPanel(nullptr);
    mainWindow.reset();
    closeSystemDatabases();
    lock.release();
    return loaded;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    using namespace sorteval;
    QApplication app(argc, argv);
    const double processStart = sinceProcessStart();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        out() << "bench_arranque <program folder> [rounds] [command line]" << Qt::endl;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath() + QDir::separator();
    const int rounds = int(std::max<qint64>(1, bench::numberArgument(2, 9)));
    const QString commandLine = args.size() > 3 ? args[3] : QStringLiteral("30-71234567-1");
    QtInteraction ui;
    installInteraction(&ui);
    std::vector<double> times;
    for (int i = 0; i <= rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!start(ui, folder, commandLine)) {
            out() << "the program refused to start" << Qt::endl;
            return 1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    installInteraction(nullptr);
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    out() << "process start to QApplication: " << processStart << " ms; first start " << first
          << " ms; later starts, median of " << rounds << ": " << median(times) << " ms (min "
          << times.front() << ", max " << times.back() << ")" << Qt::endl;
    return 0;
}
