#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "net/FlattenXmlResponse.h"
#include "tests/support/Replies.h"

using Lines = std::vector<std::string>;

namespace {

Lines Flatten(std::string_view text)
{
    return net::FlattenXmlResponse(text).Lines;
}

struct FlattenCase {
    const char* what;
    std::string reply;
    Lines lines;
};

void ExpectCases(const std::vector<FlattenCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(Flatten(c.reply), c.lines) << c.what;
}

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

} // namespace

TEST(FlattenXmlResponse, ServiceReplies)
{
    ExpectCases({
        {"getFrob",
         Declaration + "<rsp stat=\"ok\">\n<frob>72157-abc</frob>\n</rsp>\n",
         {"", "[rsp]", "rsp.stat=ok", "", "[frob]", "frob=72157-abc"}},
        {"getToken",
         Declaration + "<rsp stat=\"ok\">\n<auth>\n\t<token>72-tok</token>\n\t<perms>read</perms>\n"
                       "\t<user nsid=\"12345678@N00\" username=\"jo\" fullname=\"Jo Smith\" />\n</auth>\n</rsp>\n",
         {"", "[rsp]", "rsp.stat=ok", "", "[auth]", "", "[token]", "token=72-tok", "", "[perms]", "perms=read", "",
          "[user]", "fullname=Jo Smith", "nsid=12345678@N00", "username=jo"}},
        {"fail",
         Declaration + "<rsp stat=\"fail\">\n\t<err code=\"98\" msg=\"Invalid auth token\" />\n</rsp>\n",
         {"", "[rsp]", "rsp.stat=fail", "", "[err]", "err.code=98", "err.msg=Invalid auth token"}},
        {"mixed content", "<a x=\"1\">one<b/>two</a>three", {"", "[a]", "x=1", "a=one", "", "[b]", "b=two", "a=three"}},
    });
}

TEST(FlattenXmlResponse, LabelsAndSections)
{
    ExpectCases({
        {"empty", "", {}},
        {"plain text", "Internal Server Error\n", {"=Internal Server Error"}},
        {"text before the first tag", "oops<rsp stat=\"ok\"/>", {"=oops", "", "[rsp]", "rsp.stat=ok"}},
        {"only rsp and err are qualified",
         "<RSP stat=\"ok\"><Err code=\"1\"/><user stat=\"x\"/></RSP>",
         {"", "[RSP]", "stat=ok", "", "[Err]", "code=1", "", "[user]", "stat=x"}},
        {"white space between tags", "<a>\n \t\r\n<b> </b>\n</a>", {"", "[a]", "", "[b]"}},
        {"line breaks and indentation", "<a>\n   one\r\n\t\ttwo   three \n</a>", {"", "[a]", "a=one two three"}},
        {"CDATA and comments keep the label",
         "<a><b/>x<![CDATA[hidden]]>y<!-- note -->z</a>",
         {"", "[a]", "", "[b]", "b=x", "b=y", "b=z"}},
        {"end tag labels what follows", "<a><b>in</b>after</a>", {"", "[a]", "", "[b]", "b=in", "b=after"}},
        {"instruction target is a label", "<a/><?style sheet?>t", {"", "[a]", "style=t"}},
        {"doctype clears the label", "<a/>x<!DOCTYPE d>y", {"", "[a]", "a=x", "=y"}},
        {"a lone < is text", "<a>1 < 2</a>", {"", "[a]", "a=1 < 2"}},
        {"text ends at the first NUL", std::string("<a>one</a>\0<b>two</b>", 21), {"", "[a]", "a=one"}},
    });
}

TEST(FlattenXmlResponse, AttributeOrderAndValues)
{
    ExpectCases({
        {"sorted by name, upper case first, repeated name later first",
         "<a b=\"1\" B=\"2\" b=\"3\" \xC3\xA9=\"4\" a=\"0\"/>",
         {"", "[a]", "B=2", "a=0", "b=3", "b=1", "\xC3\xA9=4"}},
        {"tab and line breaks become blanks, runs kept", "<a t=\"x\ty\r\n z \"/>", {"", "[a]", "t=x y   z "}},
        {"single quotes, unquoted and bare attributes",
         "<a s='q\"x' u=1 bare>t</a>",
         {"", "[a]", "bare=", "s=q\"x", "u=1", "a=t"}},
    });

    const base::StringList list = net::FlattenXmlResponse(
        "<rsp stat=\"ok\"><photos><photo id=\"1\" url=\"p?a=b&amp;c=d\"/><photo id=\"2\"/></photos></rsp>");
    EXPECT_EQ(list.Values("id"), "1");
    EXPECT_EQ(list.Values("URL"), "p?a=b&c=d");
    EXPECT_EQ(list.Values("rsp.stat"), "ok");
    EXPECT_EQ(list.Values("photo"), "");
    EXPECT_EQ(net::FlattenXmlResponse("").Values("rsp.stat"), "");
    EXPECT_EQ(net::FlattenXmlResponse("<RSP stat=\"ok\"/>").Values("rsp.stat"), "");
}

