#include "flickr/SlowDown.h"

#include <algorithm>

namespace flickr {

std::optional<int64_t> SlowDownWaits::Next(int64_t retryAfter)
{
    int64_t wait = retryAfter;
    if (wait <= 0) {
        wait = m_growing;
        m_growing = std::min(m_growing * 2, LongestGrowingWait);
    }
    if (wait > TotalLimit - m_waited)
        return std::nullopt;
    m_waited += wait;
    return wait;
}

} // namespace flickr
