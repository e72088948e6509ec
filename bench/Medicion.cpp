/*
 * Gives the benches one output stream, the arithmetic on their rounds, and load and memory figures
 * read from the system; for one step's peak, resetPeak() runs before the work and
 * statusKilobytes() after it.
 */
#include "Medicion.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>

#include <algorithm>

namespace sorteval::bench {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

qint64 numberArgument(int index, qint64 otherwise) {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > index ? args[index].toLongLong() : otherwise;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    // Sorts the function's own copy, so the caller's rounds keep their order: 4, 1, 3, 2 gives (2
    // + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon makes the whole field name match, not just its beginning; "VmRSS:  5120 kB" then
    // yields 5120.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 makes Linux set VmHWM back to the current resident size.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace sorteval::bench
