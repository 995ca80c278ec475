#pragma once
// How long one call waits each time the service asks for fewer calls, and when it gives up.
#include <cstdint>
#include <optional>

namespace flickr {

// As Retry-After says when the answer gives one, otherwise 2, 4, 8 ... seconds, at most 60 at a
// time; never more than TotalLimit seconds in all, so a service that never recovers ends the call.
class SlowDownWaits {
public:
    static constexpr int64_t FirstWait = 2;
    static constexpr int64_t LongestGrowingWait = 60;
    static constexpr int64_t TotalLimit = 300;

    // The seconds to wait before the next attempt; retryAfter is the answer's Retry-After in
    // seconds (0: none given). Nothing when that wait would pass TotalLimit.
    std::optional<int64_t> Next(int64_t retryAfter);

private:
    int64_t m_growing = FirstWait;
    int64_t m_waited = 0;
};

} // namespace flickr
