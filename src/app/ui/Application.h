#pragma once

namespace sorteval {

// Start-up of the windowed program; returns the process exit status.
int runApplication(int argc, char** argv);

} // namespace sorteval
