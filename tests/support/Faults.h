#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QMap>
#include <QString>

namespace sorteval::test {

// A file system mounted on a folder for one test and taken away when the object goes: a small
// tmpfs that receives the folder's files, or the folder bound read-only onto itself. Root
// ignores permission bits, so only a mount makes a folder that root cannot write. Mounting
// needs the right to mount; without it mounted() is false and reason() says why, for the test
// to skip with.
class ScopedMount {
public:
    enum class Kind { SmallTmpfs, ReadOnly };

    ScopedMount(Kind kind, const QString& folder);
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount();

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

private:
    bool mountTmpfs();
    bool mountReadOnly();

    QString m_folder;
    bool m_mounted = false;
    QString m_reason;
};

// Empty when this process may mount on the folder; otherwise why not, for the test to skip.
QString whyNoMount(const QString& folder);

// Overwrites the first 4096 bytes of a file: a database file the engine refuses as damaged.
void damageStart(const QString& path);

// Writes into a file in the folder until its file system has no byte left.
void fillUp(const QString& folder);

// Every file under the folder, by its path inside it, with a hash of its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder);

// What a refused run must leave as it was: every file as folderContents gives it, except the
// database files that open with `connect`, which count by their tables and rows. A start
// rebuilds the saved queries of DALMOR.MDB, which changes its bytes but none of its data.
QMap<QString, QByteArray> installationState(const QString& folder, const QString& connect);

// The files under a folder with their permissions, to put the folder back as it was after a
// case has broken it: files the copy does not hold are removed, the others rewritten.
class FolderCopy {
public:
    explicit FolderCopy(const QString& folder);
    void restore() const;
    // Room the files take on a disk, a block each at least.
    qint64 bytes() const;

private:
    struct Kept {
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    };
    QString m_folder;
    QMap<QString, Kept> m_files;
};

} // namespace sorteval::test
