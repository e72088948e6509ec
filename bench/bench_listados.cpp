// Times the listings on a generated period: bench_listados [subjects] [commissions] [rounds].
// For the subjects' and the commissions' listings, in alternating rounds: the first page in the
// viewer's preview from the command (the count and the first rows handed to the engine), then
// the working table made (as the viewer makes it once that page is painted), against the
// working table copied and sorted by the engine first, its old copy dropped with the engine's
// secure delete, and the first page read from it, as the listings did before. Each way runs
// once without a working table and once more as a repeat, which finds the one just made. Then
// the summary's first page, and the whole commissions listing as PDF from the handed rows, with
// the peak memory while it is written. Medians over the rounds.

#include "Medicion.h"
#include "PeriodoGrande.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "filing/CommissionSummary.h"
#include "platform/Interaction.h"
#include "platform/ui/QtPagePrinter.h"
#include "reports/LaidOutReport.h"
#include "reports/Listings.h"
#include "reports/ListingTable.h"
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

#include <memory>
#include <vector>

namespace sorteval {
namespace {

using bench::median;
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

// The report run into a preview and its first page painted; false when the engine refused.
bool showFirstPage(ReportEngine& engine, const ListingSettings& listado) {
    PreviewPane preview;
    preview.resize(846, 691);
    preview.show();
    prepareEngine(engine, listado);
    engine.setDestination(ReportEngine::Ventana);
    engine.setPreviewParent(&preview);
    const int result = engine.RunReport();
    preview.viewport()->repaint();
    engine.setPreviewParent(nullptr);
    if (result != 0)
        out() << listado.pReporte << ": engine code " << result << Qt::endl;
    return result == 0;
}

// One way's figures, each a median over the rounds, without a working table and in a repeat.
struct Runs {
    std::vector<double> firstPage[2];
    std::vector<double> wholeTable[2];
};

struct Figures {
    Runs handed;
    Runs copied;
    long peakKb = 0;
};

// No working table before the next run; the drop is not timed.
void dropWorkingTable(const ListingSettings& listado) {
    LocalDatabase().execute(QStringLiteral("PRAGMA secure_delete = 0"));
    LocalDatabase().execute(QStringLiteral("DROP TABLE IF EXISTS tmp") + listado.tabla);
    LocalDatabase().execute(QStringLiteral("PRAGMA secure_delete = 1"));
}

void handedRun(ReportEngine& engine, const ListingSettings& listado, Figures& figures, int repeat) {
    bench::resetPeak();
    const long before = bench::statusKilobytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    if (!periodHasRows(LocalDatabase(), listado, session().PeriodFilter))
        qFatal("the period has no rows");
    auto tabla = std::make_shared<ListingTable>(LocalDatabase(), listado, session().PeriodFilter);
    engine.setHandedRows(tabla);
    if (!showFirstPage(engine, listado))
        qFatal("no first page");
    figures.handed.firstPage[repeat].push_back(timer.nsecsElapsed() / 1e6);
    tabla->complete();
    figures.handed.wholeTable[repeat].push_back(timer.nsecsElapsed() / 1e6);
    engine.setHandedRows(nullptr);
    figures.peakKb = std::max(figures.peakKb, bench::statusKilobytes("VmHWM") - before);
}

// The listings as they were: the engine's ordered copy (the old one dropped with the secure
// delete on), then the first page from it.
void copiedRun(ReportEngine& engine, const ListingSettings& listado, Figures& figures, int repeat) {
    QElapsedTimer timer;
    timer.start();
    if (!periodHasRows(LocalDatabase(), listado, session().PeriodFilter))
        qFatal("the period has no rows");
    const QString table = QStringLiteral("tmp") + listado.tabla;
    LocalDatabase().execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    LocalDatabase().execute(QStringLiteral("CREATE TABLE ") + table +
                            QStringLiteral(" AS SELECT * FROM ") + listado.tabla +
                            QStringLiteral(" WHERE ") + session().PeriodFilter +
                            QStringLiteral(" ORDER BY ") + listado.orden.join(u','));
    figures.copied.wholeTable[repeat].push_back(timer.nsecsElapsed() / 1e6);
    if (!showFirstPage(engine, listado))
        qFatal("no first page");
    figures.copied.firstPage[repeat].push_back(timer.nsecsElapsed() / 1e6);
}

void report(const QString& what, const Figures& figures) {
    const auto line = [](const char* way, const Runs& runs) {
        out() << "  " << way << ": first page " << median(runs.firstPage[0]) << " ms (repeat "
              << median(runs.firstPage[1]) << "), working table whole "
              << median(runs.wholeTable[0]) << " ms (repeat " << median(runs.wholeTable[1]) << ")"
              << Qt::endl;
    };
    out() << what << ":" << Qt::endl;
    line("rows handed, table after", figures.handed);
    line("table copied first", figures.copied);
    out() << "  " << figures.peakKb / 1024
          << " MiB resident above the start while the rows are handed" << Qt::endl;
}

void summaryFirstPage(ReportEngine& engine) {
    const ListingSettings listado =
        listingSettings(ListingKind::ResumenPorMesYJuego, session().PeriodYear);
    QElapsedTimer timer;
    timer.start();
    buildSummaryTable(LocalDatabase(), session().PeriodFilter);
    if (!showFirstPage(engine, listado))
        qFatal("no first page");
    out() << listado.pReporte << ": first page " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;
}

void wholePdf(ReportEngine& engine, const QString& folder) {
    const ListingSettings listado = listingSettings(ListingKind::Comisiones, session().PeriodYear);
    auto tabla = std::make_shared<ListingTable>(LocalDatabase(), listado, session().PeriodFilter);
    engine.setHandedRows(tabla);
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
    engine.setHandedRows(nullptr);
    if (result != 0)
        qFatal("PDF: engine code %d", result);
    out() << "commissions PDF from the handed rows: " << seconds << " s, "
          << QFileInfo(path).size() / (1024 * 1024) << " MiB; peak resident "
          << bench::statusKilobytes("VmHWM") / 1024 << " MiB while writing (" << before / 1024
          << " MiB peak before it)" << Qt::endl;
    tabla->complete();
}

int run(qint64 subjects, qint64 commissions, int rounds) {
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
          << timer.elapsed() / 1000.0 << " s; load " << bench::loadAverage() << Qt::endl;
    ReportEngine engine;
    for (const ListingKind kind : {ListingKind::SujetosInformados, ListingKind::Comisiones}) {
        const ListingSettings listado = listingSettings(kind, session().PeriodYear);
        Figures figures;
        for (int round = 0; round < rounds; ++round) {
            dropWorkingTable(listado);
            handedRun(engine, listado, figures, 0);
            handedRun(engine, listado, figures, 1);
            dropWorkingTable(listado);
            copiedRun(engine, listado, figures, 0);
            copiedRun(engine, listado, figures, 1);
        }
        report(listado.pReporte, figures);
    }
    summaryFirstPage(engine);
    wholePdf(engine, dir.path());
    out() << "load " << bench::loadAverage() << Qt::endl;
    installInteraction(nullptr);
    return 0;
}

} // namespace
} // namespace sorteval

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    using sorteval::bench::numberArgument;
    QApplication app(argc, argv);
    return sorteval::run(numberArgument(1, 100'000), numberArgument(2, 900'000),
                         int(std::max<qint64>(1, numberArgument(3, 5))));
}
