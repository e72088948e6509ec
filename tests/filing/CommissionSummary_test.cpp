/*
 * Prints the commission summary through the listing viewer and compares the printed texts, boxes
 * and colours with hand-worked amounts, with the temporary table behind the listing and with the
 * generated filing. The fixture sets locale and period; a test then stores its rows and calls
 * ImprimoResumen, which leaves the printed document in ui for closer inspection. The rule that
 * ties the tests together is that an amount is rounded to cents before it is added, so that table,
 * chart and filing agree to the cent. The last test covers the periods for which no listing may
 * open.
 */
#include "filing/CommissionSummary.h"

#include "data/Connections.h"
#include "filing/GeneroPresentacion.h"
#include "platform/Format.h"
#include "reports/BarChart.h"
#include "reports/ui/FrmListado.h"
#include "reports/ui/ShowListing.h"
#include "session/SessionContext.h"

#include "../reports/MotorDePrueba.h"
#include "support/ConVisor.h"
#include "support/Fotos.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorteval;
using namespace sorteval::test;

namespace {

// Two agents are enough to tell a count of agents from a count of commissions, because both are
// paid more than once in the period.
const QString AgenteA = QStringLiteral("20111111112");
const QString AgenteB = QStringLiteral("27222222223");

// The Argentine locale is what makes amounts print as "1.024,23"; the expected texts depend on it.
// It is installed before the test body and reset in the destructor, so that later tests do not
// inherit it.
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
        // Here CUIT is the informant's and NumeroDocumento the agent's. The eleven digits exceed a
        // 32-bit integer but are held exactly by a double.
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
        // A commission of another year, which must stay out of the summary. If the period were
        // ignored, 01/005 would show 2.023,23 instead of 1.024,23.
        InsertoComision(QStringLiteral("2023"), AgenteA, QStringLiteral("01"), 5, 999);
    }

    // The summary through the viewer, as the menu runs it; the page its print button sent. With
    // a picture's name, the viewer is its picture.
    QStringList ImprimoResumen(QString* caption, const char* picture = nullptr) {
        // Drop what an earlier run left, since the code below takes the first printed document and
        // the refusal test expects a single message per run.
        ui.clear();
        const bool opened =
            conVisor([] { showListing(ListingKind::ResumenPorMesYJuego, buildSummaryTable); },
                     [&](FrmListado& viewer) {
                         *caption = viewer.windowTitle();
                         if (picture)
                             GuardoFoto(viewer, picture);
                         viewer.findChild<QToolButton*>(QStringLiteral("BtnImprimir"))->click();
                     });
        // When the viewer does not open, the caption keeps the value the caller gave it. An empty
        // list together with an empty caption therefore means that the listing was refused.
        if (!opened || ui.printedDocuments().isEmpty())
            return {};
        return textosDe(ui.printedDocuments().first().pages.first());
    }

    // The cents of the filing's 03 records, generated for the period.
    qint64 CentavosDeLaPresentacion() {
        // The filing options name an executable, so a file has to exist at that path before the
        // filing is generated; it is left empty.
        const QString program = inst.appFolder() + QStringLiteral("programa");
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // This is the sum of the raw amounts, 1027.718, which rounds to 1027.72. The rounded rows
        // give the same: 1024.22 + 0.01 + 2.50 + 0.99 + 0.00.
        const double total =
            LocalDatabase()
                .scalar(QStringLiteral("SELECT Sum(Importe) FROM Comisiones WHERE ") +
                        session().PeriodFilter)
                .toDouble();
        FilingOptions options;
        options.executablePath = program;
        options.versionLabel = QStringLiteral("versión 1.00");
        // The 2 and the 5 equal the agents and the 2024 commissions that CargoPeriodo stores, so
        // this helper fits that data and must be kept in step with it.
        const FilingResult result = GeneroPresentacion({2, 5, total}, options);
        EXPECT_TRUE(result.ok) << result.failure.text().toStdString();
        QFile filing(result.path);
        // No amount shown on the page can equal -1, because centavosMostrados keeps digits alone;
        // an unreadable filing thus fails the comparison too.
        if (!filing.open(QIODevice::ReadOnly))
            return -1;
        qint64 cents = 0;
        // The 03 here is the record type at the start of a line, not the month of March. The
        // amount is the 11 characters from offset 22, already in cents, so it is added as an
        // integer without further rounding.
        for (const QByteArray& line : filing.readAll().split('\n'))
            if (line.startsWith("03"))
                cents += line.mid(22, 11).toLongLong();
        return cents;
    }
};

