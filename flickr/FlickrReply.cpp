/*
 * Reads a service reply in one forward pass of a pull parser and keeps its status, payload and
 * error. The constructor first settles the encoding from the XML declaration, then takes the
 * status from rsp, then the first element inside it. Each stage returns early when its part is
 * missing, leaving the remaining members empty. The encoding found on the way also decides how the
 * text accessors convert values later.
 */
#include "flickr/FlickrReply.h"

#include <algorithm>

#include "base/CaseFold.h"
#include "net/Windows1252.h"

namespace flickr {

namespace {

// Only a declaration naming UTF-8, or naming no encoding, makes the reply UTF-8.
bool DeclaresUtf8(const net::XmlPart& declaration)
{
    for (const auto& attribute : declaration.Attributes)
        if (attribute.Name == "encoding")
            return base::EqualsIgnoringCase(attribute.Value, "utf-8");
    return true;
}

// rsp's and err's attribute names are matched without regard to case, as they always were.
std::string_view AttributeIgnoringCase(const std::vector<net::XmlAttribute>& attributes, std::string_view name)
{
    for (const net::XmlAttribute& attribute : attributes) {
        if (base::EqualsIgnoringCase(attribute.Name, name))
            return attribute.Value;
    }
    // A missing attribute and an empty one look the same to the caller.
    return {};
}

// Works from the end of the text without parsing, and accepts blanks before the closing bracket,
// as in "</rsp >".
bool LastMarkupIsRspEnd(std::string_view body)
{
    const auto dropTrailingBlanks = [&body] {
        while (!body.empty() && net::IsWhitespace(body.back()))
            body.remove_suffix(1);
    };
    dropTrailingBlanks();
    if (!body.ends_with('>'))
        return false;
    body.remove_suffix(1);
    dropTrailingBlanks();
    return body.ends_with("</rsp");
}

// Trimmed, with every run of white space made one blank.
std::string FoldBlanks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool pendingBlank = false;
    for (const char c : text) {
        if (net::IsWhitespace(c)) {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: " a \n b " becomes "a b".
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank)
            result += ' ';
        pendingBlank = false;
        result += c;
    }
    return result;
}

} // namespace

FlickrReply::FlickrReply(std::string_view body, Reading reading)
{
    body = body.substr(0, body.find('\0'));
    net::XmlPullParser parser(body);
    net::XmlPart part;
    bool found = false;
    // The declaration comes before the first element, so the parser knows the encoding before it
    // resolves references in rsp's attributes.
    while (!found && parser.Next(part)) {
        found = net::IsElement(part);
        if (part.Kind == net::XmlPartKind::XmlDeclaration) {
            m_utf8 = DeclaresUtf8(part);
            parser.SetReferenceEncoding(m_utf8 ? net::ReferenceEncoding::Utf8 : net::ReferenceEncoding::Windows1252);
        }
    }
    // The status stays empty here, so IsOk and IsFail are both false.
    if (!found || part.Name != "rsp")
        return;
    m_status = Shown(std::string(AttributeIgnoringCase(part.Attributes, "stat")));
    m_endsWithRspEnd = LastMarkupIsRspEnd(body);
    // An rsp without a start tag of its own, such as "<rsp stat="ok"/>", keeps its status but has
    // no payload.
    if (part.Kind != net::XmlPartKind::StartTag)
        return;
    found = false;
    while (!found && parser.Next(part)) {
        found = net::IsElement(part);
        // Stopping at rsp's end tag keeps an element after it from being taken for the payload.
        if (part.Kind == net::XmlPartKind::EndTag && part.Name == "rsp")
            return;
    }
    if (!found)
        return;
    if (reading == Reading::Tag) {
        m_payload = {std::move(part.Name), std::move(part.Attributes), {}, {}};
    } else {
        // The switch comes after the payload's tag has been parsed, so it affects only what the
        // parser reads from here on.
        if (reading == Reading::AsWritten) {
            parser.SetAttributeValues(net::AttributeValues::AsWritten);
            parser.SetTextValues(net::TextValues::AsWritten);
        }
        m_payload = net::ReadElement(parser, std::move(part));
    }
    if (m_payload.Name == "err") {
        m_errorCode = Shown(std::string(AttributeIgnoringCase(m_payload.Attributes, "code")));
        m_errorMessage = Shown(std::string(AttributeIgnoringCase(m_payload.Attributes, "msg")));
    }
}

std::string FlickrReply::AttributeText(const net::XmlElement& element, std::string_view name) const
{
    return Shown(std::string(element.Attribute(name)));
}

std::string FlickrReply::ElementText(const net::XmlElement& element) const
{
    // Runs are folded before the conversion, so a line end between two words leaves one blank.
    return Shown(FoldBlanks(element.Text));
}

std::string FlickrReply::Shown(std::string value) const
{
    // Replacing single bytes is sound in UTF-8 too, where bytes of multi-byte characters are all
    // above the ASCII range.
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return m_utf8 ? net::Utf8ToWindows1252(value) : value;
}

} // namespace flickr
