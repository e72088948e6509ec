#pragma once

#include "filing/GeneroPresentacion.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;

namespace sorteval {

class PercentageBar;

// The progress window of the generation: once shown it writes the filing file, drawing the
// bar as the writer goes, and closes itself. It offers no way to interrupt the writing.
class FrmCreacion : public QDialog {
    Q_OBJECT
public:
    explicit FrmCreacion(QWidget* parent = nullptr);
    ~FrmCreacion() override;

    double pCantSuj = 0;
    double pCantCom = 0;
    double pTtalCom = 0;

    // Shows the window modally; returns when the file is written or the writing failed.
    void Inicializo();
    // What the writer did, once Inicializo has returned.
    const FilingResult& filingResult() const { return m_resultado; }

    // The bar is drawn at most this often, and at 100 %: the writer reports every whole
    // percentage, which on a small filing is every row.
    static constexpr int DrawEveryMs = 40;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Cfg_Barra();
    void Form_Activate();
    void showProgress(double percentage);

    QLabel* Label1 = nullptr;
    PercentageBar* m_barra = nullptr;
    FilingResult m_resultado;
    QElapsedTimer m_sinceDrawn;
    bool m_started = false;
};

} // namespace sorteval
