#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace scan {

// The text between the first two double quotes after the first occurrence of marker in text;
// empty when the marker or either quote is missing.
std::string ExtractQuotedText(std::string_view text, std::string_view marker);

} // namespace scan
