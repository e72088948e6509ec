/*
 * Shows one report in a modal window and sends it on request to a printer or a PDF file. Each run
 * goes through Imprimir, which gives the engine its data file, connection, destination and
 * formulas and then runs it. The first preview run comes from resizeEvent, once Inicializo has set
 * m_listo. The buttons first set what their destination needs, a print request or a file name, and
 * then call Imprimir; printing without a printer goes over to the PDF path. The error export
 * bypasses the engine and writes its file through exportErrors.
 */
#include "reports/ui/FrmListado.h"

#include "platform/Interaction.h"
#include "platform/ui/AsignoIconos.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/Pintura1.h"
#include "reports/LaidOutReport.h"
#include "reports/PrintDestination.h"
#include "reports/ReportCodes.h"
#include "reports/ReportEngine.h"
#include "reports/ReportFormulas.h"
#include "reports/ReportRoutines.h"
#include "reports/ui/PreviewPane.h"
#include "session/Config.h"
#include "session/FileNames.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/UserFolders.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

namespace sorteval {

// The window flags give a title bar without a close button, so the user leaves by the exit button
// or through reject(), and both reach BtnSalir_Click.
FrmListado::FrmListado(ReportEngine& engine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_engine(engine)
    , m_preview(new PreviewPane(this))
    , m_strip(new Pintura1(this)) {
    setObjectName(QStringLiteral("FrmListado"));
    setHelpTopic(this, ListingsHelpTopic);
    m_preview->setAccessibleName(QStringLiteral("Vista previa del reporte"));
    m_strip->setFixedWidth(StripWidth);
    m_strip->alignButtonsToBottom();
    m_exportar = m_strip->addBarButton(
        QStringLiteral("BtnExportar"), QStringLiteral("Exportar errores"), QStringLiteral("Exp"),
        QStringLiteral("Exportar"), QKeySequence(Qt::ALT | Qt::Key_X));
    QToolButton* pdf =
        m_strip->addBarButton(QStringLiteral("BtnPdf"), QStringLiteral("Guardar PDF"),
                              QStringLiteral("PDF"), {}, QKeySequence(Qt::ALT | Qt::Key_F));
    QToolButton* imprimir =
        m_strip->addBarButton(QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"),
                              QStringLiteral("Imp"), {}, QKeySequence(Qt::ALT | Qt::Key_P));
    QToolButton* salir =
        m_strip->addBarButton(QStringLiteral("BtnSalir"), QStringLiteral("Salir"),
                              QStringLiteral("Salir"), {}, QKeySequence(Qt::ALT | Qt::Key_S));
    connect(m_exportar, &QToolButton::clicked, this, &FrmListado::BtnExport_Click);
    connect(pdf, &QToolButton::clicked, this, &FrmListado::BtnPdf_Click);
    connect(imprimir, &QToolButton::clicked, this, &FrmListado::BtnImprimir_Click);
    connect(salir, &QToolButton::clicked, this, &FrmListado::BtnSalir_Click);
    // The strip's buttons top down, as they stand.
    setTabOrder(m_preview, m_exportar);
    setTabOrder(m_exportar, pdf);
    setTabOrder(pdf, imprimir);
    setTabOrder(imprimir, salir);
}

// Inicializo reads this when it shows or hides the export button, so it has to be set before that
// call.
void FrmListado::setErrorExport(bool on) {
    m_exportaErrores = on;
}

void FrmListado::prepareConnection() {
    m_engine.setReportPassword(config().databasePassword());
    m_engine.setConnectText(config().connectText());
}

void FrmListado::Inicializo() {
    // While this is false, resizeEvent only places the widgets; a resize arriving before the setup
    // is done would otherwise run the report.
    m_listo = false;
    m_engine.setReportFile(session().AppFolder + pReporte);
    prepareConnection();
    m_engine.setDestination(ReportEngine::Ventana);
    m_engine.setPreviewTitle(windowTitle());
    m_engine.setPreviewParent(m_preview);
    MensajeAdvertencia(QStringLiteral("Se va proceder a visualizar el reporte ") + pTitulo);
    setWindowTitle(pTitulo);
    AsignoIconos(this);
    m_exportar->setVisible(m_exportaErrores);
    // From here on a resize event runs the preview. The one that follows from setFixedSize,
    // delivered when exec shows the window, makes the first run.
    m_listo = true;
    interaction().setBusyPointer(false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Nine tenths of the primary screen: 1920 x 1080 gives a window of 1728 x 972, which the next
    // line centres.
    setFixedSize(int(screen.width() * 0.9), int(screen.height() * 0.9));
    move(screen.center() - rect().center());
    m_preview->setFocus();
    exec();
    // exec has returned, so the viewer is closed; the engine, held by reference, must not keep a
    // pane that is destroyed with this dialog.
    m_engine.setPreviewParent(nullptr);
}

// Places the strip at the right edge and gives the preview the rest: a window 1728 wide leaves
// 1653 beside the strip's 75. The engine gets the same rectangle before the run, so that the
// preview is made for the present size.
void FrmListado::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int width = event->size().width();
    const int height = event->size().height();
    m_strip->setGeometry(width - StripWidth, 0, StripWidth, height);
    m_engine.setPreviewLeft(0);
    m_engine.setPreviewTop(0);
    m_engine.setPreviewHeight(qint16(height));
    m_engine.setPreviewWidth(qint16(width - StripWidth));
    m_preview->setGeometry(0, 0, width - StripWidth, height);
    if (m_listo)
        Imprimir(ReportEngine::Ventana);
}

int FrmListado::Imprimir(int nDestino) {
    MuestroEstado(1);
    m_engine.setDataFile(0, session().AppFolder + LocalDatabaseFile);
    prepareConnection();
    m_engine.setDestination(nDestino);
    // Slots 0 and 1 are emptied before they are set, so nothing left by an earlier report gets
    // into this one, and again after the run, so these titles do not reach the next.
    LimpioFormulas(1);
    m_engine.setFormula(0, QStringLiteral("NombreSistema = ") + formulaLiteral(systemTitle()));
    m_engine.setFormula(1, QStringLiteral("TituloReporte = ") + formulaLiteral(pTituloReporte));
    const int result = m_engine.RunReport();
    MuestroEstado(2);
    // The error is told here, so callers use the result only to decide how to go on.
    if (!isSuccess(result))
        errores(result);
    LimpioFormulas(1);
    return result;
}

bool FrmListado::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        interaction().setBusyPointer(false);
    return QDialog::event(event);
}

void FrmListado::BtnImprimir_Click() {
    const std::shared_ptr<const LaidOutReport> shown = m_preview->report();
    // Without a laid-out report in the pane the print dialog is offered a single page.
    std::optional<PrintRequest> request = interaction().choosePrint(shown ? shown->pageCount() : 1);
    if (!request)
        return;
    // Keeps the copies between 1 and 999: 0 becomes 1 and 1500 becomes 999.
    request->copies = qBound(1, request->copies, 999);
    // The request has to be with the engine before Imprimir runs the report.
    m_engine.setPrintRequest(std::move(request));
    // Only the result for a missing printer leads to the PDF offer; other failures end with what
    // Imprimir has told. If the offer yields no path, savePdf does nothing.
    if (Imprimir(ReportEngine::Impresora) == ReportCode::SinImpresora)
        savePdf(offerPdfInstead(withPeriod(pTitulo)));
}

void FrmListado::BtnPdf_Click() {
    savePdf(askPdfPath(withPeriod(pTitulo)));
}

void FrmListado::savePdf(const QString& path) {
    if (path.isEmpty())
        return;
    // Set before the run, because the Archivo destination writes to this file. The closing message
    // appears only after a successful run.
    m_engine.setPrintFileName(path);
    if (isSuccess(Imprimir(ReportEngine::Archivo)))
        MensajeInformacion(pdfSavedText(path), QStringLiteral("I"));
}

void FrmListado::BtnExport_Click() {
    QString path = interaction().saveFileName(
        QStringLiteral("Exportar errores"),
        proposedPath(DialogPurpose::ErrorExport, withPeriod(pTitulo), QStringLiteral(".csv")),
        QStringLiteral("Texto separado por punto y coma (*.csv)"));
    if (path.isEmpty())
        return;
    rememberFileFolder(DialogPurpose::ErrorExport, path);
    // The ending is added when the chosen name lacks it: "errores" becomes "errores.csv", while
    // "errores.CSV" stays as it is.
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // exportErrors returns a reason when the file cannot be written but throws when the table
    // cannot be read; guarded takes the exception, which must not leave a slot called by Qt.
    guarded([&path] {
        const QString failure = exportErrors(path);
        if (failure.isEmpty())
            MensajeInformacion(QStringLiteral("Los errores se exportaron a ") + path,
                               QStringLiteral("I"));
        else
            MensajeError(QStringLiteral("No se pudieron exportar los errores. ") + failure);
    });
}

void FrmListado::BtnSalir_Click() {
    // The engine draws into this window's pane, so the viewer stays open until the run is over.
    if (m_engine.running()) {
        MensajeAdvertencia(QStringLiteral(
            "No puede salir de esta pantalla hasta que no se termine de generar el reporte."));
        return;
    }
    accept();
}

// QDialog sends Escape and a window close here, so they meet the same running check as the button.
// BtnSalir_Click ends with accept(), so it does not come back to this method.
void FrmListado::reject() {
    BtnSalir_Click();
}

} // namespace sorteval
