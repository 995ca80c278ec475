#include "awards/CommentCutter.h"

#include <string_view>

namespace awards {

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

void CommentCutter::Assign(std::string text)
{
    m_text = std::move(text);
    m_position = 0;
    m_close = m_text.find(CloseMarker);
}

std::string CommentCutter::NextCommentChunk()
{
    const size_t start = m_text.find(OpenMarker, m_position);
    if (start == std::string::npos)
        return {};
    // The first closing tag from m_position on; searched again only once m_position has passed
    // it, so a reply of self-closing comments without any closing tag is not searched to its
    // end for every comment.
    if (m_close != std::string::npos && m_close < m_position)
        m_close = m_text.find(CloseMarker, m_position);
    const size_t close = m_close;

    // Scanning only up to the closing tag keeps the whole cut linear in the size of the text.
    const size_t limit = (close != std::string::npos && close > start) ? close : m_text.size();
    const size_t tagEnd = TagEnd(m_text, start + OpenMarker.size(), limit);
    if (tagEnd != std::string::npos && m_text[tagEnd - 1] == '/') {
        m_position = tagEnd + 1;
        return m_text.substr(start, m_position - start);
    }

    if (close == std::string::npos || close < start)
        return {};
    std::string chunk = m_text.substr(start, close - start);
    // Through the closing tag's ">" and no further: the next comment may follow at once.
    const size_t closeEnd = m_text.find_first_of("<>", close + CloseMarker.size());
    if (closeEnd == std::string::npos)
        m_position = m_text.size();
    else
        m_position = m_text[closeEnd] == '>' ? closeEnd + 1 : closeEnd;
    return chunk;
}

} // namespace awards
