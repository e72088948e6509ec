#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace sorteval {

class CuadroPorcentaje;
class QueryModel;

// The import window: shows the layout of the kind, lets the user replace or add to the
// period's rows, asks for the file, checks it and stores it, or lists what is wrong with it.
class FrmImportacion : public QDialog {
    Q_OBJECT
public:
    explicit FrmImportacion(QWidget* parent = nullptr);
    ~FrmImportacion() override;

    // The kind to import, set before Inicializo: TipoRegistro::Sujetos or Comisiones.
    QString pTreg;

    // Prepares the window, shows it modally and returns when it is closed.
    void Inicializo();
    // Everything Inicializo does before showing the window.
    void Preparo();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void construyoEstado();
    void Form_Load();
    void Form_Activate();
    void chkReemplaza_Click();
    void BtnBuscar_Click();
    void Importo(const QString& archivo, bool reemplaza);
    void btnImprimir_Click();
    // Status text and bar of a pass, drawn at once: the pass keeps the event loop waiting.
    void MuestroAvance(const QString& estado, double porcentaje);

    QTableView* Planilla = nullptr;
    QueryModel* DataImp = nullptr;
    QCheckBox* chkReemplaza = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QLineEdit* txtArchivo = nullptr;
    QToolButton* btnImprimir = nullptr;
    QToolButton* BtnSale = nullptr;
    QLabel* Estado = nullptr;
    CuadroPorcentaje* Picture1 = nullptr;
    // While an import runs the window's activations (after the file dialog and the boxes)
    // leave the replace box as the user set it.
    bool m_importando = false;
};

// The import window of the kind, modal over the window that opens it: what the entry windows'
// import button is given.
void AbroImportacion(QWidget* ventana, const QString& pTreg);

} // namespace sorteval
