#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scan {

// Where the service's short links to a photo begin, in either scheme: the photo's id follows in
// base58.
inline constexpr std::string_view ShortLinkPrefix = "https://flic.kr/p/";
inline constexpr std::string_view PlainShortLinkPrefix = "http://flic.kr/p/";

// The photo id a short link carries, in the service's base58 alphabet (digits 1-9, then a-z and
// A-Z without 0, O, I and l); nothing when a character is not of it or the number passes 64 bits.
std::optional<uint64_t> DecodeShortPhotoId(std::string_view base58);

// The photo id of a single photo's address: the decoded id of a short link (empty when it does
// not decode), else the text after the last "/" (all of it without one).
std::string PhotoIdOfAddress(std::string_view address);

} // namespace scan
