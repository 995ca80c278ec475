#include "base/StopScope.h"

#include <mutex>

namespace base {

namespace {

std::mutex TokenLock;

std::stop_token& Current()
{
    static std::stop_token current;
    return current;
}

std::stop_token Exchange(std::stop_token token)
{
    std::lock_guard lock(TokenLock);
    std::swap(Current(), token);
    return token;
}

} // namespace

StopScope::StopScope(std::stop_token token) : m_previous(Exchange(std::move(token)))
{
}

StopScope::~StopScope()
{
    Exchange(std::move(m_previous));
}

std::stop_token CurrentStopToken()
{
    std::lock_guard lock(TokenLock);
    return Current();
}

void ThrowIfStopped()
{
    if (CurrentStopToken().stop_requested())
        throw StepCancelled{};
}

} // namespace base
