#pragma once

// What the fuzz targets share.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace sorteval::fuzzing {

// Stops the run on a property the input broke; libFuzzer keeps the input.
inline void check(bool sound) {
    if (!sound)
        __builtin_trap();
}

// The input as the file `name` in a folder of this run, for the readers that take a path.
// Empty when the machine cannot write it: the machine's fault, not the input's.
inline QString writeInput(const QString& name, const QByteArray& bytes) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace sorteval::fuzzing
