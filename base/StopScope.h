#pragma once
#include <stop_token>

namespace base {

// Raised by a request or a wait that a stop cut short, or that a stop came before. Not a base::Error on
// purpose: the handlers of failed requests and of retries let it pass, up to the work that
// was stopped.
struct StepCancelled {};

// The stop of the work under way on one thread, as its blocking steps see it. While a scope
// lives, the steps its thread starts take its token: once the token is asked to stop, a wait ends
// at once and a request is abandoned (or not begun) with StepCancelled. Scopes nest; the
// innermost counts. Each thread has its own, so the run and the update check stop apart.
class StopScope {
public:
    explicit StopScope(std::stop_token token);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

private:
    std::stop_token m_previous;
};

// The token of the calling thread's innermost scope; outside every scope, one that never stops.
std::stop_token CurrentStopToken();

// Raises StepCancelled when the current token has been asked to stop.
void ThrowIfStopped();

} // namespace base
