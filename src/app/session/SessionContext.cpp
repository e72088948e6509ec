/*
 * Holds the program's one shared session state, built on first use, and writes its CUIT as plain
 * digits.
 */
#include "app/session/SessionContext.h"

namespace sorteval {

// The integer cast keeps all 11 digits; a double printed directly would come out as 2.01235e+10.
QString SessionContext::informantCuitDigits() const {
    return QString::number(static_cast<qint64>(InformantCuit));
}

SessionContext& session() {
    static SessionContext context;
    return context;
}

} // namespace sorteval
