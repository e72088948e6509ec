#pragma once

#include <QItemSelectionModel>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QTableView;
class QWidget;

namespace sorteval {

// The browse / add / modify / delete / delete-all modes of the entry windows, driven by one
// table of what each control of the window does in each mode. The controls are found in the
// window by their names: BtnAgregar, BtnModificar, BtnEliminar, BtnTodos, btnDetallar,
// btnImportar, BtnSi, BtnNo, BtnSale, the grid Planilla and the input frame Frame1; a window
// without one of them (frmComisiones has no btnDetallar) simply skips it.
//
// Use from a window (the entry windows get all of this from VentanaCarga):
//   - build the controls (a Pintura1 with agregoBotonEstandar for each button), then create the
//     machine with the hooks below and run AsignoIconos;
//   - Form_Activate (and each return from a child window): VuelvoAConsulta();
//   - BtnAgregar: Agrego(); BtnModificar: Modifico(); BtnNo: VuelvoAConsulta();
//   - BtnEliminar / BtnTodos: if (ConfirmoEliminar(question) / ConfirmoEliminarTodos(question))
//     delete the rows; then VuelvoAConsulta() in both cases;
//   - BtnSi: act only when operacion() is Agregar or Modificar; on a failed check stay in the
//     mode (focus on the field), after writing VuelvoAConsulta().
//   - the setHeaders hook usually is PreparoPlanilla(grid, model, columns) (mdlRutinasUi.h).
// The machine connects the grid itself: its focus, a click and each change of its current cell
// run the MuevoDatos hook (also when the grid gets its model only in the setHeaders hook).
class ModeMachine {
public:
    enum class Modo { Consulta, Agregar, Modificar, Eliminar, EliminarTodos };
    // Which button started the current operation, as the accept handler reads it.
    enum Operacion : std::int16_t { Agregar = 0, Modificar = 1, Eliminar = 2, EliminarTodos = 3 };

    // What one control does when a mode is entered.
    enum class Estado {
        Mostrado,            // visible and enabled
        Oculto,              // invisible and disabled
        VisibleInhabilitado, // the button that started the operation
        MostradoConFilas,    // shown when the window's query has rows, hidden otherwise
        Habilitado,          // enabled, visibility untouched (grid, input frame)
        Inhabilitado,
        SinCambio,
    };

    struct Hooks {
        // Runs the window's query again; true when it returned at least one row.
        std::function<bool()> requery;
        // The grid's column headings (and widths).
        std::function<void()> setHeaders;
        // Copies the grid's current row into the input fields (nothing when there is none).
        std::function<void()> MuevoDatos;
        // The field that gets the focus when adding or modifying starts.
        std::function<QWidget*()> firstField;
        // The row browsing goes back to after the requery; -1 (or none) for the first.
        std::function<int()> rowAfterRequery = {};
    };

    ModeMachine(QWidget* window, Hooks hooks);

    // A button whose window is not part of the program yet (or not given to this window): the
    // modes still place it, but it stays greyed, so it never looks like a command that works.
    // sinComando false gives it back to the modes.
    static void MarcoSinComando(QWidget* button, bool sinComando = true);
    static bool SinComando(const QWidget* button);

    std::int16_t operacion() const { return m_operacion; }
    bool hayFilas() const { return m_hayFilas; }
    QTableView* planilla() const;

    // Browse mode: buttons, re-run query, grid headings, fields cleared, the row-dependent
    // buttons, input frame disabled.
    void ModoConsulta();
    // ModoConsulta, then the grid's column walk that copies its current row into the fields.
    void VuelvoAConsulta();
    // Operacion 0: fields emptied, frame enabled, grid disabled, focus on the first field.
    void Agrego();
    // Operacion 1: fields filled from the selected row, focus on the first field.
    void Modifico();
    // Operacion 2 and 3: fields filled from the selected row, everything disabled, then the
    // question (warning, Yes/No, "ADVERTENCIA"). True when the user answers Yes.
    bool ConfirmoEliminar(const QString& question);
    bool ConfirmoEliminarTodos(const QString& question);

private:
    void aplico(Modo modo, bool rowDependentOnly);
    void aplico(QWidget* control, Estado estado);
    void vigiloPlanilla();
    void muevoDatos();
    bool pregunto(const QString& question);

    QWidget* m_window;
    Hooks m_hooks;
    Modo m_modo = Modo::Consulta;
    std::int16_t m_operacion = -1;
    bool m_hayFilas = false;
    QPointer<QItemSelectionModel> m_vigilado;
};

} // namespace sorteval
