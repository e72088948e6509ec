#include "entry/ui/frmObligados.h"

#include "app/Mensajes.h"
#include "app/SessionContext.h"
#include "data/clsDatos.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "data/Format.h"
#include "data/QueryModel.h"
#include "entry/Obligados.h"
#include "entry/ui/frmComisiones.h"
#include "entry/ui/KeyFilters.h"
#include "entry/ui/mdlRutinasUi.h"
#include "entry/ui/ModeMachine.h"
#include "entry/ui/Pintura1.h"
#include "filing/mdlValidaciones.h"
#include "platform/Clock.h"
#include "platform/ui/ControlCuit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

const QString CuitMask = QStringLiteral("##-########-#");

const QList<ColumnaPlanilla>& Columnas() {
    static const QList<ColumnaPlanilla> columnas{
        {QStringLiteral("CUIT"), Qt::AlignCenter, 20},
        {QStringLiteral("Apellido y Nombre o Denominación"), Qt::AlignLeft | Qt::AlignVCenter, 64},
        {QStringLiteral("Calle"), Qt::AlignLeft | Qt::AlignVCenter, 37},
        {QStringLiteral("N° de Puerta"), Qt::AlignCenter, 13},
        {QStringLiteral("Piso"), Qt::AlignCenter, 5},
        {QStringLiteral("Dpto/Oficina/Local"), Qt::AlignCenter, 19},
        {QStringLiteral("Sector"), Qt::AlignCenter, 7},
        {QStringLiteral("Torre"), Qt::AlignCenter, 6},
        {QStringLiteral("Manzana"), Qt::AlignCenter, 9},
        {QStringLiteral("Código Posta"), Qt::AlignCenter, 13},
        {QStringLiteral("Localidad"), Qt::AlignLeft | Qt::AlignVCenter, 41},
        {QStringLiteral("Partido"), Qt::AlignLeft | Qt::AlignVCenter, 59},
        {QStringLiteral("Provincia"), Qt::AlignCenter, 10},
    };
    return columnas;
}

constexpr int ColProvincia = 12;

void MuestroFallaDeCarga(const DbError& error) {
    MensajeError(QStringLiteral("Ocurrió el siguiente error ") + QString::number(error.number()) +
                 QStringLiteral(" - ") + error.description());
}

