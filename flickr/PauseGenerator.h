#pragma once
#include <cstdint>

namespace flickr {

// The process-wide pseudo-random generator of the pauses after service calls. It starts from 0
// and is never seeded from the clock, so the pauses are the same on every run of the program.
// Returns a whole number from 0 to range - 1 (0 when range is 0).
uint32_t NextPauseDraw(uint32_t range);

// Back to the state at program start, for tests that follow the sequence from its beginning.
void ResetPauseGenerator();

} // namespace flickr
