#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorteval {

class Database;

// The automatic copies of DALMOR.MDB: before a step that deletes or replaces many rows, the
// file as it was is kept in a folder of its own beside it (UndoCopiesFolder, its owner's
// alone), so that "Deshacer" can bring it back through the restore's checks. The last
// KeptUndoCopies are kept, the oldest removed.
constexpr int KeptUndoCopies = 10;

struct UndoCopy {
    QString path;
    QString step; // what the step did, as the menu names it
    QDateTime made;
};

// Keeps a byte copy of the file of `db`, open and at rest (no transaction open), before the
// step named `step` ("Eliminar el período 2024"), made at clock().now(): written under a
// temporary name, read back from the disk and compared with the file, then given its name; the
// copies beyond the last KeptUndoCopies are removed. Returns the copy's path. Throws DbError: a
// step that cannot be undone is not taken.
QString keepUndoCopy(Database& db, const QString& step);

// The newest automatic copy kept beside the database file of the folder, if any.
std::optional<UndoCopy> lastUndoCopy(const QString& appFolder);

// Removes the copy (and its step's name) once it has been brought back.
void forgetUndoCopy(const UndoCopy& copy);

} // namespace sorteval
