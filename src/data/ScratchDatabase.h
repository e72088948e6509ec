#pragma once

#include "data/Database.h"

#include <QString>

namespace sorteval {

// A database file of one pass's own, for work rows that must not stay in DALMOR.MDB once the
// pass is over: DALMOR.MDB never gives back the pages a table took, so rows written there only
// to be read by the pass would keep the file that large for good. The scratch file lies in the
// program folder beside it (what does not fit there fails with the disk's own reason), keyed
// as it is, never flushed (nothing in it outlives the pass) and removed with the object. One
// of the same name that a killed run left is removed first: whoever makes one holds the
// instance lock, so no other run is using it. One connection of its own: its writes never
// join a transaction of LocalDatabase().
class ScratchDatabase {
public:
    // `fileName` within the program folder. Throws DbError.
    explicit ScratchDatabase(const QString& fileName);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    Database& database() { return m_db; }
    QString path() const { return m_path; }

    // Removes what a killed pass left under the name (and its journal), for a pass that may not
    // make one itself. Throws DbError when it cannot.
    static void removeLeftover(const QString& fileName);

private:
    QString m_path;
    Database m_db;
};

} // namespace sorteval
