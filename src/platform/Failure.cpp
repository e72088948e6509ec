/*
 * Builds the two texts of a failure, one grouped for the user and one ungrouped for logs; number 0
 * leaves the parentheses out.
 */
#include "platform/Failure.h"

#include "platform/Format.h"

namespace sorteval {

QString Failure::text() const {
    if (number == 0)
        return description;
    return description + QStringLiteral(" (") + Format(number, QStringLiteral("#,###")) +
           QStringLiteral(")");
}

// m_what is built from m_failure, not from the moved-from parameter, so m_failure must stay
// declared first.
FailureException::FailureException(Failure failure)
    : m_failure(std::move(failure))
    , m_what((m_failure.number == 0
                  ? m_failure.description
                  : QStringLiteral("%1 (%2)").arg(m_failure.description).arg(m_failure.number))
                 .toStdString()) {}

} // namespace sorteval
