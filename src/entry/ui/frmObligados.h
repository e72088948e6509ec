#pragma once

#include "entry/ui/VentanaCarga.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace sorteval {

class ControlCuit;
struct Obligado;

// The informed subjects (lottery agents) of the current period: add, modify, delete one or
// all, and the commissions of the selected agent. Shown modally by the main menu.
class frmObligados : public VentanaCarga {
    Q_OBJECT
public:
    explicit frmObligados(QWidget* parent = nullptr);
    ~frmObligados() override;

private:
    void construyoMarco();
    void Form_Load();

    void MuevoDatos() override;
    bool ValidoCampos() override;
    bool Grabo(std::int16_t operacion) override;
    void Elimino() override;
    void EliminoTodos() override;

    void btnDetallar_Click();
    Obligado DatosDelMarco() const;

    void txtApyn_GotFocus();
    void txtCuit_LostFocus();
    void PasoAMayusculas(QLineEdit* box);

    QString codigoDeProvincia() const;

    QString CuitElegida;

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
