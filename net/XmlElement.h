#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "net/XmlPullParser.h"

namespace net {

// An element read whole: its attributes, its own text and its child elements, in document order.
struct XmlElement {
    std::string Name;
    std::vector<XmlAttribute> Attributes;
    // Its own text parts joined, the text of its children being theirs; but with text as
    // written, once its end tag is read, all that stands between its tags, markup included.
    std::string Text;
    std::vector<XmlElement> Children;

    // The first child of that name; null when there is none.
    const XmlElement* Child(std::string_view name) const;
    // The value of the first attribute of that name; empty when there is none.
    std::string_view Attribute(std::string_view name) const;
};

// The element whose start or empty tag the parser has just given as start, read up to its end
// tag or the end of the document. An end tag closes the nearest open element of its name and
// those opened inside it; one that matches no open element is passed over. Elements nested more
// than 256 deep are left out. Values come as the parser is set to give them.
XmlElement ReadElement(XmlPullParser& parser, XmlPart start);

} // namespace net
