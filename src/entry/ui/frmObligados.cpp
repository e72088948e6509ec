/*
 * Edits the agents of the current period and opens the commissions of the chosen one. The
 * constructor builds the frame and the grid, then loads the provinces and the rows. Text boxes
 * made by addColumnField are recorded with their grid column, so MuevoDatos can fill them in one
 * loop and has to treat just the CUIT and the province apart. In the other direction
 * checkAllFields validates the frame and subjectFromFrame gathers it for storeRow, which reaches
 * the row to modify by the CUIT remembered in CuitElegida.
 */
#include "entry/ui/frmObligados.h"

#include "data/clsDatos.h"
#include "data/PeriodFigures.h"
#include "data/QueryModel.h"
#include "data/TableColumns.h"
#include "entry/Obligados.h"
#include "entry/ui/ControlCuit.h"
#include "entry/ui/frmComisiones.h"
#include "entry/ui/ModeMachine.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "rules/mdlValidaciones.h"
#include "rules/RecordKind.h"
#include "session/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace sorteval {

namespace {

constexpr int TemaDeAyuda = 20;

const QList<GridColumnLayout>& subjectColumns() {
    static const QList<GridColumnLayout> columnas{
        {QStringLiteral("CUIT"), Qt::AlignCenter, 20, true},
        {QStringLiteral("Apellido y Nombre o Denominación"), Qt::AlignLeft | Qt::AlignVCenter, 64,
         true},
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
        {QStringLiteral("Provincia"), Qt::AlignCenter, 10, true},
    };
    return columnas;
}

// Being consteval, the lookup is done while compiling, so a name for which columnOf yields no
// constant stops the build.
consteval TableColumn column(std::string_view name) {
    return columnOf(ObligadosColumns, name);
}

// Fields up to this length (the CUIT's mask included) are given the width of their text;
// longer ones share their line.
constexpr int CampoCorto = 13;

// Takes the mean of a text of wide letters and one of digits, plus 14 pixels. With W 14 pixels
// wide and 0 8 pixels wide, 13 characters give 91 + 52 + 14 = 157.
int boxWidthFor(const QLineEdit* box, int caracteres) {
    return box->fontMetrics().horizontalAdvance(QString(caracteres, u'W')) / 2 +
           box->fontMetrics().horizontalAdvance(QString(caracteres, u'0')) / 2 + 14;
}

} // namespace

// buildFrame must precede buildWindow, which receives the CUIT box and the province list created
// there. Loading can end the constructor because, unlike the commissions window, it waits for no
// value from the caller.
frmObligados::frmObligados(QWidget* parent)
    : EntryWindow(QStringLiteral("frmObligados"),
                  QStringLiteral("Carga manual de Sujetos Informados"),
                  {QStringLiteral("¿Confirma eliminar el comprobante seleccionado?"),
                   QStringLiteral("¿Confirma la eliminación de todos los comprobantes?")},
                  TemaDeAyuda, parent) {
    buildFrame();
    buildWindow(subjectColumns(), txtCuit, cmbProvincias, [this] { btnDetallar_Click(); });
    addSearchBox(PeriodSubjects::search);
    Planilla->setMinimumSize(900, 240);
    Form_Load();
}

frmObligados::~frmObligados() = default;

