/*
 * Scales twips to whole pixels, assuming 96 dpi without a screen; at 96 dpi, 1000 twips are 66.67
 * pixels and give 67.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace sorteval {

namespace {

constexpr double TwipsPerInch = 1440.0;

double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

int twipsToPixels(int twips) {
    return int(std::lround(twips * logicalDpi() / TwipsPerInch));
}

} // namespace sorteval
