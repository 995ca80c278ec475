// The reply check: status "ok", "fail" and everything else, on replies in the service's shapes.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"
#include "flickr/ReplyStatus.h"
#include "tests/support/Replies.h"
#include "TestFamily.h"

using namespace flickr;

namespace {

// Holds two families on one client that differ in signing and in the name their errors show. The
// helpers catch just the expected error type, so any other exception leaves them and fails the
// test.
class CheckResponse : public testing::Test {
protected:
    // A "fail" reply raises the refused sign-in's error with the service's code and message,
    // naming the family.
    static void ExpectFail(TestFamily& family, const std::string& reply, int32_t code, const std::string& message)
    {
        try {
            family.CheckResponse(reply);
            ADD_FAILURE() << "nothing raised";
        } catch (const FlickrAuthError& error) {
            // FlickrAuthError is expected from the photo family as well as from the authorisation
            // one.
            EXPECT_EQ(error.Code, code);
            EXPECT_EQ(error.Message, message);
        }
    }

    // A body without a status raises a bad response carrying the whole reply: it is not a "fail".
    void ExpectBadResponse(const std::string& reply)
    {
        // An empty reply raises a bad response too, so without this check a reply that came back
        // empty would pass as if its text had been tested.
        ASSERT_FALSE(reply.empty());
        try {
            m_auth.CheckResponse(reply);
            ADD_FAILURE() << "nothing raised";
        } catch (const FlickrBadResponseError& error) {
            // There is no service code to report for such a body, so the code stays 0.
            EXPECT_EQ(error.Code, 0);
            EXPECT_EQ(error.Message, "Unrecognised REST response status\r\n" + reply);
        }
    }

