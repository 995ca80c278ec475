#include "scan/RetriedCall.h"

#include <exception>

#include "base/Sleep.h"

namespace scan {

namespace {
constexpr uint8_t MaxFailures = 6;
constexpr unsigned RetryWaitMs = 2000;
} // namespace

std::optional<std::string> RetriedCall(uint8_t& retryCount, const std::function<std::string()>& call)
{
    retryCount = 0;
    while (retryCount < MaxFailures) {
        try {
            return call();
        } catch (const std::exception&) {
            base::Sleep(RetryWaitMs);
            ++retryCount;
        }
    }
    return std::nullopt;
}

} // namespace scan
