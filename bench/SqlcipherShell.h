#pragma once

#include <QString>

namespace sorteval::bench {

// The sqlcipher shell of the Debian package sqlcipher, looked up on PATH; empty when missing.
QString sqlcipherShell();

// Seconds the shell takes to open the encrypted file with the password and .import the csv
// file into the table, from its start to its end. Stops the bench when the shell fails.
double shellImportSeconds(const QString& shell, const QString& database, const QString& password,
                          const QString& csv, const QString& table);

// Seconds the shell takes to open the encrypted file with the password and run one statement.
// Stops the bench when the shell fails.
double shellStatementSeconds(const QString& shell, const QString& database, const QString& password,
                             const QString& statement);

} // namespace sorteval::bench
