/*
 * Checks how a comment reply is taken apart: CommentCutter cuts it into one chunk per comment
 * element, and ReadCommentFields reads the stored fields out of such a chunk. Chunks runs the
 * cutter over a whole text and feeds the table of small cases, the checks on full replies and the
 * field test. The full replies are checked by counting tags in the reply and comparing with the
 * chunks. The test on recorded replies is skipped where those are not installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "awards/CommentCutter.h"
#include "scan/CommentFields.h"
#include "tests/support/Replies.h"

namespace {

// Assign has to come first; then NextCommentChunk is called until it returns an empty string,
// which marks the end and is not kept.
std::vector<std::string> Chunks(const std::string& text)
{
    awards::CommentCutter comments;
    comments.Assign(text);
    std::vector<std::string> chunks;
    for (std::string chunk = comments.NextCommentChunk(); !chunk.empty(); chunk = comments.NextCommentChunk())
        chunks.push_back(chunk);
    return chunks;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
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
    // A chunk runs from "<comment" up to, but not including, its closing tag, while a self-closing
    // comment keeps its "/>". A closing tag ahead of the first opening one gives no chunks, and a
    // comment that is never closed is dropped while those before it stay.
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
    awards::CommentCutter comments;
    comments.Assign("<comment id=\"a\">A</comment>");
    EXPECT_EQ(comments.NextCommentChunk(), "<comment id=\"a\">A");
    EXPECT_EQ(comments.NextCommentChunk(), "");
    // Asking again after the end must be harmless, and a new Assign must start the cutter afresh.
    EXPECT_EQ(comments.NextCommentChunk(), "");
    comments.Assign("<comment id=\"b\">B</comment>");
    EXPECT_EQ(comments.NextCommentChunk(), "<comment id=\"b\">B");
}

// Each comment element of a reply becomes one chunk of its own, self-closing ones included.
void ExpectOneChunkPerComment(const std::string& reply, size_t comments)
{
    const auto chunks = Chunks(reply);
    // The later checks need the right number of chunks, so a wrong count leaves this helper here.
    ASSERT_EQ(chunks.size(), comments);
    size_t selfClosing = 0;
    for (const auto& chunk : chunks) {
        // With a start of 0, rfind can match at position 0 alone, so this tests how the chunk
        // begins. The blank and "id" keep "<comments" from matching.
        EXPECT_EQ(chunk.rfind("<comment id", 0), 0u);
        // A second opening tag would mean that the cut ran on into the next comment.
        EXPECT_EQ(Occurrences(chunk, "<comment id"), 1u);
        EXPECT_EQ(chunk.find("</comment"), std::string::npos);
        selfClosing += chunk.ends_with("/>") ? 1 : 0;
    }
    // A self-closing comment has an opening tag but no closing one, so the difference is their
    // number: 12 - 9 = 3 for the reply used in the next test.
    EXPECT_EQ(selfClosing, Occurrences(reply, "<comment id") - Occurrences(reply, "</comment>"));
}

TEST(CommentCutting, AReplyGivesOneChunkPerCommentElement)
{
    const std::string reply = OwnReply("photos.comments.getList-10000000001.xml");
    ExpectOneChunkPerComment(reply, 12);
    EXPECT_EQ(Occurrences(reply, "</comment>"), 9u); // three self-closing among them
}

TEST(RecordedCommentCutting, OneChunkPerCommentElement)
{
    // GTEST_SKIP returns from the test, so nothing below runs without the recorded files.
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

// What the store keeps of each comment: its fields as the reply wrote them, references resolved
// to UTF-8, beside its chunk as cut.
TEST(CommentFields, EachChunkGivesItsFieldsAndStaysWhole)
{
    const std::vector<std::string> chunks = Chunks(OwnReply("photos.comments.getList-10000000001.xml"));
    ASSERT_EQ(chunks.size(), 12u);
    struct Expected {
        // Names the chunk to look at, which lets the table leave some of the twelve out, such as
        // 6.
        size_t Index;
        std::string Id, AuthorId, AuthorName;
        int64_t Date;
        std::string Text;
    };
    const Expected cases[] = {
        {0, "12345678-10000000001-72157000000000001", "11111111@N01", "ana_l", 1400000001,
         "Lovely light on the water!"},
        {1, "12345678-10000000001-72157000000000002", "22222222@N02", "golden.hour", 1400000002,
         "<b>Seen in</b> <a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a>\n\n"
         "<i>Please tag your photo &amp; post it to the group.</i>"},
        // Self-closing: no text. A ">" or "/>" inside a value does not end the tag.
        {2, "12345678-10000000001-72157000000000003", "33333333@N03", "deleted_text", 1400000003, ""},
        {3, "12345678-10000000001-72157000000000004", "44444444@N04", "street>life", 1400000004,
         "You are invited to post this photo to <a "
         "href=\"https://www.flickr.com/groups/streetlife_invited/\">Street Life - Invited Images</a>"},
        {4, "12345678-10000000001-72157000000000005", "55555555@N05", "bo", 1400000005,
         "Wow.\nThe colours!\n\nFaved \xe2\x98\x85"},
        {5, "12345678-10000000001-72157000000000006", "66666666@N06", "quiet/>one", 1400000006, ""},
        {7, "12345678-10000000001-72157000000000008", "88888888@N08", "chloe", 1400000008,
         "Tr\xc3\xa8s belle lumi\xc3\xa8re \xe2\x80\x93 bravo !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        const store::StoredComment comment = scan::ReadCommentFields(chunks[c.Index]);
        EXPECT_EQ(comment.Id, c.Id);
        EXPECT_EQ(comment.AuthorId, c.AuthorId);
        EXPECT_EQ(comment.AuthorName, c.AuthorName);
        EXPECT_EQ(comment.DateCreated, c.Date);
        EXPECT_EQ(comment.Text, c.Text);
        // Text has its references resolved, but Chunk must stay byte for byte what the cutter
        // gave.
        EXPECT_EQ(comment.Chunk, chunks[c.Index]);
    }

    // What a reply may lack or write wrongly leaves a field empty, never raises.
    const store::StoredComment odd =
        scan::ReadCommentFields("<comment id=\"x\" datecreate=\"-5\" author=\"a\" author=\"b\">text");
    // The tag holds a negative date and the same attribute twice. The date comes back as 0, and
    // the text behind the tag is still read.
    EXPECT_EQ(odd.DateCreated, 0);
    EXPECT_EQ(odd.AuthorName, "");
    EXPECT_EQ(odd.Text, "text");
    EXPECT_EQ(scan::ReadCommentFields("<comment id").Id, "");
    // Twenty digits are more than an int64_t can hold, whose largest value has nineteen. The
    // result is 0, not a value clamped to the limit.
    EXPECT_EQ(scan::ReadCommentFields("<comment id=\"1\" datecreate=\"99999999999999999999\" />").DateCreated, 0);
}
