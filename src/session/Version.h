#pragma once

#include <QString>

namespace sorteval {

// "versión 1.00"; a beta build's label ends in "BETA ".
QString VersionLabel();
// Whether a version label is a beta build's (upper-cased, it ends in "BETA ").
bool isBetaLabel(const QString& versionLabel);
// "Sorteval 1.0.0": what --version prints, for a shell or a package manager.
QString versionLine();
// The version as the version record keeps it: major "00", minor "00", revision "000".
QString versionRecordText();

} // namespace sorteval
