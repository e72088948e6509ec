#include "reports/ImprimeForm.h"

#include "data/clsDatos.h"
#include "data/Connections.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "reports/CodigosReporte.h"
#include "reports/FormulasReporte.h"
#include "reports/mdlReportes.h"
#include "reports/ReportEngine.h"
#include "session/Config.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QDir>

namespace sorteval {

namespace {

QString secuenciaTexto(int secuencia) {
    if (secuencia == 0)
        return QStringLiteral("ORIGINAL");
    return QStringLiteral("RECTIFICATIVA Nº ") + Format(secuencia, QStringLiteral("00"));
}

QString contenidoTexto(double total) {
    if (session().PeriodNoMovements == QLatin1String("N"))
        return Format(total, QStringLiteral("###,###,###,###0.00"));
    return QStringLiteral("*** SIN MOVIMIENTOS ***");
}

void preparoListado(ReportEngine& engine) {
    engine.setReportFile(QString());
    engine.setReportFile(session().AppFolder + QStringLiteral("F0839.Rpt"));
    engine.setConnectText(config().connectText());
    engine.setReportPassword(config().databasePassword());
    engine.setPrinterCopies(1);
    engine.setPrinterName(QString());
    engine.setDestination(ReportEngine::Impresora);
}

// A report failure as the form tells it: its number, " - " and its text.
QString ultimoError(const ReportEngine& engine) {
    const Failure& failure = engine.lastFailure();
    return QString::number(failure.number) + QStringLiteral(" - ") + failure.description;
}

// The same run, formulas and all, to a PDF file; the printer's destination is restored for the
// next header row.
void guardoRecibo(ReportEngine& engine, const QString& recibo) {
    engine.setDestination(ReportEngine::Archivo);
    engine.setPrintFileName(recibo);
    const int result = engine.RunReport();
    engine.setPrintFileName(QString());
    engine.setDestination(ReportEngine::Impresora);
    if (!EsExito(result))
        MensajeError(QStringLiteral("No se pudo guardar el formulario en ") +
                     QDir::toNativeSeparators(recibo) + QStringLiteral(": ") + ultimoError(engine));
}

} // namespace

QStringList FormulasDelFormulario(const CabeceraFormulario& cabecera,
                                  const TotalesFormulario& totales, const QString& archivo,
                                  const QString& version, const QString& versionLabel) {
    const SessionContext& s = session();
    const QLocale regional = regionalLocale();
    return {
        FormulaTexto(QStringLiteral("CuitInformante"),
                     Format(cabecera.cuit, QStringLiteral("##-########-#"))),
        FormulaTexto(QStringLiteral("NroVerificador"), s.VerificationNumber),
        FormulaTexto(QStringLiteral("PeriodoInformado"), cabecera.periodo),
        FormulaTexto(QStringLiteral("Secuencia"), secuenciaTexto(cabecera.secuencia)),
        FormulaTexto(QStringLiteral("Version"),
                     (EsEtiquetaBeta(versionLabel) ? QStringLiteral("BETA ") : QString()) +
                         version),
        FormulaTexto(QStringLiteral("ApellidoyNombres"),
                     QStringLiteral(" Apellido y Nombre o Denominación: ") +
                         regional.toUpper(s.InformantName)),
        FormulaTexto(QStringLiteral("Domicilio"),
                     QStringLiteral(" Domicilio Fiscal: ") + regional.toUpper(s.InformantAddress)),
        FormulaTexto(QStringLiteral("Registro2"),
                     Format(totales.pCantSuj, QStringLiteral("#######0"))),
        FormulaTexto(QStringLiteral("Registro3"),
                     Format(totales.pCantCom, QStringLiteral("#######0"))),
        FormulaTexto(QStringLiteral("Registro5"),
                     Format(totales.pCantSuj + totales.pCantCom + 2, QStringLiteral("########"))),
        FormulaTexto(QStringLiteral("Descripcion1"),
                     QStringLiteral("Total de Comisiones Abonadas ")),
        FormulaTexto(QStringLiteral("Contenido1"), contenidoTexto(totales.pTtalCom)),
        FormulaTexto(QStringLiteral("Descripcion3"),
                     QStringLiteral("Nombre del archivo generado: ") + archivo.trimmed()),
    };
}

void ImprimeForm(const QString& archivo, const TotalesFormulario& totales, const QString& recibo) {
    ReportEngine& engine = Listado();
    preparoListado(engine);
    Query cabeceras = LocalDatabase().query(
        QStringLiteral("SELECT CUIT, Periodo, Secuencia FROM Cabecera WHERE ") +
        session().PeriodFilter);
    while (cabeceras.next()) {
        const CabeceraFormulario cabecera{cabeceras.value(0), cabeceras.value(1).toString(),
                                          cabeceras.value(2).toInt()};
        const QStringList formulas =
            FormulasDelFormulario(cabecera, totales, archivo, Datos().getVersion(), VersionLabel());
        for (int slot = 0; slot < formulas.size(); ++slot)
            engine.setFormula(slot, formulas[slot]);
        const int result = engine.RunReport();
        MuestroEstado(2);
        if (!EsExito(result))
            MensajeError(ultimoError(engine));
        if (!recibo.isEmpty())
            guardoRecibo(engine, recibo);
        LimpioFormulas(25);
    }
    engine.setDestination(ReportEngine::Ventana);
}

} // namespace sorteval
