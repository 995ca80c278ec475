/*
 * Words a run's progress, the time it has left and its early stop, with each phrase translated
 * before its numbers are filled in.
 */
#include "report/ProgressWords.h"

#include "base/Format.h"
#include "base/Translation.h"

namespace report {

namespace {

std::string DurationText(std::chrono::seconds duration)
{
    const auto seconds = duration.count();
    if (seconds < 60)
        return base::FillIn(base::_("%s s"), {std::to_string(seconds)});
    const auto minutes = (seconds + 59) / 60; // a minute begun counts
    // Tested after rounding up, so 3540 s gives "59 min", while 3541 s rounds to 60 minutes and
    // reads "1 h 0 min", never "60 min".
    if (minutes < 60)
        return base::FillIn(base::_("%s min"), {std::to_string(minutes)});
    return base::FillIn(base::_("%s h %s min"), {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

} // namespace

std::string ProgressText(int current, int total, std::optional<std::chrono::seconds> left)
{
    std::string text = std::to_string(current) + " / " + std::to_string(total);
    // Without an estimate the text is the bare count, such as "3 / 10".
    if (left)
        text += " - " + base::FillIn(base::_("about %s left"), {DurationText(*left)});
    return text;
}

std::string StoppedText(int32_t photosRead, int32_t photosAsked)
{
    return base::FillIn(base::_("Stopped - %s of %s photos"),
                        {std::to_string(photosRead), std::to_string(photosAsked)});
}

} // namespace report
