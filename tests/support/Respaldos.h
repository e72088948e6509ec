#pragma once

#include <QString>

#include <functional>

#include <sys/types.h>

namespace sorteval::test {

// Three years of the session's informant (the first with an original and a rectification),
// each with subjects and commissions, and a year of another informant, in LocalDatabase().
void LlenoVariosPeriodos();

// The file's identity on its disk: another one after a rename over its name, 0 when missing.
ino_t inodeOf(const QString& path);

// A backup spoiled in one way, and what its refusal says.
struct CopiaEstropeada {
    const char* what;
    // Spoils the sound backup at the path (or writes another file there).
    std::function<void(const QString& path)> spoil;
    int number;
    QString reason;
};
// Another informant's, damaged, keyed with another password, without a table or a column of
// the schema, with a table of the schema that is a view.
const QList<CopiaEstropeada>& CopiasEstropeadas();

} // namespace sorteval::test
