#include "entry/ui/frmComisiones.h"

#include "app/Mensajes.h"
#include "app/SessionContext.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "data/Format.h"
#include "data/QueryModel.h"
#include "entry/Comisiones.h"
#include "entry/mdlRutinas.h"
#include "entry/ui/KeyFilters.h"
#include "entry/ui/mdlRutinasUi.h"
#include "entry/ui/ModeMachine.h"
#include "entry/ui/Pintura1.h"
#include "filing/mdlValidaciones.h"
#include "platform/Interaction.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

const QString CuitMask = QStringLiteral("##-########-#");

const QList<ColumnaPlanilla>& Columnas() {
    static const QList<ColumnaPlanilla> columnas{
        {QStringLiteral("CUIT del Informado"), Qt::AlignCenter, 32},
        {QStringLiteral("Mes de Pago"), Qt::AlignCenter, 26},
        {QStringLiteral("Código de Juego"), Qt::AlignCenter, 29},
        {QStringLiteral("Importe Comisiones"), Qt::AlignRight | Qt::AlignVCenter, 35},
    };
    return columnas;
}

enum ColumnaDeFila { ColMes = 1, ColJuego = 2, ColImporte = 3 };

void MuestroFallaDeCarga(const DbError& error) {
    MensajeError(QStringLiteral("Ocurrió el siguiente error ") + QString::number(error.number()) +
                 QStringLiteral(" - ") + error.description());
}

QLineEdit* CampoDeTexto(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    InstaloSeleccionAlEntrar(box);
    return box;
}

} // namespace

