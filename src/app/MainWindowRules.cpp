/*
 * Opens and closes the two system databases, decides whether the informant may use the program,
 * and builds the texts of the main window's boxes. The rules hand back a Failure or a string
 * instead of showing it, except showUnavailableDatabase, which puts the text of
 * unavailableDatabase in an error box. The connections and the session are shared by the whole
 * program, so session().AppFolder must be set before the databases are opened.
 */
#include "app/MainWindowRules.h"

#include "app/Startup.h"
#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "session/Config.h"
#include "session/SessionContext.h"
#include "session/Version.h"

#include <QDir>
#include <QStringList>

namespace sorteval {

// If the second opening throws, the tables database stays open; closeSystemDatabases closes both,
// in the reverse order.
void openSystemDatabases() {
    TablesDatabase() = AbroBase(session().AppFolder + TablesDatabaseFile);
    openLocalDatabase();
}

void closeSystemDatabases() {
    LocalDatabase().close();
    TablesDatabase().close();
}

bool isLegalPerson() {
    // Digits beginning 30 pass and those beginning 20 do not; an empty CUIT counts as not legal,
    // and so is refused below.
    return session().informantCuitDigits().startsWith(u'3');
}

// An empty result means the informant may go on; the caller tests for a value to know it must
// stop.
std::optional<Failure> naturalPersonRefusal() {
    if (isLegalPerson())
        return std::nullopt;
    return Failure{
        QStringLiteral("Este aplicativo debe ser utilizado únicamente por personas jurídicas.")};
}

void showUnavailableDatabase(const InstanceLock& lock) {
    interaction().message(MessageIcon::Critical, UnavailableDatabaseTitle,
                          unavailableDatabase(lock).text(), MessageButtons::Ok);
}

// Meant for a lock that was not obtained: only Denied has a system error to quote, and any other
// result gets the text about a database already in use.
Failure unavailableDatabase(const InstanceLock& lock) {
    return {
        lock.result() == InstanceLock::Result::Denied
            ? QStringLiteral("El sistema no puede modificar la base de datos %1: %2. Verifique "
                             "los permisos del archivo y de su carpeta.")
                  .arg(QDir::toNativeSeparators(session().AppFolder + LocalDatabaseFile),
                       systemErrorText(lock.deniedError()))
            : QStringLiteral("El sistema no puede abrir la base de datos. Verifique si el "
                             "sistema ya está abierto u otro proceso tiene bloqueada la base de "
                             "datos.")};
}

QString helpDeskText() {
    return QStringList{QStringLiteral("Teléfono de la Mesa de Ayuda Corvana"),
                       QString(),
                       config().helpDeskPhone(),
                       QStringLiteral("Horario de atención de las consultas de lunes a "
                                      "viernes, de 08:00 a 19:00"),
                       QString(),
                       QStringLiteral("Correo Electrónico: ") + config().helpDeskEmail()}
        .join(u'\n');
}

// MM is the month and mm the minutes: 5 March 2024 at 14:07:09 reads 05/03/2024 14:07:09. An
// invalid `built` leaves the date blank.
QString aboutText(const QDateTime& built) {
    QStringList lines{QStringLiteral("Sorteval ") + VersionLabel(),
                      QStringLiteral("para Windows 95, 98, NT"),
                      QStringLiteral("(Fecha compilación: ") +
                          built.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral(")"),
                      QString(),
                      QStringLiteral("Desarrollado por"),
                      config().makerName()};
    // Added after the list is built, so the units come below the maker's name.
    lines << config().makerUnits();
    return lines.join(u'\n');
}

} // namespace sorteval
