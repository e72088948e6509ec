/*
 * Makes a throwaway database file in the program folder and takes it away again. The constructor
 * clears what an earlier run left, creates the file and switches off journalling; the destructor
 * closes the connection before deleting the file.
 */
#include "data/ScratchDatabase.h"

#include "platform/Files.h"
#include "session/Config.h"
#include "session/SessionContext.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

namespace sorteval {

namespace {

// A leftover that cannot go would keep the new file from being made: say which and why.
void removeFileAndJournal(const QString& path) {
    for (const QString& name : {path, path + QStringLiteral("-journal")}) {
        if (std::remove(QFile::encodeName(name).constData()) == 0 || errno == ENOENT)
            continue;
        // Kept aside before the message is built, because the calls that build it may change
        // errno.
        const int error = errno;
        throw DbError(DbErrorNumber::CannotOpen,
                      QStringLiteral("No se puede borrar el archivo de trabajo %1 que dejó una "
                                     "ejecución anterior: %2.")
                          .arg(QDir::toNativeSeparators(name), systemErrorText(error)));
    }
}

} // namespace

ScratchDatabase::ScratchDatabase(const QString& fileName)
    : m_path(session().AppFolder + fileName) {
    removeFileAndJournal(m_path);
    m_db = Database::create(m_path, config().connectText());
    try {
        // Without a journal SQLite cannot roll back, so a failed step here is undone only by
        // discarding the file.
        m_db.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
        m_db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the file is closed and removed
        // here.
        m_db.close();
        QFile::remove(m_path);
        throw;
    }
}

void ScratchDatabase::removeLeftover(const QString& fileName) {
    removeFileAndJournal(session().AppFolder + fileName);
}

ScratchDatabase::~ScratchDatabase() {
    m_db.close();
    QFile::remove(m_path);
}

} // namespace sorteval
