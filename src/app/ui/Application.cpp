#include "app/ui/Application.h"

#include "app/MainWindowRules.h"
#include "app/Startup.h"
#include "app/ui/frm_Principal.h"
#include "app/ui/frmPresentacion.h"
#include "data/InstanceLock.h"
#include "platform/ui/AfterPaint.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/Translations.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace sorteval {

namespace {

QString commandLineText(const QStringList& arguments) {
    return arguments.mid(1).join(u' ');
}

} // namespace

StartWindows::StartWindows(InstanceLock& lock, std::function<void(QLabel*)> statusPanel)
    : m_lock(lock)
    , m_statusPanel(std::move(statusPanel)) {}

StartWindows::~StartWindows() {
    delete m_splash;
}

frmPresentacion* StartWindows::splash() const {
    return m_splash;
}

void StartWindows::show() {
    m_splash = new frmPresentacion([this] { showMainWindow(); });
    // Watched before it is shown: a platform may paint it while it is being shown.
    runAfterPaint(m_splash, [this] {
        if (!m_mainWindow)
            buildMainWindow();
    });
    m_splash->show();
}

void StartWindows::buildMainWindow() {
    m_mainWindow = std::make_unique<frm_Principal>(m_lock);
    m_statusPanel(m_mainWindow->statusPanel());
    m_mainWindow->prepareLoad();
}

void StartWindows::showMainWindow() {
    if (!m_mainWindow)
        buildMainWindow();
    if (m_mainWindow->Form_Load())
        m_mainWindow->showMaximized();
}

int runApplication(int argc, char** argv) {
    // Asked from a shell, never by the host suite (a CUIT has no dashes in front): answered
    // before anything needs a screen.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", versionLine().toUtf8().constData());
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorteval"));
    // Every ending goes through the program's own exits, never through the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    installSpanishTranslations();

    QtInteraction ui;
    installInteraction(&ui);
    InstanceLock lock;
    const StartupResult started =
        runStartup(commandLineText(QApplication::arguments()),
                   QApplication::applicationDirPath() + QDir::separator(), lock);
    if (!started.proceed) {
        installInteraction(nullptr);
        return started.exitStatus;
    }
    setHelpFolder(session().AppFolder);

    int status = 0;
    {
        StartWindows windows(lock, [&ui](QLabel* panel) { ui.setStatusPanel(panel); });
        windows.show();
        status = QApplication::exec();
    }
    closeSystemDatabases();
    lock.release();
    installInteraction(nullptr);
    return status;
}

} // namespace sorteval
