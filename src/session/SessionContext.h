#pragma once

#include <QString>

#include <cstdint>

namespace sorteval {

// The process-wide record of the run. Start-up fills the informant, folder and separator
// fields once; the period window the period fields; the filing writer the output fields.
// Folders end with the platform's separator.
struct SessionContext {
    double InformantCuit = 0;
    QString PeriodYear;
    QString PeriodSequence;
    QString InformantName;
    QString InformantAddress;
    QString PeriodNoMovements;
    QString OutputFileName;
    QString DecimalSeparator = QStringLiteral(".");
    QString ThousandsSeparator = QStringLiteral(",");
    QString AppFolder;
    QString HostFolder;
    QString WindowsFolder;
    std::int32_t InformantNumber = 0;
    QString VerificationNumber;
    QString PeriodFilter;

    // The informant's CUIT as its 11 plain digits ("30712345671").
    QString informantCuitDigits() const;
};

SessionContext& session();

} // namespace sorteval
