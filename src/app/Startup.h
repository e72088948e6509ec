#pragma once

#include "data/Database.h"
#include "session/FileNames.h"

#include <QString>

namespace sorteval {

class InstanceLock;

// The command-line text reduced to the CUIT's 11 digits when it has the form nn-nnnnnnnn-n,
// otherwise unchanged; a single blank when the result is not a number.
QString ObtengoCuit(const QString& text);

// Host lookups on HostFolder + corvana.mdb, open in host. Each fills its session() fields, or
// closes host, shows the user's box and returns false when the host has no such row. Throw
// DbError.
bool BuscoContribuyente(Database& host, const QString& commandLine);
bool BuscoDomicilio(Database& host);

// DecimalSeparator and ThousandsSeparator from regionalLocale(): "1.00" read as a currency
// amount there gives 100 exactly when the dot groups thousands.
void assignSeparators();

// The configured staging folder standing for the Windows folder, with its trailing separator.
// Its case is kept: the file system compares names case-sensitively.
QString configuredWindowsFolder();

struct StartupResult {
    // False: the message is shown and the process ends with exitStatus.
    bool proceed = false;
    int exitStatus = 0;
};

// Everything the program does before its splash window: configuration, the lock on
// DALMOR.MDB (taken before the file is created or touched; when another copy holds it the
// database is left alone and the main window reports it), creation and saved queries, the
// command line, the host lookups, separators and folders. `appFolder` ends with a separator.
StartupResult runStartup(const QString& commandLine, const QString& appFolder, InstanceLock& lock);

} // namespace sorteval
