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

// keepUndoCopy in two parts, for a step whose outcome is known only once it has run in a unit
// of its own (an import that checks and replaces in one): the copy is made at once, while no
// transaction is open, and becomes one of the kept copies only through keep(); otherwise it is
// removed when the object goes, and the copies kept before stay as they were (a step that was
// not taken pushes none of them out). Both throw DbError as keepUndoCopy does.
class PendingUndoCopy {
public:
    PendingUndoCopy(Database& db, const QString& step);
    ~PendingUndoCopy();
    PendingUndoCopy(const PendingUndoCopy&) = delete;
    PendingUndoCopy& operator=(const PendingUndoCopy&) = delete;

    // Where the copy is until keep(): a step may lend its bytes a second name meanwhile.
    QString temporaryPath() const;
    // The copy's path, once it is one of the kept copies.
    QString keep();

private:
    QString m_folder;
    QString m_path;
    QString m_step;
    bool m_kept = false;
};

// The newest automatic copy kept beside the database file of the folder, if any.
std::optional<UndoCopy> lastUndoCopy(const QString& appFolder);

// Removes the copy (and its step's name) once it has been brought back.
void forgetUndoCopy(const UndoCopy& copy);

} // namespace sorteval
