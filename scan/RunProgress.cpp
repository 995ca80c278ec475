#include "scan/RunProgress.h"

#include "base/Format.h"
#include "flickr/CallBudget.h"
#include "base/Translation.h"

namespace scan {

namespace {

// Fewer steps than this give no estimate worth showing.
constexpr int StepsBeforeEstimate = 3;

std::string DurationText(std::chrono::seconds duration)
{
    const auto seconds = duration.count();
    if (seconds < 60)
        return base::FillIn(base::_("%s s"), {std::to_string(seconds)});
    const auto minutes = (seconds + 59) / 60; // a minute begun counts
    if (minutes < 60)
        return base::FillIn(base::_("%s min"), {std::to_string(minutes)});
    return base::FillIn(base::_("%s h %s min"), {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

} // namespace

std::optional<std::chrono::seconds> TimeLeft(std::chrono::steady_clock::duration elapsed, int done, int total)
{
    if (done < StepsBeforeEstimate || done >= total)
        return std::nullopt;
    const auto perStep = elapsed / done;
    return std::chrono::ceil<std::chrono::seconds>(perStep * (total - done));
}

std::optional<std::chrono::seconds> HourlyLimitTimeLeft(int64_t calls)
{
    constexpr int64_t PerHour = flickr::CallBudget::CallsPerHour;
    if (calls <= PerHour)
        return std::nullopt;
    return std::chrono::seconds((calls - PerHour) * 3600 / PerHour);
}

std::string ProgressText(int current, int total, std::optional<std::chrono::seconds> left)
{
    std::string text = std::to_string(current) + " / " + std::to_string(total);
    if (left)
        text += " - " + base::FillIn(base::_("about %s left"), {DurationText(*left)});
    return text;
}

std::string StoppedText(int32_t photosRead, int32_t photosAsked)
{
    return base::FillIn(base::_("Stopped - %s of %s photos"),
                        {std::to_string(photosRead), std::to_string(photosAsked)});
}

} // namespace scan
