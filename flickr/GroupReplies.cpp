#include "flickr/GroupReplies.h"

#include "base/IntConvert.h"
#include "base/Translation.h"
#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"

namespace flickr {

namespace {

int NumberOr(std::string_view text, int fallback)
{
    return base::TryStrToInt(std::string(text)).value_or(fallback);
}

// The reply, read, when it is whole and "ok" with element first inside (any payload, or none,
// when no element is named: an add's success holds nothing, a photo in no pool has no context);
// the service's failure raises FlickrError with its code, anything else FlickrBadResponseError.
FlickrReply WholeOk(std::string_view body, std::string_view element = {})
{
    FlickrReply reply(body, FlickrReply::Reading::Resolved);
    if (reply.IsFail())
        throw FlickrError(reply.ErrorMessage(), NumberOr(reply.ErrorCode(), 0));
    if (element.empty() ? !(reply.IsOk() && reply.EndsWithRspEnd()) : !reply.IsWholeOk(element))
        throw FlickrBadResponseError(base::_("The reply could not be read"));
    return reply;
}

} // namespace

std::vector<FlickrGroup> ReadUserGroups(std::string_view body)
{
    const FlickrReply reply = WholeOk(body, "groups");
    std::vector<FlickrGroup> groups;
    for (const net::XmlElement& group : reply.Payload().Children)
        if (group.Name == "group")
            groups.push_back({std::string(group.Attribute("nsid")), std::string(group.Attribute("name"))});
    return groups;
}

GroupInformation ReadGroupInformation(std::string_view body)
{
    const FlickrReply reply = WholeOk(body, "group");
    const net::XmlElement& group = reply.Payload();
    GroupInformation information;
    information.Moderated = group.Attribute("ispoolmoderated") == "1";
    if (const net::XmlElement* name = group.Child("name"))
        information.Name = name->Text;
    if (const net::XmlElement* throttle = group.Child("throttle")) {
        information.Throttle.Mode = throttle->Attribute("mode");
        information.Throttle.Count = NumberOr(throttle->Attribute("count"), 0);
        if (const std::string_view remaining = throttle->Attribute("remaining"); !remaining.empty())
            information.Throttle.Remaining = NumberOr(remaining, 0);
    }
    return information;
}

PoolPage ReadPoolPage(std::string_view body)
{
    const FlickrReply reply = WholeOk(body, "photos");
    PoolPage page;
    page.Pages = NumberOr(reply.Payload().Attribute("pages"), 0);
    for (const net::XmlElement& photo : reply.Payload().Children)
        if (photo.Name == "photo")
            page.PhotoIds.emplace_back(photo.Attribute("id"));
    return page;
}

std::vector<std::string> ReadContextPools(std::string_view body)
{
    WholeOk(body);
    // Sets and pools stand side by side inside rsp, so they are read from the whole reply.
    std::vector<std::string> pools;
    net::XmlPullParser parser(body.substr(0, body.find('\0')));
    parser.SetReferenceEncoding(net::ReferenceEncoding::Utf8);
    for (net::XmlPart part; parser.Next(part);)
        if (net::IsElement(part) && part.Name == "pool")
            for (const net::XmlAttribute& attribute : part.Attributes)
                if (attribute.Name == "id") {
                    pools.push_back(attribute.Value);
                    break;
                }
    return pools;
}

AddOutcome ReadAddReply(std::string_view body)
{
    const FlickrReply reply(body);
    if (reply.IsFail()) {
        switch (NumberOr(reply.ErrorCode(), 0)) {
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
    if (!reply.IsOk() || !reply.EndsWithRspEnd())
        throw FlickrBadResponseError(base::_("The reply could not be read"));
    return AddOutcome::Added;
}

} // namespace flickr
