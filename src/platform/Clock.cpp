/*
 * Keeps the installed clock and regional locale for the whole program, falling back to the
 * system's when none is installed. The clock is held by pointer, so it must outlive its
 * installation; the locale is copied.
 */
#include "platform/Clock.h"

#include <optional>

namespace sorteval {

namespace {

const Clock* currentClock = nullptr;
std::optional<QLocale> currentLocale;

} // namespace

const Clock& clock() {
    static const SystemClock system;
    return currentClock ? *currentClock : system;
}

void installClock(const Clock* implementation) {
    currentClock = implementation;
}

QString dateText(const QDate& day) {
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QLocale regionalLocale() {
    return currentLocale ? *currentLocale : QLocale::system();
}

void installRegionalLocale(const QLocale& locale) {
    currentLocale = locale;
}

void resetRegionalLocale() {
    currentLocale.reset();
}

} // namespace sorteval
