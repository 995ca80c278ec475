#pragma once
#include <functional>

#include "base/Seam.h"

namespace base {

// The process-wide sleep of the calling thread. Every wait of the program (call pauses,
// retry waits, the login wait, the steps of the waits for the hourly limit and for a busy
// service) goes through here, so tests can record instead of sleeping.
void Sleep(unsigned milliseconds);

// The wait behind Sleep when nothing replaces it: ends after milliseconds, or at once when the
// calling thread's stop token (base/StopScope.h) is asked to stop. For a replacement that still waits.
void RealSleep(unsigned milliseconds);

using SleepFunction = std::function<void(unsigned milliseconds)>;
// Empty: RealSleep.
Seam<SleepFunction>& SleepSeam();

} // namespace base
