#include "platform/CellPrinter.h"
#include "platform/ui/PagePainting.h"

#include "support/QtPrinters.h"
#include "support/RecordingInteraction.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace sorteval;
using namespace sorteval::test;

// The page width in characters must hold on paper: that many characters of the fixed-pitch
// font fit between the margins at every size the printouts use (the device rounds each size to
// its pixels), and hardly any room is left over.
TEST(CellPrinter, PageWidthInCharactersFitsTheFontOnA4) {
    RecordingInteraction ui;
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(1200 * 10000 / 254);
    device.setDotsPerMeterY(1200 * 10000 / 254);
    for (double points : {7.0, 8.0, 9.0, 10.0, 12.0}) {
        SCOPED_TRACE(points);
        CellPrinter printer(ui.pagePrinter(), points);
        PageText cell;
        cell.fixedPitch = true;
        cell.pointSize = points;
        const double advance = QFontMetricsF(fontOf(cell, 1), &device).horizontalAdvance(u'M');
        const double widthDots = (210 - 30) * device.logicalDpiX() / 25.4;
        EXPECT_LE(printer.charactersPerLine() * advance, widthDots);
        // What is left is the room kept for the rounding, a few hundredths of the line.
        EXPECT_GT(printer.charactersPerLine() * advance, widthDots * 0.96);
    }
}

TEST(CellPrinter, LinesFlowOntoNewPagesBoldAsAskedAndCutAtTheEdge) {
    RecordingInteraction ui;
    CellPrinter printer(ui.pagePrinter(), 10);
    ASSERT_TRUE(printer.begin(QStringLiteral("Tablas")));
    printer.setBold(true);
    printer.printLine(QStringLiteral("TITULO"));
    printer.setBold(false);
    for (int line = 1; line < printer.linesPerPage(); ++line)
        printer.printLine(QStringLiteral("linea %1").arg(line));
    printer.printLine(QString(200, u'x'));
    printer.newPage();
    printer.printLine(QStringLiteral("otra hoja"));
    ASSERT_TRUE(printer.end());

    ASSERT_EQ(ui.printedDocuments().size(), 1);
    const QList<DrawnPage>& pages = ui.printedDocuments().first().pages;
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].texts.size(), printer.linesPerPage());
    EXPECT_TRUE(pages[0].texts[0].bold);
    EXPECT_FALSE(pages[0].texts[1].bold);
    EXPECT_TRUE(pages[0].texts[0].fixedPitch);
    EXPECT_EQ(pages[1].texts.size(), 1);
    EXPECT_EQ(pages[1].texts[0].text, QString(printer.charactersPerLine(), u'x'));
    EXPECT_EQ(pages[2].texts[0].text, QStringLiteral("otra hoja"));
    EXPECT_LT(pages[0].texts.last().box.bottom(), 297 - 15 + 0.001);
}
