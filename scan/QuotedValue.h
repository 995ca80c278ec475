#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace scan {

// The text between the first two double quotes after the first occurrence of marker in text;
// empty when the marker or either quote is missing.
std::string ExtractQuotedText(std::string_view text, std::string_view marker);

// ExtractQuotedText read as a decimal whole number with an optional sign that fits 32 bits;
// 0 when there is no such value.
int32_t ExtractQuotedInt(std::string_view text, std::string_view marker);

} // namespace scan
