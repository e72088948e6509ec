/*
 * Puts a window's controls into the state each mode calls for, reading a single table and finding
 * the controls by object name. Entering a mode records it, applies its table column, then empties
 * or fills the fields and, for adding and modifying, moves the focus. Browse mode applies its
 * column in two passes around the reload, because some buttons depend on whether rows came back.
 * What differs between windows comes in through the hooks, and the grid's focus and current cell
 * run the same row-copying hook that modifying and deleting call directly.
 */
#include "entry/ui/ModeMachine.h"

#include "entry/ui/mdlRutinasUi.h"
#include "platform/Interaction.h"

#include <QTableView>
#include <QWidget>

namespace sorteval {

namespace {

using Estado = ModeMachine::Estado;
using Mode = ModeMachine::Mode;

// porModo is indexed by the numeric value of Mode, so its order must match the enumerators:
// Modificar is 2 and reads the third entry.
struct ModeRow {
    const char* control;
    // Consulta, Agregar, Modificar, Eliminar, EliminarTodos
    Estado porModo[5];
};

// clang-format off
constexpr ModeRow Tabla[] = {
    {"BtnAgregar",   {Estado::Mostrado,         Estado::VisibleInhabilitado, Estado::Oculto,              Estado::Oculto,              Estado::Oculto}},
    {"BtnModificar", {Estado::MostradoConFilas, Estado::Oculto,              Estado::VisibleInhabilitado, Estado::Oculto,              Estado::Oculto}},
    {"BtnEliminar",  {Estado::MostradoConFilas, Estado::Oculto,              Estado::Oculto,              Estado::VisibleInhabilitado, Estado::Oculto}},
    {"BtnTodos",     {Estado::MostradoConFilas, Estado::Oculto,              Estado::Oculto,              Estado::Oculto,              Estado::VisibleInhabilitado}},
    {"btnDetallar",  {Estado::MostradoConFilas, Estado::Oculto,              Estado::Oculto,              Estado::Oculto,              Estado::SinCambio}},
    {"btnImportar",  {Estado::Mostrado,         Estado::Oculto,              Estado::Oculto,              Estado::Oculto,              Estado::SinCambio}},
    {"BtnSi",        {Estado::Oculto,           Estado::Mostrado,            Estado::Mostrado,            Estado::Oculto,              Estado::Oculto}},
    {"BtnNo",        {Estado::Oculto,           Estado::Mostrado,            Estado::Mostrado,            Estado::Oculto,              Estado::Oculto}},
    {"BtnSale",      {Estado::Mostrado,         Estado::Oculto,              Estado::Oculto,              Estado::Oculto,              Estado::Oculto}},
    {"Planilla",     {Estado::Habilitado,       Estado::Inhabilitado,        Estado::Inhabilitado,        Estado::Inhabilitado,        Estado::Inhabilitado}},
    {"Frame1",       {Estado::Inhabilitado,     Estado::Habilitado,          Estado::Habilitado,          Estado::Inhabilitado,        Estado::Inhabilitado}},
    {"txtBuscar",    {Estado::Habilitado,       Estado::Inhabilitado,        Estado::Inhabilitado,        Estado::Inhabilitado,        Estado::Inhabilitado}},
};
// clang-format on

} // namespace

// The grid must already exist under its name here, since its focus is hooked up only once. Its
// model may come later: ModoConsulta calls watchGridSelection again.
ModeMachine::ModeMachine(QWidget* window, Hooks hooks)
    : m_window(window)
    , m_hooks(std::move(hooks)) {
    if (QTableView* grid = findGrid()) {
        watchGridFocus(grid, [this] { copyRowToFields(); });
        watchGridSelection();
    }
}

void ModeMachine::copyRowToFields() {
    if (m_hooks.MuevoDatos)
        m_hooks.MuevoDatos();
}

// Repeated calls are harmless: a selection model already watched is skipped, otherwise each change
// would copy the row twice. A grid given a new model gets a new selection model, which is then
// connected.
void ModeMachine::watchGridSelection() {
    QTableView* grid = findGrid();
    if (!grid || !grid->selectionModel() || grid->selectionModel() == m_vigilado)
        return;
    m_vigilado = grid->selectionModel();
    QObject::connect(m_vigilado, &QItemSelectionModel::currentChanged, grid,
                     [this] { copyRowToFields(); });
}

QTableView* ModeMachine::findGrid() const {
    return m_window->findChild<QTableView*>(QStringLiteral("Planilla"));
}

void ModeMachine::apply(QWidget* control, Estado controlState) {
    switch (controlState) {
    case Estado::Mostrado:
        HabilitoControl(control, true);
        break;
    case Estado::Oculto:
        HabilitoControl(control, false);
        break;
    case Estado::VisibleInhabilitado:
        control->setVisible(true);
        control->setEnabled(false);
        break;
    case Estado::MostradoConFilas:
        HabilitoControl(control, m_hayFilas);
        break;
    case Estado::Habilitado:
        control->setEnabled(true);
        break;
    case Estado::Inhabilitado:
        control->setEnabled(false);
        break;
    case Estado::SinCambio:
        break;
    }
    // Comes after the switch so that the mark wins: a marked btnImportar is made visible by browse
    // mode, then greyed again.
    if (hasNoCommand(control))
        control->setEnabled(false);
}

// Removing the mark does not enable the button; it stays greyed until the next mode applies its
// state.
void ModeMachine::markWithoutCommand(QWidget* button, bool sinComando) {
    button->setProperty("SinComando", sinComando);
    if (sinComando)
        button->setEnabled(false);
}

bool ModeMachine::hasNoCommand(const QWidget* button) {
    return button->property("SinComando").toBool();
}

void ModeMachine::apply(Mode currentMode, bool rowDependentOnly) {
    for (const ModeRow& fila : Tabla) {
        const Estado controlState = fila.porModo[static_cast<int>(currentMode)];
        // The two passes split the table without overlap. In Consulta, false handles eight
        // controls and true the four marked MostradoConFilas.
        if (rowDependentOnly != (controlState == Estado::MostradoConFilas))
            continue;
        if (auto* control = m_window->findChild<QWidget*>(QLatin1String(fila.control)))
            apply(control, controlState);
    }
}

void ModeMachine::ModoConsulta() {
    m_modo = Mode::Consulta;
    apply(Mode::Consulta, false);
    // Must run before the second pass, which reads m_hayFilas. Without a reload hook the window
    // counts as having no rows. m_operacion keeps its last value throughout.
    m_hayFilas = m_hooks.reload ? m_hooks.reload() : false;
    if (m_hooks.setHeaders)
        m_hooks.setHeaders();
    // After setHeaders, because that hook may be what gives the grid its model.
    watchGridSelection();
    // Emptied while the grid is still silent: the column walk refills them from its row.
    LimpioControles(m_window);
    apply(Mode::Consulta, true);
    if (auto* frame = m_window->findChild<QWidget*>(QStringLiteral("Frame1")))
        frame->setEnabled(false);
}

void ModeMachine::returnToBrowse() {
    ModoConsulta();
    if (QTableView* grid = findGrid()) {
        grid->setEnabled(true);
        // The row is asked for only now, after the reload, so that it refers to the new rows.
        walkColumns(grid, m_hooks.rowAfterRequery ? m_hooks.rowAfterRequery() : -1);
    }
}

void ModeMachine::startAdding() {
    m_operacion = Agregar;
    m_modo = Mode::Agregar;
    // Enables Frame1 before the focus moves, as Qt gives no focus to a field in a disabled frame.
    apply(m_modo, false);
    LimpioControles(m_window);
    if (QWidget* field = m_hooks.firstField ? m_hooks.firstField() : nullptr)
        field->setFocus(Qt::OtherFocusReason);
}

void ModeMachine::startModifying() {
    m_operacion = Modificar;
    m_modo = Mode::Modificar;
    apply(m_modo, false);
    copyRowToFields();
    if (QWidget* field = m_hooks.firstField ? m_hooks.firstField() : nullptr)
        field->setFocus(Qt::OtherFocusReason);
}

// Any reply but Yes counts as refusal. Either way the window stays in the delete mode, with BtnSi,
// BtnNo and BtnSale hidden, until the caller runs returnToBrowse.
bool ModeMachine::askQuestion(const QString& question) {
    apply(m_modo, false);
    copyRowToFields();
    return interaction().question(MessageIcon::Warning, QStringLiteral("ADVERTENCIA"), question,
                                  Reply::No) == Reply::Yes;
}

bool ModeMachine::confirmDelete(const QString& question) {
    m_operacion = Eliminar;
    m_modo = Mode::Eliminar;
    return askQuestion(question);
}

// Unlike confirmDelete, this mode leaves btnDetallar and btnImportar as they were, their entries
// being SinCambio.
bool ModeMachine::confirmDeleteAll(const QString& question) {
    m_operacion = EliminarTodos;
    m_modo = Mode::EliminarTodos;
    return askQuestion(question);
}

} // namespace sorteval
