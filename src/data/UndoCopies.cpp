#include "data/UndoCopies.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "session/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorteval {

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QString CopyPrefix = QStringLiteral("DALMOR-");
const QString CopySuffix = QStringLiteral(".MDB");
// Beside each copy, the name of the step it undoes.
const QString StepSuffix = QStringLiteral(".paso");

QString folderBeside(const QString& appFolder) {
    return QDir(appFolder).filePath(UndoCopiesFolder) + u'/';
}

// Oldest first: the names begin with the moment the copy was made.
QStringList copiesIn(const QString& folder) {
    return QDir(folder).entryList({CopyPrefix + u'*' + CopySuffix}, QDir::Files, QDir::Name);
}

void removeCopy(const QString& path) {
    QFile::remove(path + StepSuffix);
    QFile::remove(path);
}

// Only the holder of the lock on the database makes copies here: a temporary is a leftover.
void sweepTemporaries(const QString& folder) {
    for (const QString& name :
         QDir(folder).entryList({u'*' + QLatin1String(AtomicFile::TemporarySuffix)}, QDir::Files))
        removeWithJournal(folder + name);
}

QString newCopyPath(const QString& folder, QDateTime made) {
    for (;; made = made.addMSecs(1)) {
        const QString path = folder + CopyPrefix + made.toString(StampFormat) + CopySuffix;
        if (!QFileInfo::exists(path))
            return path;
    }
}

void removeOldest(const QString& folder) {
    QStringList copies = copiesIn(folder);
    while (copies.size() > KeptUndoCopies)
        removeCopy(folder + copies.takeFirst());
}

} // namespace

void keepUndoCopy(Database& db, const QString& step) {
    const QString folder = folderBeside(QFileInfo(db.path()).absolutePath());
    if (const std::optional<Failure> failure = createPrivateFolder(folder))
        throw fileFailure(QStringLiteral("crear la carpeta de las copias automáticas"), folder,
                          failure->number);
    sweepTemporaries(folder);
    const QString path = newCopyPath(folder, clock().now());
    if (const std::optional<Failure> failure =
            writeFileAtomically(path + StepSuffix, step.toUtf8()))
        throw fileFailure(QStringLiteral("escribir"), path + StepSuffix, failure->number);
    try {
        const QString partial = path + QLatin1String(AtomicFile::TemporarySuffix);
        writeByteCopy(db, partial);
        moveIntoPlace(partial, path, {});
    } catch (...) {
        QFile::remove(path + StepSuffix);
        throw;
    }
    removeOldest(folder);
}

std::optional<UndoCopy> lastUndoCopy(const QString& appFolder) {
    const QString folder = folderBeside(appFolder);
    const QStringList copies = copiesIn(folder);
    if (copies.isEmpty())
        return std::nullopt;
    const QString name = copies.last();
    const QString path = folder + name;
    const QString stamp =
        name.mid(CopyPrefix.size(), name.size() - CopyPrefix.size() - CopySuffix.size());
    return UndoCopy{path, QString::fromUtf8(readWholeFile(path + StepSuffix).bytes),
                    QDateTime::fromString(stamp, StampFormat)};
}

void forgetUndoCopy(const UndoCopy& copy) {
    removeCopy(copy.path);
}

} // namespace sorteval