// Entering a field is the focus coming from another control of this window; a message box or
// a list's popup handing it back is no entering.
bool EntraAlCampo(const QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

frmObligados::frmObligados(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmObligados"));
    setWindowTitle(QStringLiteral("Carga manual de Sujetos Informados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    construyo();
    Form_Load();
}

frmObligados::~frmObligados() = default;

void frmObligados::construyo() {
    auto* activo = new QLabel(QStringLiteral(" Informante Activo "), this);
    activo->setObjectName(QStringLiteral("lblInformanteActivo"));
    lblInformante = new QLabel(this);
    lblInformante->setObjectName(QStringLiteral("lblInformante"));

    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    Planilla->setMinimumSize(900, 240);

    auto* izquierda = new QVBoxLayout;
    auto* informante = new QHBoxLayout;
    informante->addWidget(activo);
    informante->addWidget(lblInformante, 1);
    izquierda->addLayout(informante);
    izquierda->addWidget(Planilla, 1);
    construyoMarco();
    izquierda->addWidget(Frame1);

    auto* ventana = new QHBoxLayout(this);
    ventana->addLayout(izquierda, 1);
    construyoBotones();
    ventana->addWidget(findChild<Pintura1*>());
}

QLineEdit* frmObligados::agregoCampo(const QString& name, int maxLength) {
    auto* box = new QLineEdit(Frame1);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->installEventFilter(this);
    return box;
}

void frmObligados::construyoMarco() {
    Frame1 = new QGroupBox(QStringLiteral("Agente de Lotería"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    txtCuit = new ControlCuit(Frame1);
    txtCuit->setObjectName(QStringLiteral("txtCuit"));
    txtCuit->setToolTip(QStringLiteral("Completar con la CUIT del Informado"));
    connect(txtCuit, &ControlCuit::lostFocus, this, &frmObligados::txtCuit_LostFocus);

    txtApyn = agregoCampo(QStringLiteral("txtApyn"), 30);
    txtCalle = agregoCampo(QStringLiteral("txtCalle"), 30);
    txtNro = agregoCampo(QStringLiteral("txtNro"), 6);
    txtPiso = agregoCampo(QStringLiteral("txtPiso"), 5);
    txtDpto = agregoCampo(QStringLiteral("txtDpto"), 5);
    txtSector = agregoCampo(QStringLiteral("txtSector"), 5);
    txtTorre = agregoCampo(QStringLiteral("txtTorre"), 5);
    txtManzana = agregoCampo(QStringLiteral("txtManzana"), 5);
    txtCodPos = agregoCampo(QStringLiteral("txtCodPos"), 8);
    txtLocalidad = agregoCampo(QStringLiteral("txtLocalidad"), 30);
    txtPartido = agregoCampo(QStringLiteral("txtPartido"), 50);
    cmbProvincias = new QComboBox(Frame1);
    cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));

    for (QLineEdit* box : {static_cast<QLineEdit*>(txtCuit), txtCalle, txtNro, txtPiso, txtDpto,
                           txtSector, txtTorre, txtManzana, txtCodPos, txtLocalidad, txtPartido})
        InstaloSeleccionAlEntrar(box);

    // Label, field, and the row and column of the pair in the frame; the list order is the
    // focus order.
    struct Ubicacion {
        const char* etiqueta;
        QWidget* campo;
        int fila;
        int columna;
        int ancho;
    };
    const Ubicacion campos[] = {
        {"CUIT", txtCuit, 0, 0, 1},
        {"Apellido y Nombre o Denominación", txtApyn, 0, 2, 5},
        {"Calle", txtCalle, 1, 0, 3},
        {"Nº", txtNro, 1, 4, 1},
        {"Piso", txtPiso, 1, 6, 1},
        {"Ofic/Dpto/Local", txtDpto, 2, 0, 1},
        {"Sector", txtSector, 2, 2, 1},
        {"Torre", txtTorre, 2, 4, 1},
        {"Manzana", txtManzana, 2, 6, 1},
        {"Código Postal", txtCodPos, 3, 0, 1},
        {"Localidad", txtLocalidad, 3, 2, 5},
        {"Partido o Departamento", txtPartido, 4, 0, 3},
        {"Provincia", cmbProvincias, 4, 4, 3},
    };
    auto* rejilla = new QGridLayout(Frame1);
    QWidget* anterior = nullptr;
    for (const Ubicacion& u : campos) {
        auto* etiqueta = new QLabel(QString::fromUtf8(u.etiqueta), Frame1);
        etiqueta->setBuddy(u.campo);
        rejilla->addWidget(etiqueta, u.fila, u.columna);
        rejilla->addWidget(u.campo, u.fila, u.columna + 1, 1, u.ancho);
        if (anterior)
            setTabOrder(anterior, u.campo);
        anterior = u.campo;
    }
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnStretch(7, 1);
}

void frmObligados::construyoBotones() {
    auto* barra = new Pintura1(this);
    const std::pair<const char*, void (frmObligados::*)()> botones[] = {
        {"BtnAgregar", &frmObligados::BtnAgregar_Click},
        {"BtnModificar", &frmObligados::BtnModificar_Click},
        {"BtnEliminar", &frmObligados::BtnEliminar_Click},
        {"BtnTodos", &frmObligados::BtnTodos_Click},
        // The import window is not part of the program yet.
        {"btnImportar", nullptr},
        {"btnDetallar", &frmObligados::btnDetallar_Click},
        {"BtnSi", &frmObligados::BtnSi_Click},
        {"BtnNo", &frmObligados::BtnNo_Click},
        {"BtnSale", &frmObligados::BtnSale_Click},
    };
    QWidget* anterior = cmbProvincias;
    for (const auto& [nombre, handler] : botones) {
        QToolButton* boton = barra->agregoBotonEstandar(QLatin1String(nombre));
        // Taken by a click as a command button is, so the field being left runs its leaving
        // rules before the command.
        boton->setFocusPolicy(Qt::StrongFocus);
        if (handler)
            connect(boton, &QToolButton::clicked, this, handler);
        setTabOrder(anterior, boton);
        anterior = boton;
    }
}

void frmObligados::Form_Load() {
    MuestroEstado(1);
    AsignoIconos(this);
    const SessionContext& s = session();
    lblInformante->setText(Format(s.InformantCuit, CuitMask) + u' ' + s.InformantName.left(25) +
                           QStringLiteral(" - ") + QStringLiteral("Período: ") + s.PeriodYear);
    try {
        LlenoCombo(cmbProvincias, QStringLiteral("Select Format(Codigo, '00') As Nuro, "
                                                 "Ucase(Descripcion) As Deno From TblProvincias "
                                                 "Order By Codigo"));
    } catch (const DbError& error) {
        MuestroFallaDeCarga(error);
    }
    try {
        m_data1 = new QueryModel(LocalDatabase(), ConsultaObligados(), {}, this);
        m_data1->setObjectName(QStringLiteral("Data1"));
        Planilla->setModel(m_data1);
    } catch (const DbError& error) {
        MuestroFallaDeCarga(error);
    }
    m_modos = std::make_unique<ModeMachine>(
        this, ModeMachine::Hooks{[this] { return ConsultoFilas(); }, [this] { PongoTitulos(); },
                                 [this] { MuevoDatos(); }, [this] { return txtCuit; }});
    MuestroEstado(2);
    Frame1->setEnabled(false);
}

void frmObligados::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

void frmObligados::Form_Activate() {
    m_modos->VuelvoAConsulta();
}

void frmObligados::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void frmObligados::reject() {}

bool frmObligados::ConsultoFilas() {
    if (!m_data1)
        return false;
    try {
        m_data1->requery();
    } catch (const DbError& error) {
        MensajeError(errorText(error));
        return false;
    }
    return m_data1->hasRows();
}

void frmObligados::PongoTitulos() {
    if (m_data1)
        PreparoPlanilla(Planilla, m_data1, Columnas());
}

void frmObligados::MuevoDatos() {
    CuitElegida.clear();
    const QModelIndex actual = Planilla->currentIndex();
    if (!m_data1 || !m_data1->hasRows() || !actual.isValid())
        return;
    const int fila = actual.row();
    CuitElegida = m_data1->value(fila, 0).toString();
    txtCuit->setText(CuitElegida);
    QLineEdit* const campos[] = {txtApyn,   txtCalle,     txtNro,    txtPiso,
                                 txtDpto,   txtSector,    txtTorre,  txtManzana,
                                 txtCodPos, txtLocalidad, txtPartido};
    int columna = 1;
    for (QLineEdit* campo : campos)
        campo->setText(m_data1->value(fila, columna++).toString());
    SeleccionoCombo(cmbProvincias, Format(m_data1->value(fila, ColProvincia), QStringLiteral("00")),
                    2);
}

void frmObligados::BtnAgregar_Click() {
    m_modos->Agrego();
}

void frmObligados::BtnModificar_Click() {
    m_modos->Modifico();
}

void frmObligados::BtnEliminar_Click() {
    if (m_modos->ConfirmoEliminar(
            QStringLiteral("¿Confirma eliminar el comprobante seleccionado?"))) {
        try {
            EliminoObligado(CuitElegida);
        } catch (const DbError& error) {
            MensajeError(errorText(error));
        }
    }
    m_modos->VuelvoAConsulta();
}

void frmObligados::BtnTodos_Click() {
    if (m_modos->ConfirmoEliminarTodos(
            QStringLiteral("¿Confirma la eliminación de todos los comprobantes?"))) {
        try {
            EliminoObligados();
        } catch (const DbError& error) {
            MensajeError(errorText(error));
        }
    }
    m_modos->VuelvoAConsulta();
}

void frmObligados::btnDetallar_Click() {
    int alto = 0;
    int ancho = 0;
    int arriba = 0;
    int izquierda = 0;
    OcultoVentana(true, this, alto, ancho, arriba, izquierda);
    {
        frmComisiones detalle(this);
        detalle.pTitulo = QStringLiteral("Detalle de las Comisiones Abonadas");
        detalle.pNDOC = CuitElegida;
        detalle.Inicializo();
    }
    OcultoVentana(false, this, alto, ancho, arriba, izquierda);
    Form_Activate();
}

void frmObligados::BtnSi_Click() {
    if (!ValidoCampos())
        return;
    const std::int16_t operacion = m_modos->operacion();
    if (operacion != ModeMachine::Agregar && operacion != ModeMachine::Modificar)
        return;
    try {
        const ResultadoGrabacion resultado = operacion == ModeMachine::Agregar
                                                 ? AgregoObligado(DatosDelMarco())
                                                 : ModificoObligado(CuitElegida, DatosDelMarco());
        if (resultado != ResultadoGrabacion::Grabado) {
            MensajeError(mensajeDe(resultado));
            txtCuit->setFocus();
            return;
        }
    } catch (const DbError& error) {
        MensajeError(errorText(error));
    }
    m_modos->VuelvoAConsulta();
}

bool frmObligados::ValidoCampos() {
    const QString provincia = codigoDeProvincia();
    struct Paso {
        int codigo;
        QString valor;
        QWidget* foco;
        QString provincia;
    };
    const Paso pasos[] = {
        {CodigoCampo::CuitAgente, txtCuit->text(), txtCuit, {}},
        {CodigoCampo::Denominacion, txtApyn->text(), txtApyn, {}},
        {CodigoCampo::Calle, txtCalle->text(), txtCalle, {}},
        {CodigoCampo::NroPuerta, txtNro->text(), txtNro, {}},
        {CodigoCampo::Piso, txtPiso->text(), txtPiso, {}},
        {CodigoCampo::Dpto, txtDpto->text(), txtDpto, {}},
        {CodigoCampo::Provincia, provincia, cmbProvincias, {}},
        {CodigoCampo::CodigoPostal, txtCodPos->text(), txtCodPos, provincia},
        {CodigoCampo::Localidad, txtLocalidad->text(), txtLocalidad, provincia},
        {CodigoCampo::Partido, txtPartido->text(), txtPartido, provincia},
    };
    for (const Paso& paso : pasos) {
        QString mensaje;
        if (!ValidoCampo(paso.codigo, paso.valor, mensaje, 0, QStringLiteral("1"),
                         paso.provincia)) {
            MensajeError(mensaje);
            paso.foco->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

Obligado frmObligados::DatosDelMarco() const {
    return {txtCuit->text(),    txtApyn->text(),   txtCalle->text(),     txtNro->text(),
            txtPiso->text(),    txtDpto->text(),   txtSector->text(),    txtTorre->text(),
            txtManzana->text(), txtCodPos->text(), txtLocalidad->text(), txtPartido->text(),
            codigoDeProvincia()};
}

void frmObligados::BtnNo_Click() {
    m_modos->VuelvoAConsulta();
}

void frmObligados::BtnSale_Click() {
    accept();
}

bool frmObligados::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtApyn && EntraAlCampo(event))
        txtApyn_GotFocus();
    if (leavesTheField(event)) {
        for (QLineEdit* box : {txtApyn, txtCalle, txtLocalidad, txtPartido}) {
            if (watched == box)
                PasoAMayusculas(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmObligados::txtApyn_GotFocus() {
    txtApyn->setText(Datos().getInformados(txtCuit->text()));
    // Deferred: a mouse click that brought the focus places the caret afterwards.
    QTimer::singleShot(0, txtApyn, [this] {
        if (txtApyn->hasFocus())
            SeleccionoTexto(txtApyn);
    });
}

void frmObligados::txtCuit_LostFocus() {
    if (!txtCuit->text().isEmpty() && txtApyn->text().isEmpty())
        txtApyn->setText(Datos().getInformados(txtCuit->text()));
}

void frmObligados::PasoAMayusculas(QLineEdit* box) {
    if (!box->text().isEmpty())
        box->setText(regionalLocale().toUpper(box->text()));
}

QString frmObligados::codigoDeProvincia() const {
    return cmbProvincias->currentText().left(2);
}

} // namespace sorteval