// Removes separators and reads the remaining digits as cents: "1.027,72" gives 102772. This holds
// for amounts printed with two decimals; a sign would be lost, and a text without digits gives 0.
qint64 centavosMostrados(const QString& amount) {
    return QString(amount).remove(QRegularExpression(QStringLiteral("[^0-9]"))).toLongLong();
}

} // namespace

TEST_F(ResumenComisionesTest, ListsMonthsGamesAndTotalsAsTheFilingRoundsThem) {
    CargoPeriodo();
    QString caption;
    const QStringList texts = ImprimoResumen(&caption);
    EXPECT_EQ(caption, QStringLiteral("Resumen por mes y juego"));
    // The table's cells start after its last heading. A missing heading gives -1 + 1 = 0, which
    // the assertion below catches. The match is on the whole text, so the chart's title, which
    // also begins with "Importe", is not taken for it.
    const qsizetype first = texts.indexOf(QStringLiteral("Importe")) + 1;
    ASSERT_GT(first, 0) << texts.join(u'|').toStdString();
    // Four cells make a row: month, game, agents and amount. Agents are counted once per group, so
    // March shows 2 although it has three commissions, and the period shows 2 for five. Totals add
    // rounded amounts: 2,50 + 0,99 = 3,49 for March, 1.024,23 + 2,50 = 1.026,73 for game 005, and
    // 1.027,72 for the period.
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
    // The comparison runs to the end of the page's texts, so anything drawn after the table fails
    // it. The check against the filing below relies on this too, as it takes the last text for the
    // period's total.
    EXPECT_EQ(texts.mid(first), expected) << texts.mid(first).join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(
        QStringLiteral("RESUMEN POR MES Y JUEGO DE LAS COMISIONES ABONADAS DEL PERIODO 2024")));

    EXPECT_EQ(centavosMostrados(texts.last()), CentavosDeLaPresentacion());
}

