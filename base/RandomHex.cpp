#include "base/RandomHex.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace base {

std::optional<std::string> RandomHex(size_t bytes)
{
    std::vector<unsigned char> random(bytes);
    size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = ::getrandom(random.data() + filled, bytes - filled, 0);
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        if (got > 0)
            filled += static_cast<size_t>(got);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string digits;
    for (const unsigned char byte : random) {
        digits += Hex[byte >> 4];
        digits += Hex[byte & 0x0F];
    }
    return digits;
}

} // namespace base
