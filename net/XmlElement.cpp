#include "net/XmlElement.h"

#include <algorithm>

namespace net {

namespace {

// Deeper elements are left out: a hostile reply of nothing but start tags would otherwise make a
// tree whose copying and freeing, each recursive, exhaust the stack. The service nests a few.
constexpr size_t MaxDepth = 256;

} // namespace

const XmlElement* XmlElement::Child(std::string_view name) const
{
    const auto child = std::find_if(Children.begin(), Children.end(),
                                    [name](const XmlElement& element) { return element.Name == name; });
    return child == Children.end() ? nullptr : &*child;
}

std::string_view XmlElement::Attribute(std::string_view name) const
{
    for (const XmlAttribute& attribute : Attributes) {
        if (attribute.Name == name)
            return attribute.Value;
    }
    return {};
}

XmlElement ReadElement(XmlPullParser& parser, XmlPart start)
{
    XmlElement root{std::move(start.Name), std::move(start.Attributes), {}, {}};
    if (start.Kind != XmlPartKind::StartTag)
        return root;
    const bool asWritten = parser.GetTextValues() == TextValues::AsWritten;
    struct Open {
        XmlElement* Element;
        size_t ContentStart;
    };
    // The open elements, outermost first: a loop, not recursion.
    std::vector<Open> open{{&root, parser.Position()}};
    XmlPart part;
    for (size_t partStart = parser.Position(); !open.empty() && parser.Next(part); partStart = parser.Position()) {
        XmlElement& current = *open.back().Element;
        switch (part.Kind) {
        case XmlPartKind::StartTag:
        case XmlPartKind::EmptyTag: {
            if (open.size() >= MaxDepth)
                break;
            const bool opens = part.Kind == XmlPartKind::StartTag;
            XmlElement& child =
                current.Children.emplace_back(XmlElement{std::move(part.Name), std::move(part.Attributes), {}, {}});
            // Only the newest child is ever open, so growing Children moves none that is.
            if (opens)
                open.push_back({&child, parser.Position()});
            break;
        }
        case XmlPartKind::EndTag: {
            const auto closed = std::find_if(open.rbegin(), open.rend(), [&part](const Open& element) {
                return element.Element->Name == part.Name;
            });
            if (closed == open.rend())
                break;
            if (asWritten) {
                // A title the service sent with raw markup in it reaches the page, escaped, as sent.
                for (auto element = open.rbegin(); element != std::next(closed); ++element)
                    element->Element->Text =
                        parser.Document().substr(element->ContentStart, partStart - element->ContentStart);
            }
            open.erase(std::prev(closed.base()), open.end());
            break;
        }
        case XmlPartKind::Text: current.Text += part.Content; break;
        default: break;
        }
    }
    return root;
}

} // namespace net
