#include "scan/CommentsText.h"

#include <string_view>

namespace scan {

namespace {

constexpr std::string_view OpenMarker = "<comment id";
constexpr std::string_view CloseMarker = "</comment";

// Index of the ">" that ends the tag opened at start, looking no further than limit; quoted
// attribute values may hold ">" themselves. npos when the tag does not end before limit.
size_t TagEnd(const std::string& text, size_t start, size_t limit)
{
    char quote = 0;
    for (size_t i = start; i < limit; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string::npos;
}

} // namespace

void TCommentsText::Assign(std::string text)
{
    Text = std::move(text);
    Position = 0;
}

std::string TCommentsText::NextCommentChunk()
{
    const size_t start = Text.find(OpenMarker, Position);
    if (start == std::string::npos)
        return {};
    const size_t close = Text.find(CloseMarker, Position);

    // Scanning only up to the closing tag keeps the whole cut linear in the size of the text.
    const size_t limit = (close != std::string::npos && close > start) ? close : Text.size();
    const size_t tagEnd = TagEnd(Text, start + OpenMarker.size(), limit);
    if (tagEnd != std::string::npos && Text[tagEnd - 1] == '/') {
        Position = tagEnd + 1;
        return Text.substr(start, Position - start);
    }

    if (close == std::string::npos || close < start)
        return {};
    std::string chunk = Text.substr(start, close - start);
    // Through the closing tag's ">" and no further: the next comment may follow at once.
    const size_t closeEnd = Text.find_first_of("<>", close + CloseMarker.size());
    if (closeEnd == std::string::npos)
        Position = Text.size();
    else
        Position = Text[closeEnd] == '>' ? closeEnd + 1 : closeEnd;
    return chunk;
}

} // namespace scan
