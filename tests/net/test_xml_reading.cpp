// The forgiving parser as the reply reader sees it: elements read whole, references, and
// markup that is cut or malformed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "net/XmlElement.h"

namespace {

// The document's first element read whole; an element without a name when it has none.
net::XmlElement FirstElement(std::string_view document, net::TextValues text = net::TextValues::Resolved,
                             net::AttributeValues attributes = net::AttributeValues::Resolved)
{
    net::XmlPullParser parser(document);
    parser.SetTextValues(text);
    parser.SetAttributeValues(attributes);
    net::XmlPart part;
    bool found = false;
    while (!found && parser.Next(part))
        found = net::IsElement(part);
    if (!found)
        return {};
    return net::ReadElement(parser, std::move(part));
}

// An element as one line: name, attributes, text and children, nested in brackets.
std::string Shape(const net::XmlElement& element)
{
    std::string shape = element.Name;
    for (const net::XmlAttribute& attribute : element.Attributes)
        shape += " " + attribute.Name + "=" + attribute.Value;
    if (!element.Text.empty())
        shape += " '" + element.Text + "'";
    for (const net::XmlElement& child : element.Children)
        shape += " [" + Shape(child) + "]";
    return shape;
}

} // namespace

TEST(XmlReading, ElementsReadWhole)
{
    const struct {
        const char* Name;
        std::string Document, Shape;
    } cases[] = {
        {"nested, in order", "<a x=\"1\"><b>one</b><c/><b>two</b></a>", "a x=1 [b 'one'] [c] [b 'two']"},
        {"own text joined, white space kept", "<a>\n one<b>in</b> two\n</a>", "a '\n one two\n' [b 'in']"},
        {"an empty element", "<a/><b/>", "a"},
        {"text before the first tag", "oops<rsp stat=\"ok\"/>", "rsp stat=ok"},
        {"an end tag closes what was opened inside it", "<a><b><c>x</a><d/>", "a [b [c 'x']]"},
        {"a stray end tag is passed over", "<a></x>t<b/></a>", "a 't' [b]"},
        {"unclosed elements end with the document", "<a><b>text", "a [b 'text']"},
        {"a tag cut by another tag", "<a b=\"1\" <c>t", "a b=1 [c 't']"},
        {"unclosed tag", "<rsp stat=\"ok\"", "rsp stat=ok"},
        {"unclosed quote", "<a b=\"xyz", "a b=xyz"},
        {"unclosed comment", "<a>x<!-- never closed <b>", "a 'x'"},
        {"CDATA and comments are no text", "<a>x<![CDATA[hidden]]>y<!-- note -->z</a>", "a 'xyz'"},
        {"a lone < is text", "<a>1 < 2</a>", "a '1 < 2'"},
        {"single quotes, unquoted and bare attributes", "<a s='q\"x' u=1 bare>t</a>", "a s=q\"x u=1 bare= 't'"},
        {"duplicates kept in order", "<a b=\"1\" B=\"2\" b=\"3\"/>", "a b=1 B=2 b=3"},
        {"read up to the first NUL", std::string("<a>one\0<b>two</b></a>", 22), "a 'one'"},
        {"unclosed doctype", "<!DOCTYPE r [<!ENTITY e \"v\">", ""},
        {"stray end tag and junk", "</x>t<>< />&<<!x>", ""},
        {"JSON", "{\"stat\":\"fail\",\"code\":201}", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shape(FirstElement(c.Document)), c.Shape) << c.Name;

    // A hostile nesting is cut, so that copying and freeing the tree cannot exhaust the stack.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    const net::XmlElement element = FirstElement(deep + "x");
    int depth = 1;
    for (const net::XmlElement* at = &element; !at->Children.empty(); at = &at->Children.front())
        ++depth;
    EXPECT_EQ(depth, 256);
    const net::XmlElement copy = element;
    EXPECT_EQ(copy.Children.size(), 1u);
}

TEST(XmlReading, ReferencesResolvedOrAsWritten)
{
    const struct {
        const char* Name;
        std::string Document, Resolved, Written;
    } cases[] = {
        {"predefined and numeric", "<a v=\"&lt;&#34;&#x27;&gt;\">&amp;&apos;&quot;&#65;&#x42;&#X43;</a>",
         "a v=<\"'> '&'\"ABC'", "a v=&lt;&#34;&#x27;&gt; '&amp;&apos;&quot;&#65;&#x42;&#X43;'"},
        {"white space references", "<a t=\"1&#10;2\">&#32;x&#9;</a>", "a t=1\n2 ' x\t'", "a t=1&#10;2 '&#32;x&#9;'"},
        {"unknown, unterminated and invalid references stay", "<a>&nope; & &amp &#0; &#xD800; &#1114112; &#;</a>",
         "a '&nope; & &amp &#0; &#xD800; &#1114112; &#;'", "a '&nope; & &amp &#0; &#xD800; &#1114112; &#;'"},
        {"declared entities, the first declaration binding, external ones never fetched",
         "<!DOCTYPE r [\n <!-- c -->\n <!ENTITY co \"Acme &amp; Co\">\n <!ENTITY co \"second\">\n"
         " <!ENTITY % p \"x\">\n <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n <!ENTITY all 'by &co;'>\n]>\n"
         "<r n=\"&all;\">&co; &ext;</r>",
         "r n=by Acme & Co 'Acme & Co &ext;'", "r n=&all; '&co; &ext;'"},
        {"a self reference stops", "<!DOCTYPE r [<!ENTITY e \"x&e;\">]><r>&e;</r>",
         "r '" + std::string(16, 'x') + "&e;'", "r '&e;'"},
        {"bytes kept", "<a t=\"\xC3\xA9\">\xE2\x82\xAC &#233;</a>", "a t=\xC3\xA9 '\xE2\x82\xAC \xE9'",
         "a t=\xC3\xA9 '\xE2\x82\xAC &#233;'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shape(FirstElement(c.Document)), c.Resolved) << c.Name;
        EXPECT_EQ(Shape(FirstElement(c.Document, net::TextValues::AsWritten, net::AttributeValues::AsWritten)),
                  c.Written)
            << c.Name;
    }
    // Each may be asked for alone.
    EXPECT_EQ(Shape(FirstElement("<a v=\"&amp;\">&amp;</a>", net::TextValues::AsWritten)), "a v=& '&amp;'");

    // As written, a closed element's text is all between its tags, markup included; one whose
    // end never comes keeps its own text parts.
    const struct {
        std::string Document, Shape;
    } written[] = {
        {"<t>a <img src=x>&lt;b&gt;</t>", "t 'a <img src=x>&lt;b&gt;' [img src=x '&lt;b&gt;']"},
        {"<t><b>x</t>", "t '<b>x' [b 'x']"},
        {"<t>a<b>c", "t 'a' [b 'c']"},
    };
    for (const auto& c : written)
        EXPECT_EQ(Shape(FirstElement(c.Document, net::TextValues::AsWritten)), c.Shape) << c.Document;
}

// A text copied as written, shown as plain text.
TEST(XmlReading, ResolvedTextOfTextAsWritten)
{
    const struct {
        std::string Written, Resolved;
    } cases[] = {
        {"Salt &amp; pepper", "Salt & pepper"},
        {"caf&#233; &lt;3", "caf\xC3\xA9 <3"},
        {"a <b>bold</b> word", "a bold word"},
        {"&nope; & </t> tail", "&nope; &  tail"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::ResolvedText(c.Written), c.Resolved) << c.Written;
}

// Random markup-heavy input: reading ends, and reads the same twice.
TEST(XmlReading, RandomInputReadsTheSameTwice)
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
        ASSERT_EQ(Shape(FirstElement(text)), Shape(FirstElement(text))) << "input: " << text;
    }
}
