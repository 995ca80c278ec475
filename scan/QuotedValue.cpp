#include "scan/QuotedValue.h"

#include <charconv>

namespace scan {

std::string ExtractQuotedText(std::string_view text, std::string_view marker)
{
    const size_t at = text.find(marker);
    if (at == std::string_view::npos)
        return {};
    const size_t open = text.find('"', at + 1);
    if (open == std::string_view::npos)
        return {};
    const size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(text.substr(open + 1, close - open - 1));
}

int32_t ExtractQuotedInt(std::string_view text, std::string_view marker)
{
    const std::string value = ExtractQuotedText(text, marker);
    const char* first = value.data();
    const char* last = value.data() + value.size();
    // from_chars takes a "-" but not a "+".
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return 0;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
        return 0;
    return number;
}

} // namespace scan
