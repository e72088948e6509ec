#pragma once

#include "entry/ui/EntryWindow.h"

#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;

namespace sorteval {

class SubjectCommissions;

// The caption of the window wherever it is opened for an agent.
inline const QString TituloDetalleComisiones = QStringLiteral("Detalle de las Comisiones Abonadas");

// The commissions paid to one agent in the current period: one row per month of payment and
// game code. Opened from the agents' window, which sets pTitulo and pNDOC and calls Inicializo.
class frmComisiones : public EntryWindow {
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
    void prepareWindow();

private:
    void buildFrame();
    void Form_Load();
    void setFrameCaption();

    void MuevoDatos() override;
    bool checkAllFields() override;
    std::optional<qint64> storeRow(std::int16_t currentOperation) override;
    void deleteRow() override;
    void deleteAllRows() override;
    QString importRecordKind() const override;
    QString totalsText() const override;

    void txtMes_LostFocus();
    void txtJuego_Change();
    void txtJuego_LostFocus();
    void cmbJuegos_CopyCode();

    QString comboGameCode() const;

    std::unique_ptr<SubjectCommissions> m_commissions;
    QString MesElegido;
    QString JuegoElegido;

    QLineEdit* txtMes = nullptr;
    QLineEdit* txtJuego = nullptr;
    QComboBox* cmbJuegos = nullptr;
    QLineEdit* txtImporte = nullptr;
};

// The window for the agent with CUIT `cuit` (11 digits), under `parent`, with the caption it
// has wherever it is opened; returns when it is closed.
void showAgentCommissions(QWidget* parent, const QString& cuit,
                          const EntryWindow::ImportOpener& importacion);

} // namespace sorteval
