/*
 * Prints the form F0839.Rpt once for each Cabecera row of the session's period and, when a receipt
 * path is given, runs it again into that file. Both runs use the one engine that Listado() hands
 * out, so settings and formulas carry over from call to call and their order matters. Failures are
 * shown to the user here; the result only says whether a saved receipt stood in for a missing
 * printer.
 */
#include "reports/ImprimeForm.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "reports/ReportCodes.h"
#include "reports/ReportEngine.h"
#include "reports/ReportFormulas.h"
#include "reports/ReportRoutines.h"
#include "session/Config.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QDir>

namespace sorteval {

namespace {

// Sequence 0 is the original; 3 reads "RECTIFICATIVA Nº 03".
QString sequenceLabel(int secuencia) {
    if (secuencia == 0)
        return QStringLiteral("ORIGINAL");
    return QStringLiteral("RECTIFICATIVA Nº ") + Format(secuencia, QStringLiteral("00"));
}

// Only the exact text "N" prints the amount; any other value, an empty one included, prints the
// notice of no movements.
QString contentText(double total) {
    if (session().PeriodNoMovements == QLatin1String("N"))
        return Format(total, QStringLiteral("###,###,###,###0.00"));
    return QStringLiteral("*** SIN MOVIMIENTOS ***");
}

// The engine outlives this call, so what an earlier report set, such as a print request, is
// replaced before the form runs.
void prepareFormReport(ReportEngine& engine) {
    engine.setReportFile(QString());
    engine.setReportFile(session().AppFolder + QStringLiteral("F0839.Rpt"));
    engine.setConnectText(config().connectText());
    engine.setReportPassword(config().databasePassword());
    engine.setPrintRequest(std::nullopt);
    engine.setDestination(ReportEngine::Impresora);
}

// A report failure as the form tells it: its number, " - " and its text.
QString lastError(const ReportEngine& engine) {
    const Failure& failure = engine.lastFailure();
    return QString::number(failure.number) + QStringLiteral(" - ") + failure.description;
}

// The same run, formulas and all, to a PDF file; the printer's destination is restored for the
// next header row. Its failure as the user reads it, or an empty text.
QString saveReceipt(ReportEngine& engine, const QString& recibo) {
    engine.setDestination(ReportEngine::Archivo);
    engine.setPrintFileName(recibo);
    // Runs with the formulas still in the engine from the printed run, so it must be called before
    // they are cleared.
    const int result = engine.RunReport();
    // The file name and destination are put back whether or not the run succeeded, so a failed
    // receipt does not send the next row to a file.
    engine.setPrintFileName(QString());
    engine.setDestination(ReportEngine::Impresora);
    if (isSuccess(result))
        return {};
    return QStringLiteral("No se pudo guardar el formulario en ") +
           QDir::toNativeSeparators(recibo) + QStringLiteral(": ") + lastError(engine);
}

} // namespace

// The position of a text in the list is its slot in the engine. Besides its arguments it reads the
// session for the verification number, the name and the address.
QStringList formFormulas(const FormHeader& cabecera, const FormTotals& totales,
                         const QString& archivo, const QString& version,
                         const QString& versionLabel) {
    const SessionContext& s = session();
    const QLocale regional = regionalLocale();
    // Registro5 is the sum of the other two counts plus 2: 10 and 5 give 17. That addition keeps
    // it above zero, so its pattern needs no forced digit, while the counts end in 0 to print a
    // zero.
    return {
        formulaText(QStringLiteral("CuitInformante"),
                    Format(cabecera.cuit, QStringLiteral("##-########-#"))),
        formulaText(QStringLiteral("NroVerificador"), s.VerificationNumber),
        formulaText(QStringLiteral("PeriodoInformado"), cabecera.periodo),
        formulaText(QStringLiteral("Secuencia"), sequenceLabel(cabecera.secuencia)),
        formulaText(QStringLiteral("Version"),
                    (isBetaLabel(versionLabel) ? QStringLiteral("BETA ") : QString()) + version),
        formulaText(QStringLiteral("ApellidoyNombres"),
                    QStringLiteral(" Apellido y Nombre o Denominación: ") +
                        regional.toUpper(s.InformantName)),
        formulaText(QStringLiteral("Domicilio"),
                    QStringLiteral(" Domicilio Fiscal: ") + regional.toUpper(s.InformantAddress)),
        formulaText(QStringLiteral("Registro2"),
                    Format(totales.pCantSuj, QStringLiteral("#######0"))),
        formulaText(QStringLiteral("Registro3"),
                    Format(totales.pCantCom, QStringLiteral("#######0"))),
        formulaText(QStringLiteral("Registro5"),
                    Format(totales.pCantSuj + totales.pCantCom + 2, QStringLiteral("########"))),
        formulaText(QStringLiteral("Descripcion1"),
                    QStringLiteral("Total de Comisiones Abonadas ")),
        formulaText(QStringLiteral("Contenido1"), contentText(totales.pTtalCom)),
        formulaText(QStringLiteral("Descripcion3"),
                    QStringLiteral("Nombre del archivo generado: ") + archivo.trimmed()),
    };
}

bool ImprimeForm(const QString& archivo, const FormTotals& totales, const QString& recibo) {
    ReportEngine& engine = Listado();
    prepareFormReport(engine);
    bool onlyReceipt = false;
    Query cabeceras = LocalDatabase().query(
        QStringLiteral("SELECT CUIT, Periodo, Secuencia FROM Cabecera WHERE ") +
        session().PeriodFilter);
    // When the period has no header row nothing is printed and the result is false.
    while (cabeceras.next()) {
        const FormHeader cabecera{cabeceras.value(0), cabeceras.value(1).toString(),
                                  cabeceras.value(2).toInt()};
        const QStringList formulas =
            formFormulas(cabecera, totales, archivo, dataServices().getVersion(), VersionLabel());
        for (int slot = 0; slot < formulas.size(); ++slot)
            engine.setFormula(slot, formulas[slot]);
        const int result = engine.RunReport();
        MuestroEstado(2);
        // The text is taken now because the receipt's run may replace the engine's last failure.
        const QString printing = isSuccess(result) ? QString() : lastError(engine);
        const QString receipt = recibo.isEmpty() ? QString() : saveReceipt(engine, recibo);
        // A missing printer is no error when the receipt was asked for and saved. If saving failed
        // too, both messages are shown, the printer's first.
        if (result == ReportCode::SinImpresora && !recibo.isEmpty() && receipt.isEmpty())
            onlyReceipt = true;
        else if (!printing.isEmpty())
            MensajeError(printing);
        if (!receipt.isEmpty())
            MensajeError(receipt);
        LimpioFormulas(25);
    }
    // Leaves the engine on the window destination instead of the printer this form chose.
    engine.setDestination(ReportEngine::Ventana);
    // Once one row has set it, it stays true whatever the later rows do.
    return onlyReceipt;
}

} // namespace sorteval
