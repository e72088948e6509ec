#pragma once

namespace sorteval {

// The three figures of the filing as the generation command counted them.
struct FilingFigures {
    double pCantSuj = 0;
    double pCantCom = 0;
    double pTtalCom = 0;
};

// The three figures of the current period of session() as the filing carries them: its
// subjects, its commission rows and their total. Throws DbError when a count cannot be made.
FilingFigures countPeriod();

} // namespace sorteval
