#pragma once
// The process-wide clock: whole seconds since 1970-01-01 00:00 UTC. Replaceable, so tests can
// move time on with their recorded waits.
#include <cstdint>
#include <functional>

#include "base/Seam.h"

namespace base {

int64_t UnixSeconds();

using ClockFunction = std::function<int64_t()>;
// Empty: the system's clock.
Seam<ClockFunction>& ClockSeam();

} // namespace base
