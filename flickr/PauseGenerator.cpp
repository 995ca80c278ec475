#include "flickr/PauseGenerator.h"

namespace flickr {

namespace {

uint32_t State = 0;

} // namespace

uint32_t NextPauseDraw(uint32_t range)
{
    State = State * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(State) * range) >> 32);
}

void ResetPauseGenerator()
{
    State = 0;
}

} // namespace flickr
