#include "base/StopScope.h"

#include <utility>

namespace base {

namespace {

thread_local std::stop_token Current;

} // namespace

StopScope::StopScope(std::stop_token token) : m_previous(std::exchange(Current, std::move(token)))
{
}

StopScope::~StopScope()
{
    Current = std::move(m_previous);
}

std::stop_token CurrentStopToken()
{
    return Current;
}

void ThrowIfStopped()
{
    if (CurrentStopToken().stop_requested())
        throw StepCancelled{};
}

} // namespace base
