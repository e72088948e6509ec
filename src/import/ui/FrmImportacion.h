#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace sorteval {

class PercentageBox;
class QueryModel;
struct LayoutRow;

// The import window: shows the layout of the kind, lets the user replace or add to the
// period's rows, asks for the file and shows its first lines cut by the layout; on Importar
// checks it and stores it, or lists what is wrong with it.
class FrmImportacion : public QDialog {
    Q_OBJECT
public:
    explicit FrmImportacion(QWidget* parent = nullptr);
    ~FrmImportacion() override;

    // The kind to import, set before Inicializo: RecordKind::Sujetos or Comisiones.
    QString pTreg;

    // Prepares the window, shows it modally and returns when it is closed.
    void Inicializo();
    // Everything Inicializo does before showing the window.
    void prepareWindow();
    // The file as if picked in the dialog: a text file is previewed and offered for Importar,
    // anything else told; empty changes nothing.
    void chooseFile(const QString& archivo);

protected:
    void changeEvent(QEvent* event) override;
    void showWholeLayout();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildStatusPanels();
    void buildPreview();
    void Form_Load();
    void Form_Activate();
    void chkReemplaza_Click();
    void BtnBuscar_Click();
    // False when the file is not shown (its fault told): no import is offered.
    bool previewChosenFile(const QString& archivo);
    void fillPreview(const QList<LayoutRow>& disenio, const QStringList& lineas);
    void importPreviewedFile();
    void cancelPreview();
    // No file chosen: the preview empty and no import offered.
    void clearPreview();
    void runImport(const QString& archivo, bool reemplaza);
    void btnImprimir_Click();
    // Status text and bar of a pass, drawn at once: the pass keeps the event loop waiting.
    void showProgress(const QString& estado, double porcentaje);

    QTableView* Planilla = nullptr;
    QueryModel* DataImp = nullptr;
    QLabel* lblCodificacion = nullptr;
    QTableView* PlanillaMuestra = nullptr;
    QStandardItemModel* m_muestra = nullptr;
    QCheckBox* chkReemplaza = nullptr;
    QPushButton* BtnBuscar = nullptr;
    QPushButton* BtnImportar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    // The file previewed and waiting for Importar; empty when there is none.
    QLineEdit* txtArchivo = nullptr;
    QToolButton* btnImprimir = nullptr;
    QToolButton* BtnSale = nullptr;
    QLabel* Estado = nullptr;
    PercentageBox* Picture1 = nullptr;
    // From the file dialog to the end of the import, its preview pending included, the
    // window's activations (after the dialog, the boxes, the help) leave the replace box as
    // the user set it.
    bool m_importando = false;
    // The failure to read the period's rows last told; empty once they are read.
    QString m_fallaContada;
};

// The import window of the kind, modal over the window that opens it: what the entry windows'
// import button is given. With a file (one dropped on the entry window) it opens with that file
// chosen and previewed; nothing is stored until Importar.
void openImportWindow(QWidget* ventana, const QString& pTreg, const QString& archivo = {});

} // namespace sorteval
