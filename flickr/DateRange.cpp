/*
 * Turns calendar dates into day numbers counted from 30 December 1899, and writes such numbers as
 * date text or Unix seconds.
 */
#include "flickr/DateRange.h"

#include <chrono>
#include <cmath>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Translation.h"

namespace flickr {

namespace {

using namespace std::chrono;

constexpr int64_t MSecsPerDay = 86400000;

constexpr sys_days DayZero = sys_days(year(1899) / December / 30);

} // namespace

DateTime EncodeDateTime(int y, int m, int d, int hour, int minute, int second)
{
    const sys_days day = sys_days(year(y) / month(static_cast<unsigned>(m)) / static_cast<unsigned>(d));
    // 29 December 1899 06:00 is day -1 with time 0.25, which gives -1.25 and not -0.75.
    const double dayNumber = static_cast<double>((day - DayZero).count());
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before day zero the time of day still counts forwards from midnight.
    return dayNumber < 0 ? dayNumber - time : dayNumber + time;
}

std::string FormatApiDate(DateTime value)
{
    // The sign belongs to the day alone, so the fraction is taken as a magnitude: -1.25 gives day
    // -1 and 21600000 ms, that is 1899-12-29 06:00:00.
    int64_t dayNumber = static_cast<int64_t>(std::trunc(value));
    int64_t msecs = std::llround(std::fabs(value - std::trunc(value)) * MSecsPerDay);
    if (msecs >= MSecsPerDay) {
        // Rounding reached midnight: that is the start of the next calendar day.
        msecs -= MSecsPerDay;
        ++dayNumber;
    }
    const year_month_day date{DayZero + days(dayNumber)};
    // Milliseconds left over are cut, not rounded: 1999 ms gives second 1.
    const int64_t secs = msecs / 1000;
    return base::Format("%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                        static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                        static_cast<int>(secs % 60));
}

int64_t ToUnixTime(DateTime value)
{
    if (value < UnixDateDelta)
        throw base::ConvertError(base::_("Can't convert dates prior 1970"));
    // 25569.5 gives 0.5 * 86400 = 43200; rounding absorbs the small error of a binary fraction.
    return std::llround((value - UnixDateDelta) * 86400.0);
}

} // namespace flickr
