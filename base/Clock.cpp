#include "base/Clock.h"

#include <chrono>

namespace base {

Seam<ClockFunction>& ClockSeam()
{
    static Seam<ClockFunction> seam;
    return seam;
}

int64_t UnixSeconds()
{
    if (const ClockFunction clock = ClockSeam().Current())
        return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace base