frmComisiones::frmComisiones(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmComisiones"));
    setWindowTitle(QStringLiteral("Carga manual de comisiones"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    construyo();
}

frmComisiones::~frmComisiones() = default;

void frmComisiones::construyo() {
    auto* activo = new QLabel(QStringLiteral(" Informante Activo "), this);
    activo->setObjectName(QStringLiteral("lblInformanteActivo"));
    lblInformante = new QLabel(this);
    lblInformante->setObjectName(QStringLiteral("lblInformante"));

    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    int ancho = 0;
    for (const ColumnaPlanilla& columna : Columnas())
        ancho += Planilla->fontMetrics().horizontalAdvance(QString(columna.anchoCaracteres, u'n'));
    Planilla->setMinimumSize(ancho + 40, 220);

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

void frmComisiones::construyoMarco() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    txtMes = CampoDeTexto(QStringLiteral("txtMes"), 2, Frame1);
    InstaloFiltroNumerico(txtMes);
    txtMes->installEventFilter(this);

    txtJuego = CampoDeTexto(QStringLiteral("txtJuego"), 3, Frame1);
    InstaloFiltroNumerico(txtJuego);
    txtJuego->installEventFilter(this);
    connect(txtJuego, &QLineEdit::textChanged, this, &frmComisiones::txtJuego_Change);

    cmbJuegos = new QComboBox(Frame1);
    cmbJuegos->setObjectName(QStringLiteral("cmbJuegos"));
    cmbJuegos->setToolTip(QStringLiteral("Seleccione el tipo de comprobante"));
    cmbJuegos->installEventFilter(this);
    connect(cmbJuegos, &QComboBox::activated, this, &frmComisiones::cmbJuegos_CopioCodigo);

    txtImporte = CampoDeTexto(QStringLiteral("txtImporte"), 12, Frame1);
    txtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InstaloFiltroImporte(txtImporte, 2);

    auto* campos = new QGridLayout(Frame1);
    campos->addWidget(new QLabel(QStringLiteral("Mes de Pago"), Frame1), 0, 0);
    campos->addWidget(txtMes, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Código de Juego"), Frame1), 1, 0);
    campos->addWidget(txtJuego, 1, 1);
    campos->addWidget(cmbJuegos, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Importe Comisiones"), Frame1), 2, 0);
    campos->addWidget(txtImporte, 2, 1);
    campos->setColumnStretch(2, 1);

    setTabOrder(txtMes, txtJuego);
    setTabOrder(txtJuego, cmbJuegos);
    setTabOrder(cmbJuegos, txtImporte);
}

void frmComisiones::construyoBotones() {
    auto* barra = new Pintura1(this);
    const std::pair<const char*, void (frmComisiones::*)()> botones[] = {
        {"BtnAgregar", &frmComisiones::BtnAgregar_Click},
        {"BtnModificar", &frmComisiones::BtnModificar_Click},
        {"BtnEliminar", &frmComisiones::BtnEliminar_Click},
        {"BtnTodos", &frmComisiones::BtnTodos_Click},
        {"btnImportar", nullptr},
        {"BtnSi", &frmComisiones::BtnSi_Click},
        {"BtnNo", &frmComisiones::BtnNo_Click},
        {"BtnSale", &frmComisiones::BtnSale_Click},
    };
    QWidget* anterior = txtImporte;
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

void frmComisiones::Inicializo() {
    Preparo();
    exec();
}

void frmComisiones::Preparo() {
    Form_Load();
    setWindowTitle(pTitulo);
    Frame1->setTitle(QStringLiteral("CUIT del Informado: ") +
                     Format(m_comisiones->numeroDocumento(), CuitMask));
    AsignoIconos(this);
    interaction().setBusyPointer(false);
}

void frmComisiones::Form_Load() {
    MuestroEstado(1);
    const SessionContext& s = session();
    lblInformante->setText(Format(s.InformantCuit, CuitMask) + u' ' + s.InformantName.left(25) +
                           QStringLiteral(" - ") + QStringLiteral("Período: ") + s.PeriodYear);
    try {
        LlenoCombo(cmbJuegos, QStringLiteral("Select Format(Codigo, '000') As Nuro, "
                                             "Ucase(Descripcion) As Deno From TblJuegos "
                                             "Order By Codigo"));
    } catch (const DbError& error) {
        MuestroFallaDeCarga(error);
    }
    m_comisiones = std::make_unique<ComisionesDelInformado>(pNDOC);
    try {
        m_data1 = new QueryModel(LocalDatabase(), m_comisiones->consulta(),
                                 {m_comisiones->numeroDocumento()}, this);
        m_data1->setObjectName(QStringLiteral("Data1"));
        Planilla->setModel(m_data1);
    } catch (const DbError& error) {
        MuestroFallaDeCarga(error);
    }
    m_modos = std::make_unique<ModeMachine>(
        this, ModeMachine::Hooks{[this] { return ConsultoFilas(); }, [this] { PongoTitulos(); },
                                 [this] { MuevoDatos(); }, [this] { return txtMes; }});
    MuestroEstado(2);
    Frame1->setEnabled(false);
}

void frmComisiones::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && m_modos)
        Form_Activate();
}

void frmComisiones::Form_Activate() {
    m_modos->VuelvoAConsulta();
}

void frmComisiones::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void frmComisiones::reject() {}

bool frmComisiones::ConsultoFilas() {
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

void frmComisiones::PongoTitulos() {
    if (m_data1)
        PreparoPlanilla(Planilla, m_data1, Columnas());
}

void frmComisiones::MuevoDatos() {
    MesElegido.clear();
    JuegoElegido.clear();
    const QModelIndex actual = Planilla->currentIndex();
    if (!m_data1 || !m_data1->hasRows() || !actual.isValid())
        return;
    const int fila = actual.row();
    MesElegido = m_data1->value(fila, ColMes).toString();
    JuegoElegido = m_data1->value(fila, ColJuego).toString();
    txtMes->setText(MesElegido);
    txtJuego->setText(JuegoElegido);
    SeleccionoCombo(cmbJuegos, JuegoElegido, 3);
    txtImporte->setText(m_data1->value(fila, ColImporte).toString());
}

void frmComisiones::BtnAgregar_Click() {
    m_modos->Agrego();
}

void frmComisiones::BtnModificar_Click() {
    m_modos->Modifico();
}

void frmComisiones::BtnEliminar_Click() {
    if (m_modos->ConfirmoEliminar(QStringLiteral("¿Confirma eliminar el registro seleccionado?"))) {
        try {
            m_comisiones->elimino(MesElegido, JuegoElegido);
        } catch (const DbError& error) {
            MensajeError(errorText(error));
        }
    }
    m_modos->VuelvoAConsulta();
}

void frmComisiones::BtnTodos_Click() {
    if (m_modos->ConfirmoEliminarTodos(
            QStringLiteral("¿Confirma la eliminación de todos los registros?"))) {
        try {
            m_comisiones->eliminoTodas();
        } catch (const DbError& error) {
            MensajeError(errorText(error));
        }
    }
    m_modos->VuelvoAConsulta();
}

void frmComisiones::BtnSi_Click() {
    if (!ValidoCampos())
        return;
    const std::int16_t operacion = m_modos->operacion();
    if (operacion != ModeMachine::Agregar && operacion != ModeMachine::Modificar)
        return;
    try {
        const Comision comision{txtMes->text(), codigoDelCombo(), txtImporte->text()};
        const ResultadoComision resultado =
            operacion == ModeMachine::Agregar
                ? m_comisiones->agrego(comision)
                : m_comisiones->modifico(MesElegido, JuegoElegido, comision);
        if (resultado != ResultadoComision::Grabada) {
            MensajeError(MensajeComision(resultado));
            (resultado == ResultadoComision::ImporteInvalido ? txtImporte : txtMes)->setFocus();
            return;
        }
    } catch (const DbError& error) {
        MensajeError(errorText(error));
    }
    m_modos->VuelvoAConsulta();
}

bool frmComisiones::ValidoCampos() {
    QString mensaje;
    if (!ValidoCampo(CodigoCampo::MesPago, txtMes->text(), mensaje)) {
        MensajeError(mensaje);
        txtMes->setFocus();
        return false;
    }
    txtMes->setText(Format(txtMes->text(), QStringLiteral("00")));
    if (!ValidoCampo(CodigoCampo::CodigoJuego, codigoDelCombo(), mensaje)) {
        MensajeError(mensaje);
        cmbJuegos->setFocus();
        return false;
    }
    if (!ValidoCampo(CodigoCampo::Importe, txtImporte->text(), mensaje)) {
        MensajeError(mensaje);
        txtImporte->setFocus();
        return false;
    }
    return true;
}

void frmComisiones::BtnNo_Click() {
    m_modos->VuelvoAConsulta();
}

void frmComisiones::BtnSale_Click() {
    accept();
}

bool frmComisiones::eventFilter(QObject* watched, QEvent* event) {
    if (leavesTheField(event)) {
        if (watched == txtMes)
            txtMes_LostFocus();
        else if (watched == txtJuego)
            txtJuego_LostFocus();
        else if (watched == cmbJuegos)
            cmbJuegos_CopioCodigo();
    }
    return QDialog::eventFilter(watched, event);
}

void frmComisiones::txtMes_LostFocus() {
    if (txtMes->text().isEmpty())
        txtMes->setText(QStringLiteral("0"));
}

void frmComisiones::txtJuego_Change() {
    const QString codigo = txtJuego->text();
    if (!codigo.isEmpty() && SoloNumeros(codigo))
        SeleccionoCombo(cmbJuegos, Format(codigo, QStringLiteral("000")), 3);
}

void frmComisiones::txtJuego_LostFocus() {
    if (txtJuego->text().isEmpty())
        txtJuego->setText(QStringLiteral("0"));
    txtJuego->setText(Format(txtJuego->text(), QStringLiteral("000")));
}

void frmComisiones::cmbJuegos_CopioCodigo() {
    txtJuego->setText(codigoDelCombo());
}

QString frmComisiones::codigoDelCombo() const {
    return cmbJuegos->currentText().left(3);
}

} // namespace sorteval
