#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/CommentCutter.h"
#include "tests/support/Replies.h"

namespace {

std::vector<std::string> Chunks(const std::string& text)
{
    scan::CommentCutter comments;
    comments.Assign(text);
    std::vector<std::string> chunks;
    for (std::string chunk = comments.NextCommentChunk(); !chunk.empty(); chunk = comments.NextCommentChunk())
        chunks.push_back(chunk);
    return chunks;
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(CommentCutting, CutsEveryCommentIntoItsOwnChunk)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"no comments", "<rsp stat=\"ok\"><comments photo_id=\"7\" />\n</rsp>", {}},
        {"empty reply", "", {}},
        {"one per line",
         "<comments photo_id=\"7\">\n\t<comment id=\"a\">A</comment>\n\t<comment id=\"b\">B</comment>\n</comments>",
         {"<comment id=\"a\">A", "<comment id=\"b\">B"}},
        {"back to back",
         "<comments><comment id=\"a\">A</comment><comment id=\"b\">B</comment><comment id=\"c\">C</comment></comments>",
         {"<comment id=\"a\">A", "<comment id=\"b\">B", "<comment id=\"c\">C"}},
        {"self-closing between",
         "<comment id=\"a\" realname=\"\" />\n<comment id=\"b\">B</comment><comment id=\"c\"/></comments>",
         {"<comment id=\"a\" realname=\"\" />", "<comment id=\"b\">B", "<comment id=\"c\"/>"}},
        {"quoted > and /> in attributes",
         "<comment id=\"a\" t=\"x/>\">B</comment><comment id=\"b\" t='>'/>",
         {"<comment id=\"a\" t=\"x/>\">B", "<comment id=\"b\" t='>'/>"}},
        {"unclosed comment ends the cut", "<comment id=\"a\">A</comment><comment id=\"b\">B", {"<comment id=\"a\">A"}},
        {"closing tag ahead of the opening one", "</comment><comment id=\"a\">A</comment>", {}},
        {"closing tag without >",
         "<comment id=\"a\">A</comment<comment id=\"b\">B</comment>",
         {"<comment id=\"a\">A", "<comment id=\"b\">B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chunks(c.Text), c.Expected) << c.Name;
}

TEST(CommentCutting, NothingMoreOnceTheCommentsAreUsedUp)
{
    scan::CommentCutter comments;
    comments.Assign("<comment id=\"a\">A</comment>");
    EXPECT_EQ(comments.NextCommentChunk(), "<comment id=\"a\">A");
    EXPECT_EQ(comments.NextCommentChunk(), "");
    EXPECT_EQ(comments.NextCommentChunk(), "");
    comments.Assign("<comment id=\"b\">B</comment>");
    EXPECT_EQ(comments.NextCommentChunk(), "<comment id=\"b\">B");
}

// Each comment element of a reply becomes one chunk of its own, self-closing ones included.
void ExpectOneChunkPerComment(const std::string& reply, size_t comments)
{
    const auto chunks = Chunks(reply);
    ASSERT_EQ(chunks.size(), comments);
    size_t selfClosing = 0;
    for (const auto& chunk : chunks) {
        EXPECT_EQ(chunk.rfind("<comment id", 0), 0u);
        EXPECT_EQ(Occurrences(chunk, "<comment id"), 1u);
        EXPECT_EQ(chunk.find("</comment"), std::string::npos);
        selfClosing += chunk.ends_with("/>") ? 1 : 0;
    }
    EXPECT_EQ(selfClosing, Occurrences(reply, "<comment id") - Occurrences(reply, "</comment>"));
}

TEST(CommentCutting, AReplyGivesOneChunkPerCommentElement)
{
    const std::string reply = OwnReply("photos.comments.getList-10000000001.xml");
    ExpectOneChunkPerComment(reply, 12);
    EXPECT_EQ(Occurrences(reply, "</comment>"), 9u); // three self-closing among them
}

TEST(RecordedCommentCutting, RepliesGiveOneChunkPerCommentElement)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    const std::pair<const char*, size_t> replies[] = {
        {"photos.comments.getList-12584715825.xml", 154},
        {"photos.comments.getList-3334095096.xml", 376},
        {"photos.comments.getList-2780177093.xml", 501},
        {"photos.comments.getList-2960116125.xml", 1329},
    };
    for (const auto& [file, expected] : replies) {
        SCOPED_TRACE(file);
        ExpectOneChunkPerComment(ReadReply(RecordedReplies / file), expected);
    }
}

} // namespace
