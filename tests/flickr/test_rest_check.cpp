// The reply check: status "ok", "fail" and everything else, on recorded replies of the service.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Errors.h"
#include "flickr/ReplyStatus.h"
#include "tests/support/WholeFile.h"
#include "test_rest_groups.h"

using namespace flickr;

namespace {

const std::filesystem::path Replies = QUILLMARK_RECORDED_REPLIES;

std::string Recorded(const std::string& name)
{
    return ReadWholeFile(Replies / name);
}

class CheckResponse : public testing::Test {
protected:
    FlickrClient m_facade{"0123456789abcdef0123456789abcdef", "fedcba9876543210", 0,
                     ServiceTable("http://127.0.0.1:1/")};
    TestGroup m_photos{m_facade, 0};
    TestAuth m_auth{m_facade};
};

class RecordedReplies : public CheckResponse {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(Replies))
            GTEST_SKIP() << "recorded replies not found at " << Replies;
    }
};

TEST_F(RecordedReplies, OkReplyPasses)
{
    EXPECT_NO_THROW(m_photos.CheckResponse(Recorded("photos.getInfo-12533665685.xml")));
    EXPECT_NO_THROW(m_auth.CheckResponse("<rsp stat=\"ok\"><frob>1-2</frob></rsp>"));
}

TEST_F(RecordedReplies, FailRaisesTheGroupsClassWithCodeAndMessage)
{
    try {
        m_photos.CheckResponse(Recorded("photos.getInfo-fail-1.xml"));
        FAIL() << "nothing raised";
    } catch (const FlickrError& error) {
        EXPECT_EQ(error.ClassName(), "FlickrError");
        EXPECT_EQ(error.Code, 1);
        EXPECT_EQ(error.Message,
                  "Flickr call error in TTestGroup:\n1 - Photo \"16062734376\" not found (invalid ID)");
    }
    try {
        m_auth.CheckResponse(Recorded("photos.getInfo-fail-201.xml"));
        FAIL() << "nothing raised";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Code, 201);
        EXPECT_EQ(error.Message,
                  "Flickr call error in TAuth:\n201 - Sorry, the Flickr API service is not currently available.");
    }
}

TEST_F(RecordedReplies, BodiesWithoutAStatusRaiseBadResponseCarryingTheWholeReply)
{
    for (const char* name : {"photos.getInfo-nonxml-boom.xml", "photos.getInfo-nonxml-json.xml"}) {
        const std::string reply = Recorded(name);
        ASSERT_FALSE(reply.empty()) << name;
        // The authorisation group's own class does not apply: this is not a "fail".
        try {
            m_auth.CheckResponse(reply);
            FAIL() << name << ": nothing raised";
        } catch (const FlickrError& error) {
            EXPECT_EQ(error.ClassName(), "FlickrBadResponseError") << name;
            EXPECT_EQ(error.Code, 0) << name;
            EXPECT_EQ(error.Message, "Unrecognised REST response status\r\n" + reply) << name;
        }
    }
}

TEST_F(CheckResponse, StatusOtherThanExactOkOrFailIsABadResponse)
{
    static const char WithNul[] = "<rsp stat=\"odd\">%s %d\0tail</rsp>";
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

// Megabytes of reply in a message box froze the window: the message keeps the first 2000
// bytes, never half a UTF-8 character, and says that the rest was cut.
TEST_F(CheckResponse, LongRepliesAreCutInTheMessage)
{
    const std::string cut = "\r\n(the rest of the reply was cut)";
    const std::string head(1999, 'x');
    const struct {
        const char* Name;
        std::string Reply, Shown;
    } cases[] = {
        {"2000 bytes whole", std::string(2000, 'x'), std::string(2000, 'x')},
        {"one byte more", std::string(2001, 'x'), std::string(2000, 'x') + cut},
        {"megabytes", std::string(5 << 20, 'x'), std::string(2000, 'x') + cut},
        {"a character across the limit", head + "\xC3\xA9" + std::string(100, 'x'), head + cut},
    };
    for (const auto& c : cases) {
        try {
            m_photos.CheckResponse(c.Reply);
            ADD_FAILURE() << c.Name << ": nothing raised";
        } catch (const FlickrBadResponseError& error) {
            EXPECT_EQ(error.Message, "Unrecognised REST response status\r\n" + c.Shown) << c.Name;
        }
    }
    try {
        m_auth.CheckResponse("<rsp stat=\"fail\"><err code=\"1\" msg=\"" + std::string(1 << 20, 'm') + "\"/></rsp>");
        FAIL() << "nothing raised";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Message, "Flickr call error in TAuth:\n1 - " + std::string(2000, 'm') + cut);
    }
}

// What the run counts as a photo it could not read: only the service's own failure.
TEST(IsFailReply, OnlyARspElementWithStatFailIs)
{
    const struct {
        std::string Reply;
        bool Fail;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"fail\">\n\t<err code=\"1\" msg=\"m\" />\n</rsp>\n", true},
        {"<!-- note --><rsp code=\"2\" stat=\"fail\"/>", true},
        {"<rsp stat=\"ok\"><comments><comment id=\"1\" stat=\"fail\">x</comment></comments></rsp>", false},
        {"<rsp stat=\"Fail\"></rsp>", false},
        {"<rsp></rsp>", false},
        {"<html><rsp stat=\"fail\"/></html>", false},
        {"{\"stat\": \"fail\"}", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFailReply(c.Reply), c.Fail) << c.Reply;
}

TEST_F(CheckResponse, FailWithACodeThatIsNoNumberRaisesAConversionError)
{
    EXPECT_THROW(m_auth.CheckResponse("<rsp stat=\"fail\"><err code=\"12a\" msg=\"m\"/></rsp>"), base::ConvertError);
    try {
        m_auth.CheckResponse("<rsp stat=\"fail\"><err code=\"12\" msg=\"Some text\"/></rsp>");
        FAIL() << "nothing raised";
    } catch (const FlickrAuthError& error) {
        EXPECT_EQ(error.Code, 12);
        EXPECT_EQ(error.Message, "Flickr call error in TAuth:\n12 - Some text");
    }
}

TEST(ErrorClass, RaisesExactlyTheNamedClass)
{
    const auto raised = [](const FlickrErrorClass& errorClass) {
        try {
            errorClass.Raise("text", 7);
        } catch (const FlickrError& error) {
            EXPECT_EQ(error.Message, "text");
            EXPECT_EQ(error.Code, 7);
            return error.ClassName();
        }
        return std::string("nothing");
    };
    EXPECT_EQ(raised(FlickrErrorClass::Of<FlickrError>()), "FlickrError");
    EXPECT_EQ(raised(FlickrErrorClass::Of<FlickrAuthError>()), "FlickrAuthError");
    EXPECT_FALSE(FlickrErrorClass::Of<FlickrError>() == FlickrErrorClass::Of<FlickrAuthError>());
}

} // namespace
