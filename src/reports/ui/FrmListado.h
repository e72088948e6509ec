#pragma once

#include <QDialog>
#include <QString>

class QToolButton;

namespace sorteval {

class Pintura1;
class ReportEngine;
class PreviewPane;

// The report viewer: the preview of one report over most of the screen and, along the right
// edge, the strip with its buttons (print, save as PDF, for the error listing export, exit).
// The caller sets pTitulo, pTituloReporte and pReporte and calls Inicializo, which shows the
// viewer modally and returns when it is closed.
class FrmListado : public QDialog {
    Q_OBJECT
public:
    static constexpr int StripWidth = 75;

    explicit FrmListado(ReportEngine& engine, QWidget* parent = nullptr);

    QString pTitulo;
    QString pTituloReporte;
    QString pReporte;

    // The error listing also offers its rows as a file for a spreadsheet.
    void setErrorExport(bool on);

    // Warns that the report is about to be shown, then shows the viewer modally.
    void Inicializo();
    // Runs the report to nDestino (0 preview, 1 printer, 2 the PDF file chosen); returns the
    // engine's result.
    int Imprimir(int nDestino);

    PreviewPane* preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    void prepareConnection();
    void BtnImprimir_Click();
    void BtnPdf_Click();
    // The report as a PDF file at path, and where it went; nothing for an empty path.
    void savePdf(const QString& path);
    void BtnExport_Click();
    void BtnSalir_Click();

    ReportEngine& m_engine;
    PreviewPane* m_preview;
    Pintura1* m_strip;
    QToolButton* m_exportar;
    bool m_listo = false;
    bool m_exportaErrores = false;
};

} // namespace sorteval
