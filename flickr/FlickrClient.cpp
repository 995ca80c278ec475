#include "flickr/FlickrClient.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Sleep.h"
#include "base/StopScope.h"
#include "flickr/AuthApi.h"
#include "flickr/PhotosApi.h"
#include "flickr/TestApi.h"

namespace flickr {

FlickrClient::FlickrClient(std::string key, std::string secret, std::string serviceBaseUrl)
    : m_apiKey(std::move(key)),
      m_sharedSecret(std::move(secret)),
      m_serviceBaseUrl(std::move(serviceBaseUrl)),
      m_auth(std::make_unique<AuthApi>(*this)),
      m_photos(std::make_unique<PhotosApi>(*this)),
      m_test(std::make_unique<TestApi>(*this))
{
}

FlickrClient::~FlickrClient() = default;

void FlickrClient::TakeCallFromBudget()
{
    if (!m_budget)
        return;
    try {
        while (const std::optional<int64_t> roomAt = m_budget->TryTake())
            WaitUntil(CallWait::Reason::HourlyLimit, *roomAt);
    } catch (const CallBudgetLockedError& error) {
        // Waiting again at every call would hold up the run by as much each time.
        m_budgetProblem = error.Message;
        m_budget.reset();
    }
}

void FlickrClient::WaitUntil(CallWait::Reason why, int64_t until) const
{
    // Short steps, so the observer sees the wait go on and can end it between two.
    constexpr int64_t StepMs = 250;
    // Counted down by the steps slept, not read off the clock again: the wait ends even where
    // the clock does not move (a test's recorded sleeps).
    int64_t remainingMs = (until - base::UnixSeconds()) * 1000;
    for (bool starting = true; remainingMs > 0; starting = false) {
        if (m_waitObserver && !m_waitObserver({why, until, starting}))
            throw base::StepCancelled{};
        const int64_t step = std::min(StepMs, remainingMs);
        base::Sleep(static_cast<unsigned>(step));
        // A stop ends the step at once.
        base::ThrowIfStopped();
        remainingMs -= step;
    }
}

} // namespace flickr
