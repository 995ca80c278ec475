#pragma once
// For the life of the object the clock (base::UnixSeconds) reads a time of the test's, which
// every wait through base::Sleep moves on instead of sleeping. A sleep replacement already in
// place (RecordedSleeps, say) still sees each wait.
#include <cstdint>

#include "base/Clock.h"
#include "base/Sleep.h"

class MovingClock {
public:
    explicit MovingClock(int64_t startSeconds) : m_milliseconds(startSeconds * 1000)
    {
        m_previousClock = base::SetClock([this] { return m_milliseconds / 1000; });
        m_previousSleep = base::SetSleepFunction([this](unsigned ms) {
            if (m_previousSleep)
                m_previousSleep(ms);
            m_milliseconds += ms;
        });
    }
    ~MovingClock()
    {
        base::SetSleepFunction(std::move(m_previousSleep));
        base::SetClock(std::move(m_previousClock));
    }
    MovingClock(const MovingClock&) = delete;
    MovingClock& operator=(const MovingClock&) = delete;

    int64_t Now() const { return m_milliseconds / 1000; }
    void MoveOn(int64_t seconds) { m_milliseconds += seconds * 1000; }

private:
    int64_t m_milliseconds;
    base::ClockFunction m_previousClock;
    base::SleepFunction m_previousSleep;
};
