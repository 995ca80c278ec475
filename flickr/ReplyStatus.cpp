#include "flickr/ReplyStatus.h"

#include "net/XmlPullParser.h"

namespace flickr {

bool IsFailReply(std::string_view reply)
{
    net::XmlPullParser parser(reply);
    net::XmlPart part;
    while (parser.Next(part)) {
        if (part.Kind != net::XmlPartKind::StartTag && part.Kind != net::XmlPartKind::EmptyTag)
            continue;
        if (part.Name != "rsp")
            return false;
        for (const net::XmlAttribute& attribute : part.Attributes) {
            if (attribute.Name == "stat")
                return attribute.Value == "fail";
        }
        return false;
    }
    return false;
}

} // namespace flickr
