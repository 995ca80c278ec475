/*
 * Gathers what a report row needs to know of a photo from parsed replies of the service.
 * PayloadNamed picks the expected payload or an empty element, so the readers below it need no
 * separate path for a failed call. FetchPhotoInformation reads title, addresses, last change and
 * owner from the information reply, and turns to the sizes reply for the picture when the server
 * is "0".
 */
#include "scan/PhotoInformation.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "flickr/FlickrReply.h"
#include "flickr/PhotosApi.h"
#include "flickr/ReplyStatus.h"
#include "scan/RetriedCall.h"
#include "scan/WholeNumber.h"

namespace scan {

namespace {

bool IsPlainName(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

constexpr const char* NoPictureServer = "0";

// The service's documented form; a value of another shape could make it point elsewhere.
std::string SquarePictureAddress(const net::XmlElement& photo, const std::string& pictureRoot)
{
    const std::string_view id = photo.Attribute("id");
    const std::string_view secret = photo.Attribute("secret");
    const std::string_view server = photo.Attribute("server");
    // All three parts must be present and plain; an empty one fails IsPlainName, so no half-built
    // address comes out.
    if (!IsPlainName(id) || !IsPlainName(secret) || !IsPlainName(server) || server == NoPictureServer)
        return {};
    return pictureRoot + std::string(server) + "/" + std::string(id) + "_" + std::string(secret) + "_s.jpg";
}

std::string PhotoPageAddress(const net::XmlElement& photo)
{
    if (const net::XmlElement* urls = photo.Child("urls")) {
        // The first url of type "photopage" wins; urls of other types may stand before it.
        for (const net::XmlElement& url : urls->Children) {
            if (url.Name == "url" && url.Attribute("type") == "photopage")
                return url.Text;
        }
    }
    return {};
}

// The value of the photo's child's attribute; empty when either is missing.
std::string_view ChildAttribute(const net::XmlElement& photo, std::string_view child, std::string_view name)
{
    // The result is a view, so a caller that keeps the value past the reply's life must copy it.
    const net::XmlElement* element = photo.Child(child);
    return element ? element->Attribute(name) : std::string_view();
}

const net::XmlElement& PayloadNamed(const flickr::FlickrReply& reply, std::string_view name)
{
    // Static because a reference to it is returned. It has no name, attributes or children, so
    // lookups in it find nothing.
    static const net::XmlElement none;
    return reply.Payload().Name == name ? reply.Payload() : none;
}

} // namespace

awards::PhotoDetails ReadPhotoInfo(const flickr::FlickrReply& reply, const std::string& pictureRoot)
{
    const net::XmlElement& photo = PayloadNamed(reply, "photo");
    const net::XmlElement* title = photo.Child("title");
    // The order follows the fields of awards::PhotoDetails.
    return {title ? title->Text : "", PhotoPageAddress(photo), SquarePictureAddress(photo, pictureRoot)};
}

std::string ReadThumbnailAddress(const flickr::FlickrReply& reply)
{
    std::vector<const net::XmlElement*> sizes;
    for (const net::XmlElement& size : PayloadNamed(reply, "sizes").Children) {
        // Other elements are left out so that the front of the list is the first real size entry.
        if (size.Name == "size")
            sizes.push_back(&size);
    }
    const auto thumbnail = std::find_if(sizes.begin(), sizes.end(), [](const net::XmlElement* size) {
        return size->Attribute("label") == "Thumbnail";
    });
    // With "Thumbnail" in front, no entry stands before it, and the result is empty just as
    // without one.
    if (thumbnail == sizes.end() || thumbnail == sizes.begin())
        return {};
    // The first entry's address is returned, not the thumbnail's: for Square, Thumbnail, Medium it
    // is that of Square.
    return std::string(sizes.front()->Attribute("source"));
}

PhotoInformation FetchPhotoInformation(flickr::PhotosApi& photos, const std::string& photoId,
                                       const std::string& pictureRoot)
{
    // The reply needs a name of its own because photo below refers into it. After a call that
    // failed for good it is made from an empty text.
    const flickr::FlickrReply info(RetriedCall([&] {
                                       return flickr::ReadableReply(photos.GetInfo(photoId), "photo");
                                   }).value_or(""),
                                   flickr::FlickrReply::Reading::AsWritten);
    const net::XmlElement& photo = PayloadNamed(info, "photo");
    PhotoInformation information{ReadPhotoInfo(info, pictureRoot),
                                 WholeNumber<int64_t>(ChildAttribute(photo, "dates", "lastupdate")).value_or(0),
                                 std::string(ChildAttribute(photo, "owner", "nsid"))};
    // SquarePictureAddress has left the address empty for this server. A missing server is not "0"
    // and causes no second request. The sizes reply may be a temporary, since ReadThumbnailAddress
    // returns a string of its own.
    if (photo.Attribute("server") == NoPictureServer)
        information.Details.PictureAddress = ReadThumbnailAddress(flickr::FlickrReply(
            RetriedCall([&] { return flickr::ReadableReply(photos.GetSizes(photoId), "sizes"); }).value_or(""),
            flickr::FlickrReply::Reading::AsWritten));
    return information;
}

} // namespace scan
