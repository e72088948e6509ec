/*
 * Runs the main window: it loads the databases, offers the commands and takes the program to its
 * end. Loading goes through prepareLoad, which keeps a failure silent, and Form_Load, which tells
 * it and finishes the set-up. The period window reads the local database, so commands hide it
 * while they work, and those that replace the database file destroy it first and build it again if
 * the program goes on. Menu items are found by object name when the period window switches them.
 * m_ended marks that an ending is under way, so that a close does not start a second one.
 */
#include "app/ui/frm_Principal.h"

#include "app/Maintenance.h"
#include "app/MainWindowRules.h"
#include "app/ui/CentroYMuestro.h"
#include "app/ui/FrmSalida.h"
#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "entry/ui/frmObligados.h"
#include "filing/CommissionSummary.h"
#include "filing/ui/DifferencesCommand.h"
#include "filing/ui/GenerationCommand.h"
#include "import/ui/FrmImportacion.h"
#include "periods/ui/frmSelPeriodo.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/imgIconos.h"
#include "reports/ui/frmTablas.h"
#include "reports/ui/ShowListing.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/ProgramEnd.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

namespace sorteval {

namespace {

// Used both as the window's own help topic and by the Contenido command.
constexpr int ContentsTopic = 3;

} // namespace

frm_Principal::frm_Principal(InstanceLock& lock, QWidget* parent)
    : QMainWindow(parent)
    , m_lock(lock)
    , m_workArea(new QMdiArea(this))
    , m_clockTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frm_Principal"));
    // The engine is handed over by pointer while the window keeps ownership; the destructor
    // withdraws it.
    installReportEngine(&Listado);
    setWindowIcon(imgIconos().find(QStringLiteral("Logo")).value_or(QIcon()));
    m_workArea->setObjectName(QStringLiteral("AreaDeTrabajo"));
    setCentralWidget(m_workArea);
    buildMenus();
    buildStatusBar();
    setHelpTopic(this, ContentsTopic);
    connect(m_clockTimer, &QTimer::timeout, this, &frm_Principal::updateClock);
    // The panel shows only minutes, but a tick each second keeps it about a second behind the
    // clock at worst.
    m_clockTimer->start(1000);
}

// Listado dies with this window, so the pointer given out in the constructor is taken back before
// the member is destroyed.
frm_Principal::~frm_Principal() {
    installReportEngine(nullptr);
}

