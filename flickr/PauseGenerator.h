#pragma once
#include <cstdint>

#include "base/Seam.h"

namespace flickr {

// The process-wide pseudo-random generator of the pauses after service calls. It starts from 0
// and is never seeded from the clock, so the pauses are the same on every run of the program.
// Returns a whole number from 0 to range - 1 (0 when range is 0).
uint32_t NextPauseDraw(uint32_t range);

// The generator's state. Tests that follow the sequence from its beginning override it with 0
// (PauseGeneratorStart); the program's own sequence goes on after them.
base::Seam<uint32_t>& PauseGeneratorSeam();
inline constexpr uint32_t PauseGeneratorStart = 0;

} // namespace flickr
