/*
 * Looks after the local database file: empties its work tables, compacts it, backs it up, restores
 * a backup and undoes the last step. Restoring and undoing share one path: the chosen copy is
 * checked and compared with the current contents, the user confirms, and the open copy then goes
 * to replaceWithBackup. Replacing and compacting both close the shared LocalDatabase() and extend
 * the instance lock to the new file before it takes the name. Neither reopens the connection,
 * which is left to reopenLocalDatabase.
 */
#include "app/Maintenance.h"

#include "data/Connections.h"
#include "data/Schema.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Interaction.h"
#include "session/FileNames.h"
#include "session/Guard.h"
#include "session/Messages.h"
#include "session/SessionContext.h"
#include "session/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <future>

namespace sorteval {

namespace {

const char* const WorkTables[] = {"tmpObligados", "tmpComisiones", "tblErrores"};

QString megabytes(qint64 bytes) {
    return Format(double(bytes) / (1024.0 * 1024.0), QStringLiteral("#,##0.00"));
}

// Only 1 takes the singular, so 0 gives "0 comisiones". The words hold accents in UTF-8, hence
// fromUtf8 and not a Latin-1 conversion.
QString counted(qlonglong count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

QString contentsLine(const QString& which, const DatabaseContents& contents) {
    QString line = QStringLiteral("%1: %2, %3 y %4 del informante")
                       .arg(which, counted(contents.periods, "presentación", "presentaciones"),
                            counted(contents.subjects, "sujeto informado", "sujetos informados"),
                            counted(contents.commissions, "comisión", "comisiones"));
    // Other informants' periods are mentioned only when there are some, since a restore replaces
    // theirs too.
    if (contents.otherInformantsPeriods > 0)
        line +=
            QStringLiteral(", y %1 de otros informantes")
                .arg(counted(contents.otherInformantsPeriods, "presentación", "presentaciones"));
    return line + u'.';
}

// Empty when the current file cannot be read. Only DbError is turned into that; anything else
// reaches the caller through the future in checkReplacement.
std::optional<DatabaseContents> contentsOfTheCurrent() {
    try {
        return contentsOf(LocalDatabase(), session().InformantCuit);
    } catch (const DbError&) {
        // A damaged file is what a restore mends: the question says it cannot be read.
        return std::nullopt;
    }
}

bool confirmRestore(const QString& text) {
    return interaction().question(MessageIcon::Question, QStringLiteral("Confirmación"), text,
                                  Reply::No) == Reply::Yes;
}

// The copy at `path` checked as a backup to restore, and the question (default No) after
// `heading`.
RestoreChoice checkAndConfirm(const QString& path, const QString& heading) {
    // The integrity check reads the whole copy.
    MuestroEstado(1);
    // Declared outside the lambda so that the checked copy stays open through the question and can
    // be handed on to the restore.
    std::optional<Database> backup;
    QString question;
    if (std::optional<Failure> refusal = caught([&] {
            CheckedReplacement checked = checkReplacement(path);
            backup = std::move(checked.backup);
            question =
                heading + checked.text + QStringLiteral("\n\n¿Desea Ud. restaurar la copia?");
        })) {
        // Both ways out of the check call this, to match the MuestroEstado(1) above, before
        // anything is returned or asked.
        MuestroEstado(2);
        return {std::nullopt, std::move(refusal)};
    }
    MuestroEstado(2);
    // Three outcomes: a backup when the user says yes, a failure when the copy is refused, and
    // neither when the user says no.
    if (!confirmRestore(question))
        return {};
    return {std::move(backup), std::nullopt};
}

// `copied`: a byte copy of DALMOR.MDB just made, if any, which keeps the current file aside.
void replaceWithBackup(InstanceLock& lock, Database& backup, const QString& copied) {
    MuestroEstado(1);
    // The connection must not stay on a file that is about to lose its name. It is still closed on
    // return, whether the restore worked or threw.
    LocalDatabase().close();
    restoreDatabaseFile(
        backup, session().AppFolder + LocalDatabaseFile,
        [&lock](const QString& copy) { lockCopy(lock, copy); }, copied);
}

QString replacementText(const QString& backupPath, const DatabaseContents& copy,
                        const std::optional<DatabaseContents>& current) {
    // An unreadable current file does not stop the restore; the question only says so in place of
    // the counts.
    const QString now = current ? contentsLine(QStringLiteral("Base de datos actual"), *current)
                                : QStringLiteral("Base de datos actual: no se puede leer.");
    return QStringList{QStringLiteral("Se reemplazará toda la base de datos actual por la copia"),
                       QDir::toNativeSeparators(backupPath),
                       QString(),
                       now,
                       contentsLine(QStringLiteral("Copia"), copy),
                       QString(),
                       QStringLiteral("La base de datos actual se guardará como ") +
                           KeptBeforeRestoreFile + u'.'}
        .join(u'\n');
}

} // namespace

void emptyWorkTables(Database& db) {
    // One transaction for the three tables: the commit is reached only if each was emptied or does
    // not exist.
    Transaction unit(db);
    for (const char* table : WorkTables) {
        try {
            db.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        } catch (const DbError& failure) {
            // A database without one of these tables has nothing to empty there; any other error
            // ends the work before the commit.
            if (failure.number() != DbErrorNumber::TableNotFound)
                throw;
        }
    }
    unit.commit();
}

bool confirmCompaction() {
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

QString compactionFinishedText(const CompactedSizes& sizes) {
    return QStringLiteral("La compactación ha finalizado ... de %1 MB a %2 MB")
        .arg(megabytes(sizes.before), megabytes(sizes.after));
}

// The lock is passed to compactDatabaseFile as well as extended to the copy in the callback, which
// runs once the sizes are known.
void compactLocalDatabase(InstanceLock& lock) {
    interaction().showStatus(QStringLiteral("Compactando base de datos ..."));
    interaction().setBusyPointer(true);
    LocalDatabase().close();
    const QString copy = session().AppFolder + CompactedCopyFile;
    compactDatabaseFile(lock, session().AppFolder + LocalDatabaseFile, copy,
                        [&lock, &copy](const CompactedSizes& sizes) {
                            interaction().showStatus(compactionFinishedText(sizes));
                            lockCopy(lock, copy);
                        });
}

void reopenLocalDatabase() {
    LocalDatabase() = AbroBase(session().AppFolder + LocalDatabaseFile);
}

// An empty outcome, with neither path nor failure, means that no folder was chosen.
BackupOutcome backUpLocalDatabase() {
    const QString folder = BuscoCarpeta(lastFolder(DialogPurpose::Backup));
    if (folder.isEmpty())
        return {};
    // Remembered before the copy is made, so a backup that fails still leaves this folder as the
    // next proposal.
    rememberFolder(DialogPurpose::Backup, folder);
    MuestroEstado(1);
    BackupOutcome outcome;
    // If the backup throws, the assignment is never reached: the path stays empty and only the
    // failure is set.
    outcome.failure = caught([&] {
        outcome.path =
            backUpDatabase(LocalDatabase(), folder, session().informantCuitDigits(), clock().now());
    });
    MuestroEstado(2);
    return outcome;
}

QString backupMadeText(const QString& path) {
    return QStringLiteral("La copia de seguridad quedó en\n") + QDir::toNativeSeparators(path);
}

CheckedReplacement checkReplacement(const QString& path) {
    // Both counts read a whole file's tables: the current one's run beside the copy's check.
    std::future<std::optional<DatabaseContents>> current =
        std::async(std::launch::async, contentsOfTheCurrent);
    // If this throws, the destructor of the future still waits for the other thread, so the count
    // of the current database never outlives this call.
    CheckedBackup checked = openBackupToRestore(path, session().InformantCuit);
    // Built before checked.db is moved out below, because it reads the path from it. The get()
    // waits for the other count.
    QString text = replacementText(checked.db.path(), checked.contents, current.get());
    return {std::move(checked.db), std::move(text)};
}

RestoreChoice chooseBackupToRestore() {
    // A backup killed on its medium leaves a ".part" there, which the dialog must not offer.
    sweepKilledBackup(session().AppFolder);
    const QString path = interaction().openFileName(
        QStringLiteral("Restaurar copia de seguridad"), lastFolder(DialogPurpose::Backup),
        QStringLiteral("Copias de seguridad (DALMOR-*.MDB)"));
    if (path.isEmpty())
        return {};
    // Remembered before the check, so a refused copy still brings the next dialog back to its
    // folder.
    rememberFileFolder(DialogPurpose::Backup, path);
    return checkAndConfirm(path, QString());
}

// The undo copy is taken from LocalDatabase() while it is still open; replaceWithBackup closes it
// afterwards and reuses that copy as the current file kept aside.
void restoreBackup(InstanceLock& lock, Database& backup) {
    // A restore that fails is not a step to undo: its copy must push none of the kept ones out.
    PendingUndoCopy undo(LocalDatabase(), QStringLiteral("Restaurar la copia ") +
                                              QFileInfo(backup.path()).fileName());
    replaceWithBackup(lock, backup, undo.temporaryPath());
    // Reached only when the replacement did not throw.
    undo.keep();
}

// Without a copy the command has its bare name. A step "Importar" made on 5 March 2024 at 14:07
// gives "Deshacer «Importar» del 05/03/2024 14:07".
QString undoCommandText(const std::optional<UndoCopy>& copy) {
    if (!copy)
        return QStringLiteral("Deshacer");
    return QStringLiteral("Deshacer «%1» del %2")
        .arg(copy->step, copy->made.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

RestoreChoice chooseUndo(const UndoCopy& copy) {
    return checkAndConfirm(copy.path, undoCommandText(copy) + QStringLiteral(":\n"));
}

// No byte copy of the current file was made here, so the copied path is empty. The undo copy is
// forgotten last: if the replacement throws, it is still there for another try.
void undoLastStep(InstanceLock& lock, Database& copy, const UndoCopy& kept) {
    replaceWithBackup(lock, copy, {});
    forgetUndoCopy(kept);
}

// Both values go in with one arg call, so a path that itself contains %2 is shown as it is.
QString restoreFinishedText(const QString& path) {
    return QStringLiteral("Se restauró la copia\n%1\nLa base de datos anterior quedó en %2.")
        .arg(QDir::toNativeSeparators(path), KeptBeforeRestoreFile);
}

QString undoFinishedText(const UndoCopy& copy) {
    return QStringLiteral("Se deshizo «%1».").arg(copy.step);
}

} // namespace sorteval
