#pragma once
#include <cstdint>
#include <string>


namespace flickr {

// Days since 30 December 1899 00:00; the fraction is the time of day. 0 means "not set".
// No time zone is applied anywhere.
using DateTime = double;

// 1 January 1970 00:00.
inline constexpr DateTime UnixDateDelta = 25569.0;

// The value of a calendar date and time of day (month 1-12, day 1-31, hour 0-23).
DateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A pair of date-time bounds; a bound of 0 is not set.
class DateRange {
public:
    DateRange(DateTime minDate, DateTime maxDate) : MinDate(minDate), MaxDate(maxDate) {}

    DateTime MinDate;
    DateTime MaxDate;
};

// "yyyy-mm-dd hh:nn:ss", always with ":" between the time fields whatever the locale.
std::string FormatApiDate(DateTime value);

// Whole seconds since 1 January 1970 00:00, rounded to the nearest second. Raises
// base::ConvertError "Can't convert dates prior 1970" (translated) for earlier values.
int64_t ToUnixTime(DateTime value);

} // namespace flickr
