// Times the listings on a generated period: bench_listados [subjects] [commissions].
// For each listing: building its working table and the first page drawn in the viewer's
// preview; for the commissions listing also the whole PDF, with the process's peak memory
// while it is written.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "filing/CommissionSummary.h"
#include "platform/Interaction.h"
#include "platform/ui/QtPagePrinter.h"
#include "reports/LaidOutReport.h"
#include "reports/Listings.h"
#include "reports/ReportEngine.h"
#include "reports/ui/PreviewPane.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace sorteval {
namespace {

using bench::out;

// No boxes are expected; the PDF is the real one.
class BenchInteraction : public ConsoleInteraction {
public:
    std::unique_ptr<PagePrinter> pdfFile(const QString& path) override {
        return pdfFilePrinter(path);
    }
};

void prepareEngine(ReportEngine& engine, const ListingSettings& listado) {
    engine.setReportFile(session().AppFolder + listado.pReporte);
    engine.setDataFile(0, session().AppFolder + QStringLiteral("DALMOR.MDB"));
    engine.setConnectText(config().connectText());
    engine.setFormula(0, QStringLiteral("NombreSistema = 'Sorteval '"));
    engine.setFormula(1, QStringLiteral("TituloReporte = 'Prueba'"));
}

bool firstPage(ReportEngine& engine, ListingKind tipo) {
    const ListingSettings listado = listingSettings(tipo, session().PeriodYear);
    QElapsedTimer timer;
    timer.start();
    if (tipo == ListingKind::ResumenPorMesYJuego)
        buildSummaryTable(LocalDatabase(), session().PeriodFilter);
    else
        makeListingTable(LocalDatabase(), listado, session().PeriodFilter);
    const qint64 table = timer.elapsed();
    PreviewPane preview;
    preview.resize(846, 691);
    preview.show();
    prepareEngine(engine, listado);
    engine.setDestination(ReportEngine::Ventana);
    engine.setPreviewParent(&preview);
    const int result = engine.RunReport();
    preview.viewport()->repaint();
    const qint64 shown = timer.elapsed();
    if (result != 0) {
        out() << listado.pReporte << ": engine code " << result << Qt::endl;
        return false;
    }
    out() << listado.pReporte << ": working table " << table << " ms, first page in the viewer "
          << shown - table << " ms after it (" << shown << " ms in all), "
          << preview.report()->pageCount() << " pages" << Qt::endl;
    return true;
}

bool wholePdf(ReportEngine& engine, const QString& folder) {
    const ListingSettings listado = listingSettings(ListingKind::Comisiones, session().PeriodYear);
    prepareEngine(engine, listado);
    const QString path = folder + QStringLiteral("/comisiones.pdf");
    engine.setDestination(ReportEngine::Archivo);
    engine.setPrintFileName(path);
    const long before = bench::statusKilobytes("VmHWM");
    bench::resetPeak();
    QElapsedTimer timer;
    timer.start();
    const int result = engine.RunReport();
    const double seconds = timer.elapsed() / 1000.0;
    if (result != 0) {
        out() << "PDF: engine code " << result << Qt::endl;
        return false;
    }
    out() << "commissions PDF: " << seconds << " s, " << QFileInfo(path).size() / (1024 * 1024)
          << " MiB; peak resident " << bench::statusKilobytes("VmHWM") / 1024
          << " MiB while writing (" << before / 1024 << " MiB peak before it)" << Qt::endl;
    return true;
}

int run(qint64 subjects, qint64 commissions) {
    QTemporaryDir dir;
    const QString app = dir.path() + QStringLiteral("/Sorteval/");
    QDir().mkpath(app);
    for (const QString& report : QDir(QStringLiteral(SORTEVAL_DEMO_APP_FOLDER))
                                     .entryList({QStringLiteral("*.rpt"), QStringLiteral("*.Rpt")}))
        QFile::copy(QStringLiteral(SORTEVAL_DEMO_APP_FOLDER "/") + report, app + report);
    installConfig(Config::fromValues(QStringLiteral("BenchPassword"), QString(), dir.path()));
    BenchInteraction interaction;
    installInteraction(&interaction);
    if (const std::optional<QString> refusal = EligoPeriodoGrande(app)) {
        out() << *refusal << Qt::endl;
        return 1;
    }
    CreoBaseDeDatos();
    openLocalDatabase();

    QElapsedTimer timer;
    timer.start();
    LlenoPeriodoGrande(subjects, commissions);
    out() << "filled " << subjects << " subjects and " << commissions << " commissions in "
          << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    ReportEngine engine;
    const bool ok = firstPage(engine, ListingKind::SujetosInformados) &&
                    firstPage(engine, ListingKind::Comisiones) &&
                    firstPage(engine, ListingKind::ResumenPorMesYJuego) &&
                    wholePdf(engine, dir.path());
    installInteraction(nullptr);
    return ok ? 0 : 1;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    using sorteval::bench::numberArgument;
    QApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 100'000), numberArgument(2, 900'000));
}
