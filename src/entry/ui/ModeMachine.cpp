#include "entry/ui/ModeMachine.h"

#include "entry/ui/mdlRutinasUi.h"
#include "platform/Interaction.h"

#include <QTableView>
#include <QWidget>

namespace sorteval {

namespace {

using Estado = ModeMachine::Estado;
using Modo = ModeMachine::Modo;

struct FilaModos {
    const char* control;
    // Consulta, Agregar, Modificar, Eliminar, EliminarTodos
    Estado porModo[5];
};

// clang-format off
constexpr FilaModos Tabla[] = {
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
};
// clang-format on

} // namespace

ModeMachine::ModeMachine(QWidget* window, Hooks hooks)
    : m_window(window)
    , m_hooks(std::move(hooks)) {
    if (QTableView* grid = planilla()) {
        VigiloFocoDePlanilla(grid, [this] { muevoDatos(); });
        vigiloPlanilla();
    }
}

void ModeMachine::muevoDatos() {
    if (m_hooks.MuevoDatos)
        m_hooks.MuevoDatos();
}

void ModeMachine::vigiloPlanilla() {
    QTableView* grid = planilla();
    if (!grid || !grid->selectionModel() || grid->selectionModel() == m_vigilado)
        return;
    m_vigilado = grid->selectionModel();
    QObject::connect(m_vigilado, &QItemSelectionModel::currentChanged, grid,
                     [this] { muevoDatos(); });
}

QTableView* ModeMachine::planilla() const {
    return m_window->findChild<QTableView*>(QStringLiteral("Planilla"));
}

void ModeMachine::aplico(QWidget* control, Estado estado) {
    switch (estado) {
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
    if (SinComando(control))
        control->setEnabled(false);
}

void ModeMachine::MarcoSinComando(QWidget* button, bool sinComando) {
    button->setProperty("SinComando", sinComando);
    if (sinComando)
        button->setEnabled(false);
}

bool ModeMachine::SinComando(const QWidget* button) {
    return button->property("SinComando").toBool();
}

void ModeMachine::aplico(Modo modo, bool rowDependentOnly) {
    for (const FilaModos& fila : Tabla) {
        const Estado estado = fila.porModo[static_cast<int>(modo)];
        if (rowDependentOnly != (estado == Estado::MostradoConFilas))
            continue;
        if (auto* control = m_window->findChild<QWidget*>(QLatin1String(fila.control)))
            aplico(control, estado);
    }
}

void ModeMachine::ModoConsulta() {
    m_modo = Modo::Consulta;
    aplico(Modo::Consulta, false);
    m_hayFilas = m_hooks.requery ? m_hooks.requery() : false;
    if (m_hooks.setHeaders)
        m_hooks.setHeaders();
    vigiloPlanilla();
    // Emptied while the grid is still silent: the column walk refills them from its row.
    LimpioControles(m_window);
    aplico(Modo::Consulta, true);
    if (auto* frame = m_window->findChild<QWidget*>(QStringLiteral("Frame1")))
        frame->setEnabled(false);
}

void ModeMachine::VuelvoAConsulta() {
    ModoConsulta();
    if (QTableView* grid = planilla()) {
        grid->setEnabled(true);
        RecorroColumnas(grid, m_hooks.rowAfterRequery ? m_hooks.rowAfterRequery() : -1);
    }
}

void ModeMachine::Agrego() {
    m_operacion = Agregar;
    m_modo = Modo::Agregar;
    aplico(m_modo, false);
    LimpioControles(m_window);
    if (QWidget* field = m_hooks.firstField ? m_hooks.firstField() : nullptr)
        field->setFocus(Qt::OtherFocusReason);
}

void ModeMachine::Modifico() {
    m_operacion = Modificar;
    m_modo = Modo::Modificar;
    aplico(m_modo, false);
    muevoDatos();
    if (QWidget* field = m_hooks.firstField ? m_hooks.firstField() : nullptr)
        field->setFocus(Qt::OtherFocusReason);
}

bool ModeMachine::pregunto(const QString& question) {
    aplico(m_modo, false);
    muevoDatos();
    return interaction().question(MessageIcon::Warning, QStringLiteral("ADVERTENCIA"), question,
                                  Reply::No) == Reply::Yes;
}

bool ModeMachine::ConfirmoEliminar(const QString& question) {
    m_operacion = Eliminar;
    m_modo = Modo::Eliminar;
    return pregunto(question);
}

bool ModeMachine::ConfirmoEliminarTodos(const QString& question) {
    m_operacion = EliminarTodos;
    m_modo = Modo::EliminarTodos;
    return pregunto(question);
}

} // namespace sorteval
