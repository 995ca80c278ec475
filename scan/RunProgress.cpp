#include "scan/RunProgress.h"

namespace scan {

namespace {

// Fewer steps than this give no estimate worth showing.
constexpr int StepsBeforeEstimate = 3;

} // namespace

std::optional<std::chrono::seconds> TimeLeft(std::chrono::steady_clock::duration elapsed, int done, int total)
{
    if (done < StepsBeforeEstimate || done >= total)
        return std::nullopt;
    const auto perStep = elapsed / done;
    return std::chrono::ceil<std::chrono::seconds>(perStep * (total - done));
}

} // namespace scan
