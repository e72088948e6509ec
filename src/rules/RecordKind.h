#pragma once

#include <QString>

namespace sorteval {

// The kind of an import record: "2" informed subjects, "3" commissions.
namespace RecordKind {
inline const QString Sujetos = QStringLiteral("2");
inline const QString Comisiones = QStringLiteral("3");
} // namespace RecordKind

// Only text files are imported, by the window and by the batch command alike: a name ending in
// TXT or PRN, in any mix of cases.
inline bool isTextFileName(const QString& ruta) {
    const QString fin = ruta.right(3).toUpper();
    return fin == QLatin1String("TXT") || fin == QLatin1String("PRN");
}

} // namespace sorteval