void frmObligados::buildFrame() {
    Frame1->setTitle(QStringLiteral("Agente de Lotería"));

    txtCuit = new ControlCuit(Frame1);
    txtCuit->setObjectName(QStringLiteral("txtCuit"));
    txtCuit->setToolTip(QStringLiteral("Completar con la CUIT del Informado"));
    connect(txtCuit, &ControlCuit::lostFocus, this, &frmObligados::txtCuit_LostFocus);

    txtApyn = addColumnField(QStringLiteral("txtApyn"), column("Denominacion"));
    txtCalle = addColumnField(QStringLiteral("txtCalle"), column("Calle"));
    txtNro = addColumnField(QStringLiteral("txtNro"), column("NroPuerta"));
    txtPiso = addColumnField(QStringLiteral("txtPiso"), column("Piso"));
    txtDpto = addColumnField(QStringLiteral("txtDpto"), column("Dpto"));
    txtSector = addColumnField(QStringLiteral("txtSector"), column("Sector"));
    txtTorre = addColumnField(QStringLiteral("txtTorre"), column("Torre"));
    txtManzana = addColumnField(QStringLiteral("txtManzana"), column("Manzana"));
    txtCodPos = addColumnField(QStringLiteral("txtCodPos"), column("CodigoPostal"));
    txtLocalidad = addColumnField(QStringLiteral("txtLocalidad"), column("Localidad"));
    txtPartido = addColumnField(QStringLiteral("txtPartido"), column("Partido"));
    cmbProvincias = new QComboBox(Frame1);
    cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));

    for (QLineEdit* box : {static_cast<QLineEdit*>(txtCuit), txtCalle, txtNro, txtPiso, txtDpto,
                           txtSector, txtTorre, txtManzana, txtCodPos, txtLocalidad, txtPartido})
        installSelectOnFocus(box);
    // Installed first so that the known name is in the box before the selection is made.
    installSelectOnFocus(txtApyn);
    onEntering(txtApyn, [this] { txtApyn_GotFocus(); });
    for (QLineEdit* box : {txtApyn, txtCalle, txtLocalidad, txtPartido})
        onLeaving(box, [this, box] { makeUpperCase(box); });

    // Label, field and the frame's line they go on; the list order is the focus order. The
    // first label of each line shares a column with the others; short fields are as wide as
    // their text can be, long ones share the rest of their line.
    struct Placement {
        const char* etiqueta;
        QWidget* campo;
        int fila;
    };
    const Placement campos[] = {
        {"CUIT", txtCuit, 0},
        {"Apellido y Nombre o Denominación", txtApyn, 0},
        {"Calle", txtCalle, 1},
        {"Nº", txtNro, 1},
        {"Piso", txtPiso, 1},
        {"Ofic/Dpto/Local", txtDpto, 2},
        {"Sector", txtSector, 2},
        {"Torre", txtTorre, 2},
        {"Manzana", txtManzana, 2},
        {"Código Postal", txtCodPos, 3},
        {"Localidad", txtLocalidad, 3},
        {"Partido o Departamento", txtPartido, 4},
        {"Provincia", cmbProvincias, 4},
    };
    auto* rejilla = new QGridLayout(Frame1);
    rejilla->setColumnStretch(1, 1);
    // Holds the line being filled. Entries of one line must stand together in the list, because a
    // later entry goes to the newest line whatever its row number.
    QHBoxLayout* linea = nullptr;
    QWidget* anterior = nullptr;
    for (const Placement& u : campos) {
        auto* etiqueta = new QLabel(QString::fromUtf8(u.etiqueta), Frame1);
        etiqueta->setBuddy(u.campo);
        // An empty first cell means that this is the first entry of its line, so the label goes
        // into the grid and a new line is started.
        if (!rejilla->itemAtPosition(u.fila, 0)) {
            linea = new QHBoxLayout;
            // Takes the room that no long field of the line takes.
            linea->addStretch();
            rejilla->addWidget(etiqueta, u.fila, 0);
            rejilla->addLayout(linea, u.fila, 1);
        } else {
            // count() - 1 is the place just before the closing stretch. With the CUIT box and the
            // stretch the count is 2: the gap goes in at 1, the label at 2 and the field at 3, and
            // the stretch stays last.
            linea->insertSpacing(linea->count() - 1, 8);
            linea->insertWidget(linea->count() - 1, etiqueta);
        }
        auto* box = qobject_cast<QLineEdit*>(u.campo);
        // The province list is no line edit, so box is null and it is laid out as a long field.
        const bool corto = box && box->maxLength() <= CampoCorto;
        if (corto)
            box->setFixedWidth(boxWidthFor(box, box->maxLength()));
        linea->insertWidget(linea->count() - 1, u.campo, corto ? 0 : 1);
        if (anterior)
            setTabOrder(anterior, u.campo);
        anterior = u.campo;
    }
}

void frmObligados::Form_Load() {
    MuestroEstado(1);
    AsignoIconos(this);
    loadData(cmbProvincias,
             QStringLiteral("Select Format(Codigo, '00') As Nuro, Ucase(Descripcion) As Deno "
                            "From TblProvincias Order By Codigo"),
             m_subjects.gridQuery());
}

// The table column sets the longest text the box takes, and the pair added here is what lets
// MuevoDatos fill the box.
QLineEdit* frmObligados::addColumnField(const QString& name, const TableColumn& columna) {
    QLineEdit* const box = addField(name, columna.width);
    m_gridColumnOf.append({box, columna.columnName()});
    return box;
}

// CuitElegida is cleared before the row is looked up, so it stays empty when no row is chosen; the
// fields then keep their text.
void frmObligados::MuevoDatos() {
    CuitElegida.clear();
    const int fila = chosenRow();
    if (fila < 0)
        return;
    QueryModel* const data1 = Data1();
    CuitElegida = data1->value(fila, QStringLiteral("Ndoc")).toString();
    txtCuit->setText(CuitElegida);
    for (const auto& [campo, columna] : m_gridColumnOf)
        campo->setText(data1->value(fila, columna).toString());
    // The list's entries begin with a two digit code and the comparison is by text, so province 2
    // has to be sought as 02.
    SeleccionoCombo(cmbProvincias,
                    Format(data1->value(fila, QStringLiteral("Provincia")), QStringLiteral("00")),
                    2);
}

