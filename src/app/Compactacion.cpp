/*
 * Compacts the local database under the lock that keeps other processes off it, and words the
 * question and status of that command. ConfirmoCompactacion asks; CompactoBaseDeDatos then closes
 * the shared LocalDatabase() connection and lets compactDatabaseFile write a copy, whose callback
 * reports the sizes and extends the lock through BloqueoCopia. Nothing on that path opens the
 * connection again, so after a failure ReabroBaseLocal has to run before the database is used.
 */
#include "app/Compactacion.h"

#include "data/Connections.h"
#include "data/InstanceLock.h"
#include "data/Schema.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "session/FileNames.h"
#include "session/SessionContext.h"

#include <QStringList>

#include <cerrno>

namespace sorteval {

namespace {

// Divides by 1,048,576: 1,572,864 bytes come to 1.5, formatted with two decimals.
QString megabytes(qint64 bytes) {
    return Format(double(bytes) / (1024.0 * 1024.0), QStringLiteral("#,##0.00"));
}

} // namespace

bool ConfirmoCompactacion() {
    const QString text = QStringList{QStringLiteral("Luego de compactar la base de datos el "),
                                     QStringLiteral("sistema se cerrará."),
                                     QStringLiteral("Este proceso puede demorar varios minutos, "),
                                     QStringLiteral("dependiendo del tamaño de su Base de Datos "),
                                     QStringLiteral("y las características de su equipo."),
                                     QStringLiteral("¿Desea Ud. compactar ahora?")}
                             .join(u'\n');
    return interaction().message(MessageIcon::Question, QStringLiteral("Confirmación"), text,
                                 MessageButtons::YesNo) == Reply::Yes;
}

QString textoCompactacionFinalizada(const CompactedSizes& sizes) {
    return QStringLiteral("La compactación ha finalizado ... de %1 MB a %2 MB")
        .arg(megabytes(sizes.before), megabytes(sizes.after));
}

void CompactoBaseDeDatos(InstanceLock& lock) {
    interaction().showStatus(QStringLiteral("Compactando base de datos ..."));
    interaction().setBusyPointer(true);
    // Closed before the file is replaced: an open connection would stay on the old file after the
    // rename.
    LocalDatabase().close();
    const QString copy = session().AppFolder + CompactedCopyFile;
    compactDatabaseFile(session().AppFolder + LocalDatabaseFile, copy,
                        [&lock, &copy](const CompactedSizes& sizes) {
                            // The lock must cover the copy before the rename, so this is done in
                            // the callback and not after compactDatabaseFile returns.
                            interaction().showStatus(textoCompactacionFinalizada(sizes));
                            BloqueoCopia(lock, copy);
                        });
}

void BloqueoCopia(InstanceLock& lock, const QString& copy) {
    const InstanceLock::Result result = lock.extendTo(copy);
    if (result == InstanceLock::Result::Held)
        return;
    // Busy means another holder and no system error to quote, so EBUSY supplies the text;
    // otherwise the reason is the error the lock kept.
    const int reason = result == InstanceLock::Result::Busy ? EBUSY : lock.deniedError();
    throw DbError(DbErrorNumber::CannotOpen,
                  QStringLiteral("No se puede bloquear la copia '%1': %2.")
                      .arg(copy, systemErrorText(reason)));
}

void ReabroBaseLocal() {
    LocalDatabase() = AbroBase(session().AppFolder + LocalDatabaseFile);
}

} // namespace sorteval
