#include "filing/CommissionSummary.h"

#include "data/Connections.h"
#include "filing/GeneroPresentacion.h"
#include "reports/ui/FrmListado.h"
#include "reports/ui/ShowListing.h"
#include "session/SessionContext.h"

#include "../reports/MotorDePrueba.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

const QString AgenteA = QStringLiteral("20111111112");
const QString AgenteB = QStringLiteral("27222222223");

class ResumenComisionesTest : public MotorDePrueba {
protected:
    ResumenComisionesTest() {
        installRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        EligoPeriodo(QStringLiteral("2024"));
    }
    ~ResumenComisionesTest() override { resetRegionalLocale(); }

    // The period's agents, and commissions whose cents differ by group unless each amount is
    // rounded on its own as the filing does: 01/005 holds 1024.215 + 0.005 (1024.23 row by row,
    // 1024.22 summed, and 1024.215 × 100 is 102421.4999... in binary), 03/012 holds
    // 0.994 + 0.004 (0.99 row by row, 1.00 summed). The period's total is the same either way,
    // so the filing can be generated.
    void CargoPeriodo() {
        for (const QString& agent : {AgenteA, AgenteB})
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                               "Denominacion) VALUES (?, '2024', ?, 'AGENCIA')"),
                {session().InformantCuit, agent.toDouble()});
        InsertoComision(QStringLiteral("2024"), AgenteA, QStringLiteral("01"), 5, 1024.215);
        InsertoComision(QStringLiteral("2024"), AgenteB, QStringLiteral("01"), 5, 0.005);
        InsertoComision(QStringLiteral("2024"), AgenteB, QStringLiteral("03"), 5, 2.5);
        InsertoComision(QStringLiteral("2024"), AgenteA, QStringLiteral("03"), 12, 0.994);
        InsertoComision(QStringLiteral("2024"), AgenteB, QStringLiteral("03"), 12, 0.004);
        InsertoComision(QStringLiteral("2023"), AgenteA, QStringLiteral("01"), 5, 999);
    }

    // The summary through the viewer, as the menu runs it; the page its print button sent.
    QStringList ImprimoResumen(QString* caption) {
        ui.clear();
        const bool opened =
            conVisor([] { showListing(ListingKind::ResumenPorMesYJuego, buildSummaryTable); },
                     [&](FrmListado& viewer) {
                         *caption = viewer.windowTitle();
                         GuardoFoto(viewer, "summary-listing.png");
                         viewer.findChild<QToolButton*>(QStringLiteral("BtnImprimir"))->click();
                     });
        if (!opened || ui.printedDocuments().isEmpty())
            return {};
        return textosDe(ui.printedDocuments().first().pages.first());
    }

    // The cents of the filing's 03 records, generated for the period.
    qint64 CentavosDeLaPresentacion() {
        const QString program = inst.appFolder() + QStringLiteral("programa");
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const double total =
            LocalDatabase()
                .scalar(QStringLiteral("SELECT Sum(Importe) FROM Comisiones WHERE ") +
                        session().PeriodFilter)
                .toDouble();
        FilingOptions options;
        options.executablePath = program;
        options.versionLabel = QStringLiteral("versión 1.00");
        const FilingResult result = GeneroPresentacion({2, 5, total}, options);
        EXPECT_TRUE(result.ok) << result.failure.text().toStdString();
        QFile filing(result.path);
        if (!filing.open(QIODevice::ReadOnly))
            return -1;
        qint64 cents = 0;
        for (const QByteArray& line : filing.readAll().split('\n'))
            if (line.startsWith("03"))
                cents += line.mid(22, 11).toLongLong();
        return cents;
    }
};

qint64 centavosMostrados(const QString& amount) {
    return QString(amount).remove(QRegularExpression(QStringLiteral("[^0-9]"))).toLongLong();
}

} // namespace

TEST_F(ResumenComisionesTest, ListsMonthsGamesAndTotalsAsTheFilingRoundsThem) {
    CargoPeriodo();
    QString caption;
    const QStringList texts = ImprimoResumen(&caption);
    EXPECT_EQ(caption, QStringLiteral("Resumen por mes y juego"));
    const qsizetype first = texts.indexOf(QStringLiteral("Importe")) + 1;
    ASSERT_GT(first, 0) << texts.join(u'|').toStdString();
    const QStringList expected = {"01",
                                  "005",
                                  "2",
                                  "1.024,23",
                                  "01",
                                  "Total del mes",
                                  "2",
                                  "1.024,23",
                                  "03",
                                  "005",
                                  "1",
                                  "2,50",
                                  "03",
                                  "012",
                                  "2",
                                  "0,99",
                                  "03",
                                  "Total del mes",
                                  "2",
                                  "3,49",
                                  "Todo el año",
                                  "005",
                                  "2",
                                  "1.026,73",
                                  "Todo el año",
                                  "012",
                                  "2",
                                  "0,99",
                                  "Total del período",
                                  "",
                                  "2",
                                  "1.027,72"};
    EXPECT_EQ(texts.mid(first), expected) << texts.mid(first).join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(
        QStringLiteral("RESUMEN POR MES Y JUEGO DE LAS COMISIONES ABONADAS DEL PERIODO 2024")));

    EXPECT_EQ(centavosMostrados(texts.last()), CentavosDeLaPresentacion());
}

TEST_F(ResumenComisionesTest, RefusesAPeriodWithoutCommissionsOrWithAnAmountTheFilingRefuses) {
    struct Case {
        const char* amount; // nullptr: no commission at all
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Aún no ha ingresado las Comisiones Abonadas para el período."},
        {"abc", "El importe (abc) no es un número (comisión de la CUIT 20-11111111-2, mes 01)."},
    };
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                                           "Denominacion) VALUES (?, '2024', 20111111112, 'UNO')"),
                            {session().InformantCuit});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.amount)
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, "
                               "MesPago, NumeroDocumento, CodigoJuego, "
                               "Importe) VALUES (?, '2024', '01', ?, 5, ?)"),
                {session().InformantCuit, AgenteA.toDouble(), QString::fromUtf8(c.amount)});
        QString caption;
        EXPECT_EQ(ImprimoResumen(&caption), QStringList());
        EXPECT_TRUE(caption.isEmpty());
        EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
    }
}
