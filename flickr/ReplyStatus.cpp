#include "flickr/ReplyStatus.h"

#include <optional>

#include "base/Translation.h"
#include "flickr/FlickrErrors.h"
#include "net/XmlPullParser.h"

namespace flickr {

namespace {

// The next start or empty tag.
bool NextElement(net::XmlPullParser& parser, net::XmlPart& part)
{
    while (parser.Next(part)) {
        if (part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag)
            return true;
    }
    return false;
}

// The stat attribute of the document's first element; nothing when that is no rsp with one.
std::optional<std::string> RspStatus(net::XmlPullParser& parser)
{
    net::XmlPart part;
    if (!NextElement(parser, part) || part.Name != "rsp")
        return std::nullopt;
    for (net::XmlAttribute& attribute : part.Attributes) {
        if (attribute.Name == "stat")
            return std::move(attribute.Value);
    }
    return std::nullopt;
}

// Whether the document's last markup, blanks aside, is rsp's end tag.
bool EndsWithRspEnd(std::string_view reply)
{
    const auto dropTrailingBlanks = [&reply] {
        while (!reply.empty() && net::IsWhitespace(reply.back()))
            reply.remove_suffix(1);
    };
    dropTrailingBlanks();
    if (!reply.ends_with('>'))
        return false;
    reply.remove_suffix(1);
    dropTrailingBlanks();
    return reply.ends_with("</rsp");
}

} // namespace

bool IsFailReply(std::string_view reply)
{
    net::XmlPullParser parser(reply);
    return RspStatus(parser) == "fail";
}

bool IsWholeOkReply(std::string_view reply, std::string_view element)
{
    net::XmlPullParser parser(reply);
    if (RspStatus(parser) != "ok")
        return false;
    net::XmlPart part;
    return NextElement(parser, part) && part.Name == element && EndsWithRspEnd(reply);
}

std::string ReadableReply(std::string reply, std::string_view element)
{
    if (!IsFailReply(reply) && !IsWholeOkReply(reply, element))
        throw FlickrBadResponseError(base::_("The reply could not be read"));
    return reply;
}

} // namespace flickr
