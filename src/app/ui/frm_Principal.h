#pragma once

#include "platform/Failure.h"
#include "reports/ReportEngine.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace sorteval {

class Database;
struct Failure;
class InstanceLock;
struct RestoreChoice;
class frmSelPeriodo;

// The main window: a work area holding the period window, the menus every function is
// reached from, and the status bar (informant and period, date, time). Closing it by any
// means shows the closing window and ends the program.
class frm_Principal : public QMainWindow {
    Q_OBJECT
public:
    explicit frm_Principal(InstanceLock& lock, QWidget* parent = nullptr);
    ~frm_Principal() override;

    // What the load can do unseen, while the splash is still up: both databases, the version
    // record and the period window, in the hidden window. Nothing is shown: a failure is kept
    // for Form_Load to tell, and nothing is touched when the lock was not taken.
    void prepareLoad();
    // Caption, status panels, lock check, both databases, the version record and the period
    // window (what prepareLoad did not do yet). False when the program was refused (its
    // message shown, its ending asked for), in the order the steps run.
    bool Form_Load();

    QLabel* statusPanel() const { return m_panel1; }
    QMdiArea* workArea() const { return m_workArea; }
    frmSelPeriodo* periodWindow() const { return m_periodWindow; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (frm_Principal::*)();

    void buildMenus();
    void buildStatusBar();
    QMenu* addNamedMenu(QWidget* parent, const char* name, const QString& caption);
    QAction* addCommand(QMenu* menu, const char* name, const QString& caption, Handler handler);
    void addNamedSeparator(QMenu* menu, const char* name);
    // A command whose window is not part of the program yet stays greyed whatever the
    // period window asks.
    void enableCommand(QAction* command, bool enabled);
    QAction* findCommand(const char* name) const;
    QMenu* findMenu(const char* name) const;
    // Closes the databases and ends the program with the refusal status; false for Form_Load.
    bool endAsRefused();
    void showPeriodWindow();
    void unloadPeriodWindow();
    void hidePeriodWindowDuring(const std::function<void()>& work);
    void updateClock();

    void Form_Activate();
    // Ends the program for a natural person, at the first activation or the first show,
    // whichever comes first: once per run.
    void checkLegalPerson();
    void Form_Unload();
    void mCmp_Click();
    // After DALMOR.MDB was replaced, or its replacement failed (`failure`, shown over them):
    // the database and the period window back. False when the database cannot be opened
    // again: the program then ends refused.
    bool reopenAfterReplacement(const Failure* failure);
    void mBackup_Click();
    // The restore and the undo: `choose` gives the checked copy the user said Yes to, `replace`
    // puts it in the place of DALMOR.MDB, and `doneText` is told once the database and the
    // period window are back.
    void replaceDatabase(const std::function<RestoreChoice()>& choose,
                         const std::function<void(Database&)>& replace,
                         const std::function<QString()>& doneText);
    void mRestore_Click();
    void mUndo_Click();
    void m4_Click();
    void m11_Click();
    void mLstCptes_Click();
    void mLstItems_Click();
    void mListSummary_Click();
    void mListDifferences_Click();
    void m14_Click();
    void mTbl_Click();
    void mAyu2_Click();
    void mMesa_Click();
    void mAyu1_Click();

    InstanceLock& m_lock;
    // The program's one report engine: every report runs on it, one at a time.
    ReportEngine Listado;
    QMdiArea* m_workArea;
    QLabel* m_panel1 = nullptr;
    QLabel* m_fecha = nullptr;
    QLabel* m_hora = nullptr;
    QTimer* m_clockTimer;
    frmSelPeriodo* m_periodWindow = nullptr;
    QMdiSubWindow* m_periodFrame = nullptr;
    bool m_ended = false;
    bool m_personaControlada = false;
    bool m_loadPrepared = false;
    std::optional<Failure> m_loadFailure;
};

} // namespace sorteval
