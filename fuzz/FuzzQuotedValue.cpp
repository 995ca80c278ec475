// The quoted value after a marker. Input: the marker, a byte 0x01, then the text (without
// 0x01 the marker is " id=").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "scan/QuotedValue.h"

namespace {

// A decimal whole number with an optional sign and nothing else; values far outside 32 bits
// are held at 2^40 so they stay out of range.
bool ReadDecimal(const std::string& text, long long& value)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    if (i == text.size())
        return false;
    value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
    }
    if (negative)
        value = -value;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\x01');
    const std::string_view marker = split == std::string_view::npos ? " id=" : input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);

    const std::string quoted = scan::ExtractQuotedText(text, marker);
    const int32_t number = scan::ExtractQuotedInt(text, marker);

    FUZZ_REQUIRE(quoted.find('"') == std::string::npos);
    const size_t at = text.find(marker);
    if (at == std::string_view::npos) {
        FUZZ_REQUIRE(quoted.empty() && number == 0);
        return 0;
    }
    // The value stands between the first two quotes after the marker's first character.
    const size_t open = text.find('"', at + 1);
    if (open != std::string_view::npos && text.find('"', open + 1) != std::string_view::npos)
        FUZZ_REQUIRE(text.substr(open + 1, quoted.size() + 1) == quoted + '"');
    else
        FUZZ_REQUIRE(quoted.empty());

    long long value = 0;
    if (ReadDecimal(quoted, value) && value >= INT32_MIN && value <= INT32_MAX)
        FUZZ_REQUIRE(number == value);
    else
        FUZZ_REQUIRE(number == 0);
    return 0;
}
