#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sorteval {

// The kinds of drive the media window tells apart.
enum class DriveType { Undetermined, Removable, Fixed, Network, CdRom, RamDisk };

// A mounted volume offered as a destination.
struct Drive {
    QString root; // ends with '/'
    QString name; // the volume's label, empty when it has none
    DriveType type = DriveType::Undetermined;
    bool readable = true;
};

// By what the system says of the volume: its file system, its device and whether the kernel
// marks that device removable (USB sticks; memory cards are taken as removable by name).
DriveType driveTypeOf(const QByteArray& fileSystemType, const QString& device, bool removable);

// The mounted folders of the machine, in the order of their mount points.
QList<Drive> ListoUnidades();

} // namespace sorteval
