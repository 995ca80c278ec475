#pragma once
// For the life of the object the clock (base::UnixSeconds) reads a time of the test's, which
// every wait through base::Sleep moves on instead of sleeping. A sleep replacement already in
// place (RecordedSleeps, say) still sees each wait.
#include <cstdint>

#include "base/Clock.h"
#include "base/Sleep.h"

class MovingClock {
public:
    explicit MovingClock(int64_t startSeconds) : m_milliseconds(startSeconds * 1000) {}

    int64_t Now() const { return m_milliseconds / 1000; }
    void MoveOn(int64_t seconds) { m_milliseconds += seconds * 1000; }

private:
    int64_t m_milliseconds;
    const base::SeamOverride<base::ClockFunction> m_clock{base::ClockSeam(), [this] { return m_milliseconds / 1000; }};
    const base::SeamOverride<base::SleepFunction> m_sleeps{base::SleepSeam(), [this](unsigned ms) {
                                                               if (m_sleeps.Previous())
                                                                   m_sleeps.Previous()(ms);
                                                               m_milliseconds += ms;
                                                           }};
};