// The object names are working keys, not labels: showPeriodWindow looks up "m1", "m11" and "m13"
// and uses the result without a null test, so renaming one of them here means changing it there
// too.
void frm_Principal::buildMenus() {
    QMenu* m0 = addNamedMenu(menuBar(), "m0", QStringLiteral("&Archivo"));
    QMenu* mMnt = addNamedMenu(m0, "mMnt", QStringLiteral("Mantenimiento"));
    addCommand(mMnt, "mCmp", QStringLiteral("Compactar base de datos"), &frm_Principal::mCmp_Click);
    addCommand(mMnt, "mCopia", QStringLiteral("Copia de seguridad…"), &frm_Principal::mBackup_Click)
        ->setIcon(imgIconos().find(QStringLiteral("backup")).value_or(QIcon()));
    addCommand(mMnt, "mRestaurar", QStringLiteral("Restaurar copia…"),
               &frm_Principal::mRestore_Click)
        ->setIcon(imgIconos().find(QStringLiteral("restore")).value_or(QIcon()));
    QAction* undo =
        addCommand(mMnt, "mDeshacer", undoCommandText(std::nullopt), &frm_Principal::mUndo_Click);
    // The step to undo is named when the menu opens, which is the only way to the item: any
    // command may have kept a copy since, and the start reads none of them.
    connect(mMnt, &QMenu::aboutToShow, this, [undo] {
        const std::optional<UndoCopy> last = lastUndoCopy(session().AppFolder);
        undo->setText(undoCommandText(last));
        undo->setEnabled(last.has_value());
    });
    addNamedSeparator(m0, "mSep1");
    addCommand(m0, "m4", QStringLiteral("Salir"), &frm_Principal::m4_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* m1 = addNamedMenu(menuBar(), "m1", QStringLiteral("&Detalle"));
    addCommand(m1, "m11", QStringLiteral("Sujetos Informados"), &frm_Principal::m11_Click);
    addNamedSeparator(m1, "sep1");
    QMenu* m13 = addNamedMenu(m1, "m13", QStringLiteral("Listar información ingresada"));
    addCommand(m13, "mLstCptes", QStringLiteral("Sujetos Informados"),
               &frm_Principal::mLstCptes_Click);
    addCommand(m13, "mLstItems", QStringLiteral("Comisiones abonadas"),
               &frm_Principal::mLstItems_Click);
    addCommand(m13, "mLstResumen", QStringLiteral("Resumen por mes y juego"),
               &frm_Principal::mListSummary_Click);
    addCommand(m13, "mLstDiferencias", QStringLiteral("Diferencias con la última presentación"),
               &frm_Principal::mListDifferences_Click);
    addCommand(m13, "mLstFull", QStringLiteral("Completo"), nullptr)->setVisible(false);
    addCommand(m1, "mTbl", QStringLiteral("Listar las Tablas del sistema"),
               &frm_Principal::mTbl_Click);
    addNamedSeparator(m1, "sep2");
    addCommand(m1, "m14", QStringLiteral("Generar presentación"), &frm_Principal::m14_Click);

    QMenu* mAyuda = addNamedMenu(menuBar(), "mAyuda", QStringLiteral("Ay&uda"));
    addCommand(mAyuda, "mAyu2", QStringLiteral("Contenido"), &frm_Principal::mAyu2_Click);
    addNamedSeparator(mAyuda, "sAyu");
    addCommand(mAyuda, "mMesa", QStringLiteral("Mesa de ayuda"), &frm_Principal::mMesa_Click);
    addNamedSeparator(mAyuda, "sAyu2");
    addCommand(mAyuda, "mAyu1", QStringLiteral("Acerca de DALMOR"), &frm_Principal::mAyu1_Click);
}

// `parent` must be the menu bar or a menu, because whatever is not a QMenuBar is cast to QMenu
// unchecked. The menu and its action share one name; findMenu and findCommand still tell them
// apart, since each searches for its own type.
QMenu* frm_Principal::addNamedMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QMenu(caption, parent);
    created->setObjectName(QLatin1String(name));
    created->menuAction()->setObjectName(QLatin1String(name));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(created);
    else
        static_cast<QMenu*>(parent)->addMenu(created);
    return created;
}

QAction* frm_Principal::addCommand(QMenu* menu, const char* name, const QString& caption,
                                   Handler handler) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    else
        item->setEnabled(false);
    // Records whether the command has a handler, for enableCommand to consult later. An item added
    // with a null handler stays grey even when enableCommand is asked to turn it on, because true
    // && false gives false.
    item->setProperty("available", handler != nullptr);
    return item;
}

void frm_Principal::addNamedSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void frm_Principal::enableCommand(QAction* command, bool enabled) {
    command->setEnabled(enabled && command->property("available").toBool());
}

