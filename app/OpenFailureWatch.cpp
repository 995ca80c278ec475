#include "app/OpenFailureWatch.h"

#include <chrono>

namespace app {

namespace {

using namespace std::chrono_literals;
using Outcome = base::DesktopOpening::Outcome;

constexpr auto PollInterval = 100ms;
// Longer than xdg-open takes to find that no browser is there, even on a loaded machine.
constexpr auto WatchLimit = 15s;

} // namespace

OpenFailureWatch::OpenFailureWatch(std::function<void(const std::string& address)> whenFailed, QObject* parent)
    : QObject(parent), m_whenFailed(std::move(whenFailed))
{
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &OpenFailureWatch::LookAtOutcomes);
}

void OpenFailureWatch::Watch(const std::string& address, std::shared_ptr<const base::DesktopOpening> opening)
{
    m_watched.push_back({address, std::move(opening), {}});
    m_watched.back().Since.start();
    m_poll.start();
}

void OpenFailureWatch::LookAtOutcomes()
{
    std::vector<std::string> failed;
    std::erase_if(m_watched, [&failed](const Watched& watched) {
        const Outcome outcome = watched.Opening->Now();
        if (outcome == Outcome::Failed)
            failed.push_back(watched.Address);
        return outcome != Outcome::Running || watched.Since.hasExpired(std::chrono::milliseconds(WatchLimit).count());
    });
    if (m_watched.empty())
        m_poll.stop();
    // Last, since telling may show a box whose event loop looks again.
    for (const std::string& address : failed)
        m_whenFailed(address);
}

} // namespace app
