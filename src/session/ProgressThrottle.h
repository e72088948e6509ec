#pragma once

#include <QElapsedTimer>

namespace sorteval {

// When long work tells its progress: at the first call, then once about 33 ms have passed since
// the last time, some thirty times a second: a bar or a status line follows smoothly and costs
// nothing next to the work. The clock is read every so many calls only, since a row or a line
// may cost less than reading it.
class ProgressThrottle {
public:
    // True when the progress is to be told now.
    bool due() {
        if (m_clock.isValid() && (++m_calls % CallsBetweenClockReads != 0 ||
                                  m_clock.elapsed() < MillisecondsBetweenReports))
            return false;
        m_clock.start();
        return true;
    }

private:
    static constexpr qint64 MillisecondsBetweenReports = 33;
    static constexpr qint64 CallsBetweenClockReads = 64;

    QElapsedTimer m_clock;
    qint64 m_calls = 0;
};

} // namespace sorteval