TEST(FlattenXmlResponse, References)
{
    ExpectCases({
        {"predefined and numeric",
         "<a v=\"&lt;&#34;&#x27;&gt;\">&amp;&apos;&quot;&#65;&#x42;&#X43;</a>",
         {"", "[a]", "v=<\"'>", "a=&'\"ABC"}},
        {"references resolve before white space is folded",
         "<a t=\"1&#10;2\">&#32;x&#9;&#10;y&#13;</a>",
         {"", "[a]", "t=1 2", "a=x y"}},
        {"unknown, unterminated and invalid references stay",
         "<a>&nope; & &amp &#0; &#xD800; &#1114112; &#;</a>",
         {"", "[a]", "a=&nope; & &amp &#0; &#xD800; &#1114112; &#;"}},
        {"declared entities",
         "<!DOCTYPE r [\n <!-- c -->\n <!ENTITY co \"Acme &amp; Co\">\n <!ENTITY co \"second\">\n"
         " <!ENTITY % p \"x\">\n <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n <!ENTITY all 'by &co;'>\n]>\n"
         "<r n=\"&all;\">&co; &ext;</r>",
         {"", "[r]", "n=by Acme & Co", "r=Acme & Co &ext;"}},
        {"self reference stops",
         "<!DOCTYPE r [<!ENTITY e \"x&e;\">]><r>&e;</r>",
         {"", "[r]", "r=" + std::string(16, 'x') + "&e;"}},
    });
}

TEST(FlattenXmlResponse, NestedEntitiesStayBounded)
{
    std::string dtd = "<!DOCTYPE r [<!ENTITY e0 \"" + std::string(100, 'x') + "\">";
    for (int i = 1; i <= 12; ++i)
        dtd += "<!ENTITY e" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&e" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    const Lines lines = Flatten(dtd + "]><r>&e12;&e12;&e12;</r>");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[2].size(), size_t{1} << 20);
    EXPECT_LT(lines[2].size(), size_t{4} << 20);
    EXPECT_NE(lines[2].find("&e"), std::string::npos);
}

TEST(FlattenXmlResponse, CharacterSet)
{
    const std::string text = "<a t=\"\xC3\xA9\">\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 &#233;&#x4E2D;</a>";
    const Lines converted = {"", "[a]", "t=\xE9", "a=\x80 \xE9 \xBF \xBF \xE9\xBF"};
    ExpectCases({
        {"utf-8", Declaration + text, converted},
        {"UTF-8 in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text, converted},
        {"no encoding named", "<?xml version=\"1.0\"?>" + text, converted},
        {"no declaration: bytes kept",
         text,
         {"", "[a]", "t=\xC3\xA9", "a=\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xE9\xBF"}},
        {"another encoding: bytes kept",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9 &#8364;</a>",
         {"", "[a]", "a=\xE9 \x80"}},
        {"malformed UTF-8",
         Declaration + "<a>x\xC3y\xE2\x82z\xC0\xAF\xED\xA0\x80</a>",
         {"", "[a]", "a=x\xBFy\xBF\xBFz\xBF\xBF\xBF\xBF\xBF"}},
        {"names are not converted",
         Declaration + "<\xC3\xA9 \xC3\xB1=\"\xC3\xB1\"/>",
         {"", "[\xC3\xA9]", "\xC3\xB1=\xF1"}},
        {"white space before the declaration", "\n " + Declaration + "<a>\xC3\xA9</a>", {"", "[a]", "a=\xE9"}},
        {"a declaration after content is an instruction",
         "<a/>" + Declaration + "t<b>\xC3\xA9</b>",
         {"", "[a]", "xml=t", "", "[b]", "b=\xC3\xA9"}},
        {"byte order mark", "\xEF\xBB\xBF" + Declaration + "<a>\xC3\xA9</a>", {"", "[a]", "a=\xE9"}},
    });
}

TEST(FlattenXmlResponse, MalformedMarkupYieldsWhatWasFound)
{
    ExpectCases({
        {"unclosed tag", "<rsp stat=\"ok\"", {"", "[rsp]", "rsp.stat=ok"}},
        {"unclosed quote", "<a b=\"xyz", {"", "[a]", "b=xyz"}},
        {"unclosed elements", "<a><b>text", {"", "[a]", "", "[b]", "b=text"}},
        {"tag cut by another tag", "<a b=\"1\" <c>t", {"", "[a]", "b=1", "", "[c]", "c=t"}},
        {"unclosed comment", "<a>x<!-- never closed <b>", {"", "[a]", "a=x"}},
        {"unclosed CDATA", "<a>x<![CDATA[ <b>", {"", "[a]", "a=x"}},
        {"unclosed doctype", "<!DOCTYPE r [<!ENTITY e \"v\">", {}},
        {"stray end tag and junk", "</x>t<>< />&<<!x>", {"x=t<>< />&<<!x>"}},
        {"JSON", "{\"stat\":\"fail\",\"code\":201}", {"={\"stat\":\"fail\",\"code\":201}"}},
    });
}

// Random markup-heavy input: whatever comes out holds no line break, and flattening is repeatable.
TEST(FlattenXmlResponse, RandomInputNeverBreaksLines)
{
    const std::string alphabet = "<>/=?!-[]\"' \t\r\n&;#xabAB\xC3\xA9";
    const std::vector<std::string> pieces = {"<!--", "-->",   "<![CDATA[", "]]>", "<!DOCTYPE", "<!ENTITY",    "<?xml",
                                             "?>",   "&amp;", "&#x",       "</",  "/>",        "<rsp stat=\""};
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            if (random() % 4 == 0)
                text += pieces[random() % pieces.size()];
            else
                text += alphabet[random() % alphabet.size()];
        }
        const Lines lines = Flatten(text);
        for (const auto& line : lines)
            ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << "input: " << text;
        ASSERT_EQ(Flatten(text), lines) << "input: " << text;
    }
}

