#include "flickr/GroupReplies.h"

#include "base/IntConvert.h"
#include "base/Translation.h"
#include "flickr/FlickrErrors.h"
#include "flickr/ReplyStatus.h"
#include "net/FlattenXmlResponse.h"
#include "net/XmlPullParser.h"

namespace flickr {

namespace {

std::string AttributeOf(const net::XmlPart& part, std::string_view name)
{
    for (const net::XmlAttribute& attribute : part.Attributes)
        if (attribute.Name == name)
            return attribute.Value;
    return {};
}

bool IsElement(const net::XmlPart& part)
{
    return part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag;
}

int NumberOr(const std::string& text, int fallback)
{
    return base::TryStrToInt(text).value_or(fallback);
}

// Whether the reply's first element is rsp with stat "ok" and the reply ends with rsp's end tag,
// whatever lies between (an add's success holds nothing, a photo in no pool has no context).
bool IsWholeOk(std::string_view reply)
{
    net::XmlPullParser parser(reply);
    net::XmlPart part;
    while (parser.Next(part) && !IsElement(part)) {
    }
    if (!IsElement(part) || part.Name != "rsp" || AttributeOf(part, "stat") != "ok")
        return false;
    while (!reply.empty() && net::IsWhitespace(reply.back()))
        reply.remove_suffix(1);
    return reply.ends_with("</rsp>");
}

// Returns for a whole "ok" reply (with element first inside, when one is named); the service's
// failure raises FlickrError with its code, anything else FlickrBadResponseError.
void RequireWholeOk(std::string_view reply, std::string_view element = {})
{
    if (IsFailReply(reply)) {
        const base::StringList failure = net::FlattenXmlResponse(std::string(reply));
        throw FlickrError(failure.Values("err.msg"), NumberOr(failure.Values("err.code"), 0));
    }
    if (element.empty() ? !IsWholeOk(reply) : !IsWholeOkReply(reply, element))
        throw FlickrBadResponseError(base::_("The reply could not be read"));
}

net::XmlPullParser ParserOf(std::string_view reply)
{
    net::XmlPullParser parser(reply);
    parser.SetReferenceEncoding(net::ReferenceEncoding::Utf8);
    return parser;
}

} // namespace

std::vector<FlickrGroup> ReadUserGroups(std::string_view reply)
{
    RequireWholeOk(reply, "groups");
    std::vector<FlickrGroup> groups;
    net::XmlPullParser parser = ParserOf(reply);
    for (net::XmlPart part; parser.Next(part);)
        if (IsElement(part) && part.Name == "group")
            groups.push_back({AttributeOf(part, "nsid"), AttributeOf(part, "name")});
    return groups;
}

GroupInformation ReadGroupInformation(std::string_view reply)
{
    RequireWholeOk(reply, "group");
    GroupInformation information;
    net::XmlPullParser parser = ParserOf(reply);
    bool inName = false;
    for (net::XmlPart part; parser.Next(part);) {
        if (IsElement(part) && part.Name == "group") {
            information.Moderated = AttributeOf(part, "ispoolmoderated") == "1";
        } else if (IsElement(part) && part.Name == "throttle") {
            information.Throttle.Mode = AttributeOf(part, "mode");
            information.Throttle.Count = NumberOr(AttributeOf(part, "count"), 0);
            const std::string remaining = AttributeOf(part, "remaining");
            if (!remaining.empty())
                information.Throttle.Remaining = NumberOr(remaining, 0);
        } else if (part.Kind == net::XmlPartKind::StartTag && part.Name == "name") {
            inName = true;
        } else if (inName && part.Kind == net::XmlPartKind::Text) {
            information.Name += part.Content;
        } else if (part.Kind == net::XmlPartKind::EndTag && part.Name == "name") {
            inName = false;
        }
    }
    return information;
}

PoolPage ReadPoolPage(std::string_view reply)
{
    RequireWholeOk(reply, "photos");
    PoolPage page;
    net::XmlPullParser parser = ParserOf(reply);
    for (net::XmlPart part; parser.Next(part);) {
        if (IsElement(part) && part.Name == "photos")
            page.Pages = NumberOr(AttributeOf(part, "pages"), 0);
        else if (IsElement(part) && part.Name == "photo")
            page.PhotoIds.push_back(AttributeOf(part, "id"));
    }
    return page;
}

std::vector<std::string> ReadContextPools(std::string_view reply)
{
    RequireWholeOk(reply);
    std::vector<std::string> pools;
    net::XmlPullParser parser = ParserOf(reply);
    for (net::XmlPart part; parser.Next(part);)
        if (IsElement(part) && part.Name == "pool")
            pools.push_back(AttributeOf(part, "id"));
    return pools;
}

AddOutcome ReadAddReply(std::string_view reply)
{
    if (IsFailReply(reply)) {
        const base::StringList failure = net::FlattenXmlResponse(std::string(reply));
        switch (NumberOr(failure.Values("err.code"), 0)) {
        case 3: return AddOutcome::AlreadyInPool;
        case 4: return AddOutcome::MaxPools;
        case 5: return AddOutcome::LimitReached;
        case 6: return AddOutcome::Pending;
        case 7: return AddOutcome::AlreadyPending;
        case 8: return AddOutcome::NotAllowed;
        case 10: return AddOutcome::PoolFull;
        case 11: return AddOutcome::PoolDisabled;
        default: return AddOutcome::Refused;
        }
    }
    if (!IsWholeOk(reply))
        throw FlickrBadResponseError(base::_("The reply could not be read"));
    return AddOutcome::Added;
}

bool PutsPhotoInPool(AddOutcome outcome)
{
    return outcome == AddOutcome::Added || outcome == AddOutcome::Pending || outcome == AddOutcome::AlreadyPending ||
           outcome == AddOutcome::AlreadyInPool;
}

} // namespace flickr
