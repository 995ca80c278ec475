/*
 * Estimates the time left, from the pace so far or from the hourly limit on calls.
 */
#include "scan/RunProgress.h"

#include "flickr/CallBudget.h"

namespace scan {

namespace {

// Fewer steps than this give no estimate worth showing.
constexpr int StepsBeforeEstimate = 3;

} // namespace

std::optional<std::chrono::seconds> TimeLeft(std::chrono::steady_clock::duration elapsed, int done, int total)
{
    if (done < StepsBeforeEstimate || done >= total)
        return std::nullopt;
    const auto perStep = elapsed / done;
    // Rounded up: 3 of 10 steps in 10 s leave 7 steps at 3.33 s each, so 24 s.
    return std::chrono::ceil<std::chrono::seconds>(perStep * (total - done));
}

std::optional<std::chrono::seconds> HourlyLimitTimeLeft(int64_t calls)
{
    constexpr int64_t PerHour = flickr::CallBudget::CallsPerHour;
    if (calls <= PerHour)
        return std::nullopt;
    // At 3600 calls an hour, 5400 calls leave 1800 over, which take 1800 s.
    return std::chrono::seconds((calls - PerHour) * 3600 / PerHour);
}

} // namespace scan
