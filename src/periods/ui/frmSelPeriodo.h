#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace sorteval {

class QueryModel;
struct NewPeriod;
struct PeriodRefusal;

// The data menus of the main window that the period window enables and disables.
struct PeriodMenus {
    std::function<void(bool)> setDetalleEnabled; // m1 "&Detalle"
    std::function<void(bool)> setSujetosEnabled; // m11 "Sujetos Informados"
    std::function<void(bool)> setListarEnabled;  // m13 "Listar información ingresada"
};

// The informant's filings, one header per year: choosing a row publishes the period in the
// session; a new year or sequence is added here and a year deleted with all its data. Needs
// LocalDatabase() open and the informant in session(). Each time it is shown it returns to
// browse mode with the period of the last chosen year (the first row when that year is gone).
class frmSelPeriodo : public QWidget {
    Q_OBJECT
public:
    explicit frmSelPeriodo(PeriodMenus menus, QWidget* parent = nullptr);

    // Browse mode: the grid re-read, fields empty and disabled, the delete button and the menus
    // by whether there are periods.
    void ControloPeriodo();
    // The grid's current row into the fields and the session's period; a row whose stored year
    // or sequence cannot be a period leaves no period (refuseRow).
    void MuevoDatos();
    void LlenocmbSecuencia();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnAgregar_Click();
    void BtnSi_Click();
    void BtnNo_Click();
    void BtnBorrar_Click();
    // A refused accept: its message, and the focus on the field it names.
    void refuse(const PeriodRefusal& rechazo);
    // Adding with "Copiar los sujetos informados del período …" ticked: the agents of the
    // chosen year are checked first, then the header and the copy are stored in one unit; a
    // refusal, a failure or agents with errors (listed) store nothing. True when stored.
    bool storeWithCopiedSubjects(const NewPeriod& periodo);
    // The copy is offered while adding a period with movements, from any year of the informant.
    void offerCopy();
    void enableCopyChoice();
    // ControloPeriodo, then the grid's focus and column walk on the row of the year (the first
    // row when it is not listed), which makes that row the current period.
    void returnToBrowse(const QString& year);
    void enableMenus(bool detalle, bool sujetos, bool listar);
    // Empties the session's year, sequence and movements; the filter stays.
    void clearPeriod();
    // No period at all: the filter goes too, and the status bar says so.
    void leaveWithoutPeriod();
    // The current row cannot be the period (its stored year or sequence is not one): no period,
    // the data menus greyed and the reason said once for the row.
    void refuseRow(const QString& motivo);
    // The year text of the grid's current row, whole; empty when no row is current.
    QString currentRowYear() const;
    void buildControls();

    PeriodMenus m_menus;
    QueryModel* m_model = nullptr;
    QTableView* Planilla = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtAnio = nullptr;
    QComboBox* cmbSecuencia = nullptr;
    QCheckBox* chkSinMovimientos = nullptr;
    QCheckBox* chkCopiarSujetos = nullptr;
    QComboBox* cmbPeriodoOrigen = nullptr;
    QToolButton* BtnAgregar = nullptr;
    QToolButton* BtnBorrar = nullptr;
    QToolButton* BtnSi = nullptr;
    QToolButton* BtnNo = nullptr;
    QString m_rechazoMostrado;
    // The year chosen when adding began: cancelling goes back to it.
    QString m_anioAntesDeAgregar;
};

} // namespace sorteval
