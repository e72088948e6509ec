#include "app/ui/frm_Principal.h"

#include "app/Maintenance.h"
#include "app/Principal.h"
#include "app/ui/CentroYMuestro.h"
#include "app/ui/FrmSalida.h"
#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "entry/ui/frmObligados.h"
#include "filing/ResumenComisiones.h"
#include "filing/ui/MuestroGeneracion.h"
#include "import/ui/FrmImportacion.h"
#include "periods/ui/frmSelPeriodo.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/imgIconos.h"
#include "reports/ui/frmTablas.h"
#include "reports/ui/MuestroListado.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/Guard.h"
#include "session/Mensajes.h"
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

constexpr int ContentsTopic = 3;

} // namespace

frm_Principal::frm_Principal(InstanceLock& lock, QWidget* parent)
    : QMainWindow(parent)
    , m_lock(lock)
    , m_workArea(new QMdiArea(this))
    , m_clockTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frm_Principal"));
    installListado(&Listado);
    setWindowIcon(imgIconos().find(QStringLiteral("Logo")).value_or(QIcon()));
    m_workArea->setObjectName(QStringLiteral("AreaDeTrabajo"));
    setCentralWidget(m_workArea);
    ArmoMenus();
    ArmoBarraDeEstado();
    setHelpTopic(this, ContentsTopic);
    connect(m_clockTimer, &QTimer::timeout, this, &frm_Principal::ActualizoReloj);
    m_clockTimer->start(1000);
}

frm_Principal::~frm_Principal() {
    installListado(nullptr);
}

void frm_Principal::ArmoMenus() {
    QMenu* m0 = AgregoMenu(menuBar(), "m0", QStringLiteral("&Archivo"));
    QMenu* mMnt = AgregoMenu(m0, "mMnt", QStringLiteral("Mantenimiento"));
    AgregoComando(mMnt, "mCmp", QStringLiteral("Compactar base de datos"),
                  &frm_Principal::mCmp_Click);
    AgregoComando(mMnt, "mCopia", QStringLiteral("Copia de seguridad…"),
                  &frm_Principal::mCopia_Click)
        ->setIcon(imgIconos().find(QStringLiteral("backup")).value_or(QIcon()));
    AgregoComando(mMnt, "mRestaurar", QStringLiteral("Restaurar copia…"),
                  &frm_Principal::mRestaurar_Click)
        ->setIcon(imgIconos().find(QStringLiteral("restore")).value_or(QIcon()));
    AgregoSeparador(m0, "mSep1");
    AgregoComando(m0, "m4", QStringLiteral("Salir"), &frm_Principal::m4_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* m1 = AgregoMenu(menuBar(), "m1", QStringLiteral("&Detalle"));
    AgregoComando(m1, "m11", QStringLiteral("Sujetos Informados"), &frm_Principal::m11_Click);
    AgregoSeparador(m1, "sep1");
    QMenu* m13 = AgregoMenu(m1, "m13", QStringLiteral("Listar información ingresada"));
    AgregoComando(m13, "mLstCptes", QStringLiteral("Sujetos Informados"),
                  &frm_Principal::mLstCptes_Click);
    AgregoComando(m13, "mLstItems", QStringLiteral("Comisiones abonadas"),
                  &frm_Principal::mLstItems_Click);
    AgregoComando(m13, "mLstResumen", QStringLiteral("Resumen por mes y juego"),
                  &frm_Principal::mLstResumen_Click);
    AgregoComando(m13, "mLstFull", QStringLiteral("Completo"), nullptr)->setVisible(false);
    AgregoComando(m1, "mTbl", QStringLiteral("Listar las Tablas del sistema"),
                  &frm_Principal::mTbl_Click);
    AgregoSeparador(m1, "sep2");
    AgregoComando(m1, "m14", QStringLiteral("Generar presentación"), &frm_Principal::m14_Click);

    QMenu* mAyuda = AgregoMenu(menuBar(), "mAyuda", QStringLiteral("Ay&uda"));
    AgregoComando(mAyuda, "mAyu2", QStringLiteral("Contenido"), &frm_Principal::mAyu2_Click);
    AgregoSeparador(mAyuda, "sAyu");
    AgregoComando(mAyuda, "mMesa", QStringLiteral("Mesa de ayuda"), &frm_Principal::mMesa_Click);
    AgregoSeparador(mAyuda, "sAyu2");
    AgregoComando(mAyuda, "mAyu1", QStringLiteral("Acerca de DALMOR"), &frm_Principal::mAyu1_Click);
}

QMenu* frm_Principal::AgregoMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* created = new QMenu(caption, parent);
    created->setObjectName(QLatin1String(name));
    created->menuAction()->setObjectName(QLatin1String(name));
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(created);
    else
        static_cast<QMenu*>(parent)->addMenu(created);
    return created;
}

