#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace sorteval::test {

// What a run of the batch command left: its exit status (-1 when it crashed or did not end
// within a minute) and what it wrote on each stream.
struct BatchOutcome {
    int status = -1;
    QString out;
    QString err;
};

// Runs the batch command at `tool` with the arguments, as an organiser's script would.
BatchOutcome
runBatchCommand(const QString& tool, const QStringList& args,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace sorteval::test
