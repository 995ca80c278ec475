/*
 * Cuts a quoted value out of text by three forward searches.
 */
#include "scan/QuotedValue.h"

#include <charconv>

namespace scan {

std::string ExtractQuotedText(std::string_view text, std::string_view marker)
{
    const size_t at = text.find(marker);
    if (at == std::string_view::npos)
        return {};
    // Starts inside the marker: a quote the marker ends with, as in id=", opens the value.
    const size_t open = text.find('"', at + 1);
    if (open == std::string_view::npos)
        return {};
    const size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(text.substr(open + 1, close - open - 1));
}

} // namespace scan
