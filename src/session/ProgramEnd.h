#pragma once

#include <functional>

namespace sorteval {

// Exit status of a run the program refused (no informant, database in use, natural person...).
constexpr int RefusedExitStatus = 1;

// Ends the run: the event loop stops and the process exits with `status` once the databases are
// closed. Tests install their own ending to see it happen without losing the test process.
void endProgram(int status);
// An empty function restores the default ending.
void installProgramEnd(std::function<void(int)> ending);

} // namespace sorteval
