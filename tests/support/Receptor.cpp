/*
 * Handles a package from the outside, with standard shell tools and with the project's batch
 * command. The two command builders return text, which shell runs.
 */
#include "support/Receptor.h"

#include "support/TestInstallation.h"

#include <QProcess>

namespace sorteval::test {

namespace {

QString packageOf(const QString& textName) {
    // Drops the last four characters, so F0839.TXT gives F0839.B64.
    return textName.left(textName.size() - 4) + QStringLiteral(".B64");
}

} // namespace

QString unpackCommand(const QString& textName) {
    // The first line is the plain header, so decoding starts at the second; base64 -d does not
    // accept the CRs.
    return QStringLiteral("tail -n +2 %1 | tr -d '\\r' | base64 -d | gunzip > %2")
        .arg(packageOf(textName), textName);
}

QString checkCommand(const QString& textName) {
    // Fields 5 and 3 of the header are the digest and the name, set in the form sha256sum -c
    // reads; the text file must be unpacked first.
    return QStringLiteral("head -n 1 %1 | tr -d '\\r' | awk '{print $5 \"  \" $3}' | sha256sum -c")
        .arg(packageOf(textName));
}

int shell(const QString& folder, const QString& command) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // With pipefail a failing base64 in mid-pipe shows in the exit status; otherwise the last
    // command alone would decide it.
    process.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"),
                                           QStringLiteral("-c"), command});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

Verificacion dalmorLoteVerificar(const QString& path) {
    QProcess process;
    process.start(TestInstallation::demoAppFolder() + QStringLiteral("dalmor-lote"),
                  {QStringLiteral("verificar"), path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

} // namespace sorteval::test
