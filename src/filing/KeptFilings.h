#pragma once

#include <QString>

namespace sorteval {

// At each generation the program keeps the filing it staged, the last one of each informant,
// year and sequence, for the comparison of the period's rows with what was handed in: under
// its own name in a folder of that filing (two sequences written in the same second have the
// same name). They hold the informant's data: every folder is open to its owner alone (0700),
// every file too (0600).

// AppFolder + KeptFilingsFolder + "/".
QString keptFilingsFolder();
// The folder of one filing: keptFilingsFolder() + "<CUIT>-<year>-<sequence>/".
QString keptFilingFolder(const QString& cuitDigits, const QString& year, const QString& sequence);

// Keeps the staged filing in its folder, whole or not at all: a second name of it, or a copy
// where the drive has none; its path there. Throws a FailureException with the reason for the
// user.
QString keepFiling(const QString& stagedPath, const QString& cuitDigits, const QString& year,
                   const QString& sequence);

// The kept filing of the informant's year with the highest sequence not above `sequence` (the
// latest written, if a crash left two); empty when there is none.
QString lastKeptFiling(const QString& cuitDigits, const QString& year, const QString& sequence);

} // namespace sorteval
