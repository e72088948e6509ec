/*
 * Lets the user browse and edit one agent's commissions, keyed by month of payment and game code.
 * The caller sets the caption and CUIT, then Inicializo creates the data object for that CUIT,
 * fills the game list and the grid, and runs the window modally. MuevoDatos copies the chosen row
 * into the fields and remembers its key; storeRow and deleteRow use that remembered key to reach
 * the stored row. The game code box and the game list follow each other through their signals.
 */
#include "entry/ui/frmComisiones.h"

#include "data/QueryModel.h"
#include "entry/Comisiones.h"
#include "entry/ui/KeyFilters.h"
#include "entry/ui/ModeMachine.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "rules/mdlRutinas.h"
#include "rules/mdlValidaciones.h"
#include "rules/RecordKind.h"
#include "session/Guard.h"
#include "session/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace sorteval {

namespace {

constexpr int TemaDeAyuda = 21;

const QList<GridColumnLayout>& commissionColumns() {
    static const QList<GridColumnLayout> columnas{
        {QStringLiteral("CUIT del Informado"), Qt::AlignCenter, 32},
        {QStringLiteral("Mes de Pago"), Qt::AlignCenter, 26, true},
        {QStringLiteral("Código de Juego"), Qt::AlignCenter, 29, true},
        {QStringLiteral("Importe Comisiones"), Qt::AlignRight | Qt::AlignVCenter, 35, true},
    };
    return columnas;
}

// Puni, the amount.
constexpr int ColumnaImporte = 3;

} // namespace

// buildFrame comes first because buildWindow is handed fields that it creates. No data is read
// here: pNDOC is set by the caller after construction, so loading waits for prepareWindow.
frmComisiones::frmComisiones(QWidget* parent)
    : EntryWindow(QStringLiteral("frmComisiones"), QStringLiteral("Carga manual de comisiones"),
                  {QStringLiteral("¿Confirma eliminar el registro seleccionado?"),
                   QStringLiteral("¿Confirma la eliminación de todos los registros?")},
                  TemaDeAyuda, parent) {
    buildFrame();
    buildWindow(commissionColumns(), txtMes, txtImporte);
    Planilla->setMinimumSize(neededGridWidth(Planilla, commissionColumns()), 220);
    showGroupedAmounts(Planilla, ColumnaImporte);
}

// Defined here, where SubjectCommissions is a complete type, because the header only declares it
// and unique_ptr needs the full type to delete it.
frmComisiones::~frmComisiones() = default;

void frmComisiones::buildFrame() {
    txtMes = addField(QStringLiteral("txtMes"), 2);
    installSelectOnFocus(txtMes);
    installDigitFilter(txtMes);
    onLeaving(txtMes, [this] { txtMes_LostFocus(); });

    txtJuego = addField(QStringLiteral("txtJuego"), 3);
    installSelectOnFocus(txtJuego);
    installDigitFilter(txtJuego);
    onLeaving(txtJuego, [this] { txtJuego_LostFocus(); });
    connect(txtJuego, &QLineEdit::textChanged, this, &frmComisiones::txtJuego_Change);

    cmbJuegos = new QComboBox(Frame1);
    cmbJuegos->setObjectName(QStringLiteral("cmbJuegos"));
    cmbJuegos->setToolTip(QStringLiteral("Seleccione el tipo de comprobante"));
    onLeaving(cmbJuegos, [this] { cmbJuegos_CopyCode(); });
    // activated is emitted for the user's choice and not for setCurrentIndex, so the selection
    // that txtJuego_Change makes while a code is being typed does not write back over the text.
    connect(cmbJuegos, &QComboBox::activated, this, &frmComisiones::cmbJuegos_CopyCode);

    txtImporte = addField(QStringLiteral("txtImporte"), 12);
    installSelectOnFocus(txtImporte);
    txtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    installAmountFilter(txtImporte, 2);

    auto* campos = new QGridLayout(Frame1);
    const std::pair<QString, QLineEdit*> etiquetas[] = {
        {QStringLiteral("Mes de Pago"), txtMes},
        {QStringLiteral("Código de Juego"), txtJuego},
        {QStringLiteral("Importe Comisiones"), txtImporte},
    };
    int fila = 0;
    for (const auto& [texto, campo] : etiquetas) {
        auto* etiqueta = new QLabel(texto, Frame1);
        etiqueta->setBuddy(campo);
        campos->addWidget(etiqueta, fila, 0);
        campos->addWidget(campo, fila++, 1);
    }
    campos->addWidget(cmbJuegos, 1, 2);
    campos->setColumnStretch(2, 1);

    setTabOrder(txtMes, txtJuego);
    setTabOrder(txtJuego, cmbJuegos);
    setTabOrder(cmbJuegos, txtImporte);
}

void frmComisiones::Inicializo() {
    prepareWindow();
    exec();
}

// Form_Load must run before setFrameCaption, which reads the CUIT and the agent's name from the
// object created there.
void frmComisiones::prepareWindow() {
    Form_Load();
    setWindowTitle(pTitulo);
    setFrameCaption();
    AsignoIconos(this);
    interaction().setBusyPointer(false);
}

