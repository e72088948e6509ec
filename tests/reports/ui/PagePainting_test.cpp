/*
 * Measures and paints small texts and boxes on an in-memory image and compares the outcome with
 * font metrics and single pixels. Expected widths are measured with the same font and device that
 * the painting code is given, so the checks do not hang on the metrics of one installed font. Page
 * boxes are in millimetres; the tests turn them into pixels with the image's logical resolution
 * over 25.4. The painter has to be ended before the pixels are read.
 */
#include "platform/ui/PagePainting.h"

#include "support/QtPrinters.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace sorteval;

TEST(cutToWidth, TextWiderThanItsBoxIsCutAtTheEdge) {
    QImage device(200, 50, QImage::Format_RGB32);
    PageText sample;
    const QFont font = fontOf(sample, 1);
    const QFontMetricsF metrics(font, &device);
    const QString text = QStringLiteral("DENOMINACION MUY LARGA DEL AGENTE");
    // The limits are derived from measured prefixes. A hundredth of a pixel above the width of
    // DENOMINACION keeps its twelve letters, since the blank after it no longer fits; a hundredth
    // below drops the final N. Half a pixel holds no letter at all, so the result is empty.
    const std::pair<double, const char*> cases[] = {
        {metrics.horizontalAdvance(text) + 1, "DENOMINACION MUY LARGA DEL AGENTE"},
        {metrics.horizontalAdvance(QStringLiteral("DENOMINACION")) + 0.01, "DENOMINACION"},
        {metrics.horizontalAdvance(QStringLiteral("DENOMINACION")) - 0.01, "DENOMINACIO"},
        {0.5, ""},
    };
    for (const auto& [width, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(cutToWidth(text, font, width, &device), QString::fromUtf8(expected));
    }
}

// Qt would clip the text at the box and leave half a letter there; the page shows whole
// letters only, as many as fit.
TEST(paintPage, TextEndsWithTheLastWholeLetterThatFits) {
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawnPage page;
    PageText narrow;
    narrow.box = QRectF(2, 2, 15, 8);
    narrow.text = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    narrow.pointSize = 12;
    page.texts.append(narrow);
    QPainter painter(&image);
    paintPage(painter, page);
    painter.end();

    const double dotsPerMm = image.logicalDpiX() / 25.4;
    const QFont font = fontOf(narrow, 1);
    const QString fits = cutToWidth(narrow.text, font, narrow.box.width() * dotsPerMm, &image);
    // Without at least one fitting letter the bound below would say nothing about where the text
    // ends.
    ASSERT_FALSE(fits.isEmpty());
    // The extra pixel allows for rounding and smoothing at the right side of the last letter.
    const double inkEnd =
        narrow.box.left() * dotsPerMm + QFontMetricsF(font, &image).horizontalAdvance(fits) + 1;
    // Stays at -1 if nothing dark is painted, which then fails the check against the left side of
    // the box.
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                rightmost = qMax(rightmost, x);
        }
    }
    EXPECT_GT(rightmost, int(narrow.box.left() * dotsPerMm));
    EXPECT_LE(rightmost, inkEnd);
}

// Runs five cases at two zooms. A text counts as whole when it comes back unchanged, and as shrunk
// when its point size ends below the 10 it started with; the two are independent, as the doubled
// text is both shrunk and cut.
TEST(fittedText, ATextWithALeastSizeShrinksToFitWholeAndIsCutOnlyBelowIt) {
    QImage image(10, 10, QImage::Format_RGB32);
    PageText titulo;
    titulo.box = QRectF(0, 0, 100, 6);
    titulo.pointSize = 10;
    titulo.bold = true;
    const QString largo =
        QStringLiteral("Reporte de ERRORES detectados en el archivo a importar /datos/comisiones");
    const struct {
        const char* caso;
        QString texto;
        // Zero means the text has no least size, so it is cut at its full size instead of being
        // shrunk.
        double minimo;
        bool entero;
        bool achicado;
    } casos[] = {
        {"fits as it is", QStringLiteral("Reporte"), 6, true, false},
        {"shrinks to fit", largo, 6, true, true},
        {"never shrinks without a least size", largo, 0, false, false},
        {"cut at its least size", largo + largo, 6, false, true},
        {"a least size above the size changes nothing", largo, 12, false, false},
    };
    for (const auto& c : casos) {
        titulo.text = c.texto;
        titulo.minPointSize = c.minimo;
        // Font and box grow by the same factor, so the outcome of a case must not change with the
        // zoom.
        for (const double zoom : {1.0, 2.5}) {
            const PageText dibujado = fittedText(titulo, &image, zoom);
            // At 96 dots per inch the 100 mm box is about 378 pixels wide at zoom 1 and 945 at
            // zoom 2.5.
            const double ancho = titulo.box.width() * image.logicalDpiX() / 25.4 * zoom;
            EXPECT_LE(
                QFontMetricsF(fontOf(dibujado, zoom), &image).horizontalAdvance(dibujado.text),
                ancho)
                << c.caso;
            EXPECT_EQ(dibujado.text == c.texto, c.entero) << c.caso << " " << zoom;
            EXPECT_EQ(dibujado.pointSize < titulo.pointSize, c.achicado) << c.caso;
            // The floor is the smaller of the least size and the original 10, but not under 4: a
            // least size of 6 gives 6, 0 gives 4, and 12 gives 10, so in that last case the size
            // may not drop at all.
            EXPECT_GE(dibujado.pointSize, std::max(4.0, std::min(c.minimo, titulo.pointSize)))
                << c.caso;
        }
    }
}

// A chart's bar is its colour inside and a fine black line round it, on any device: the paint
// is the same for the preview, the printout and the PDF.
TEST(paintPage, AFilledBoxIsItsColourInsideAnOutlineAndUnderTheText) {
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawnPage page;
    // Covers 10 to 50 mm across and 10 to 30 mm down; the points probed below are chosen from
    // these limits.
    page.boxes.append({QRectF(10, 10, 40, 20), 0xC00000});
    PageText over;
    over.box = QRectF(12, 14, 30, 10);
    over.text = QStringLiteral("MMMM");
    over.pointSize = 14;
    page.texts.append(over);
    QPainter painter(&image);
    paintPage(painter, page);
    painter.end();

    const double dotsPerMm = image.logicalDpiX() / 25.4;
    const auto pixel = [&](double xMm, double yMm) {
        return image.pixel(int(xMm * dotsPerMm), int(yMm * dotsPerMm));
    };
    // The text box ends at 42 mm across and 24 mm down, so this point lies beyond it and still
    // within the fill.
    EXPECT_EQ(pixel(45, 27), qRgb(0xC0, 0, 0)); // inside, clear of the text
    EXPECT_EQ(pixel(10, 20), qRgb(0, 0, 0));    // its left side
    EXPECT_EQ(pixel(60, 20), qRgb(255, 255, 255));
    // The text is drawn over the fill, not hidden under it.
    bool ink = false;
    // Sweeps a line through the middle of the text box, from 12 mm on to stay clear of the outline
    // at 10. The fill has a grey value of 66 (192 * 11 / 32), so a value under 40 can come from
    // the black letters but not from the fill.
    for (double x = 12; x < 30 && !ink; x += 0.1)
        ink = qGray(pixel(x, 19)) < 40;
    EXPECT_TRUE(ink);
}
