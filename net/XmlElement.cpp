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
    // The open elements, outermost first: a loop, not recursion.
    std::vector<XmlElement*> open{&root};
    XmlPart part;
    while (!open.empty() && parser.Next(part)) {
        XmlElement& current = *open.back();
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
                open.push_back(&child);
            break;
        }
        case XmlPartKind::EndTag: {
            const auto closed = std::find_if(open.rbegin(), open.rend(),
                                             [&part](const XmlElement* element) { return element->Name == part.Name; });
            if (closed != open.rend())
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
