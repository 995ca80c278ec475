#include "scan/CallWaitStatus.h"

#include <ctime>

#include "base/Format.h"
#include "base/Translation.h"

namespace scan {

namespace {

std::string LocalClockTime(int64_t secondsSince1970)
{
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    char text[16] = "";
    if (!localtime_r(&time, &local) || std::strftime(text, sizeof text, "%H:%M:%S", &local) == 0)
        return "?";
    return text;
}

std::string CallWaitText(const flickr::CallWait& wait)
{
    const char* format = wait.Why == flickr::CallWait::Reason::HourlyLimit
                             ? "Waiting for Flickr's hourly limit of calls until %s"
                             : "Flickr asks for fewer calls: waiting until %s";
    return base::FillIn(base::_(format), {LocalClockTime(wait.Until)});
}

} // namespace

flickr::CallWaitObserver ShowCallWaits(ScanView& window, std::function<bool()> goOn)
{
    return [&window, goOn = std::move(goOn)](const flickr::CallWait& wait) {
        if (wait.Starting)
            window.ShowStatus(CallWaitText(wait));
        return goOn();
    };
}

} // namespace scan