// Quadratic scanning would take minutes on these; linear takes milliseconds.
namespace {

// Every reply of a folder: the status its name announces ("-fail-", "-nonxml-", else "ok"),
// and one section per comment element.
void ExpectRepliesFlatten(const std::filesystem::path& folder, int leastFiles)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        ++files;
        const std::string reply = ReadReply(entry.path());
        const base::StringList lines = net::FlattenXmlResponse(reply);

        const std::string expected = name.find("-nonxml-") != std::string::npos ? ""
                                     : name.find("-fail-") != std::string::npos ? "fail"
                                                                                : "ok";
        EXPECT_EQ(lines.Values("rsp.stat"), expected) << name;

        size_t comments = 0;
        for (size_t at = reply.find("<comment id"); at != std::string::npos; at = reply.find("<comment id", at + 1))
            ++comments;
        EXPECT_EQ(std::count(lines.Lines.begin(), lines.Lines.end(), "[comment]"), static_cast<long>(comments)) << name;
    }
    EXPECT_GE(files, leastFiles);
}

base::StringList FlattenFile(const std::filesystem::path& file)
{
    return net::FlattenXmlResponse(ReadReply(file));
}

} // namespace

TEST(FlattenXmlResponse, RepliesOfEveryShape)
{
    ExpectRepliesFlatten(OwnReplies, 5);

    const base::StringList fail = FlattenFile(OwnReplies / "photos.getInfo-fail-1.xml");
    EXPECT_EQ(fail.Values("err.code"), "1");
    EXPECT_EQ(fail.Values("err.msg"), "Photo \"10000000009\" not found (invalid ID)");
    EXPECT_EQ(FlattenFile(OwnReplies / "photos.getInfo-nonxml-error.xml").Lines,
              (Lines{"", "[error]", "error=The service is resting"}));
    EXPECT_EQ(FlattenFile(OwnReplies / "photos.getInfo-10000000001.xml").Values("title"),
              "Caf\xE9 at dusk, 360\xB0 & more");
    const base::StringList comments = FlattenFile(OwnReplies / "photos.comments.getList-10000000001.xml");
    EXPECT_EQ(comments.Values("realname"), "Ana L\xF3pez");
    EXPECT_EQ(comments.Values("comment"), "Lovely light on the water!");
}

TEST(RecordedFlatten, RepliesOfTheRealService)
{
    if (!HaveRecordedReplies())
        GTEST_SKIP() << "recorded replies not found at " << RecordedReplies;
    ExpectRepliesFlatten(RecordedReplies, 40);

    const auto flatten = [](const char* file) { return FlattenFile(RecordedReplies / file); };
    const base::StringList fail = flatten("photos.getInfo-fail-1.xml");
    EXPECT_EQ(fail.Values("err.code"), "1");
    EXPECT_EQ(fail.Values("err.msg"), "Photo \"16062734376\" not found (invalid ID)");
    EXPECT_EQ(flatten("photos.getInfo-fail-201.xml").Values("err.code"), "201");
    EXPECT_EQ(flatten("photos.getInfo-nonxml-boom.xml").Lines, (Lines{"", "[error]", "error=BOOM!"}));
    EXPECT_EQ(flatten("photos.getInfo-4079570071.xml").Values("title"), "Ragondin gif anim\xE9 !");
    EXPECT_EQ(flatten("photos.getInfo-4960396261.xml").Values("title"), "Chandni Chowk Bazaar, 360\xB0");
}