// The rules' caption with the agent's name beside the CUIT, so the user sees whose commissions
// these are.
void frmComisiones::setFrameCaption() {
    QString caption = QStringLiteral("CUIT del Informado: ") +
                      Format(m_commissions->documentNumber(), QStringLiteral("##-########-#"));
    QString nombre;
    guarded([&] { nombre = m_commissions->agentName(); }, showLoadFailure);
    if (!nombre.isEmpty())
        caption += QStringLiteral(" - ") + nombre;
    Frame1->setTitle(caption);
}

void frmComisiones::Form_Load() {
    MuestroEstado(1);
    m_commissions = std::make_unique<SubjectCommissions>(pNDOC);
    loadData(cmbJuegos,
             QStringLiteral("Select Format(Codigo, '000') As Nuro, Ucase(Descripcion) As Deno "
                            "From TblJuegos Order By Codigo"),
             m_commissions->gridQuery());
}

// The key is cleared first, so with no chosen row it stays empty and the fields keep their text.
void frmComisiones::MuevoDatos() {
    MesElegido.clear();
    JuegoElegido.clear();
    const int fila = chosenRow();
    if (fila < 0)
        return;
    QueryModel* const data1 = Data1();
    MesElegido = data1->value(fila, QStringLiteral("Mes")).toString();
    JuegoElegido = data1->value(fila, QStringLiteral("Jgo")).toString();
    txtMes->setText(MesElegido);
    txtJuego->setText(JuegoElegido);
    // Needed besides the text change signal, which is not emitted when the box already holds this
    // code.
    SeleccionoCombo(cmbJuegos, JuegoElegido, 3);
    txtImporte->setText(data1->value(fila, QStringLiteral("Puni")).toString());
}

void frmComisiones::deleteRow() {
    m_commissions->remove(MesElegido, JuegoElegido);
}

QString frmComisiones::totalsText() const {
    if (!Data1())
        return {};
    return QStringLiteral("Total del agente: ") +
           Format(m_commissions->total(Data1()->rowIds()), QStringLiteral("#,##0.00"));
}

QString frmComisiones::importRecordKind() const {
    return RecordKind::Comisiones;
}

void frmComisiones::deleteAllRows() {
    m_commissions->removeAll();
}

// Adds the entry or modifies the row found by the remembered key, which may differ from the month
// and game now in the fields. A refusal shows its message, puts the focus on the amount if that
// was the cause and on the month otherwise, and returns nullopt.
std::optional<qint64> frmComisiones::storeRow(std::int16_t currentOperation) {
    const CommissionEntry comision{
        .MesPago = txtMes->text(), .CodigoJuego = comboGameCode(), .Importe = txtImporte->text()};
    const SubjectCommissions::Outcome resultado =
        currentOperation == ModeMachine::Agregar
            ? m_commissions->add(comision)
            : m_commissions->modify(MesElegido, JuegoElegido, comision);
    if (resultado.result == SubjectCommissions::Result::Stored)
        return resultado.row;
    MensajeError(SubjectCommissions::message(resultado.result));
    focusForCorrection(resultado.result == SubjectCommissions::Result::InvalidAmount ? txtImporte
                                                                                     : txtMes);
    return std::nullopt;
}

bool frmComisiones::checkAllFields() {
    if (!checkField(FieldCode::MesPago, txtMes->text(), txtMes))
        return false;
    // The box itself is rewritten, 5 as 05, because storeRow takes the month from there.
    txtMes->setText(Format(txtMes->text(), QStringLiteral("00")));
    return checkField(FieldCode::CodigoJuego, comboGameCode(), cmbJuegos) &&
           checkField(FieldCode::Importe, txtImporte->text(), txtImporte);
}

void frmComisiones::txtMes_LostFocus() {
    if (txtMes->text().isEmpty())
        txtMes->setText(QStringLiteral("0"));
}

// Typing 7 looks for 007 in the list. An unknown code leaves the list with no selection, while
// empty or non-numeric text leaves it as it was.
void frmComisiones::txtJuego_Change() {
    const QString codigo = txtJuego->text();
    if (!codigo.isEmpty() && SoloNumeros(codigo))
        SeleccionoCombo(cmbJuegos, Format(codigo, QStringLiteral("000")), 3);
}

// An empty box becomes 0 and then 000, and 7 becomes 007; the change selects the matching game
// through txtJuego_Change.
void frmComisiones::txtJuego_LostFocus() {
    if (txtJuego->text().isEmpty())
        txtJuego->setText(QStringLiteral("0"));
    txtJuego->setText(Format(txtJuego->text(), QStringLiteral("000")));
}

// With nothing selected this empties the code box. Otherwise the new text makes txtJuego_Change
// select the same entry again, which emits no activated signal, so the exchange ends there.
void frmComisiones::cmbJuegos_CopyCode() {
    txtJuego->setText(comboGameCode());
}

// The list's query starts an entry with the code padded to three digits, which is why three
// characters are taken; no selection gives an empty string.
QString frmComisiones::comboGameCode() const {
    return cmbJuegos->currentText().left(3);
}

void showAgentCommissions(QWidget* parent, const QString& cuit,
                          const EntryWindow::ImportOpener& importacion) {
    frmComisiones detalle(parent);
    detalle.pTitulo = TituloDetalleComisiones;
    detalle.pNDOC = cuit;
    detalle.setImportOpener(importacion);
    detalle.Inicializo();
}

} // namespace sorteval
