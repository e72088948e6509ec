/*
 * Checks how a volume is classed from its file system, its device and its removable flag, then
 * checks the list of volumes the running machine reports. The first test is a plain table and
 * needs no hardware; the second depends on the machine, so it asks only for what must hold
 * anywhere.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

#include <gtest/gtest.h>

namespace sorteval {
namespace {

struct TypeCase {
    const char* fileSystem;
    const char* device;
    bool removable;
    DriveType type;
};

// The removable flag does not decide alone: iso9660 on /dev/sr0 is flagged removable and still
// counts as CdRom, while exfat on /dev/mmcblk0p1 is not flagged and still counts as Removable.
TEST(Drives, EachVolumeGetsItsDriveType) {
    const TypeCase cases[] = {
        {"ext4", "/dev/sda1", false, DriveType::Fixed},
        {"overlay", "overlay", false, DriveType::Fixed},
        {"vfat", "/dev/sdb1", true, DriveType::Removable},
        {"exfat", "/dev/mmcblk0p1", false, DriveType::Removable},
        {"iso9660", "/dev/sr0", true, DriveType::CdRom},
        {"udf", "/dev/loop3", false, DriveType::CdRom},
        {"tmpfs", "tmpfs", false, DriveType::RamDisk},
        {"ramfs", "none", false, DriveType::RamDisk},
        {"nfs4", "servidor:/datos", false, DriveType::Network},
        {"cifs", "//servidor/datos", false, DriveType::Network},
        {"fuse.sshfs", "usuario@servidor:", false, DriveType::Network},
        {"", "", false, DriveType::Undetermined},
    };
    for (const TypeCase& c : cases)
        EXPECT_EQ(driveTypeOf(c.fileSystem, QLatin1String(c.device), c.removable), c.type)
            << c.fileSystem << ' ' << c.device;
}

// The volume of the temporary folder: "/" on most machines, a tmpfs of its own in a chroot,
// where "/" is no mount point the process can see.
TEST(Drives, TheMachineListsTheVolumeOfItsTemporaryFolder) {
    const QList<Drive> drives = ListoUnidades();
    QString expected = QStorageInfo(QDir::tempPath()).rootPath();
    // Listed roots end in a slash, but rootPath() gives "/tmp" without one; "/" already has it and
    // must not become "//".
    if (!expected.endsWith(u'/'))
        expected += u'/';
    const auto root = std::find_if(drives.begin(), drives.end(),
                                   [&](const Drive& d) { return d.root == expected; });
    // Has to stop the test on failure, because the next line dereferences the iterator.
    ASSERT_NE(root, drives.end()) << expected.toStdString();
    EXPECT_TRUE(root->readable);
    for (const Drive& drive : drives)
        EXPECT_TRUE(drive.root.endsWith(u'/') && QDir(drive.root).exists())
            << drive.root.toStdString();
}

} // namespace
} // namespace sorteval
