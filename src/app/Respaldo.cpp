/*
 * Runs the backup and restore commands against LocalDatabase(), with their dialogs and messages. A
 * restore goes in two steps: EligoCopiaARestaurar opens and checks the chosen copy, builds its
 * question with textoReemplazo and hands the open copy back on Yes; RestauroCopia then closes the
 * current database and has the file replaced. A DbError is caught and shown during the backup and
 * the choice, but leaves RestauroCopia for its caller to handle.
 */
#include "app/Respaldo.h"

#include "app/Compactacion.h"
#include "data/Connections.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "session/FileNames.h"
#include "session/Mensajes.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QStringList>

namespace sorteval {

namespace {

// Only 1 takes the singular, so 0 gives "0 presentaciones". The words come in as UTF-8 bytes
// because some carry accents.
QString cuantos(qlonglong count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// Counts of 2, 1 and 0 under the label "Copia" give "Copia: 2 presentaciones, 1 sujeto informado y
// 0 comisiones del informante."; other informants are mentioned only when they have at least one
// period.
QString lineaContenido(const QString& which, const DatabaseContents& contents) {
    QString line = QStringLiteral("%1: %2, %3 y %4 del informante")
                       .arg(which, cuantos(contents.periods, "presentación", "presentaciones"),
                            cuantos(contents.subjects, "sujeto informado", "sujetos informados"),
                            cuantos(contents.commissions, "comisión", "comisiones"));
    if (contents.otherInformantsPeriods > 0)
        line +=
            QStringLiteral(", y %1 de otros informantes")
                .arg(cuantos(contents.otherInformantsPeriods, "presentación", "presentaciones"));
    return line + u'.';
}

std::optional<DatabaseContents> contentsOfTheCurrent() {
    try {
        return contentsOf(LocalDatabase(), session().InformantCuit);
    } catch (const DbError&) {
        // A damaged file is what a restore mends: the question says it cannot be read.
        return std::nullopt;
    }
}

bool ConfirmoRestauracion(const QString& text) {
    return interaction().question(MessageIcon::Question, QStringLiteral("Confirmación"), text,
                                  Reply::No) == Reply::Yes;
}

} // namespace

void HagoCopiaDeSeguridad() {
    const QString folder = BuscoCarpeta(QDir::homePath());
    if (folder.isEmpty())
        return;
    // Set only after the folder dialog, so a cancel leaves the status as it was.
    MuestroEstado(1);
    try {
        const QString path =
            backUpDatabase(LocalDatabase(), folder, session().informantCuitDigits(), clock().now());
        MuestroEstado(2);
        MensajeInformacion(QStringLiteral("La copia de seguridad quedó en\n") +
                               QDir::toNativeSeparators(path),
                           QStringLiteral("I"));
    } catch (const DbError& failure) {
        MuestroEstado(2);
        MensajeError(errorText(failure));
    }
}

// The backup is counted first and its DbError passes through to the caller, while a failure on the
// current database only changes its line.
QString textoReemplazo(Database& backup) {
    const DatabaseContents copy = contentsOf(backup, session().InformantCuit);
    const std::optional<DatabaseContents> current = contentsOfTheCurrent();
    const QString now = current ? lineaContenido(QStringLiteral("Base de datos actual"), *current)
                                : QStringLiteral("Base de datos actual: no se puede leer.");
    return QStringList{QStringLiteral("Se reemplazará toda la base de datos actual por la copia"),
                       QDir::toNativeSeparators(backup.path()),
                       QString(),
                       now,
                       lineaContenido(QStringLiteral("Copia"), copy),
                       QString(),
                       QStringLiteral("La base de datos actual se guardará como ") +
                           KeptBeforeRestoreFile + u'.'}
        .join(u'\n');
}

std::optional<Database> EligoCopiaARestaurar() {
    const QString path = interaction().openFileName(
        QStringLiteral("Restaurar copia de seguridad"), QDir::homePath(),
        QStringLiteral("Copias de seguridad (DALMOR-*.MDB);;Todos los archivos (*)"));
    if (path.isEmpty())
        return std::nullopt;
    // The integrity check reads the whole copy.
    MuestroEstado(1);
    try {
        // A DbError from this opening or from the counting in textoReemplazo reaches the same
        // catch, so either one refuses the copy.
        Database backup = openBackupToRestore(path, session().InformantCuit);
        const QString question =
            textoReemplazo(backup) + QStringLiteral("\n\n¿Desea Ud. restaurar la copia?");
        MuestroEstado(2);
        // Yes moves the open connection out to the caller; on No it is destroyed on leaving the
        // block.
        if (ConfirmoRestauracion(question))
            return backup;
    } catch (const DbError& refusal) {
        MuestroEstado(2);
        MensajeError(errorText(refusal));
    }
    return std::nullopt;
}

void RestauroCopia(InstanceLock& lock, Database& backup) {
    MuestroEstado(1);
    // Closed first, because the file behind this connection is the one about to be replaced.
    LocalDatabase().close();
    restoreDatabaseFile(backup, session().AppFolder + LocalDatabaseFile,
                        [&lock](const QString& copy) { BloqueoCopia(lock, copy); });
}

// One arg call fills both places, so a path that itself contains "%2" is left as it is.
QString textoRestauracionFinalizada(const QString& path) {
    return QStringLiteral("Se restauró la copia\n%1\nLa base de datos anterior quedó en %2.")
        .arg(QDir::toNativeSeparators(path), KeptBeforeRestoreFile);
}

} // namespace sorteval