// The chart right of the table: a bar for each month of the year, made of the month's games in
// their colours, from the very cents the table prints (row by row rounded, so 01/005 is
// 1.024,23, not the 1.024,22 the raw amounts add to), and the table's totals beside them.
TEST_F(ResumenComisionesTest, TheChartBesideTheTableDrawsTheTablesRoundedAmounts) {
    CargoPeriodo();
    // 0.29 × 100 is 28.999... in binary: a bar that cut its amount to cents would lose one.
    InsertoComision(QStringLiteral("2024"), AgenteA, QStringLiteral("05"), 5, 0.29);
    QString caption;
    // The returned texts are not used: positions and colours are needed here, and those are in the
    // drawn page.
    ImprimoResumen(&caption);
    ASSERT_FALSE(ui.printedDocuments().isEmpty());
    const DrawnPage& page = ui.printedDocuments().first().pages.first();
    // Starts at the right edge and moves to the leftmost bar, which separates the chart from the
    // table without fixing the chart's position in the test.
    double chartLeft = page.size.width();
    for (const FilledBox& bar : page.boxes)
        chartLeft = std::min(chartLeft, bar.box.left());
    QStringList chart;
    QList<QRectF> labels;
    for (const PageText& text : page.texts) {
        // The chart's texts: its month labels left of the bars and all right of them, below the
        // headings of the page.
        if (text.box.left() < chartLeft - 9.5 || text.box.top() < 30)
            continue;
        chart << text.text;
        // Two characters mark a month label: the chart's codes have three, and its shortest
        // amounts, such as "0,29", have four.
        if (text.text.size() == 2)
            labels << text.box;
    }
    // The order is that of drawing: title, month labels with their totals, games with theirs, then
    // the period. The extra 0.29 raises game 005 from 1.026,73 to 1.027,02 and the period from
    // 1.027,72 to 1.028,01. Months without commissions still get a label and "0,00".
    QStringList expected{QStringLiteral("Importe pagado por mes de pago, por código de juego")};
    for (int month = 1; month <= 12; ++month)
        expected << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
                 << (month == 1   ? QStringLiteral("1.024,23")
                     : month == 3 ? QStringLiteral("3,49")
                     : month == 5 ? QStringLiteral("0,29")
                                  : QStringLiteral("0,00"));
    expected << QStringLiteral("005") << QStringLiteral("1.027,02") << QStringLiteral("012")
             << QStringLiteral("0,99") << QStringLiteral("Total del período: 1.028,01");
    EXPECT_EQ(chart, expected) << chart.join(u'|').toStdString();

    // The pieces of each month's bar, left to right: (series, cents) as the table has them.
    const QList<QList<std::pair<int, qint64>>> months{
        {{0, 102423}}, {}, {{0, 250}, {1, 99}}, {}, {{0, 29}}};
    ASSERT_EQ(labels.size(), 12);
    // The first box is taken to be January's single piece of 102423 cents, so its width divided by
    // that number is the width of one cent for the whole chart.
    const double perCent = page.boxes.first().box.width() / 102423;
    for (int month = 0; month < 12; ++month) {
        QList<FilledBox> pieces;
        // A box belongs to the month whose label spans the height of the box's middle, so bars and
        // labels have to share their lines.
        for (const FilledBox& box : page.boxes) {
            const double middle = box.box.center().y();
            if (middle > labels[month].top() && middle < labels[month].bottom())
                pieces << box;
        }
        // The list stops at May; value() gives an empty list for June to December, which therefore
        // must have no boxes.
        const QList<std::pair<int, qint64>> want = months.value(month);
        ASSERT_EQ(pieces.size(), want.size()) << "month " << month + 1;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].rgb, seriesColor(want[i].first)) << "month " << month + 1;
            EXPECT_NEAR(pieces[i].box.width(), perCent * double(want[i].second), 1e-9)
                << "month " << month + 1;
            // The pieces of a bar must touch: a gap or an overlap would make the bar's length
            // differ from the month's total.
            if (i > 0) {
                EXPECT_NEAR(pieces[i].box.left(), pieces[i - 1].box.right(), 1e-9);
            }
        }
    }
}

