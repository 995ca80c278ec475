#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// The program's whole-number reading: optional leading blanks, an optional sign, then decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X". The value must fit in 32 bits
// (hexadecimal up to FFFFFFFF, read as its 32-bit pattern) and nothing may follow the digits.
std::optional<int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt; raises ConvertError "'<text>' is not a valid integer value" on failure.
int32_t StrToInt(std::string_view text);

} // namespace base
