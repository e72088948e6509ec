#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QLabel;

namespace sorteval {

class InstanceLock;
class frmPresentacion;
class frm_Principal;

// Start-up of the windowed program; returns the process exit status.
int runApplication(int argc, char** argv);

// The splash and, behind it, the main window. Once the splash has been painted the main window
// is built and loaded unseen (the tables database's key derived, the version recorded, the
// period window made), so its cost is hidden in the splash's seconds; when the splash leaves,
// the load tells what it found, in the order of its steps, and the main window shows. The user
// sees what a load after the splash showed.
class StartWindows {
public:
    // `statusPanel` is handed the main window's status panel as soon as it exists.
    StartWindows(InstanceLock& lock, std::function<void(QLabel*)> statusPanel);
    ~StartWindows();

    void show();
    frmPresentacion* splash() const;
    frm_Principal* mainWindow() const { return m_mainWindow.get(); }

private:
    void buildMainWindow();
    // The splash's Sale hands over here.
    void showMainWindow();

    InstanceLock& m_lock;
    std::function<void(QLabel*)> m_statusPanel;
    QPointer<frmPresentacion> m_splash;
    std::unique_ptr<frm_Principal> m_mainWindow;
};

} // namespace sorteval
