#include "data/UndoCopies.h"

#include "data/Database.h"
#include "data/DatabaseFile.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "session/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

QDateTime madeOf(const QString& name) {
    return QDateTime::fromString(
        name.mid(CopyPrefix.size(), name.size() - CopyPrefix.size() - CopySuffix.size()),
        StampFormat);
}

// After every copy there, even when the clock was set back: the newest copy is the last name.
QString newCopyPath(const QString& folder, QDateTime made) {
    const QStringList copies = copiesIn(folder);
    if (!copies.isEmpty())
        made = std::max(made, madeOf(copies.last()).addMSecs(1));
    return folder + CopyPrefix + made.toString(StampFormat) + CopySuffix;
}

void removeOldest(const QString& folder) {
    QStringList copies = copiesIn(folder);
    while (copies.size() > KeptUndoCopies)
        removeCopy(folder + copies.takeFirst());
}

} // namespace

QString keepUndoCopy(Database& db, const QString& step) {
    return PendingUndoCopy(db, step).keep();
}

PendingUndoCopy::PendingUndoCopy(Database& db, const QString& step)
    : m_folder(folderBeside(QFileInfo(db.path()).absolutePath()))
    , m_step(step) {
    if (const std::optional<Failure> failure = createPrivateFolder(m_folder))
        throw fileFailure(QStringLiteral("crear la carpeta de las copias automáticas"), m_folder,
                          failure->number);
    sweepTemporaries(m_folder);
    m_path = newCopyPath(m_folder, clock().now());
    writeByteCopy(db, temporaryPath());
}

PendingUndoCopy::~PendingUndoCopy() {
    if (!m_kept)
        QFile::remove(temporaryPath());
}

QString PendingUndoCopy::temporaryPath() const {
    return m_path + QLatin1String(AtomicFile::TemporarySuffix);
}

QString PendingUndoCopy::keep() {
    if (const std::optional<Failure> failure =
            writeFileAtomically(m_path + StepSuffix, m_step.toUtf8()))
        throw fileFailure(QStringLiteral("escribir"), m_path + StepSuffix, failure->number);
    try {
        moveIntoPlace(temporaryPath(), m_path, {});
    } catch (...) {
        // Once renamed (only the folder's flush failed) the copy is there and needs its name.
        if (!QFileInfo::exists(m_path))
            QFile::remove(m_path + StepSuffix);
        throw;
    }
    m_kept = true;
    removeOldest(m_folder);
    return m_path;
}

std::optional<UndoCopy> lastUndoCopy(const QString& appFolder) {
    const QString folder = folderBeside(appFolder);
    const QStringList copies = copiesIn(folder);
    if (copies.isEmpty())
        return std::nullopt;
    const QString path = folder + copies.last();
    return UndoCopy{path, QString::fromUtf8(readWholeFile(path + StepSuffix).bytes),
                    madeOf(copies.last())};
}

void forgetUndoCopy(const UndoCopy& copy) {
    removeCopy(copy.path);
}

} // namespace sorteval
