/*
 * Shows the figures of a filing and leads the user through generating it. The caller sets the
 * three figures and then calls Inicializo, which fills the window and runs it modally. The button
 * "Generar" passes the same figures first to FrmCreacion, which writes the file, and then, only if
 * that went well, to frmSoportes, which delivers it. The dialog ends accepted after a delivery and
 * otherwise stays open until the user leaves.
 */
#include "filing/ui/FrmGeneracion.h"

#include "filing/ui/FrmCreacion.h"
#include "filing/ui/frmSoportes.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "reports/ImprimeForm.h"
#include "session/Messages.h"
#include "session/SessionContext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace sorteval {

namespace {

// What the media window prints before its copy: the form on the printer and its PDF receipt
// beside the package at the destination.
bool printFilingForm(const frmSoportes& ventana, const QString& paquete, const QString& recibo) {
    // The window holds the counts as doubles and the form takes them rounded to whole numbers; the
    // total keeps its decimals.
    return ImprimeForm(
        paquete, {std::llround(ventana.pCantSuj), std::llround(ventana.pCantCom), ventana.pTtalCom},
        recibo);
}

QFont dialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

// The window flags leave a title without a close button, so the bar's "Salir" is the visible way
// out.
FrmGeneracion::FrmGeneracion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Label12(new QLabel(QStringLiteral(" Informante Activo "), this))
    , Label5(new QLabel(this))
    , Label6(new QLabel(this))
    , Frame1(new QGroupBox(QStringLiteral("Datos para la generación"), this)) {
    setObjectName(QStringLiteral("FrmGeneracion"));
    setHelpTopic(this, GenerationHelpTopic);
    setWindowTitle(QStringLiteral("Generación de la presentación"));
    // Set before the figure boxes are created, because addFigureBox measures their width in the
    // font they inherit from here.
    setFont(dialogFont());
    Label12->setObjectName(QStringLiteral("Label12"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6->setObjectName(QStringLiteral("Label6"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The grid must exist before the first addFigureBox, which takes it back from Frame1 to place
    // its row.
    auto* cifras = new QGridLayout(Frame1);
    txtCantSuj =
        addFigureBox(QStringLiteral("txtCantSuj"), QStringLiteral("Cantidad de Sujetos Informados"),
                     QStringLiteral("Label1"), 0);
    txtCantSuj->setToolTip(QStringLiteral("Cantidad de registros."));
    txtCantCom = addFigureBox(QStringLiteral("txtCantCom"),
                              QStringLiteral("Cantidad de registros Comisiones Abonadas"),
                              QStringLiteral("Label3"), 1);
    txtTtalCom =
        addFigureBox(QStringLiteral("txtTtalCom"), QStringLiteral("Total de Comisiones Abonadas"),
                     QStringLiteral("Label11"), 2);
    cifras->setColumnStretch(0, 1);

    auto* barra = new Pintura1(this);
    BtnSi = barra->addBarButton(QStringLiteral("BtnSi"), QStringLiteral("Generar"),
                                QStringLiteral("Si"), {}, QKeySequence(Qt::ALT | Qt::Key_G));
    BtnNo = barra->addBarButton(QStringLiteral("BtnNo"), QStringLiteral("Salir"),
                                QStringLiteral("Salir"), {}, QKeySequence(Qt::ALT | Qt::Key_S));
    connect(BtnSi, &QToolButton::clicked, this, &FrmGeneracion::BtnSi_Click);
    connect(BtnNo, &QToolButton::clicked, this, &FrmGeneracion::BtnNo_Click);

    auto* datos = new QVBoxLayout;
    datos->addWidget(Label12);
    datos->addWidget(Label5);
    datos->addWidget(Label6);
    datos->addWidget(Frame1);
    datos->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(datos, 1);
    layout->addWidget(barra);
    // The dialog keeps to the size its contents ask for and cannot be resized by hand. It
    // therefore adapts when Form_Load fills in the labels, which are still empty here.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(BtnSi, BtnNo);
}

FrmGeneracion::~FrmGeneracion() = default;

// Adds one row to the frame, caption on the left and figure on the right, and returns the box for
// Form_Load to fill. Frame1 owns both widgets. The object names are given by the caller, so each
// box and label can be found by its own.
QLineEdit* FrmGeneracion::addFigureBox(const QString& name, const QString& caption,
                                       const QString& labelName, int row) {
    auto* label = new QLabel(caption, Frame1);
    label->setObjectName(labelName);
    auto* box = new QLineEdit(Frame1);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // Measured with a sample amount in the box's own font, so the room follows the font and not a
    // fixed number of pixels.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000,00")));
    // Shown, never edited: disabled, the figure still in the text colour.
    QPalette legible = box->palette();
    legible.setColor(QPalette::Disabled, QPalette::Text,
                     legible.color(QPalette::Active, QPalette::Text));
    box->setPalette(legible);
    // The cast is unchecked: Frame1 must hold a QGridLayout and no other kind of layout.
    auto* cifras = static_cast<QGridLayout*>(Frame1->layout());
    cifras->addWidget(label, row, 0);
    cifras->addWidget(box, row, 1);
    return box;
}

// Blocks until the dialog is closed. The figures have to be set before the call, since
// prepareWindow copies them into the boxes once and later changes would not show.
void FrmGeneracion::Inicializo() {
    prepareWindow();
    exec();
}

void FrmGeneracion::prepareWindow() {
    AsignoIconos(this);
    interaction().setBusyPointer(false);
    Form_Load();
}

// Counts are shown without decimals and the total with two. The boxes are disabled here, so they
// take no focus and cannot be edited.
void FrmGeneracion::Form_Load() {
    Label5->setText(informantLine());
    Label6->setText(QStringLiteral("Período: ") + session().PeriodYear);
    txtCantSuj->setText(Format(pCantSuj, QStringLiteral("#0")));
    txtCantCom->setText(Format(pCantCom, QStringLiteral("#0")));
    txtTtalCom->setText(Format(pTtalCom, QStringLiteral("#0.00")));
    for (QLineEdit* box : {txtCantSuj, txtCantCom, txtTtalCom})
        box->setEnabled(false);
    MuestroEstado(2);
    BtnSi->setFocus();
}

// Both windows are modal and live on the stack, so each step has ended when its Inicializo returns
// and its result can be read. Nothing is remembered between clicks: generating again writes the
// file anew from the same figures.
void FrmGeneracion::BtnSi_Click() {
    FrmCreacion creacion(this);
    creacion.pCantSuj = pCantSuj;
    creacion.pCantCom = pCantCom;
    creacion.pTtalCom = pTtalCom;
    creacion.Inicializo();
    // A filing that failed is never packaged: the user reads why and stays here.
    if (const FilingResult& hecho = creacion.filingResult(); !hecho.ok) {
        MensajeError(QStringLiteral("No se pudo generar el archivo de la presentación.\r\n") +
                     hecho.failure.text());
        // The focus leaves "Generar", so that a key pressed to dismiss the message does not start
        // the writing again.
        BtnNo->setFocus();
        return;
    }
    // The media window gets the printing as a function and calls it with itself; printFilingForm
    // reads the figures from there, which is why they are set before Inicializo.
    frmSoportes soportes(printFilingForm, ListoUnidades, this);
    soportes.pCantSuj = pCantSuj;
    soportes.pCantCom = pCantCom;
    soportes.pTtalCom = pTtalCom;
    soportes.Inicializo();
    // A delivered filing is done: a stray Enter must not write another one over it. After a
    // cancelled media window the user may generate again, but by choice, not by Enter.
    if (soportes.result() == QDialog::Accepted)
        accept();
    else
        BtnNo->setFocus();
}

// Closes with Rejected, which lets the caller tell leaving from a delivered filing.
void FrmGeneracion::BtnNo_Click() {
    reject();
}

} // namespace sorteval
