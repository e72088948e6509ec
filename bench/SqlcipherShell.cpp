#include "SqlcipherShell.h"

#include "data/Database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace sorteval::bench {

QString sqlcipherShell() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
}

namespace {

// Seconds the shell takes to open the encrypted file and run the commands, start to end.
double shellSeconds(const QString& shell, const QString& database, const QString& password,
                    const QString& commands) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(shell, {database});
    // The key goes in on standard input, never on a command line that other users can read; the
    // file gets the program's format, whatever the shell's engine would choose.
    process.write((QStringLiteral("PRAGMA key = '%1';\n").arg(password) +
                   Database::fileFormatStatements() + commands)
                      .toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QByteArray errors = process.readAllStandardError();
    if (process.exitCode() != 0 || !errors.isEmpty())
        qFatal("the shell failed (%d): %s", process.exitCode(), errors.constData());
    return seconds;
}

} // namespace

double shellImportSeconds(const QString& shell, const QString& database, const QString& password,
                          const QString& csv, const QString& table) {
    return shellSeconds(shell, database, password,
                        QStringLiteral(".mode csv\n.import %1 %2\n").arg(csv, table));
}

double shellStatementSeconds(const QString& shell, const QString& database, const QString& password,
                             const QString& statement) {
    return shellSeconds(shell, database, password, statement + QStringLiteral(";\n"));
}

} // namespace sorteval::bench
