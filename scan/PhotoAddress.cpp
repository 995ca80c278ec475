/*
 * Finds a photo's id in its address, decoding base58 when the address is a short link.
 */
#include "scan/PhotoAddress.h"

namespace scan {

namespace {

// A character's place here is its digit value, so the order matters.
constexpr std::string_view Base58 = "123456789abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";

} // namespace

std::optional<uint64_t> DecodeShortPhotoId(std::string_view base58)
{
    if (base58.empty())
        return std::nullopt;
    uint64_t id = 0;
    for (const char c : base58) {
        const size_t digit = Base58.find(c);
        // Tested before multiplying, since the product could wrap. "21" has digits 1 and 0 and
        // gives 58.
        if (digit == std::string_view::npos || id > (UINT64_MAX - digit) / Base58.size())
            return std::nullopt;
        id = id * Base58.size() + digit;
    }
    return id;
}

std::string PhotoIdOfAddress(std::string_view address)
{
    for (const std::string_view prefix : {ShortLinkPrefix, PlainShortLinkPrefix}) {
        if (address.starts_with(prefix)) {
            const auto id = DecodeShortPhotoId(address.substr(prefix.size()));
            return id ? std::to_string(*id) : std::string();
        }
    }
    // An address ending in "/" gives an empty id.
    const size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

} // namespace scan
