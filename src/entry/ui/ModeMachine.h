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
// btnImportar, BtnSi, BtnNo, BtnSale, the grid Planilla, the input frame Frame1 and the search
// box txtBuscar (usable while browsing only: a row it found would replace what is being typed);
// a window without one of them (frmComisiones has no btnDetallar) simply skips it.
//
// Use from a window (the entry windows get all of this from EntryWindow):
//   - build the controls (a Pintura1 with addStandardButton for each button), then create the
//     machine with the hooks below and run AsignoIconos;
//   - Form_Activate (and each return from a child window): returnToBrowse();
//   - BtnAgregar: startAdding(); BtnModificar: startModifying(); BtnNo: returnToBrowse();
//   - BtnEliminar / BtnTodos: if (confirmDelete(question) / confirmDeleteAll(question))
//     delete the rows; then returnToBrowse() in both cases;
//   - BtnSi: act only when currentOperation() is Agregar or Modificar; on a failed check stay
//     in the mode (focus on the field), after writing returnToBrowse().
//   - the setHeaders hook usually is prepareGrid(grid, model, columns) (mdlRutinasUi.h).
// The machine connects the grid itself: its focus, a click and each change of its current cell
// run the MuevoDatos hook (also when the grid gets its model only in the setHeaders hook).
class ModeMachine {
public:
    enum class Mode { Consulta, Agregar, Modificar, Eliminar, EliminarTodos };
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
        std::function<bool()> reload;
        // The grid's column headings (and widths).
        std::function<void()> setHeaders;
        // Copies the grid's current row into the input fields (nothing when there is none).
        std::function<void()> MuevoDatos;
        // The field that gets the focus when adding or modifying starts.
        std::function<QWidget*()> firstField;
        // The row browsing goes back to after the reload; -1 (or none) for the first.
        std::function<int()> rowAfterRequery = {};
    };

    ModeMachine(QWidget* window, Hooks hooks);

    // A button whose window is not part of the program yet (or not given to this window): the
    // modes still place it, but it stays greyed, so it never looks like a command that works.
    // sinComando false gives it back to the modes.
    static void markWithoutCommand(QWidget* button, bool sinComando = true);
    static bool hasNoCommand(const QWidget* button);

    std::int16_t currentOperation() const { return m_operacion; }
    bool rowsFound() const { return m_hayFilas; }
    QTableView* findGrid() const;

    // Browse mode: buttons, re-run query, grid headings, fields cleared, the row-dependent
    // buttons, input frame disabled.
    void ModoConsulta();
    // ModoConsulta, then the grid's column walk that copies its current row into the fields.
    void returnToBrowse();
    // Operacion 0: fields emptied, frame enabled, grid disabled, focus on the first field.
    void startAdding();
    // Operacion 1: fields filled from the selected row, focus on the first field.
    void startModifying();
    // Operacion 2 and 3: fields filled from the selected row, everything disabled, then the
    // question (warning, Yes/No, "ADVERTENCIA"). True when the user answers Yes.
    bool confirmDelete(const QString& question);
    bool confirmDeleteAll(const QString& question);

private:
    void apply(Mode currentMode, bool rowDependentOnly);
    void apply(QWidget* control, Estado controlState);
    void watchGridSelection();
    void copyRowToFields();
    bool askQuestion(const QString& question);

    QWidget* m_window;
    Hooks m_hooks;
    Mode m_modo = Mode::Consulta;
    std::int16_t m_operacion = -1;
    bool m_hayFilas = false;
    QPointer<QItemSelectionModel> m_vigilado;
};

} // namespace sorteval
