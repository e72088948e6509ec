#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorteval {

// Why a file could not be read or written: the system's error number and its description.
struct FileFailure {
    int systemError = 0;
    QString description;
};

// Puts `bytes` under `path` in one step: a temporary name in the same folder, written,
// flushed and synced, renamed over the target, then the folder synced. Whatever fails (a full
// disk, a read-only or removed medium), the target is either untouched or complete, and no
// temporary file is left behind.
std::optional<FileFailure> writeFileAtomically(const QString& path, const QByteArray& bytes);

// The whole file, or why it could not be read.
struct FileBytes {
    QByteArray bytes;
    std::optional<FileFailure> failure;
};
FileBytes readWholeFile(const QString& path);

// Creates one folder; the system's reason when it cannot.
std::optional<FileFailure> createFolder(const QString& path);

} // namespace sorteval