// A year of many games: each month's bar is as long as the table's month total says, to the
// scale of the longest, and ends with that very total.
TEST_F(ResumenComisionesTest, EveryMonthsBarAddsUpToTheTablesMonthTotal) {
    CargoPeriodo();
    for (int month = 1; month <= 12; ++month) {
        for (const int game : {1, 4, 7, 101}) {
            // Spreads the amounts from 100 to just under 12958, and the division by 7 leaves
            // fractions of a cent to be rounded. Month 1, game 1: 112648 % 90000 = 22648, and
            // 22648 / 7 + 100 is about 3335.43.
            const double amount = 100 + (month * 7919 + game * 104729) % 90000 / 7.0;
            // These rows come on top of those of CargoPeriodo, so January and March hold more
            // games than the other months.
            InsertoComision(QStringLiteral("2024"), month % 2 ? AgenteA : AgenteB,
                            QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), game, amount);
        }
    }
    QString caption;
    const QStringList texts = ImprimoResumen(&caption, "summary-listing.png");
    ASSERT_FALSE(ui.printedDocuments().isEmpty());
    const DrawnPage& page = ui.printedDocuments().first().pages.first();
    QHash<QString, QString> monthTotals; // from the table's rows
    // The summary table is filled while the listing is built, so it can be read only after the
    // print. Monthly totals are rows with their label in the Juego column; the period's total has
    // its label in Mes instead.
    Query totals = LocalDatabase().query(
        QStringLiteral("SELECT Mes, Importe FROM tmpResumen WHERE Juego = 'Total del mes'"));
    while (totals.next())
        monthTotals.insert(totals.value(0).toString(),
                           Format(totals.value(1), QStringLiteral("###,###,###,##0.00")));
    ASSERT_EQ(monthTotals.size(), 12);
    QList<double> lengths;
    QList<qint64> cents;
    for (const PageText& label : page.texts) {
        // The same month texts also stand in the table's own rows; the limits on position leave
        // those and the page's headings out.
        if (!monthTotals.contains(label.text) || label.box.top() < 30 || label.box.left() < 150)
            continue;
        double length = 0;
        QString shown;
        for (const FilledBox& bar : page.boxes) {
            if (bar.box.center().y() > label.box.top() && bar.box.center().y() < label.box.bottom())
                length += bar.box.width();
        }
        // Takes the text on the label's line to its right, the last one drawn if there are
        // several, as the total at the end of the bar.
        for (const PageText& total : page.texts) {
            if (total.box.top() == label.box.top() && total.box.left() > label.box.right())
                shown = total.text;
        }
        EXPECT_EQ(shown, monthTotals.value(label.text)) << label.text.toStdString();
        lengths << length;
        cents << centavosMostrados(shown);
    }
    ASSERT_EQ(lengths.size(), 12);
    // Comparing ratios with the longest bar avoids needing the chart's scale. The divisor cannot
    // be zero, as each month received four amounts of at least 100.
    const qsizetype longest = std::max_element(cents.cbegin(), cents.cend()) - cents.cbegin();
    for (qsizetype m = 0; m < lengths.size(); ++m)
        EXPECT_NEAR(lengths[m] / lengths[longest], double(cents[m]) / double(cents[longest]), 1e-9)
            << "month " << m + 1;
    const QString periodTotal =
        Format(LocalDatabase().scalar(QStringLiteral(
                   "SELECT Importe FROM tmpResumen WHERE Mes = 'Total del período'")),
               QStringLiteral("###,###,###,##0.00"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total del período: ") + periodTotal));
}

TEST_F(ResumenComisionesTest, RefusesAPeriodWithoutCommissionsOrWithAnAmountTheFilingRefuses) {
    struct Case {
        const char* amount; // nullptr: no commission at all
        const char* message;
    };
    // The order matters: the first case needs a period without commissions, and the row stored by
    // the second is not removed.
    const Case cases[] = {
        {nullptr, "Aún no ha ingresado las Comisiones Abonadas para el período."},
        {"abc", "El importe (abc) no es un número (comisión de la CUIT 20-11111111-2, mes 01)."},
    };
    // The agent exists before both cases, so the first refusal is due to the missing commissions
    // and not to a period without agents.
    LocalDatabase().execute(QStringLiteral("INSERT INTO Obligados (CUIT, Periodo, NumeroDocumento, "
                                           "Denominacion) VALUES (?, '2024', 20111111112, 'UNO')"),
                            {session().InformantCuit});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The amount is bound as text, so that "abc" reaches the table as it is and the summary
        // itself has to refuse it.
        if (c.amount)
            LocalDatabase().execute(
                QStringLiteral("INSERT INTO Comisiones (CUIT, Periodo, "
                               "MesPago, NumeroDocumento, CodigoJuego, "
                               "Importe) VALUES (?, '2024', '01', ?, 5, ?)"),
                {session().InformantCuit, AgenteA.toDouble(), QString::fromUtf8(c.amount)});
        QString caption;
        EXPECT_EQ(ImprimoResumen(&caption), QStringList());
        EXPECT_TRUE(caption.isEmpty());
        // Exactly one message is expected, so a second warning after the refusal would fail as
        // well.
        EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
    }
}
