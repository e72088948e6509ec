#pragma once

#include "platform/Failure.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorteval {

class InstanceLock;

// Rules of the main window that need no widget.

// Opens TablesDatabase, then LocalDatabase, from AppFolder for the whole run. Throws DbError.
void openSystemDatabases();
void closeSystemDatabases();

// Whether the informant is a legal person (its CUIT begins with 3): the program is for them only.
bool isLegalPerson();
// For anyone else "Este aplicativo debe ser utilizado únicamente por personas jurídicas.", shown
// in the error box before the caller ends; nothing for a legal person.
std::optional<Failure> naturalPersonRefusal();

// Why the program cannot go on when the lock on DALMOR.MDB was not taken: another program holds
// it, or the file cannot be written (then the system's reason is given, not a lock).
Failure unavailableDatabase(const InstanceLock& lock);
inline const QString UnavailableDatabaseTitle = QStringLiteral("Error crítico.");
// Tells unavailableDatabase in the box titled UnavailableDatabaseTitle, with the error icon.
void showUnavailableDatabase(const InstanceLock& lock);

// The texts of the help-desk and About boxes, from the configuration. `built` is the
// modification time of the program file.
QString helpDeskText();
QString aboutText(const QDateTime& built);

} // namespace sorteval
