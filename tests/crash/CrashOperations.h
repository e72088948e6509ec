#pragma once

#include <QString>

// What the crash test and its child agree on: the informant, the period the operations work
// on, and the agent whose CUIT changes.
namespace sorteval::crash {

inline const QString Informant = QStringLiteral("30712345671");
inline const QString Year = QStringLiteral("2024");
inline const QString MovedAgent = QStringLiteral("20123456786");
inline const QString MovedAgentNewCuit = QStringLiteral("27123456780");

// The child's operations, as its first argument names them.
inline const QString DeletePeriod = QStringLiteral("eliminar-periodo");
inline const QString ChangeAgentCuit = QStringLiteral("cambiar-cuit");
inline const QString Compact = QStringLiteral("compactar");

} // namespace sorteval::crash
