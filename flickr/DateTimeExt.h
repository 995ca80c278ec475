#pragma once
#include <cstdint>
#include <string>

#include "rtl/Object.h"

namespace flickr {

// Days since 30 December 1899 00:00; the fraction is the time of day. 0 means "not set".
// No time zone is applied anywhere.
using TDateTime = double;

// 1 January 1970 00:00.
inline constexpr TDateTime UnixDateDelta = 25569.0;

// The value of a calendar date and time of day (month 1-12, day 1-31, hour 0-23).
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A pair of date-time bounds; a bound of 0 is not set.
class TDateRange : public rtl::TObject {
public:
    TDateRange(TDateTime minDate, TDateTime maxDate) : MinDate(minDate), MaxDate(maxDate) {}
    std::string ClassName() const override { return "TDateRange"; }

    TDateTime MinDate;
    TDateTime MaxDate;
};

// "yyyy-mm-dd hh:nn:ss", always with ":" between the time fields whatever the locale.
std::string FormatApiDate(TDateTime value);

// Whole seconds since 1 January 1970 00:00, rounded to the nearest second. Raises
// rtl::EConvertError "Can't convert dates prior 1970" (translated) for earlier values.
int64_t ToUnixTime(TDateTime value);

} // namespace flickr
