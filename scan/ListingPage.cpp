#include "scan/ListingPage.h"

#include "net/XmlPullParser.h"
#include "scan/WholeNumber.h"

namespace scan {

namespace {

bool IsElement(const net::XmlPart& part)
{
    return part.Kind == net::XmlPartKind::StartTag || part.Kind == net::XmlPartKind::EmptyTag;
}

std::string_view AttributeOf(const net::XmlPart& part, std::string_view name)
{
    for (const net::XmlAttribute& attribute : part.Attributes) {
        if (attribute.Name == name)
            return attribute.Value;
    }
    return {};
}

std::optional<ListedPhoto> ReadPhoto(const net::XmlPart& part, const std::string& pageRoot)
{
    ListedPhoto photo;
    photo.Id = AttributeOf(part, "id");
    if (!WholeNumber<uint64_t>(photo.Id))
        return std::nullopt;
    photo.Owner = AttributeOf(part, "owner");
    std::string_view pathAlias = AttributeOf(part, "pathalias");
    if (pathAlias.empty())
        pathAlias = AttributeOf(part, "owner");
    photo.Details = {std::string(AttributeOf(part, "title")), pageRoot + std::string(pathAlias) + "/" + photo.Id + "/",
                     std::string(AttributeOf(part, "url_sq"))};
    photo.UploadTime = WholeNumber<int64_t>(AttributeOf(part, "dateupload")).value_or(0);
    photo.LastUpdate = WholeNumber<int64_t>(AttributeOf(part, "lastupdate")).value_or(0);
    return photo;
}

} // namespace

std::optional<ListingPage> ReadListingPage(std::string_view reply, const std::string& pageRoot, size_t maxPhotos)
{
    net::XmlPullParser parser(reply);
    // The report copies titles byte for byte, as the service wrote them.
    parser.SetAttributeValues(net::AttributeValues::AsWritten);
    net::XmlPart part;
    while (parser.Next(part) && !IsElement(part)) {
    }
    if (part.Kind != net::XmlPartKind::StartTag || part.Name != "rsp" || AttributeOf(part, "stat") != "ok")
        return std::nullopt;

    std::optional<ListingPage> page;
    bool inPhotos = false;
    while (parser.Next(part)) {
        if (part.Kind == net::XmlPartKind::EndTag) {
            if (part.Name == "rsp")
                return page;
            inPhotos = inPhotos && part.Name != "photos";
        } else if (IsElement(part) && !page && part.Name == "photos") {
            const auto total = WholeNumber<int32_t>(AttributeOf(part, "total"));
            if (!total)
                return std::nullopt;
            page.emplace().Total = *total;
            inPhotos = part.Kind == net::XmlPartKind::StartTag;
        } else if (IsElement(part) && inPhotos && part.Name == "photo") {
            auto photo = ReadPhoto(part, pageRoot);
            if (!photo)
                return std::nullopt;
            // A page longer than asked for is cut, however long it is.
            if (page->Photos.size() < maxPhotos)
                page->Photos.push_back(std::move(*photo));
        }
    }
    // The reply ends before its rsp element does: cut off.
    return std::nullopt;
}

} // namespace scan
