#pragma once

#include "platform/ui/AsignoIconos.h"

#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

namespace sorteval {

class QueryModel;

// Empties every input control of the window: text boxes and any other non-label widget with a
// writable text (the CUIT control), check boxes unchecked, combos without selection.
void LimpioControles(QWidget* window);

// The box says its limit before anything is cut: its tooltip (after the one it has) gives
// the maximum number of characters.
void showLengthLimit(QLineEdit* box);

void SeleccionoTexto(QLineEdit* box);
// Gives the focus back to a field a check refused, its whole text selected at once: the focus
// may reach it only as the error box goes, which is no entering, and the next keys must
// replace what was refused instead of being dropped at the field's limit.
void focusForCorrection(QWidget* field);
// Makes the box select its whole text each time it gets the focus (also by a mouse click).
void installSelectOnFocus(QLineEdit* box);

// flag true: saves the window's height, width, top and left into the four variables and
// collapses it to nothing at the screen centre (it stays loaded and keeps its state); flag
// false: restores it from them. Called around the modal child a window opens.
void OcultoVentana(bool flag, QWidget* window, int& height, int& width, int& top, int& left);

// Selects the first item whose first `length` characters, trimmed, equal the trimmed code;
// none when no item matches.
void SeleccionoCombo(QComboBox* combo, const QString& code, int length);

// Replaces the list's items with those of the SELECT on TablesDatabase(): code "-" name.
void LlenoCombo(QComboBox* combo, const QString& select);

// One column of a grid: its heading, the alignment of its cells, its width in characters
// of the grid's font, and whether the user may sort the rows by it.
struct GridColumnLayout {
    QString titulo;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    int anchoCaracteres = 10;
    bool sortable = false;
};

// The columns of a heading format text "<fixed>|^Title   |<Other" as the grids of the
// program write them: one segment per column after the fixed one, '^' centred, '<' left, '>'
// right; the segment's length, blanks included, is the column's width.
QList<GridColumnLayout> columnsFromFormat(const QString& formato);

// A read-only grid over the model: whole rows selected, Tab moving on to the next control, a narrow
// blank fixed column at the left, and the given headings, alignments and widths.
void prepareGrid(QTableView* grid, QueryModel* model, const QList<GridColumnLayout>& columnas);
// The width a grid prepared with these columns needs to show them all beside its vertical
// scroll bar.
int neededGridWidth(const QTableView* grid, const QList<GridColumnLayout>& columnas);

// The column's amounts (text with the session's decimal separator) shown grouped with the
// regional separators and two decimals: 1234.5 reads 1,234.50 or 1.234,50. The model keeps
// its text, so what the fields are filled from does not change.
void showGroupedAmounts(QTableView* grid, int columna);

// Runs the handler whenever the grid gets the focus, is clicked or its current cell changes.
// Call once the grid has its model.
void watchGrid(QTableView* grid, std::function<void()> handler);
// The focus and click part alone (they do not depend on the model).
void watchGridFocus(QTableView* grid, std::function<void()> handler);

// Gives the grid the focus and moves its current column to the last and back to the first data
// column, on the given row (-1: the current row, or the first when none is current): the
// window's row-change handler then copies that row into the fields and the grid shows its
// left edge.
void walkColumns(QTableView* grid, int row = -1);

} // namespace sorteval
