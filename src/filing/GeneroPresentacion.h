#pragma once

#include "data/PeriodFigures.h"
#include "platform/Failure.h"
#include "platform/VerificationComponent.h"

#include <QString>

#include <functional>

namespace sorteval {

struct FilingOptions {
    // The bar: lines written × 100 / total, called each time the whole percentage changes and
    // at 100 when the last record is written.
    std::function<void(double)> progress;
    // Empty: the program's own component.
    VerificationComponentFactory component;
    // The program file whose date record 04 carries; empty: AppFolder + the program's name.
    QString executablePath;
    // Empty: this build's VersionLabel().
    QString versionLabel;
};

struct FilingResult {
    bool ok = false;
    // Why the run failed, in words for the user (failure.text()).
    Failure failure;
    // The staged file, when ok.
    QString path;
};

// Writes the current period's filing file and stages it in session().WindowsFolder; sets
// VerificationNumber and OutputFileName. Rows are streamed from the database, never held.
// The staged file appears complete or not at all; Cabecera gets the generation date only
// together with it; it replaces the staged files of earlier runs of the same filing, and
// temporaries a crash left there are swept first. The staging folder is made when missing.
// After a failure no file of this run's name is left in AppFolder or in the staging folder.
// Nothing is thrown and no message is shown: every failure, memory running out included, is
// the result's.
FilingResult GeneroPresentacion(const FilingFigures& data, const FilingOptions& options = {});

// The program file beside the data: AppFolder + "dalmor" (".exe" on Windows).
QString mainProgramPath();

} // namespace sorteval
