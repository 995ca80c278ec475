#include "net/FlattenXmlResponse.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "base/CaseFold.h"
#include "net/Windows1252.h"
#include "net/XmlPullParser.h"

namespace net {

namespace {

// Trimmed, with every run of white space made one blank.
std::string NormaliseText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    bool pendingBlank = false;
    for (const char c : text) {
        if (IsWhitespace(c)) {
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

std::string NormaliseAttribute(std::string value)
{
    std::replace_if(
        value.begin(), value.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return value;
}

// Only a declaration naming UTF-8, or naming no encoding, makes the reply UTF-8.
bool DeclaresUtf8(const XmlPart& declaration)
{
    for (const auto& attribute : declaration.Attributes)
        if (attribute.Name == "encoding")
            return base::EqualsIgnoringCase(attribute.Value, "utf-8");
    return true;
}

// Attribute indexes by name in unsigned byte order; of equal names the later one first.
std::vector<size_t> AttributeOrder(const std::vector<XmlAttribute>& attributes)
{
    std::vector<size_t> order(attributes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byName = attributes[a].Name.compare(attributes[b].Name);
        return byName != 0 ? byName < 0 : a > b;
    });
    return order;
}

} // namespace

base::StringList FlattenXmlResponse(std::string_view text)
{
    base::StringList lines;
    XmlPullParser parser(text);
    bool utf8 = false;
    const auto convert = [&](std::string value) { return utf8 ? Utf8ToWindows1252(value) : value; };
    std::string label;
    XmlPart part;
    while (parser.Next(part)) {
        switch (part.Kind) {
        case XmlPartKind::XmlDeclaration:
            utf8 = DeclaresUtf8(part);
            parser.SetReferenceEncoding(utf8 ? ReferenceEncoding::Utf8 : ReferenceEncoding::Windows1252);
            label.clear();
            break;
        case XmlPartKind::DocType: label.clear(); break;
        case XmlPartKind::StartTag:
        case XmlPartKind::EmptyTag: {
            label = part.Name;
            lines.Add("");
            lines.Add("[" + part.Name + "]");
            const bool qualified = part.Name == "rsp" || part.Name == "err";
            for (const size_t index : AttributeOrder(part.Attributes)) {
                const XmlAttribute& attribute = part.Attributes[index];
                std::string line = qualified ? part.Name + "." + attribute.Name : attribute.Name;
                line += '=';
                line += convert(NormaliseAttribute(attribute.Value));
                lines.Add(std::move(line));
            }
            break;
        }
        case XmlPartKind::EndTag:
        case XmlPartKind::ProcessingInstruction: label = part.Name; break;
        case XmlPartKind::Text: {
            const std::string normalised = NormaliseText(part.Content);
            if (!normalised.empty())
                lines.Add(label + "=" + convert(normalised));
            break;
        }
        case XmlPartKind::Comment:
        case XmlPartKind::CData: break;
        }
    }
    return lines;
}

} // namespace net
