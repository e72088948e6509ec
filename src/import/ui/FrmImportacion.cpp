#include "import/ui/FrmImportacion.h"

#include "app/session/Mensajes.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "data/QueryModel.h"
#include "entry/ui/mdlRutinasUi.h"
#include "filing/ui/DibujoPorcentaje.h"
#include "import/Disenio.h"
#include "import/Importacion.h"
#include "import/LineaImportada.h"
#include "import/ui/FrmLineaImportada.h"
#include "platform/Interaction.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "reports/ui/MuestroErrores.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorteval {

namespace {

// The help page of the import.
constexpr int HelpTopic = 30;

const QString Reemplaza = QStringLiteral("Reemplaza todas las operaciones del período");
const QString NoReemplaza = QStringLiteral("NO Reemplaza todas las operaciones del período");

const QString Filtros = QStringLiteral("Archivos de texto (*.txt *.prn);;"
                                       "Archivos de texto (*.txt);;"
                                       "Archivos de texto (*.prn);;"
                                       "Todos los archivos (*)");

QString FormatoPlanilla() {
    return QStringLiteral(" |<Descripción ") + QString(60, u' ') +
           QStringLiteral(" |Desde |Hasta |Tipo de Dato |Longitud |<Observaciones ") +
           QString(50, u' ');
}

GridQuery ConsultaDisenio() {
    return {QStringLiteral("tmpImportacion"),
            {{QStringLiteral("Descripcion")},
             {QStringLiteral("Desde")},
             {QStringLiteral("Hasta")},
             {QStringLiteral("TipoDatos")},
             {QStringLiteral("Longitud")},
             {QStringLiteral("Formato")}}};
}

// Only text files are imported; the name's end is compared in any mix of cases.
bool EsArchivoDeTexto(const QString& ruta) {
    const QString fin = ruta.right(3).toUpper();
    return fin == QLatin1String("TXT") || fin == QLatin1String("PRN");
}

} // namespace

FrmImportacion::FrmImportacion(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmImportacion"));
    setHelpTopic(this, HelpTopic);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint);

    Planilla = new QTableView(this);
    Planilla->setObjectName(QStringLiteral("Planilla"));
    Planilla->setAccessibleName(QStringLiteral("Diseño de registro"));
    Planilla->setMinimumSize(760, 330);
    chkReemplaza = new QCheckBox(Reemplaza, this);
    chkReemplaza->setObjectName(QStringLiteral("chkReemplaza"));
    chkReemplaza->setLayoutDirection(Qt::RightToLeft);
    connect(chkReemplaza, &QCheckBox::toggled, this, &FrmImportacion::chkReemplaza_Click);
    BtnBuscar = new QPushButton(
        QStringLiteral("Seleccionar archivo de origen para la importación ..."), this);
    BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    QFont negrita = BtnBuscar->font();
    negrita.setBold(true);
    BtnBuscar->setFont(negrita);
    BtnBuscar->setDefault(true);
    connect(BtnBuscar, &QPushButton::clicked, this, &FrmImportacion::BtnBuscar_Click);
    txtArchivo = new QLineEdit(this);
    txtArchivo->setObjectName(QStringLiteral("txtArchivo"));
    txtArchivo->setAccessibleName(QStringLiteral("Archivo de origen"));
    txtArchivo->setVisible(false);

    auto* barra = new Pintura1(this);
    btnImprimir = barra->agregoBoton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                     QStringLiteral("Imp"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    BtnSale = barra->agregoBotonEstandar(QStringLiteral("BtnSale"));
    connect(btnImprimir, &QToolButton::clicked, this, &FrmImportacion::btnImprimir_Click);
    connect(BtnSale, &QToolButton::clicked, this, &QDialog::reject);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Planilla, 1);
    izquierda->addWidget(chkReemplaza, 0, Qt::AlignLeft);
    izquierda->addWidget(BtnBuscar);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addWidget(barra);
    auto* ventana = new QVBoxLayout(this);
    ventana->addLayout(arriba, 1);
    construyoEstado();
    ventana->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Planilla, chkReemplaza);
    setTabOrder(chkReemplaza, BtnBuscar);
    setTabOrder(BtnBuscar, btnImprimir);
    setTabOrder(btnImprimir, BtnSale);
}

FrmImportacion::~FrmImportacion() = default;

