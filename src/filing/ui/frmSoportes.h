#pragma once

#include "platform/Drives.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace sorteval {

// The media window: after the filing file is staged, the user picks a destination folder;
// accept packages the file, prints the form, copies the package there in one step and removes
// the staged package. The figures are set by the caller before Inicializo.
class frmSoportes : public QDialog {
    Q_OBJECT
public:
    // Prints the filing form of the package (its file name) and keeps it as a PDF receipt at
    // `recibo`; it reports its own failures, and the copy goes on after it whatever happened.
    // True when there is no printer and the receipt is the form: the closing message says where
    // it is. The window shows "Imprimiendo formulario ..." meanwhile.
    using FormPrinter = std::function<bool(const frmSoportes& ventana, const QString& paquete,
                                           const QString& recibo)>;
    using DriveSource = std::function<QList<Drive>()>;

    explicit frmSoportes(FormPrinter imprimo, DriveSource unidades = ListoUnidades,
                         QWidget* parent = nullptr);
    ~frmSoportes() override;

    double pCantSuj = 0;
    double pCantCom = 0;
    double pTtalCom = 0;

    // Prepares the window, shows it modally and returns when it closes.
    void Inicializo();
    // Everything Inicializo does before showing the window.
    void prepareWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDisketteTab();
    void buildDestinationTab();
    void Form_Load();
    void LlenocmbUnidades2();
    void cmbUnidades2_Click(int index);
    void Dir1_Change();
    void SSTab1_GotFocus();
    void btnExaminar_Click();
    void btnCrear_Click();
    void BtnSi_Click();
    void BtnNo_Click();

    // The receipt's path when the form is kept as it alone, otherwise an empty text.
    QString ImprimeForm(const QString& paquete);
    // Copies the package to the destination and closes the window, saying so (and where the
    // form is when it went to `recibo` alone).
    void deliverPackage(const QString& paquete, const QString& recibo);
    // The directory list shows the drive at `raiz` with `carpeta` current; txtCarpeta follows.
    void goToFolder(const QString& carpeta, const QString& raiz);
    // The drive that holds the folder, -1 when none of the list does.
    int driveIndexOf(const QString& carpeta) const;
    void selectDriveOf(const QString& carpeta);

    FormPrinter m_imprimo;
    DriveSource m_listoUnidades;
    QList<Drive> m_unidades;
    // The text file packaged at the last accept, and the package it gave.
    QString m_archivoTexto;
    QString m_paquete;

    QTabWidget* SSTab1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cmbUnidades = nullptr;
    QPushButton* btnFormatear = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtCarpeta = nullptr;
    QPushButton* btnExaminar = nullptr;
    QComboBox* cmbUnidades2 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* m_carpetas = nullptr;
    QPushButton* btnCrear = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* chkInternet = nullptr;
    QLabel* Label1 = nullptr;
    QToolButton* BtnSi = nullptr;
    QToolButton* BtnNo = nullptr;
};

} // namespace sorteval
