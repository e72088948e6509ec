#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace sorteval {

class ControlCuit;
class ModeMachine;
class QueryModel;
struct Obligado;

// The informed subjects (lottery agents) of the current period: add, modify, delete one or
// all, and the commissions of the selected agent. Shown modally by the main menu; there is no
// close box: BtnSale is the only way out.
class frmObligados : public QDialog {
    Q_OBJECT
public:
    explicit frmObligados(QWidget* parent = nullptr);
    ~frmObligados() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construyo();
    void construyoMarco();
    void construyoBotones();
    QLineEdit* agregoCampo(const QString& name, int maxLength);
    void Form_Load();
    void Form_Activate();
    bool ConsultoFilas();
    void PongoTitulos();
    void MuevoDatos();

    void BtnAgregar_Click();
    void BtnModificar_Click();
    void BtnEliminar_Click();
    void BtnTodos_Click();
    void btnDetallar_Click();
    void BtnSi_Click();
    void BtnNo_Click();
    void BtnSale_Click();
    bool ValidoCampos();
    Obligado DatosDelMarco() const;

    void txtApyn_GotFocus();
    void txtCuit_LostFocus();
    void PasoAMayusculas(QLineEdit* box);

    QString codigoDeProvincia() const;

    std::unique_ptr<ModeMachine> m_modos;
    QueryModel* m_data1 = nullptr;
    QString CuitElegida;

    QLabel* lblInformante = nullptr;
    QTableView* Planilla = nullptr;
    QGroupBox* Frame1 = nullptr;
    ControlCuit* txtCuit = nullptr;
    QLineEdit* txtApyn = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtNro = nullptr;
    QLineEdit* txtPiso = nullptr;
    QLineEdit* txtDpto = nullptr;
    QLineEdit* txtSector = nullptr;
    QLineEdit* txtTorre = nullptr;
    QLineEdit* txtManzana = nullptr;
    QLineEdit* txtCodPos = nullptr;
    QLineEdit* txtLocalidad = nullptr;
    QLineEdit* txtPartido = nullptr;
    QComboBox* cmbProvincias = nullptr;
};

} // namespace sorteval
