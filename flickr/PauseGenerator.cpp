#include "flickr/PauseGenerator.h"

namespace flickr {

base::Seam<uint32_t>& PauseGeneratorSeam()
{
    static base::Seam<uint32_t> seam(PauseGeneratorStart);
    return seam;
}

uint32_t NextPauseDraw(uint32_t range)
{
    const uint32_t state = PauseGeneratorSeam().Update([](uint32_t& current) {
        current = current * 134775813u + 1u;
        return current;
    });
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * range) >> 32);
}

} // namespace flickr
