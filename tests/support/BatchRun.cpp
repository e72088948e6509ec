/*
 * Runs the batch command as a child process and collects its exit status and its output, read as
 * UTF-8.
 */
#include "support/BatchRun.h"

#include <QProcess>

namespace sorteval::test {

BatchOutcome runBatchCommand(const QString& tool, const QStringList& args,
                             const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, args);
    BatchOutcome result;
    // False after 60 seconds or when the tool could not start; the result then keeps status -1 and
    // empty texts.
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace sorteval::test
