#include "base/Sleep.h"

#include <chrono>
#include <thread>

namespace base {

namespace {

SleepFunction& CurrentSleep()
{
    static SleepFunction current;
    return current;
}

} // namespace

void Sleep(unsigned milliseconds)
{
    if (CurrentSleep())
        CurrentSleep()(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

SleepFunction SetSleepFunction(SleepFunction function)
{
    SleepFunction previous = std::move(CurrentSleep());
    CurrentSleep() = std::move(function);
    return previous;
}

} // namespace base
