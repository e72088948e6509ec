#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace sorteval {

// The totals dialog of the generation: the informant, the period and the three figures the
// command counted, shown and never edited. Its accept writes the filing in the progress
// window and, when that succeeded, opens the media window; a filing delivered there closes
// the dialog, otherwise it stays open with the focus on Salir.
class FrmGeneracion : public QDialog {
    Q_OBJECT
public:
    explicit FrmGeneracion(QWidget* parent = nullptr);
    ~FrmGeneracion() override;

    double pCantSuj = 0;
    double pCantCom = 0;
    double pTtalCom = 0;

    // Prepares the window, shows it modally and returns when it closes.
    void Inicializo();
    // Everything Inicializo does before showing the window.
    void prepareWindow();

private:
    void Form_Load();
    void BtnSi_Click();
    void BtnNo_Click();
    QLineEdit* addFigureBox(const QString& name, const QString& caption, const QString& labelName,
                            int row);

    QLabel* Label12 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtCantSuj = nullptr;
    QLineEdit* txtCantCom = nullptr;
    QLineEdit* txtTtalCom = nullptr;
    QToolButton* BtnSi = nullptr;
    QToolButton* BtnNo = nullptr;
};

} // namespace sorteval
