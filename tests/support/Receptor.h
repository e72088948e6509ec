#pragma once

#include <QString>

namespace sorteval::test {

// What the receiver of a package does with it: the two commands of docs/package-format.md
// (standard tools only) and the batch command's check.

// The commands for the package of the text file `textName` ("…F0839.TXT"), run in the
// package's folder: the first unpacks the text file there, the second checks its digest.
QString unpackCommand(const QString& textName);
QString checkCommand(const QString& textName);

// Runs the command with bash and pipefail in the folder: its exit status, -1 when it did not
// end normally.
int shell(const QString& folder, const QString& command);

struct Verificacion {
    int status = -1;
    QString out;
};

// `dalmor-lote verificar path` with the command built with the project.
Verificacion dalmorLoteVerificar(const QString& path);

} // namespace sorteval::test
