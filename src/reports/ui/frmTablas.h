#pragma once

#include "reports/SystemTables.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QTableView;
class QToolButton;

namespace sorteval {

class QueryModel;

// The reference tables of the tables file, one at a time and read-only: the list of tables
// at the top, the grid of the one chosen ("Código" and "Descripción") and, in the bar at the
// right, export, print and exit. The caller sets Titulo and calls Inicializo, which shows the
// window modally and returns when it closes.
class frmTablas : public QDialog {
    Q_OBJECT
public:
    explicit frmTablas(QWidget* parent = nullptr);

    QString Titulo;

    void Inicializo();

protected:
    // Escape leaves the window as its exit button does.
    void reject() override;

private:
    void Form_Load();
    // Points Data1 at the table chosen in the list and reads it. Throws DbError.
    void readTable();
    // Reads the table again after a printout or an export: the grid back at its first row.
    void rereadTable();
    // Binds the grid to Data1 again: the columns' headings, alignments and widths, the first
    // row current.
    void bindGrid();
    // Wide enough for both columns beside the row numbers and the scroll bar.
    int gridWidth() const;
    TableGrid shownGrid() const;

    void cmbTablas_Click();
    void BtnExp_Click();
    void BtnSi_Click();
    void BtnSale_Click();

    QComboBox* cmbTablas;
    QTableView* DBGrid1;
    QueryModel* Data1 = nullptr;
    QToolButton* BtnExp;
    QToolButton* BtnSi;
    QToolButton* BtnSale;
};

} // namespace sorteval
