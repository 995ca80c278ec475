#pragma once
#include <string>

namespace awards {

// A comments reply being cut into one chunk per comment element. The reply stays whole and a
// position marks what is not yet cut, so cutting a large reply never copies it again and again.
class CommentCutter {
public:
    // Replaces the text; cutting starts at its front.
    void Assign(std::string text);

    // The next comment element from its "<comment id" up to, not including, its closing tag;
    // a comment without text (a self-closing element) is its tag. Empty when no further
    // comment is found, and then the text is left as it was.
    std::string NextCommentChunk();

private:
    std::string m_text;
    size_t m_position = 0;
    size_t m_close = std::string::npos; // first "</comment" from m_position on; stale while below it
};

} // namespace awards
