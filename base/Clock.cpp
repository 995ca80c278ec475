#include "base/Clock.h"

#include <chrono>

namespace base {

namespace {

ClockFunction& CurrentClock()
{
    static ClockFunction current;
    return current;
}

} // namespace

int64_t UnixSeconds()
{
    if (CurrentClock())
        return CurrentClock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ClockFunction SetClock(ClockFunction clock)
{
    ClockFunction previous = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return previous;
}

} // namespace base
