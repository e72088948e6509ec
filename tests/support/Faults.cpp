/*
 * Creates the disk faults a test needs (a folder with little room, a read-only folder, a damaged
 * file) and records a folder's contents, to tell what changed or to put it back. ScopedMount works
 * through Linux mount calls and keeps a failure as a text. FolderCopy holds files in memory, both
 * to fill a new tmpfs and to restore a folder; folderContents serves restore() and
 * installationState.
 */
#include "support/Faults.h"

#include "data/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace sorteval::test {

namespace {

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

// Call it straight after the failed system call, before another call can change errno.
QString failure(const char* what) {
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("%1 refused (%2): the test needs root with the right to mount")
        .arg(QLatin1String(what), cause);
}

} // namespace

ScopedMount::ScopedMount(Kind kind, const QString& folder)
    : m_folder(QDir::cleanPath(folder)) {
    m_mounted = kind == Kind::SmallTmpfs ? mountTmpfs() : mountReadOnly();
}

ScopedMount::~ScopedMount() {
    // MNT_DETACH takes the mount out of the tree at once, even with files in it still open; the
    // folder's own files then show again.
    if (m_mounted)
        ::umount2(nativeName(m_folder).constData(), MNT_DETACH);
}

bool ScopedMount::mountTmpfs() {
    // The folder's files move onto the new file system, which gets little room beyond them.
    const FolderCopy files(m_folder);
    // 256 << 10 is 256 KiB of spare room. Three files of 1000 bytes count 3 * (1000 + 4096) =
    // 15288, so the size asked for is 15288 + 262144 = 277432.
    const QByteArray options = "size=" + QByteArray::number(files.bytes() + (256 << 10));
    if (::mount("tmpfs", nativeName(m_folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_reason = failure("mounting a tmpfs");
        return false;
    }
    // The copy was read before the mount hid the originals, so it is written into the tmpfs and
    // the originals stay as they were.
    files.restore();
    return true;
}

bool ScopedMount::mountReadOnly() {
    const QByteArray path = nativeName(m_folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_reason = failure("binding the folder onto itself");
        return false;
    }
    // A second call is needed because the first bind ignores MS_RDONLY. MS_BIND here limits the
    // flag to this mount point, not the whole file system.
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0) {
        // The reason is taken before umount2, which may set errno itself.
        m_reason = failure("making the bound folder read-only");
        ::umount2(path.constData(), MNT_DETACH);
        return false;
    }
    return true;
}

QString whyNoMount(const QString& folder) {
    if (::geteuid() != 0)
        return QStringLiteral("not running as root: no mount for a read-only folder or a full "
                              "disk");
    // Root may still lack the right to mount, as in a container, so a real mount is tried; it is
    // undone on return, and its reason is empty when it worked.
    const ScopedMount probe(ScopedMount::Kind::ReadOnly, folder);
    return probe.reason();
}

void damageStart(const QString& path) {
    QFile file(path);
    // ReadWrite keeps what follows the first 4096 bytes; WriteOnly alone would empty the file.
    if (file.open(QIODevice::ReadWrite))
        file.write(QByteArray(4096, 'Z'));
}

void fillUp(const QString& folder) {
    QFile filler(folder + QStringLiteral("/relleno"));
    // Unbuffered, so that write() itself meets the full disk instead of reporting success for
    // bytes still in a buffer.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'r');
    // A partial write counts as progress; the loop ends at 0 or -1, and the filler file stays in
    // the folder.
    while (filler.write(block) > 0) {
    }
}

QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        contents.insert(QDir(folder).relativeFilePath(path), hash.result().toHex());
    }
    return contents;
}

QMap<QString, QByteArray> installationState(const QString& folder, const QString& connect) {
    QMap<QString, QByteArray> state = folderContents(folder);
    for (auto it = state.begin(); it != state.end(); ++it) {
        if (!it.key().endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            continue;
        try {
            Database db = Database::open(folder + u'/' + it.key(), connect);
            QStringList rows;
            for (const QString& table : db.tableNames()) {
                Query query = db.query(QStringLiteral("SELECT * FROM ") + table);
                while (query.next()) {
                    QStringList values{table};
                    for (int column = 0; column < query.columnCount(); ++column)
                        values << query.value(column).toString();
                    rows << values.join(u'|');
                }
            }
            // Set only once the tables have been read, so an exception midway leaves the hash of
            // the bytes in place.
            it.value() = rows.join(u'\n').toUtf8();
        } catch (const DbError&) {
            // A file the engine cannot read counts by its bytes.
        }
    }
    return state;
}

FolderCopy::FolderCopy(const QString& folder)
    : m_folder(QDir::cleanPath(folder)) {
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            m_files.insert(QDir(m_folder).relativeFilePath(file.fileName()),
                           {file.readAll(), file.permissions()});
    }
}

qint64 FolderCopy::bytes() const {
    qint64 total = 0;
    for (const Kept& file : m_files)
        total += file.bytes.size() + 4096;
    return total;
}

void FolderCopy::restore() const {
    for (const QString& name : folderContents(m_folder).keys()) {
        if (!m_files.contains(name))
            QFile::remove(m_folder + u'/' + name);
    }
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        QFile file(m_folder + u'/' + it.key());
        // The case may have removed a whole subfolder, so it is made again before the file is
        // opened.
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(it.value().bytes);
        file.close();
        // Permissions come last: a kept mode without the write bit, set earlier, could refuse the
        // opening for writing.
        file.setPermissions(it.value().permissions);
    }
}

} // namespace sorteval::test
