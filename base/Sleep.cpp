#include "base/Sleep.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/StopScope.h"

namespace base {

Seam<SleepFunction>& SleepSeam()
{
    static Seam<SleepFunction> seam;
    return seam;
}

void Sleep(unsigned milliseconds)
{
    if (const SleepFunction sleep = SleepSeam().Current())
        sleep(milliseconds);
    else
        RealSleep(milliseconds);
}

void RealSleep(unsigned milliseconds)
{
    const std::stop_token stop = CurrentStopToken();
    std::mutex lock;
    std::condition_variable wake;
    bool stopped = false;
    const std::stop_callback onStop(stop, [&] {
        std::lock_guard held(lock);
        stopped = true;
        wake.notify_all();
    });
    std::unique_lock held(lock);
    wake.wait_for(held, std::chrono::milliseconds(milliseconds), [&stopped] { return stopped; });
}

} // namespace base
