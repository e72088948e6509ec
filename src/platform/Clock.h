#pragma once

#include <QDateTime>
#include <QLocale>

namespace sorteval {

// Today and the time of day come from here only, so that tests can pin them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment)
        : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = std::move(moment); }

private:
    QDateTime m_moment;
};

const Clock& clock();
// Not owning; nullptr restores the system clock.
void installClock(const Clock* implementation);

// A date as every printout and the viewer show it, whatever the locale: dd/mm/yyyy.
QString dateText(const QDate& day);

// The regional settings (decimal separator, upper-casing, number formats) come from here only.
QLocale regionalLocale();
void installRegionalLocale(const QLocale& locale);
void resetRegionalLocale();

} // namespace sorteval
