// The quoted value after a marker. Input: the marker, a byte 0x01, then the text (without
// 0x01 the marker is " id=").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "scan/QuotedValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\x01');
    const std::string_view marker = split == std::string_view::npos ? " id=" : input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);

    const std::string quoted = scan::ExtractQuotedText(text, marker);

    FUZZ_REQUIRE(quoted.find('"') == std::string::npos);
    const size_t at = text.find(marker);
    if (at == std::string_view::npos) {
        FUZZ_REQUIRE(quoted.empty());
        return 0;
    }
    // The value stands between the first two quotes after the marker's first character.
    const size_t open = text.find('"', at + 1);
    if (open != std::string_view::npos && text.find('"', open + 1) != std::string_view::npos)
        FUZZ_REQUIRE(text.substr(open + 1, quoted.size() + 1) == quoted + '"');
    else
        FUZZ_REQUIRE(quoted.empty());
    return 0;
}
