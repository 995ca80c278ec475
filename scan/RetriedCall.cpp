/*
 * Repeats a call until a reply comes or the failures run out, choosing by exception type between
 * waiting and giving up.
 */
#include "scan/RetriedCall.h"

#include "base/Sleep.h"
#include "flickr/FlickrErrors.h"
#include "net/Http.h"

namespace scan {

namespace {
constexpr int MaxFailures = 6;
constexpr unsigned RetryWaitMs = 2000;
} // namespace

std::optional<std::string> RetriedCall(const std::function<std::string()>& call)
{
    for (int failures = 0; failures < MaxFailures; ++failures) {
        // Handlers are tried from the top, so the two that rethrow must stay above the broader
        // ones that wait.
        try {
            return call();
        } catch (const flickr::FlickrBusyError&) {
            throw;
        } catch (const net::UnreachableError&) {
            throw;
        } catch (const net::HttpError&) {
            base::Sleep(RetryWaitMs);
        } catch (const flickr::FlickrError&) {
            base::Sleep(RetryWaitMs);
        }
    }
    // Six failures have by then cost six waits, 12 s in all.
    return std::nullopt;
}

} // namespace scan