// Two panels of equal width: the status text, and the progress bar of the pass.
void FrmImportacion::construyoEstado() {
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("Estado"));
    barra->setFrameShape(QFrame::StyledPanel);
    Estado = new QLabel(barra);
    Estado->setObjectName(QStringLiteral("lblEstado"));
    Picture1 = new CuadroPorcentaje(barra);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(16);
    QFont negrita = Picture1->font();
    negrita.setPointSize(9);
    negrita.setBold(true);
    Picture1->setFont(negrita);
    QPalette colores = Picture1->palette();
    colores.setColor(QPalette::WindowText, QColor(100, 100, 255));
    Picture1->setPalette(colores);
    auto* paneles = new QHBoxLayout(barra);
    paneles->setContentsMargins(4, 2, 4, 2);
    paneles->addWidget(Estado, 1);
    paneles->addWidget(Picture1, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);
}

void FrmImportacion::Inicializo() {
    Preparo();
    exec();
}

void FrmImportacion::Preparo() {
    Form_Load();
    AsignoIconos(this);
    setWindowTitle(QStringLiteral("Importación de Datos ") +
                   (pTreg == TipoRegistro::Sujetos ? QStringLiteral("(SUJETOS)")
                                                   : QStringLiteral("(COMISIONES)")));
    interaction().setBusyPointer(false);
}

void FrmImportacion::Form_Load() {
    try {
        CargoDisenio(pTreg);
        if (!DataImp) {
            DataImp = new QueryModel(LocalDatabase(), ConsultaDisenio(), this);
            DataImp->setObjectName(QStringLiteral("DataImp"));
            PreparoPlanilla(Planilla, DataImp, ColumnasDeFormato(FormatoPlanilla()));
        } else {
            DataImp->requery();
        }
    } catch (const DbError& error) {
        MensajeError(QStringLiteral("Ocurrió el error ") + errorText(error));
    }
}

void FrmImportacion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void FrmImportacion::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FrmImportacion::Form_Activate() {
    if (m_importando)
        return;
    bool tieneFilas = false;
    try {
        tieneFilas = TieneFilasDelPeriodo(pTreg);
    } catch (const DbError& error) {
        MensajeError(errorText(error));
    }
    chkReemplaza->setChecked(tieneFilas);
    HabilitoControl(chkReemplaza, tieneFilas);
    Planilla->setEnabled(true);
    HabilitoControl(BtnBuscar, true);
    HabilitoControl(btnImprimir, true);
}

void FrmImportacion::chkReemplaza_Click() {
    chkReemplaza->setText(chkReemplaza->isChecked() ? Reemplaza : NoReemplaza);
}

void FrmImportacion::BtnBuscar_Click() {
    // Read before the dialog: its closing activates the window again.
    const bool reemplaza = chkReemplaza->isChecked();
    m_importando = true;
    // The user's home: the root of the program's drive holds no one's files here.
    txtArchivo->setText(
        interaction().openFileName(QStringLiteral("Abrir Archivo"), QDir::homePath(), Filtros));
    const QString archivo = txtArchivo->text();
    if (archivo.isEmpty()) {
        m_importando = false;
        BtnBuscar->setFocus();
        return;
    }
    if (!EsArchivoDeTexto(archivo)) {
        MensajeError(QStringLiteral("Debe seleccionar un archivo TXT o PRN."));
        m_importando = false;
        BtnBuscar->setFocus();
        return;
    }
    Importo(archivo, reemplaza);
    m_importando = false;
    Form_Activate();
}

void FrmImportacion::Importo(const QString& archivo, bool reemplaza) {
    BtnBuscar->setEnabled(false);
    const PedidoImportacion pedido{
        pTreg, reemplaza,
        [this](const QString& estado, double porcentaje) { MuestroAvance(estado, porcentaje); }};
    // Taken before the check, so a line opened from the listing is known to be the one checked.
    const HuellaArchivo huella = HuellaDe(archivo);
    if (ImportoArchivo(archivo, pedido) == FinImportacion::ConErrores)
        MuestroErrores(archivo, this, LineaDelErrorDeImportacion(pTreg, archivo, huella));
    MuestroEstado(2);
    BtnBuscar->setEnabled(true);
    BtnSale->setVisible(true);
    BtnSale->setFocus();
}

void FrmImportacion::MuestroAvance(const QString& estado, double porcentaje) {
    Estado->setText(estado);
    Estado->repaint();
    DibujoPorcentaje(Picture1, porcentaje);
    Picture1->repaint();
}

void FrmImportacion::btnImprimir_Click() {
    ImprimoDisenio();
}

void AbroImportacion(QWidget* ventana, const QString& pTreg) {
    FrmImportacion importacion(ventana);
    importacion.pTreg = pTreg;
    importacion.Inicializo();
}

} // namespace sorteval
