#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace sorteval {

// Computes the verification number of a filing from its CUIT ("##-########-#"), year (4
// digits), control sum (subjects + commission rows + total amount, "," or "." before the
// decimals, no grouping) and generation time ("hhmmss"). The number is a digest of those
// values, so whoever holds the filing file can compute it again from the file itself.
class VerificationComponent {
public:
    static constexpr int NumberLength = 12;

    virtual ~VerificationComponent() = default;
    // Empty text when an argument is malformed.
    virtual QString ComputeVerificationNumber(const QString& cuit, const QString& year,
                                              const QString& controlSum, const QString& time) const;
};

// A control sum given in cents as the component reads it: "1243.06".
QString controlSumText(qint64 cents);

// Creates the component for one generation; nullptr when it cannot be created.
using VerificationComponentFactory = std::function<std::unique_ptr<VerificationComponent>()>;
std::unique_ptr<VerificationComponent> createVerificationComponent();

} // namespace sorteval