    // The replies are handed to CheckResponse as strings, so the tests send nothing to this
    // address.
    FlickrClient m_client{"0123456789abcdef0123456789abcdef", "fedcba9876543210", "http://127.0.0.1:1/"};
    TestFamily m_photos{m_client, MethodFamily::Signing::WhenClientSignsAll};
    // The third argument is the name shown in error messages. m_photos leaves it out and appears
    // there as "TTestFamily".
    TestFamily m_auth{m_client, MethodFamily::Signing::WithoutToken, "TAuth"};
};

TEST_F(CheckResponse, OkFailAndBodiesWithoutAStatus)
{
    EXPECT_NO_THROW(m_photos.CheckResponse(OwnReply("photos.getInfo-10000000001.xml")));
    EXPECT_NO_THROW(m_auth.CheckResponse("<rsp stat=\"ok\"><frob>1-2</frob></rsp>"));

    // Both families get the same reply, so the two expected messages differ in the family name and
    // nowhere else.
    const std::string fail = OwnReply("photos.getInfo-fail-1.xml");
    ExpectFail(m_photos, fail, 1,
               "Flickr call error in TTestFamily:\n1 - Photo \"10000000009\" not found (invalid ID)");
    ExpectFail(m_auth, fail, 1, "Flickr call error in TAuth:\n1 - Photo \"10000000009\" not found (invalid ID)");

    for (const char* name : {"photos.getInfo-nonxml-error.xml", "photos.getInfo-nonxml-json.xml"}) {
        // The helper's failures point at its own lines, so the trace adds which reply was being
        // checked.
        SCOPED_TRACE(name);
        ExpectBadResponse(OwnReply(name));
    }
}

// Repeats the checks on recorded replies, which may be absent. Skipping in SetUp keeps the test
// body from running, so a missing folder shows as skipped tests and not as failures.
class RecordedResponseCheck : public CheckResponse {
protected:
    void SetUp() override
    {
        if (!HaveRecordedReplies())
            GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    }
    static std::string Recorded(const std::string& name) { return ReadReply(RecordedReplies / name); }
};

TEST_F(RecordedResponseCheck, OkReplyPasses)
{
    EXPECT_NO_THROW(m_photos.CheckResponse(Recorded("photos.getInfo-12533665685.xml")));
}

TEST_F(RecordedResponseCheck, FailRaisesAuthErrorCodeAndMessage)
{
    ExpectFail(m_photos, Recorded("photos.getInfo-fail-1.xml"), 1,
               "Flickr call error in TTestFamily:\n1 - Photo \"16062734376\" not found (invalid ID)");
    // The code from the reply appears twice, as the error's Code and at the start of the message's
    // second line: 201 gives "201 - Sorry, ...".
    ExpectFail(m_auth, Recorded("photos.getInfo-fail-201.xml"), 201,
               "Flickr call error in TAuth:\n201 - Sorry, the Flickr API service is not currently available.");
}

TEST_F(RecordedResponseCheck, NoStatusRaisesBadResponseAndReply)
{
    for (const char* name : {"photos.getInfo-nonxml-boom.xml", "photos.getInfo-nonxml-json.xml"}) {
        SCOPED_TRACE(name);
        ExpectBadResponse(Recorded(name));
    }
}

TEST_F(CheckResponse, StatusOtherThanExactOkOrFailIsABadResponse)
{
    // The text has a NUL in its middle, so it is an array whose size is known to the compiler. The
    // string built from it below takes sizeof less one, which drops the closing NUL and keeps
    // "tail"; building it from a plain pointer would stop after "%d".
    static const char WithNul[] = "<rsp stat=\"odd\">%s %d\0tail</rsp>";
    // The status is compared with its case, so "OK" and "Fail" are refused just like an empty
    // status, a missing one or an empty reply.
    const std::string cases[] = {
        "<rsp stat=\"OK\"></rsp>",
        "<rsp stat=\"Fail\"><err code=\"1\" msg=\"m\"/></rsp>",
        "<rsp stat=\"\"></rsp>",
        "<rsp></rsp>",
        "",
        // Everything of the reply goes into the message, past a NUL and "%s" included.
        std::string(WithNul, sizeof WithNul - 1),
    };
    for (const std::string& reply : cases) {
        try {
            m_photos.CheckResponse(reply);
            ADD_FAILURE() << reply << ": nothing raised";
        } catch (const FlickrBadResponseError& error) {
            EXPECT_EQ(error.Message, "Unrecognised REST response status\r\n" + reply);
        }
    }
}

// What the run counts as a photo it could not read: only the service's own failure.
TEST(FlickrReply, OnlyARspElementWithStatFailIsAFailure)
{
    // The failure must be on the root element, and that element must be rsp. A declaration or a
    // comment before it does no harm, but stat="fail" on a comment inside an "ok" reply, or on an
    // rsp within html, does not count.
    const struct {
        std::string Reply;
        bool Fail;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n\t<err code=\"1\" msg=\"m\" />\n</rsp>\n",
         true},
        {"<!-- note --><rsp code=\"2\" stat=\"fail\"/>", true},
        {"<rsp stat=\"ok\"><comments><comment id=\"1\" stat=\"fail\">x</comment></comments></rsp>", false},
        {"<rsp stat=\"Fail\"></rsp>", false},
        {"<rsp></rsp>", false},
        {"<html><rsp stat=\"fail\"/></html>", false},
        {"{\"stat\": \"fail\"}", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlickrReply(c.Reply).IsFail(), c.Fail) << c.Reply;
}

// What the run reads as the comments it asked for: a whole reply holding them, or the service's
// failure. Anything else raises, so the retried call tries again.
TEST(ReadableReply, OnlyAWholeAnswerOrTheServicesFailure)
{
    const std::string whole = OwnReply("photos.comments.getList-10000000001.xml");
    // The 10 is the length of "</comment>", so the text ends right after the last comment and
    // lacks the closing tags that follow.
    const std::string lastComment = whole.substr(0, whole.rfind("</comment>") + 10);
    // Readable covers the service's own failure as well as a whole answer. The cut in the end tag
    // keeps 4 characters of "</rsp>", leaving "</rs". Blanks may follow the end, an element may
    // not, and an answer whose first element is photo is refused even with comments after it. The
    // gzip bytes contain NULs, hence their explicit length.
    const struct {
        const char* Name;
        std::string Reply;
        bool Readable;
    } cases[] = {
        {"whole", whole, true},
        {"no comment at all", "<rsp stat=\"ok\"><comments photo_id=\"1\"/></rsp>", true},
        {"blanks around the end tag", "<rsp stat=\"ok\">\n<comments photo_id=\"1\">\n</comments>\n</rsp \n>\r\n\t ",
         true},
        {"the service's failure", OwnReply("photos.getInfo-fail-1.xml"), true},
        {"empty", "", false},
        {"blanks", " \r\n", false},
        {"HTML page", "<html><head><title>Service temporarily unavailable</title></head><body></body></html>", false},
        {"JSON", "{\"stat\": \"ok\", \"comments\": {}}", false},
        {"cut after a whole comment", lastComment, false},
        {"cut in the end tag", whole.substr(0, whole.rfind("</rsp>") + 4), false},
        {"something after the end", whole + "<x/>", false},
        {"another answer", "<rsp stat=\"ok\"><photo id=\"1\"/><comments/></rsp>", false},
        {"no status", "<rsp><comments/></rsp>", false},
        {"status in capitals", "<rsp stat=\"OK\"><comments/></rsp>", false},
        {"inside another element", "<html><rsp stat=\"ok\"><comments/></rsp></html>", false},
        {"raw gzip bytes", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\x07\x00", 17),
         false},
    };
    for (const auto& c : cases) {
        const FlickrReply read(c.Reply);
        // A failure reply is readable but is not a whole "ok" answer, so it is taken out here: for
        // "the service's failure" Readable is true and IsWholeOk must be false.
        EXPECT_EQ(read.IsWholeOk("comments"), c.Readable && !read.IsFail()) << c.Name;
        if (c.Readable) {
            // A readable reply comes back unchanged, the failure included, so the caller still has
            // to tell the two apart.
            EXPECT_EQ(ReadableReply(c.Reply, "comments"), c.Reply) << c.Name;
        } else {
            EXPECT_THROW(ReadableReply(c.Reply, "comments"), FlickrBadResponseError) << c.Name;
        }
    }
}

TEST_F(CheckResponse, NonNumericFailCodeRaisesConversionError)
{
    // The reply does say "fail", but "12a" is no number, so the conversion error comes out in
    // place of FlickrAuthError. The same shape with code "12" then gives the usual error.
    EXPECT_THROW(m_auth.CheckResponse("<rsp stat=\"fail\"><err code=\"12a\" msg=\"m\"/></rsp>"), base::ConvertError);
    try {
        m_auth.CheckResponse("<rsp stat=\"fail\"><err code=\"12\" msg=\"Some text\"/></rsp>");
        FAIL() << "nothing raised";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Code, 12);
        EXPECT_EQ(error.Message, "Flickr call error in TAuth:\n12 - Some text");
    }
}

} // namespace
