#include <gtest/gtest.h>

#include "flickr/DateRange.h"
#include "base/Errors.h"

using namespace flickr;

TEST(DateTimeExt, EncodesTheDayCountFrom30December1899)
{
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1), UnixDateDelta);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12), 36526.5);
    // Before day zero the fraction still counts forwards from midnight.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6), -1.25);
}

TEST(DateTimeExt, FormatApiDateAlwaysSeparatesTimeFieldsWithColons)
{
    struct Case {
        DateTime Value;
        const char* Text;
    } cases[] = {
        {EncodeDateTime(2008, 3, 1, 14, 5, 9), "2008-03-01 14:05:09"},
        {0.0, "1899-12-30 00:00:00"},
        {-1.25, "1899-12-29 06:00:00"},
        {EncodeDateTime(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59"},
        // Half a millisecond before midnight is still the same day; the seconds are not rounded up.
        {EncodeDateTime(2008, 3, 1, 23, 59, 59) + 0.999 / 86400, "2008-03-01 23:59:59"},
        // Rounding to the millisecond reaches midnight: the next day, never "24:00:00".
        {EncodeDateTime(2008, 3, 2) - 1e-10, "2008-03-02 00:00:00"},
        {EncodeDateTime(999, 1, 2), "0999-01-02 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatApiDate(c.Value), c.Text) << c.Value;
}

TEST(DateTimeExt, ToUnixTimeCountsSecondsFrom1970)
{
    EXPECT_EQ(ToUnixTime(EncodeDateTime(1970, 1, 1)), 0);
    EXPECT_EQ(ToUnixTime(EncodeDateTime(1970, 1, 2)), 86400);
    EXPECT_EQ(ToUnixTime(EncodeDateTime(2008, 3, 1, 14, 5, 9)), 1204380309);
    // Rounded to the nearest second, not cut.
    EXPECT_EQ(ToUnixTime(UnixDateDelta + 0.6 / 86400), 1);
}

TEST(DateTimeExt, ToUnixTimeRefusesDatesBefore1970)
{
    try {
        ToUnixTime(EncodeDateTime(1969, 12, 31, 23, 59, 59));
        FAIL() << "no error";
    } catch (const base::ConvertError& error) {
        EXPECT_EQ(error.Message, "Can't convert dates prior 1970");
    }
}
