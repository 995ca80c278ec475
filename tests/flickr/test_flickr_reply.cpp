// Reading a reply once: its status, the service's error as its messages show it, its payload.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flickr/FlickrReply.h"
#include "tests/support/Replies.h"

using flickr::FlickrReply;

namespace {

const std::string Utf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

std::string Fail(const std::string& err)
{
    return "<rsp stat=\"fail\">\n\t<err " + err + " />\n</rsp>\n";
}

} // namespace

// The message bytes the window, the error box and the report's status line show.
TEST(FlickrReply, StatusCodeAndMessageAsShown)
{
    enum Status { Ok, Failed, Neither };
    const struct {
        const char* Name;
        std::string Body;
        Status Expected;
        std::string Code, Message;
    } cases[] = {
        {"the service's failure", Utf8Declaration + Fail("code=\"98\" msg=\"Invalid auth token\""), Failed, "98",
         "Invalid auth token"},
        {"references resolve",
         Utf8Declaration + Fail("code=\"1\" msg=\"Photo &quot;7&quot; &lt;gone&gt; &amp; &#233;&#x4E2D;\""), Failed,
         "1", "Photo \"7\" <gone> & \xE9\xBF"},
        {"tabs and line ends become blanks, one each", Fail("code=\"2\" msg=\"a\tb\r\nc&#10;d&#9;\""), Failed, "2",
         "a b  c d "},
        {"UTF-8 in Windows-1252, what it lacks as ?",
         Utf8Declaration + Fail("code=\"3\" msg=\"caf\xC3\xA9 \xE2\x82\xAC\xE4\xB8\xAD \xF0\x9F\x98\x80 x\xC3y\""),
         Failed, "3", "caf\xE9 \x80\xBF \xBF x\xBFy"},
        {"UTF-8 in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Fail("code=\"3\" msg=\"\xC3\xA9\""),
         Failed, "3", "\xE9"},
        {"no encoding named: UTF-8", "<?xml version=\"1.0\"?>" + Fail("code=\"3\" msg=\"\xC3\xA9\""), Failed, "3",
         "\xE9"},
        {"white space and a byte order mark before the declaration",
         "\xEF\xBB\xBF\n " + Utf8Declaration + Fail("code=\"3\" msg=\"\xC3\xA9\""), Failed, "3", "\xE9"},
        {"a declaration after content is none", "<!-- c -->" + Utf8Declaration + Fail("code=\"3\" msg=\"\xC3\xA9\""),
         Failed, "3", "\xC3\xA9"},
        {"no declaration: bytes kept", Fail("code=\"4\" msg=\"\xC3\xA9 &#233;\""), Failed, "4", "\xC3\xA9 \xE9"},
        {"another encoding: bytes kept",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Fail("code=\"5\" msg=\"\xE9 &#8364;\""), Failed, "5",
         "\xE9 \x80"},
        {"a declared entity",
         "<!DOCTYPE rsp [<!ENTITY who \"Acme &amp; Co\">]>" + Fail("code=\"6\" msg=\"by &who; &ext;\""), Failed, "6",
         "by Acme & Co &ext;"},
        {"attribute names in any case", "<rsp STAT=\"fail\"><err Code=\"7\" MSG=\"m\"/></rsp>", Failed, "7", "m"},
        {"no message", Fail("code=\"8\""), Failed, "8", ""},
        {"no err at all", "<rsp stat=\"fail\" />", Failed, "", ""},
        {"cut in the message", "<rsp stat=\"fail\"><err code=\"105\" msg=\"Service unavai", Failed, "105",
         "Service unavai"},
        {"read up to a NUL", std::string("<rsp stat=\"fail\"><err code=\"9\" msg=\"a\0b\"/></rsp>", 42), Failed, "9",
         "a"},
        {"an err that is not the payload", "<rsp stat=\"fail\"><x/><err code=\"1\" msg=\"m\"/></rsp>", Failed, "", ""},
        {"ok", "<rsp stat=\"ok\"><frob>1-2</frob></rsp>", Ok, "", ""},
        {"status in capitals", "<rsp stat=\"OK\"></rsp>", Neither, "", ""},
        {"no status", "<rsp><err code=\"1\" msg=\"m\"/></rsp>", Neither, "1", "m"},
        {"element name in capitals", "<RSP stat=\"ok\"/>", Neither, "", ""},
        {"rsp not the first element", "<html><rsp stat=\"fail\"><err code=\"1\" msg=\"m\"/></rsp></html>", Neither, "",
         ""},
        {"JSON", "{\"stat\":\"fail\",\"code\":201}", Neither, "", ""},
        {"empty", "", Neither, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FlickrReply reply(c.Body);
        EXPECT_EQ(reply.IsOk(), c.Expected == Ok);
        EXPECT_EQ(reply.IsFail(), c.Expected == Failed);
        EXPECT_EQ(reply.ErrorCode(), c.Code);
        EXPECT_EQ(reply.ErrorMessage(), c.Message);
    }
}

