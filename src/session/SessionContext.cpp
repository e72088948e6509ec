#include "session/SessionContext.h"

namespace sorteval {

QString SessionContext::informantCuitDigits() const {
    // Written from the double itself: a cast to an integer would overflow past 19 digits.
    return QString::number(InformantCuit, 'f', 0);
}

SessionContext& session() {
    static SessionContext context;
    return context;
}

} // namespace sorteval