void frmObligados::deleteRow() {
    m_subjects.remove(CuitElegida);
}

QString frmObligados::totalsText() const {
    const FilingFigures cifras = countPeriod();
    return QStringLiteral("Agentes: %1    Registros de comisiones: %2    Importe total: %3")
        .arg(Format(cifras.pCantSuj, QStringLiteral("#,##0")),
             Format(cifras.pCantCom, QStringLiteral("#,##0")),
             Format(cifras.pTtalCom, QStringLiteral("#,##0.00")));
}

QString frmObligados::importRecordKind() const {
    return RecordKind::Sujetos;
}

void frmObligados::deleteAllRows() {
    m_subjects.removeAll();
}

// The four locals receive the window's size and position in the first call and give them back in
// the second, so both calls must get the same variables. showAgentCommissions returns when the
// commissions window is closed; Form_Activate then runs on the restored window.
void frmObligados::btnDetallar_Click() {
    int alto = 0;
    int ancho = 0;
    int arriba = 0;
    int izquierda = 0;
    OcultoVentana(true, this, alto, ancho, arriba, izquierda);
    showAgentCommissions(this, CuitElegida, importOpener());
    OcultoVentana(false, this, alto, ancho, arriba, izquierda);
    Form_Activate();
}

// modify gets the CUIT the row was loaded with, so the user may have changed the CUIT in the box.
// Whatever the refusal, the message is shown and the focus returns to the CUIT.
std::optional<qint64> frmObligados::storeRow(std::int16_t currentOperation) {
    const PeriodSubjects::Outcome resultado =
        currentOperation == ModeMachine::Agregar
            ? m_subjects.add(subjectFromFrame())
            : m_subjects.modify(CuitElegida, subjectFromFrame());
    if (resultado.result == PeriodSubjects::Result::Stored)
        return resultado.row;
    MensajeError(PeriodSubjects::message(resultado.result));
    focusForCorrection(txtCuit);
    return std::nullopt;
}

// The checks stop at the first field that fails. The province comes before the postal code, the
// locality and the district because their checks take its code.
bool frmObligados::checkAllFields() {
    if (!txtCuit->verifyCuit()) {
        focusForCorrection(txtCuit);
        return false;
    }
    const QString provincia = provinceCode();
    return checkField(FieldCode::CuitAgente, txtCuit->text(), txtCuit) &&
           checkField(FieldCode::Denominacion, txtApyn->text(), txtApyn) &&
           checkField(FieldCode::Calle, txtCalle->text(), txtCalle) &&
           checkField(FieldCode::NroPuerta, txtNro->text(), txtNro) &&
           checkField(FieldCode::Piso, txtPiso->text(), txtPiso) &&
           checkField(FieldCode::Dpto, txtDpto->text(), txtDpto) &&
           checkField(FieldCode::Provincia, provincia, cmbProvincias) &&
           checkField(FieldCode::CodigoPostal, txtCodPos->text(), txtCodPos, provincia) &&
           checkField(FieldCode::Localidad, txtLocalidad->text(), txtLocalidad, provincia) &&
           checkField(FieldCode::Partido, txtPartido->text(), txtPartido, provincia);
}

// Designated initialisers have to follow the order in which SubjectEntry declares its members. The
// province goes in as its code, not as the text shown.
SubjectEntry frmObligados::subjectFromFrame() const {
    return {.Cuit = txtCuit->text(),
            .Denominacion = txtApyn->text(),
            .Calle = txtCalle->text(),
            .NroPuerta = txtNro->text(),
            .Piso = txtPiso->text(),
            .Dpto = txtDpto->text(),
            .Sector = txtSector->text(),
            .Torre = txtTorre->text(),
            .Manzana = txtManzana->text(),
            .CodigoPostal = txtCodPos->text(),
            .Localidad = txtLocalidad->text(),
            .Partido = txtPartido->text(),
            .Provincia = provinceCode()};
}

void frmObligados::txtApyn_GotFocus() {
    txtApyn->setText(dataServices().getInformados(txtCuit->text()));
}

// Fills the name from the CUIT only while the name box is empty, so leaving the CUIT box does not
// replace a name already there.
void frmObligados::txtCuit_LostFocus() {
    if (!txtCuit->text().isEmpty() && txtApyn->text().isEmpty())
        txtApyn->setText(dataServices().getInformados(txtCuit->text()));
}

void frmObligados::makeUpperCase(QLineEdit* box) {
    if (!box->text().isEmpty())
        box->setText(regionalLocale().toUpper(box->text()));
}

// Matches the two digit code that the query in Form_Load puts first; with no selection the result
// is empty.
QString frmObligados::provinceCode() const {
    return cmbProvincias->currentText().left(2);
}

} // namespace sorteval
