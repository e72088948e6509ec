#pragma once

#include <QString>

namespace sorteval {

// The kind of an import record: "2" informed subjects, "3" commissions.
namespace RecordKind {
inline const QString Sujetos = QStringLiteral("2");
inline const QString Comisiones = QStringLiteral("3");
} // namespace RecordKind

} // namespace sorteval