QAction* frm_Principal::findCommand(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

QMenu* frm_Principal::findMenu(const char* name) const {
    return findChild<QMenu*>(QLatin1String(name));
}

void frm_Principal::buildStatusBar() {
    QStatusBar* estado = statusBar();
    estado->setObjectName(QStringLiteral("Estado"));
    estado->setSizeGripEnabled(false);
    m_panel1 = new QLabel(estado);
    m_panel1->setObjectName(QStringLiteral("Texto"));
    // Ignored keeps a long text from imposing its width on the status bar and so on the window;
    // the stretch factors alone set the panel's share.
    m_panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_fecha = new QLabel(estado);
    m_fecha->setObjectName(QStringLiteral("Fecha"));
    m_fecha->setAlignment(Qt::AlignCenter);
    m_hora = new QLabel(estado);
    m_hora->setObjectName(QStringLiteral("Hora"));
    m_hora->setAlignment(Qt::AlignCenter);
    for (QLabel* panel : {m_panel1, m_fecha, m_hora}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    // Panel 1 takes eight tenths of the width, date and time one tenth each.
    estado->addWidget(m_panel1, 8);
    estado->addWidget(m_fecha, 1);
    estado->addWidget(m_hora, 1);
    // Fills date and time at once; the timer's first tick comes only a second after it starts.
    updateClock();
}

void frm_Principal::updateClock() {
    const QDateTime now = clock().now();
    m_fecha->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(now.toString(QStringLiteral("HH:mm")));
}

// Runs its steps once at most, whether called behind the splash or from Form_Load: exchange
// returns the old flag and sets it in the same move. Without the lock it returns before opening a
// database, and Form_Load reports that case itself.
void frm_Principal::prepareLoad() {
    if (std::exchange(m_loadPrepared, true) || !m_lock.isHeld())
        return;
    m_loadFailure = caught([this] {
        // The order matters: the version is recorded in the local database and the period window
        // reads from it, so both need the databases open. A failure leaves the remaining steps
        // undone and is kept in m_loadFailure.
        openSystemDatabases();
        recordVersion(LocalDatabase());
        MuestroEstado(2);
        // Its grid reads Cabecera as it is built.
        showPeriodWindow();
    });
}

// Turns the outcome of the load into what the user sees. The lock comes first, as nothing was
// loaded without it; then a kept failure is shown. Either one ends in endAsRefused, whose false is
// passed on to the caller.
bool frm_Principal::Form_Load() {
    setWindowTitle(QStringLiteral("Sorteval ") + VersionLabel());
    if (!m_lock.isHeld()) {
        showUnavailableDatabase(m_lock);
        return endAsRefused();
    }
    // Does nothing if the load already ran behind the splash; otherwise the whole load happens
    // here.
    prepareLoad();
    if (m_loadFailure) {
        showFailure(*m_loadFailure);
        return endAsRefused();
    }
    // The report engine is pointed at the local database file only after the load has succeeded,
    // so a refused start never gets this far.
    Listado.setDataFile(0, session().AppFolder + LocalDatabaseFile);
    Listado.setConnectText(config().connectText());
    Listado.setReportPassword(config().databasePassword());
    return true;
}

bool frm_Principal::endAsRefused() {
    closeSystemDatabases();
    // Set before endProgram, so that a close of this window during the ending is accepted without
    // the closing window.
    m_ended = true;
    endProgram(RefusedExitStatus);
    return false;
}

void frm_Principal::showPeriodWindow() {
    // These callbacks let the period window switch menus without knowing this class. Whole menus
    // are switched through their menuAction, while the single command goes through enableCommand,
    // which respects a missing handler.
    PeriodMenus menus{
        [this](bool on) { findMenu("m1")->menuAction()->setEnabled(on); },
        [this](bool on) { enableCommand(findCommand("m11"), on); },
        [this](bool on) { findMenu("m13")->menuAction()->setEnabled(on); },
    };
    m_periodWindow = new frmSelPeriodo(std::move(menus));
    // The frame becomes the widget's parent. That is how CentroYMuestro finds the frame from the
    // widget, and why deleting the frame in unloadPeriodWindow deletes both.
    m_periodFrame = m_workArea->addSubWindow(m_periodWindow, Qt::SubWindow | Qt::WindowTitleHint |
                                                                 Qt::CustomizeWindowHint);
    m_periodFrame->setObjectName(QStringLiteral("frmSelPeriodoMarco"));
    CentroYMuestro(m_periodWindow);
}

// Clears the work area while `work` runs its dialogs. The work is called directly, so lambdas
// passed here may capture the caller's locals by reference.
void frm_Principal::hidePeriodWindowDuring(const std::function<void()>& work) {
    if (m_periodFrame)
        m_periodFrame->hide();
    work();
    // Tested again because the window may have been unloaded during the work; the pointer is then
    // null and there is nothing to bring back.
    if (m_periodFrame)
        m_periodFrame->show();
}

bool frm_Principal::event(QEvent* event) {
    // The base class handles the event first, so the check below, which may open a message and end
    // the program, runs on a window that already knows it is active.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frm_Principal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A desktop without a window manager, or a kiosk, may never activate the window: the
    // check also runs once it is on screen, after the show has finished.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &frm_Principal::checkLegalPerson);
}

void frm_Principal::Form_Activate() {
    checkLegalPerson();
}

void frm_Principal::checkLegalPerson() {
    if (m_personaControlada || m_ended)
        return;
    // Set before the message is shown: closing that message can activate this window again, and
    // the check queued by showEvent may still be waiting. Either would otherwise repeat the
    // refusal.
    m_personaControlada = true;
    if (const std::optional<Failure> refusal = naturalPersonRefusal()) {
        showFailure(*refusal);
        endAsRefused();
    }
}

void frm_Principal::closeEvent(QCloseEvent* event) {
    if (!m_ended) {
        // Set before Form_Unload, which runs an event loop of its own for the closing window. A
        // second close arriving meanwhile skips this branch and is simply accepted.
        m_ended = true;
        Form_Unload();
    }
    event->accept();
}

void frm_Principal::unloadPeriodWindow() {
    if (m_periodFrame) {
        m_periodFrame->close();
        // Deleted at once rather than through deleteLater, because callers go on to replace the
        // database file that the window's grid reads. With both pointers reset, a second call does
        // nothing and hidePeriodWindowDuring has no frame to handle.
        delete m_periodFrame;
        m_periodFrame = nullptr;
        m_periodWindow = nullptr;
    }
}

// exec returns only when FrmSalida closes itself. The request to end the program comes from its
// Sale, not from here.
void frm_Principal::Form_Unload() {
    unloadPeriodWindow();
    FrmSalida salida(this);
    salida.exec();
}

// Goes from emptying the work tables through the confirmation to the compaction. Success ends the
// program, while a failure reopens the database and leaves the user in the main window.
void frm_Principal::mCmp_Click() {
    // Comes before the question, so answering No still leaves the work tables emptied. If the
    // emptying fails, the question is not asked.
    if (!guarded([] { emptyWorkTables(LocalDatabase()); }))
        return;
    bool confirmed = false;
    hidePeriodWindowDuring([&confirmed] { confirmed = confirmCompaction(); });
    if (!confirmed)
        return;
    // Its grid reads LocalDatabase, which must be closed before the file is compacted.
    unloadPeriodWindow();
    if (const std::optional<Failure> failure = caught([this] { compactLocalDatabase(m_lock); })) {
        // The database and period window were already let go, so they are brought back before the
        // failure is told.
        reopenAfterReplacement(&*failure);
        return;
    }
    // The next start opens the compacted file; no closing window on the way out.
    m_ended = true;
    endProgram(0);
}

// Tries the reopening before showing a message. When both the replacement and the reopening fail,
// the user reads the replacement's failure first, then the reopening's, and the program ends
// refused.
bool frm_Principal::reopenAfterReplacement(const Failure* failure) {
    const std::optional<Failure> reopening = caught([this] {
        reopenLocalDatabase();
        MuestroEstado(2);
        showPeriodWindow();
    });
    if (failure)
        showFailure(*failure);
    if (reopening) {
        showFailure(*reopening);
        endAsRefused();
        return false;
    }
    return true;
}

void frm_Principal::mBackup_Click() {
    hidePeriodWindowDuring([] {
        // There are three outcomes: a failure is shown, a path is confirmed, and with neither the
        // command ends without a message.
        const BackupOutcome outcome = backUpLocalDatabase();
        if (outcome.failure)
            showFailure(*outcome.failure);
        else if (!outcome.path.isEmpty())
            MensajeInformacion(backupMadeText(outcome.path), QStringLiteral("I"));
    });
}

// Shared path of restore and undo: choose a copy, unload the period window, replace the file,
// reopen, report. The callbacks run before this returns, so they may hold references to the
// caller's locals.
void frm_Principal::replaceDatabase(const std::function<RestoreChoice()>& choose,
                                    const std::function<void(Database&)>& replace,
                                    const std::function<QString()>& doneText) {
    // Declared outside the lambda so that the open copy outlives the choosing and reaches
    // `replace`. It stays empty when no copy was chosen, and then nothing has been touched yet.
    std::optional<Database> backup;
    hidePeriodWindowDuring([&backup, &choose] {
        RestoreChoice choice = choose();
        if (choice.refusal)
            showFailure(*choice.refusal);
        backup = std::move(choice.backup);
    });
    if (!backup)
        return;
    // Its grid reads LocalDatabase, which must be closed before the file is replaced.
    unloadPeriodWindow();
    if (const std::optional<Failure> failure = caught([&] { replace(*backup); })) {
        reopenAfterReplacement(&*failure);
        return;
    }
    // The copy is let go before the database is reopened and the user told. `doneText` therefore
    // cannot rely on it.
    backup.reset();
    // The success message is given only if the reopening worked; otherwise reopenAfterReplacement
    // has already shown the failure and asked for the ending.
    if (reopenAfterReplacement(nullptr))
        MensajeInformacion(doneText(), QStringLiteral("I"));
}

void frm_Principal::mRestore_Click() {
    // Kept apart because the chosen backup is moved into replaceDatabase and destroyed there
    // before the closing message needs its path.
    QString path;
    replaceDatabase(
        [&path] {
            RestoreChoice choice = chooseBackupToRestore();
            if (choice.backup)
                path = choice.backup->path();
            return choice;
        },
        [this](Database& backup) { restoreBackup(m_lock, backup); },
        [&path] { return restoreFinishedText(path); });
}

void frm_Principal::mUndo_Click() {
    // Looked up afresh instead of reusing what the menu found when it opened. The same `kept` then
    // serves the question, the replacement and the final text, so all three speak of one copy.
    const std::optional<UndoCopy> kept = lastUndoCopy(session().AppFolder);
    if (!kept)
        return;
    replaceDatabase([&kept] { return chooseUndo(*kept); },
                    [this, &kept](Database& copy) { undoLastStep(m_lock, copy, *kept); },
                    [&kept] { return undoFinishedText(*kept); });
}

void frm_Principal::m11_Click() {
    hidePeriodWindowDuring([this] {
        frmObligados ventana(this);
        // The import window is passed as a function for the dialog to call; m14_Click hands the
        // same one to the generation.
        ventana.setImportOpener(openImportWindow);
        ventana.exec();
    });
}

void frm_Principal::mLstCptes_Click() {
    hidePeriodWindowDuring([this] { showListing(ListingKind::SujetosInformados, this); });
}

void frm_Principal::mLstItems_Click() {
    hidePeriodWindowDuring([this] { showListing(ListingKind::Comisiones, this); });
}

void frm_Principal::mListSummary_Click() {
    hidePeriodWindowDuring(
        [this] { showListing(ListingKind::ResumenPorMesYJuego, buildSummaryTable, this); });
}

void frm_Principal::mListDifferences_Click() {
    hidePeriodWindowDuring([this] { runDifferencesCommand(this); });
}

void frm_Principal::m14_Click() {
    hidePeriodWindowDuring([this] { runGenerationCommand(this, openImportWindow); });
}

void frm_Principal::mTbl_Click() {
    hidePeriodWindowDuring([this] {
        frmTablas ventana(this);
        ventana.Titulo = QStringLiteral("Consulta de las tablas del sistema");
        // `ventana` is local and is destroyed as soon as Inicializo returns, so the title has to
        // be set before this call.
        ventana.Inicializo();
    });
}

void frm_Principal::m4_Click() {
    // Goes through closeEvent, so Salir and the window's own close button end the program in the
    // same way.
    close();
}

void frm_Principal::mAyu2_Click() {
    showHelpTopic(ContentsTopic, this);
}

void frm_Principal::mMesa_Click() {
    hidePeriodWindowDuring([] {
        interaction().message(MessageIcon::None, QStringLiteral("Mesa de Ayuda de DALMOR"),
                              helpDeskText(), MessageButtons::Ok);
    });
}

void frm_Principal::mAyu1_Click() {
    // The date shown is the executable file's modification time, not a value built into the
    // program, so anything that rewrites that time changes what the user reads.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    hidePeriodWindowDuring([&built] {
        interaction().message(MessageIcon::None, QStringLiteral("Acerca de DALMOR"),
                              aboutText(built), MessageButtons::Ok);
    });
}

} // namespace sorteval
