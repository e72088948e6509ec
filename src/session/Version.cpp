/*
 * Writes the same version numbers in several shapes: for 1.2.3 the label reads "versión 1.02",
 * versionLine() gives "Sorteval 1.2.3" and the record text is "0102003".
 */
#include "session/Version.h"

namespace sorteval {

QString VersionLabel() {
    QString label = QStringLiteral("versión %1.%2")
                        .arg(SORTEVAL_VERSION_MAJOR)
                        .arg(SORTEVAL_VERSION_MINOR, 2, 10, QLatin1Char('0'));
#ifdef SORTEVAL_BETA
    // The final blank belongs to the mark: isBetaLabel() looks for "BETA " and would miss a
    // trimmed label.
    label += QStringLiteral(" BETA ");
#endif
    return label;
}

bool isBetaLabel(const QString& versionLabel) {
    return versionLabel.toUpper().endsWith(QLatin1String("BETA "));
}

QString versionLine() {
    return QStringLiteral("Sorteval %1.%2.%3")
        .arg(SORTEVAL_VERSION_MAJOR)
        .arg(SORTEVAL_VERSION_MINOR)
        .arg(SORTEVAL_VERSION_PATCH);
}

QString versionRecordText() {
    return QStringLiteral("%1%2%3")
        .arg(SORTEVAL_VERSION_MAJOR, 2, 10, QLatin1Char('0'))
        .arg(SORTEVAL_VERSION_MINOR, 2, 10, QLatin1Char('0'))
        .arg(SORTEVAL_VERSION_PATCH, 3, 10, QLatin1Char('0'));
}

} // namespace sorteval
