/*
 * Sends real print jobs through Qt to the system's default queue, while message boxes are still
 * only recorded. The fixture stores three error rows and points the engine at the error listing,
 * which imprimoErrores prints through a viewer it does not show. One test expects the no-printer
 * code and its box, the other success and no box, so the two need different queue set-ups.
 */
#include "reports/ImprimeForm.h"
#include "reports/ReportRoutines.h"
#include "reports/ui/FrmListado.h"

#include "data/Connections.h"
#include "platform/ui/QtPagePrinter.h"
#include "reports/ReportCodes.h"
#include "rules/tblErrores.h"
#include "session/SessionContext.h"

#include "../MotorDePrueba.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

using namespace sorteval;
using namespace sorteval::test;

// Run by tests/reports/cups/print-through-cups.sh on a scheduler of its own; anywhere else
// they would print on the user's real default queue, so they stay skipped.
namespace {

// The boxes are recorded; the printer is the system's default queue, through Qt.
class ColaReal : public RecordingInteraction {
public:
    std::unique_ptr<PagePrinter> pagePrinter() override { return queuePrinter(QString()); }
};

class CupsPrinting : public MotorDePrueba {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the error table and the engine stay untouched,
        // and gtest does not run the test body.
        if (qEnvironmentVariable("SORTEVAL_CUPS_TEST") != QLatin1String("1"))
            GTEST_SKIP() << "run by print-through-cups.sh only";
        emptyErrorTable();
        for (int row = 1; row <= 3; ++row)
            GraboError(row, QStringLiteral("IMPRESO POR CUPS %1").arg(row));
        engine.setReportFile(reporte(ReporteErrores));
    }
    int imprimoErrores() {
        FrmListado viewer(engine);
        viewer.pTituloReporte = errorListingTitles(QString()).pTituloReporte;
        return viewer.Imprimir(ReportEngine::Impresora);
    }
    ColaReal queue;
};

} // namespace

TEST_F(CupsPrinting, WithoutAnyQueueTheRunFails) {
    EXPECT_EQ(imprimoErrores(), ReportCode::SinImpresora);
    EXPECT_EQ(queue.texts(), QStringList{reportErrorText(ReportCode::SinImpresora)});
}

TEST_F(CupsPrinting, ErrorListingAndFilingForm) {
    EXPECT_EQ(imprimoErrores(), 0);
    EligoPeriodo(QStringLiteral("2024"));
    session().VerificationNumber = QStringLiteral("0012345678");
    session().PeriodNoMovements = QStringLiteral("S");
    LocalDatabase().execute(
        QStringLiteral("INSERT INTO Cabecera (CUIT, Periodo, Secuencia) VALUES (?, '2024', 1)"),
        {session().InformantCuit});
    ImprimeForm(QStringLiteral("0012345678F0839.B64"), {0, 0, 0});
    // Neither printing brings up a box when it succeeds; on failure the texts of those shown are
    // printed.
    EXPECT_TRUE(queue.boxes().isEmpty()) << queue.texts().join(u'|').toStdString();
}
