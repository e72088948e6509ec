#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace sorteval {

class ComisionesDelInformado;
class ModeMachine;
class QueryModel;

// The commissions paid to one agent in the current period: one row per month of payment and
// game code. Opened from the agents' window, which sets pTitulo and pNDOC and calls Inicializo.
// There is no close box: BtnSale is the only way out.
class frmComisiones : public QDialog {
    Q_OBJECT
public:
    explicit frmComisiones(QWidget* parent = nullptr);
    ~frmComisiones() override;

    // The caption, and the agent's CUIT as 11 digits. Set both before Inicializo.
    QString pTitulo;
    QString pNDOC;

    // Loads the window for pNDOC, shows it modally and returns when it is closed.
    void Inicializo();
    // Everything Inicializo does before showing the window; a caller that must not block shows
    // it itself afterwards (open() or show()) and the window enters browse mode as it appears.
    void Preparo();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construyo();
    void construyoMarco();
    void construyoBotones();
    void Form_Load();
    void Form_Activate();
    bool ConsultoFilas();
    void PongoTitulos();
    void MuevoDatos();

    void BtnAgregar_Click();
    void BtnModificar_Click();
    void BtnEliminar_Click();
    void BtnTodos_Click();
    void BtnSi_Click();
    void BtnNo_Click();
    void BtnSale_Click();
    bool ValidoCampos();

    void txtMes_LostFocus();
    void txtJuego_Change();
    void txtJuego_LostFocus();
    void cmbJuegos_CopioCodigo();

    QString codigoDelCombo() const;

    std::unique_ptr<ComisionesDelInformado> m_comisiones;
    std::unique_ptr<ModeMachine> m_modos;
    QueryModel* m_data1 = nullptr;
    QString MesElegido;
    QString JuegoElegido;

    QLabel* lblInformante = nullptr;
    QTableView* Planilla = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtMes = nullptr;
    QLineEdit* txtJuego = nullptr;
    QComboBox* cmbJuegos = nullptr;
    QLineEdit* txtImporte = nullptr;
};

} // namespace sorteval
