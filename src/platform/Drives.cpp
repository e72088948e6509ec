/*
 * Lists the mounted folders as drives and gives each a kind. ListoUnidades takes the mounted
 * volumes from Qt and asks removableDevice what the kernel says of the device; driveTypeOf then
 * decides from that flag, the file system and the device name.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace sorteval {

namespace {

bool oneOf(const QByteArray& value, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return value == name; });
}

// The kernel's removable flag of the device or of the disk a partition belongs to.
bool removableDevice(const QString& device) {
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // The device name may be a link, so it is resolved before its last part is looked up; the
    // entry in /sys/class/block is itself a link into the device tree, where a partition's folder
    // lies inside its disk's.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") +
                                    QFileInfo(QFileInfo(device).canonicalFilePath()).fileName())
                              .canonicalFilePath();
    if (block.isEmpty())
        return false;
    // For sdb1 the partition's own folder has no such file, so the flag comes from the folder
    // above, sdb; the first file that opens decides.
    for (const QString& folder : {block, QFileInfo(block).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.read(1) == "1";
    }
    return false;
}

} // namespace

DriveType driveTypeOf(const QByteArray& fileSystemType, const QString& device, bool removable) {
    // The first match wins: a disc with udf is CdRom even when its device is removable, and a
    // network share is Network before the flag is looked at.
    const QByteArray type = fileSystemType.toLower();
    if (oneOf(type, {"iso9660", "udf"}) || device.startsWith(QLatin1String("/dev/sr")))
        return DriveType::CdRom;
    if (oneOf(type, {"tmpfs", "ramfs"}))
        return DriveType::RamDisk;
    if (oneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "davfs",
                     "fuse.davfs2", "afs", "9p", "ceph", "glusterfs", "fuse.glusterfs"}))
        return DriveType::Network;
    if (removable || device.startsWith(QLatin1String("/dev/mmcblk")))
        return DriveType::Removable;
    if (type.isEmpty())
        return DriveType::Undetermined;
    return DriveType::Fixed;
}

QList<Drive> ListoUnidades() {
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A file mounted over a file (containers do it) is no place to copy to.
        if (!QFileInfo(volume.rootPath()).isDir())
            continue;
        const QString device = QString::fromLocal8Bit(volume.device());
        QString root = volume.rootPath();
        if (!root.endsWith(u'/'))
            root += u'/';
        drives.append({root, volume.name(),
                       driveTypeOf(volume.fileSystemType(), device, removableDevice(device)),
                       volume.isReady() && QDir(root).isReadable()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives;
}

} // namespace sorteval