// The payload's own attributes are always resolved; what it holds is read only when asked, and
// then resolved or as the reply wrote it.
TEST(FlickrReply, PayloadReadAsAsked)
{
    const std::string body = Utf8Declaration +
                             "<rsp stat=\"ok\">\n<photo id=\"1&#50;\" title=\"a &amp; b\">\n"
                             "\t<title>Caf\xC3\xA9 &amp; &#233;</title>\n\t<urls><url type=\"photopage\">p?a=1&amp;b=2"
                             "</url></urls>\n</photo>\n</rsp>\n";
    const FlickrReply tag(body);
    EXPECT_EQ(tag.Payload().Name, "photo");
    EXPECT_EQ(tag.Payload().Attribute("id"), "12");
    EXPECT_TRUE(tag.Payload().Children.empty());
    EXPECT_TRUE(tag.EndsWithRspEnd());

    const FlickrReply resolved(body, FlickrReply::Reading::Resolved);
    ASSERT_NE(resolved.Payload().Child("title"), nullptr);
    EXPECT_EQ(resolved.Payload().Child("title")->Text, "Caf\xC3\xA9 & \xC3\xA9");
    EXPECT_EQ(resolved.ElementText(*resolved.Payload().Child("title")), "Caf\xE9 & \xE9");

    const FlickrReply written(body, FlickrReply::Reading::AsWritten);
    EXPECT_EQ(written.Payload().Attribute("id"), "12");
    EXPECT_EQ(written.Payload().Child("title")->Text, "Caf\xC3\xA9 &amp; &#233;");
    const net::XmlElement* urls = written.Payload().Child("urls");
    ASSERT_NE(urls, nullptr);
    EXPECT_EQ(urls->Child("url")->Attribute("type"), "photopage");
    EXPECT_EQ(urls->Child("url")->Text, "p?a=1&amp;b=2");
    EXPECT_EQ(written.Payload().Child("missing"), nullptr);
}

TEST(FlickrReply, SignInValuesTrimmedAndFolded)
{
    const FlickrReply reply(Utf8Declaration +
                                "<rsp stat=\"ok\">\n<auth>\n\t<token>\n  72-tok \r\n</token>\n\t<perms>read</perms>\n"
                                "\t<user nsid=\"1@N00\" fullname=\"Jo\tS\xC3\xB8rensen\" />\n</auth>\n</rsp>\n",
                            FlickrReply::Reading::Resolved);
    const net::XmlElement& auth = reply.Payload();
    EXPECT_EQ(auth.Name, "auth");
    EXPECT_EQ(reply.ElementText(*auth.Child("token")), "72-tok");
    EXPECT_EQ(reply.AttributeText(*auth.Child("user"), "nsid"), "1@N00");
    EXPECT_EQ(reply.AttributeText(*auth.Child("user"), "fullname"), "Jo S\xF8rensen");
    EXPECT_EQ(reply.AttributeText(auth, "missing"), "");
}

TEST(FlickrReply, NestedEntitiesStayBounded)
{
    std::string dtd = "<!DOCTYPE rsp [<!ENTITY e0 \"" + std::string(100, 'x') + "\">";
    for (int i = 1; i <= 12; ++i) {
        dtd += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&e" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    const FlickrReply reply(dtd + "]><rsp stat=\"ok\"><t>&e12;&e12;&e12;</t></rsp>", FlickrReply::Reading::Resolved);
    const std::string& text = reply.Payload().Text;
    EXPECT_GT(text.size(), size_t{1} << 20);
    EXPECT_LT(text.size(), size_t{4} << 20);
    EXPECT_NE(text.find("&e"), std::string::npos);
}

namespace {

// Every reply of a folder reads with the status its name announces ("-fail-" a failure with a
// code and message, "-nonxml-" no status), and an answer ends with rsp's end tag.
void ExpectRepliesRead(const std::filesystem::path& folder, int leastFiles)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        ++files;
        SCOPED_TRACE(name);
        const FlickrReply reply(ReadReply(entry.path()), FlickrReply::Reading::Resolved);
        if (name.find("-nonxml-") != std::string::npos) {
            EXPECT_FALSE(reply.IsOk() || reply.IsFail());
        } else if (name.find("-fail-") != std::string::npos) {
            EXPECT_TRUE(reply.IsFail());
            EXPECT_FALSE(reply.ErrorCode().empty() || reply.ErrorMessage().empty());
        } else {
            EXPECT_TRUE(reply.IsOk());
            EXPECT_TRUE(reply.EndsWithRspEnd());
            EXPECT_FALSE(reply.Payload().Name.empty());
        }
        if (reply.Payload().Name == "comments") {
            const std::string body = ReadReply(entry.path());
            size_t comments = 0;
            for (size_t at = body.find("<comment id"); at != std::string::npos; at = body.find("<comment id", at + 1))
                ++comments;
            EXPECT_EQ(reply.Payload().Children.size(), comments);
        }
    }
    EXPECT_GE(files, leastFiles);
}

} // namespace

TEST(FlickrReply, RepliesOfEveryShape)
{
    ExpectRepliesRead(OwnReplies, 5);
    const FlickrReply info(OwnReply("photos.getInfo-10000000001.xml"), FlickrReply::Reading::Resolved);
    EXPECT_EQ(info.ElementText(*info.Payload().Child("title")), "Caf\xE9 at dusk, 360\xB0 & more");
    const FlickrReply fail(OwnReply("photos.getInfo-fail-1.xml"));
    EXPECT_EQ(fail.ErrorCode(), "1");
    EXPECT_EQ(fail.ErrorMessage(), "Photo \"10000000009\" not found (invalid ID)");
}

TEST(RecordedFlickrReply, RepliesOfTheRealService)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    ExpectRepliesRead(RecordedReplies, 40);
    const auto read = [](const char* file) {
        return FlickrReply(ReadReply(RecordedReplies / file), FlickrReply::Reading::Resolved);
    };
    const FlickrReply fail = read("photos.getInfo-fail-201.xml");
    EXPECT_EQ(fail.ErrorCode(), "201");
    EXPECT_EQ(fail.ErrorMessage(), "Sorry, the Flickr API service is not currently available.");
    const FlickrReply info = read("photos.getInfo-4079570071.xml");
    EXPECT_EQ(info.ElementText(*info.Payload().Child("title")), "Ragondin gif anim\xE9 !");
}
