#pragma once

#include <QString>
#include <QTextStream>

#include <vector>

namespace sorteval::bench {

// Where every bench prints its figures: standard output, so that errors on stderr stay apart.
QTextStream& out();

// The command line's word at `index` as a number, or `otherwise` when the line is shorter: the
// benches take their sizes and rounds by position, each with a default.
qint64 numberArgument(int index, qint64 otherwise);

// The median of the rounds; with an even number of them the mean of the two middle ones, 0
// with none.
double median(std::vector<double> values);

// The load averages over 1, 5 and 15 minutes ("?" when unknown): the machine may be shared, and
// a time is read against the load it ran under.
QString loadAverage();

// The process's resident peak in KiB as getrusage gives it: over the process's whole life.
long peakKilobytes();

// A field of /proc/self/status in KiB (VmRSS, VmHWM), 0 when it cannot be read. VmHWM is the
// resident peak since the last resetPeak(), for the memory one step takes.
long statusKilobytes(const char* field);
void resetPeak();

} // namespace sorteval::bench
