#pragma once

#include "filing/GeneroPresentacion.h"

#include <QString>

namespace sorteval {

struct GenerationPreparation {
    FilingFigures figures;
    // Empty when the filing may be written; otherwise the message the user is shown.
    QString refusal;
    // The refusal is the period check's: tblErrores lists what it found.
    bool errorsListed = false;
};

// What the generation command does before the totals dialog, on the current period of
// session(): a filing without movements goes on with 0, 0 and 0; otherwise the subjects, the
// commission rows and their total are counted and, when there are both, ValidoPresentacion
// runs. Throws DbError when a count or the check cannot be made: a refusal is for the data
// only.
GenerationPreparation prepareGeneration();

} // namespace sorteval
