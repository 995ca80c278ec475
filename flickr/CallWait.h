#pragma once
// The waits of a call before it is sent: for the key's hourly allowance of calls, and when the
// service has asked for fewer calls. Whoever runs the calls watches them and can end them.
#include <cstdint>
#include <functional>

namespace flickr {

struct CallWait {
    enum class Reason {
        HourlyLimit, // the calls of the last hour have used up the key's allowance
        SlowDown,    // the service answered 429 or 503, or its error 105
    };
    Reason Why = Reason::SlowDown;
    int64_t Until = 0;     // seconds since 1970
    bool Starting = false; // the first look at this wait; later ones follow every few tenths of a second
};

// Looks at a wait under way; false ends it with base::StepCancelled, and the call is not made.
using CallWaitObserver = std::function<bool(const CallWait&)>;

} // namespace flickr