QAction* frm_Principal::AgregoComando(QMenu* menu, const char* name, const QString& caption,
                                      Handler handler) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    else
        item->setEnabled(false);
    item->setProperty("available", handler != nullptr);
    return item;
}

void frm_Principal::AgregoSeparador(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void frm_Principal::HabilitoComando(QAction* command, bool enabled) {
    command->setEnabled(enabled && command->property("available").toBool());
}

QAction* frm_Principal::BuscoComando(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

QMenu* frm_Principal::BuscoMenu(const char* name) const {
    return findChild<QMenu*>(QLatin1String(name));
}

void frm_Principal::ArmoBarraDeEstado() {
    QStatusBar* estado = statusBar();
    estado->setObjectName(QStringLiteral("Estado"));
    estado->setSizeGripEnabled(false);
    m_panel1 = new QLabel(estado);
    m_panel1->setObjectName(QStringLiteral("Texto"));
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
    ActualizoReloj();
}

void frm_Principal::ActualizoReloj() {
    const QDateTime now = clock().now();
    m_fecha->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(now.toString(QStringLiteral("HH:mm")));
}

bool frm_Principal::Form_Load() {
    setWindowTitle(QStringLiteral("Sorteval ") + VersionLabel());
    if (!m_lock.isHeld()) {
        interaction().message(MessageIcon::Critical, UnavailableDatabaseTitle,
                              unavailableDatabase(m_lock).text(), MessageButtons::Ok);
        return TerminoRechazado();
    }
    const bool loaded = guarded([this] {
        AbroBasesDelSistema();
        GraboVersion(LocalDatabase());
        MuestroEstado(2);
        // Its grid reads Cabecera as it is built.
        MuestroVentanaDePeriodos();
    });
    if (!loaded)
        return TerminoRechazado();
    Listado.setDataFile(0, session().AppFolder + LocalDatabaseFile);
    Listado.setConnectText(config().connectText());
    Listado.setReportPassword(config().databasePassword());
    return true;
}

bool frm_Principal::TerminoRechazado() {
    CierroBasesDelSistema();
    m_ended = true;
    TerminoPrograma(RefusedExitStatus);
    return false;
}

void frm_Principal::MuestroVentanaDePeriodos() {
    PeriodMenus menus{
        [this](bool on) { BuscoMenu("m1")->menuAction()->setEnabled(on); },
        [this](bool on) { HabilitoComando(BuscoComando("m11"), on); },
        [this](bool on) { BuscoMenu("m13")->menuAction()->setEnabled(on); },
    };
    m_periodWindow = new frmSelPeriodo(std::move(menus));
    m_periodFrame = m_workArea->addSubWindow(m_periodWindow, Qt::SubWindow | Qt::WindowTitleHint |
                                                                 Qt::CustomizeWindowHint);
    m_periodFrame->setObjectName(QStringLiteral("frmSelPeriodoMarco"));
    CentroYMuestro(m_periodWindow);
}

void frm_Principal::OcultoPeriodosDurante(const std::function<void()>& work) {
    if (m_periodFrame)
        m_periodFrame->hide();
    work();
    if (m_periodFrame)
        m_periodFrame->show();
}

bool frm_Principal::event(QEvent* event) {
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
        QTimer::singleShot(0, this, &frm_Principal::ControloPersonaJuridica);
}

void frm_Principal::Form_Activate() {
    ControloPersonaJuridica();
}

void frm_Principal::ControloPersonaJuridica() {
    if (m_personaControlada || m_ended)
        return;
    m_personaControlada = true;
    if (const std::optional<Failure> refusal = naturalPersonRefusal()) {
        showFailure(*refusal);
        TerminoRechazado();
    }
}

void frm_Principal::closeEvent(QCloseEvent* event) {
    if (!m_ended) {
        m_ended = true;
        Form_Unload();
    }
    event->accept();
}

void frm_Principal::DescargoVentanaDePeriodos() {
    if (m_periodFrame) {
        m_periodFrame->close();
        delete m_periodFrame;
        m_periodFrame = nullptr;
        m_periodWindow = nullptr;
    }
}

void frm_Principal::Form_Unload() {
    DescargoVentanaDePeriodos();
    FrmSalida salida(this);
    salida.exec();
}

void frm_Principal::mCmp_Click() {
    if (!guarded([] { emptyWorkTables(LocalDatabase()); }))
        return;
    bool confirmed = false;
    OcultoPeriodosDurante([&confirmed] { confirmed = confirmCompaction(); });
    if (!confirmed)
        return;
    // Its grid reads LocalDatabase, which must be closed before the file is compacted.
    DescargoVentanaDePeriodos();
    if (const std::optional<Failure> failure = caught([this] { compactLocalDatabase(m_lock); })) {
        ReabroTrasLaFalla(&*failure);
        return;
    }
    // The next start opens the compacted file; no closing window on the way out.
    m_ended = true;
    TerminoPrograma(0);
}

bool frm_Principal::ReabroTrasLaFalla(const Failure* failure) {
    const std::optional<Failure> reopening = caught([this] {
        reopenLocalDatabase();
        MuestroEstado(2);
        MuestroVentanaDePeriodos();
    });
    if (failure)
        showFailure(*failure);
    if (reopening) {
        showFailure(*reopening);
        TerminoRechazado();
        return false;
    }
    return true;
}

void frm_Principal::mCopia_Click() {
    OcultoPeriodosDurante([] {
        const BackupOutcome outcome = backUpLocalDatabase();
        if (outcome.failure)
            showFailure(*outcome.failure);
        else if (!outcome.path.isEmpty())
            MensajeInformacion(backupMadeText(outcome.path), QStringLiteral("I"));
    });
}

void frm_Principal::mRestaurar_Click() {
    std::optional<Database> backup;
    OcultoPeriodosDurante([&backup] {
        RestoreChoice choice = chooseBackupToRestore();
        if (choice.refusal)
            showFailure(*choice.refusal);
        backup = std::move(choice.backup);
    });
    if (!backup)
        return;
    // Its grid reads LocalDatabase, which must be closed before the file is replaced.
    DescargoVentanaDePeriodos();
    if (const std::optional<Failure> failure =
            caught([this, &backup] { restoreBackup(m_lock, *backup); })) {
        ReabroTrasLaFalla(&*failure);
        return;
    }
    const QString path = backup->path();
    backup.reset();
    if (ReabroTrasLaFalla(nullptr))
        MensajeInformacion(restoreFinishedText(path), QStringLiteral("I"));
}

void frm_Principal::m11_Click() {
    OcultoPeriodosDurante([this] {
        frmObligados ventana(this);
        ventana.PongoImportacion(AbroImportacion);
        ventana.exec();
    });
}

void frm_Principal::mLstCptes_Click() {
    OcultoPeriodosDurante([this] { MuestroListado(TipoListado::SujetosInformados, this); });
}

void frm_Principal::mLstItems_Click() {
    OcultoPeriodosDurante([this] { MuestroListado(TipoListado::Comisiones, this); });
}

void frm_Principal::mLstResumen_Click() {
    OcultoPeriodosDurante(
        [this] { MuestroListado(TipoListado::ResumenPorMesYJuego, ArmoTablaDeResumen, this); });
}

void frm_Principal::m14_Click() {
    OcultoPeriodosDurante([this] { MuestroGeneracion(this, AbroImportacion); });
}

void frm_Principal::mTbl_Click() {
    OcultoPeriodosDurante([this] {
        frmTablas ventana(this);
        ventana.Titulo = QStringLiteral("Consulta de las tablas del sistema");
        ventana.Inicializo();
    });
}

void frm_Principal::m4_Click() {
    close();
}

void frm_Principal::mAyu2_Click() {
    showHelpTopic(ContentsTopic, this);
}

void frm_Principal::mMesa_Click() {
    OcultoPeriodosDurante([] {
        interaction().message(MessageIcon::None, QStringLiteral("Mesa de Ayuda de DALMOR"),
                              textoMesaDeAyuda(), MessageButtons::Ok);
    });
}

void frm_Principal::mAyu1_Click() {
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    OcultoPeriodosDurante([&built] {
        interaction().message(MessageIcon::None, QStringLiteral("Acerca de DALMOR"),
                              textoAcercaDe(built), MessageButtons::Ok);
    });
}

} // namespace sorteval
