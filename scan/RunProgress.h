#pragma once
// How far a run has got, and the time the rest will take.
#include <chrono>
#include <cstdint>
#include <optional>

namespace scan {

// The time the rest of a phase will take at the pace of its first done steps (replies, pauses
// and retries all counted), once enough steps are done for the pace to mean something.
std::optional<std::chrono::seconds> TimeLeft(std::chrono::steady_clock::duration elapsed, int done, int total);

// The least time `calls` calls still take under the key's hourly limit: those beyond one hour's
// allowance go at one a second on average; none when they fit in an hour.
std::optional<std::chrono::seconds> HourlyLimitTimeLeft(int64_t calls);

// The time left of a run's photos. Only a photo whose comments are fetched takes time worth
// counting (its call, the pause after it, its retries and waits); one the store answers takes a
// moment, so the pace is that of the photos fetched so far, times the photos still to fetch;
// beyond an hour's allowance of calls the key's limit sets the pace, whatever the first photos' says.
class FetchPace {
public:
    explicit FetchPace(int toFetch = 0) : m_toFetch(toFetch) {}
    void Fetched(std::chrono::steady_clock::duration took)
    {
        ++m_fetched;
        m_spent += took;
    }
    std::optional<std::chrono::seconds> Left() const
    {
        const auto paced = TimeLeft(m_spent, m_fetched, m_toFetch);
        const auto limited = HourlyLimitTimeLeft(m_toFetch - m_fetched);
        return limited && (!paced || *paced < *limited) ? limited : paced;
    }

private:
    int m_toFetch;
    int m_fetched = 0;
    std::chrono::steady_clock::duration m_spent{};
};

} // namespace scan
