/*
 * Ends the run through the installed ending if there is one, otherwise by telling Qt's event loop
 * to exit, which does not stop the caller's own code at once.
 */
#include "session/ProgramEnd.h"

#include <QCoreApplication>

namespace sorteval {

namespace {

std::function<void(int)>& installedEnding() {
    static std::function<void(int)> ending;
    return ending;
}

} // namespace

void endProgram(int status) {
    if (installedEnding())
        installedEnding()(status);
    else
        QCoreApplication::exit(status);
}

void installProgramEnd(std::function<void(int)> ending) {
    installedEnding() = std::move(ending);
}

} // namespace sorteval
