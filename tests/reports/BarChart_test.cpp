#include "reports/BarChart.h"

#include "data/Connections.h"
#include "platform/Format.h"
#include "reports/ReportEngine.h"

#include "MotorDePrueba.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

namespace {

class BarChartTest : public MotorDePrueba {
protected:
    BarChartTest() {
        LocalDatabase().execute(QStringLiteral("CREATE TABLE tmpGrafico (Orden Integer, Cat "
                                               "Text(5), Ser Text(5), Monto Double, Det Integer)"));
        QFile file(reporte(QStringLiteral("grafico.rpt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"chart": {"source": "tmpGrafico", "filter": "Det", "category": "Cat",
            "series": "Ser", "value": "Monto", "order": ["Orden"], "categories": ["A", "B"],
            "title": "Montos", "total": "Total:", "format": "#,##0.00",
            "x": 10, "y": 20, "width": 120, "height": 100}})");
        file.close();
        engine.setReportFile(file.fileName());
        engine.setDestination(ReportEngine::Impresora);
    }

    void insert(int order, const char* category, const char* series, double amount, int detail) {
        LocalDatabase().execute(
            QStringLiteral("INSERT INTO tmpGrafico VALUES (?, ?, ?, ?, ?)"),
            {order, QLatin1String(category), QLatin1String(series), amount, detail});
    }

    DrawnPage printed() {
        EXPECT_EQ(engine.RunReport(), 0) << engine.LastErrorText().toStdString();
        if (ui.printedDocuments().isEmpty() || ui.printedDocuments().first().pages.isEmpty())
            return {};
        return ui.printedDocuments().first().pages.first();
    }
};

} // namespace

// The report's categories first, then those only the rows name; the series in the order of
// their texts; the longest bar across the whole width and the others to its scale; a row whose
// filter column is 0 (a total beside the detail) drawn nowhere.
TEST_F(BarChartTest, BarsFollowTheirAmountsTheReportsCategoriesAndTheFilter) {
    insert(1, "B", "x2", 1.10, 1);
    insert(2, "A", "x1", 2.20, 1);
    insert(3, "C", "x1", 0.55, 1);
    insert(4, "A", "x2", 99, 0);
    const DrawnPage page = printed();

    EXPECT_EQ(textosDe(page), (QStringList{"Montos", "A", "2.20", "B", "1.10", "C", "0.55", "x1",
                                           "2.75", "x2", "1.10", "Total: 3.85"}));
    ASSERT_EQ(page.boxes.size(), 5); // three bars, two keys
    const FilledBox& a = page.boxes[0];
    const FilledBox& b = page.boxes[1];
    const FilledBox& c = page.boxes[2];
    EXPECT_EQ(a.rgb, seriesColor(0));
    EXPECT_EQ(b.rgb, seriesColor(1));
    EXPECT_EQ(c.rgb, seriesColor(0));
    EXPECT_NEAR(b.box.width(), a.box.width() / 2, 1e-9);
    EXPECT_NEAR(c.box.width(), a.box.width() / 4, 1e-9);
    EXPECT_LT(a.box.bottom(), b.box.top());
    EXPECT_LT(b.box.bottom(), c.box.top());
    // Inside the chart's place on the page: the margin, then x 10 and 120 wide.
    for (const FilledBox& box : page.boxes)
        EXPECT_TRUE(QRectF(22, 32, 120, 100).contains(box.box));
    EXPECT_EQ(page.boxes[3].rgb, seriesColor(0));
    EXPECT_EQ(page.boxes[4].rgb, seriesColor(1));
}

// A bar adds the cents the report's table prints of its amount, also where amount * 100 lies
// just below the half cent.
TEST_F(BarChartTest, ABarAddsTheCentsTheTablePrints) {
    insert(1, "A", "x1", 0.285, 1);
    insert(2, "B", "x1", 1.005, 1);
    insert(3, "B", "x2", 2.675, 1);
    EXPECT_EQ(Format(0.285, QStringLiteral("#,##0.00")), QStringLiteral("0.29"));
    EXPECT_EQ(Format(1.005, QStringLiteral("#,##0.00")), QStringLiteral("1.01"));
    EXPECT_EQ(Format(2.675, QStringLiteral("#,##0.00")), QStringLiteral("2.68"));
    EXPECT_EQ(textosDe(printed()), (QStringList{"Montos", "A", "0.29", "B", "3.69", "x1", "1.30",
                                                "x2", "2.68", "Total: 3.98"}));
}

TEST_F(BarChartTest, AChartWithoutRowsShowsItsCategoriesAtZero) {
    const DrawnPage page = printed();
    EXPECT_EQ(textosDe(page), (QStringList{"Montos", "A", "0.00", "B", "0.00", "Total: 0.00"}));
    EXPECT_TRUE(page.boxes.isEmpty());
}
