#pragma once
// The process-wide clock: whole seconds since 1970-01-01 00:00 UTC. Replaceable, so tests can
// move time on with their recorded waits.
#include <cstdint>
#include <functional>

namespace base {

int64_t UnixSeconds();

using ClockFunction = std::function<int64_t()>;
// Replaces the clock; an empty function restores the system's. Returns the previous one.
ClockFunction SetClock(ClockFunction clock);

} // namespace base
