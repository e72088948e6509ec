#include "app/ui/Application.h"

#include "app/MainWindowRules.h"
#include "app/Startup.h"
#include "app/ui/frm_Principal.h"
#include "app/ui/frmPresentacion.h"
#include "data/InstanceLock.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/QtInteraction.h"
#include "platform/ui/Translations.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace sorteval {

namespace {

QString commandLineText(const QStringList& arguments) {
    return arguments.mid(1).join(u' ');
}

} // namespace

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

    std::unique_ptr<frm_Principal> mainWindow;
    QPointer<frmPresentacion> splash = new frmPresentacion([&] {
        mainWindow = std::make_unique<frm_Principal>(lock);
        ui.setStatusPanel(mainWindow->statusPanel());
        if (mainWindow->Form_Load())
            mainWindow->showMaximized();
    });
    splash->show();
    const int status = QApplication::exec();

    delete splash;
    mainWindow.reset();
    closeSystemDatabases();
    lock.release();
    installInteraction(nullptr);
    return status;
}

} // namespace sorteval
