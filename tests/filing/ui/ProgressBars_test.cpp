/*
 * Tests two drawings of a percentage: a bar made of a label and a coloured shape, checked through
 * the properties of its widgets, and a box painted into an image, checked by counting pixels. Both
 * are given a size first, because the filled part is a share of the width.
 */
#include "filing/ui/DibujoBarra.h"
#include "filing/ui/DibujoPorcentaje.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

struct BarState {
    QString caption;
    int width;
    QColor colour;
};

BarState stateOf(const PercentageBar& bar) {
    return {bar.label()->text(), bar.shape()->width(),
            bar.label()->palette().color(QPalette::WindowText)};
}

TEST(DibujoBarra, CaptionWidthAndColourFollowThePercentage) {
    PercentageBar bar;
    bar.resize(300, 25);
    bar.show();
    EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("Shape1"))->width(), 0);
    // The width is cut to whole pixels while the caption is rounded: 44.6 percent of 300 is 133.8,
    // shown as 133 pixels and "45%". The steps share one bar, so their order matters: the text
    // turns white at 45 and is still white back at 30.
    const std::tuple<double, QString, int, QColor> steps[] = {
        {0, QStringLiteral("%"), 0, Qt::black},
        {10, QStringLiteral("10%"), 30, Qt::black},
        {44.6, QStringLiteral("45%"), 133, Qt::black},
        {45, QStringLiteral("45%"), 135, Qt::white},
        {30, QStringLiteral("30%"), 90, Qt::white},
        {100, QStringLiteral("100%"), 300, Qt::white},
    };
    for (const auto& [percentage, caption, width, colour] : steps) {
        ASSERT_TRUE(DibujoBarra(percentage, &bar));
        const BarState state = stateOf(bar);
        EXPECT_EQ(state.caption, caption) << percentage;
        EXPECT_EQ(state.width, width) << percentage;
        EXPECT_EQ(state.colour, colour) << percentage;
        EXPECT_EQ(bar.shape()->palette().color(QPalette::Window), QColor(Qt::blue));
    }
}

TEST(DibujoBarra, OutOfRangeChangesNothing) {
    PercentageBar bar;
    bar.resize(200, 25);
    bar.show();
    ASSERT_TRUE(DibujoBarra(20, &bar));
    // Refused values leave the earlier state, 20 percent of 200, which is 40 pixels.
    for (double percentage : {101.0, -1.0}) {
        EXPECT_FALSE(DibujoBarra(percentage, &bar));
        EXPECT_EQ(bar.label()->text(), QStringLiteral("20%"));
        EXPECT_EQ(bar.shape()->width(), 40);
    }
}

// Counts over the full height, from fromX up to but not including toX. The mask drops the alpha
// byte, so only red, green and blue are compared.
int countOf(const QImage& image, QRgb colour, int fromX, int toX) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < toX; ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

TEST(DibujoPorcentaje, InvertsTheBarAndTheTextInsideIt) {
    PercentageBox box;
    box.resize(200, 24);
    // Half of 200 puts the edge of the bar at column 100, within the text.
    DibujoPorcentaje(&box, 50);
    const QImage& image = box.canvas();
    // Left of the text the bar is solid black, right of it the box is white.
    EXPECT_EQ(countOf(image, qRgb(0, 0, 0), 0, 20), 20 * 24);
    EXPECT_EQ(countOf(image, qRgb(255, 255, 255), 180, 200), 20 * 24);
    // The half of "50%" inside the bar shows white, the half outside black.
    EXPECT_GT(countOf(image, qRgb(255, 255, 255), 70, 100), 0);
    EXPECT_GT(countOf(image, qRgb(0, 0, 0), 100, 130), 0);

    DibujoPorcentaje(&box, 0);
    // Columns that were solid black at 50 percent must hold no black now, so the earlier bar has
    // been erased.
    EXPECT_EQ(countOf(image, qRgb(0, 0, 0), 0, 20), 0);
}

} // namespace
} // namespace sorteval
