/*
 * Turns a search reply into a page of listed photos and fetches such a page with retries.
 * FetchListingPage runs the request inside RetriedCall, parses each body with ReadListingPage, and
 * sorts the outcome into a page, a failure the service reported, or neither.
 */
#include "scan/ListingPage.h"

#include <algorithm>

#include "flickr/FlickrErrors.h"
#include "flickr/FlickrReply.h"
#include "net/Windows1252.h"
#include "scan/RetriedCall.h"
#include "scan/WholeNumber.h"

namespace scan {

namespace {

// The message goes into the one line of the status bar.
constexpr size_t MaxMessageBytes = 200;

std::optional<ListedPhoto> ReadPhoto(const net::XmlElement& element, const std::string& pageRoot)
{
    ListedPhoto photo;
    photo.Id = element.Attribute("id");
    // The number serves only as a test; the id is kept as text.
    if (!WholeNumber<uint64_t>(photo.Id))
        return std::nullopt;
    photo.Owner = element.Attribute("owner");
    std::string_view pathAlias = element.Attribute("pathalias");
    // An owner without a path alias is addressed by user id.
    if (pathAlias.empty())
        pathAlias = element.Attribute("owner");
    photo.Details = {std::string(element.Attribute("title")), pageRoot + std::string(pathAlias) + "/" + photo.Id + "/",
                     std::string(element.Attribute("url_sq"))};
    photo.UploadTime = WholeNumber<int64_t>(element.Attribute("dateupload")).value_or(0);
    photo.LastUpdate = WholeNumber<int64_t>(element.Attribute("lastupdate")).value_or(0);
    return photo;
}

} // namespace

std::optional<ListingPage> ReadListingPage(const flickr::FlickrReply& reply, const std::string& pageRoot,
                                           size_t maxPhotos)
{
    const net::XmlElement& photos = reply.Payload();
    // The check of the reply's end keeps a listing that was cut off from passing as a short page.
    if (!reply.IsOk() || photos.Name != "photos" || !reply.EndsWithRspEnd())
        return std::nullopt;
    const auto total = WholeNumber<int32_t>(photos.Attribute("total"));
    if (!total)
        return std::nullopt;
    ListingPage page{*total, {}};
    for (const net::XmlElement& element : photos.Children) {
        if (element.Name != "photo")
            continue;
        auto photo = ReadPhoto(element, pageRoot);
        // One unreadable photo rejects the whole page, even one past maxPhotos, because each is
        // read before the size check.
        if (!photo)
            return std::nullopt;
        // A page longer than asked for is cut, however long it is.
        if (page.Photos.size() < maxPhotos)
            page.Photos.push_back(std::move(*photo));
    }
    return page;
}

FetchedListingPage FetchListingPage(const std::function<std::string()>& ask, const std::string& pageRoot,
                                    size_t maxPhotos, const char* unreadable)
{
    FetchedListingPage fetched;
    std::string message;
    const auto reply = RetriedCall([&] {
        std::string body = ask();
        const flickr::FlickrReply read(body, flickr::FlickrReply::Reading::AsWritten);
        fetched.Page = ReadListingPage(read, pageRoot, maxPhotos);
        // Throwing marks the attempt as failed. A failure reported by the service does not throw
        // here; its message is taken instead.
        if (!fetched.Page && !read.IsFail())
            throw flickr::FlickrBadResponseError(unreadable);
        message = read.ErrorMessage();
        return body;
    });
    if (!reply)
        return {};
    if (!fetched.Page) {
        // Without a line break find_first_of gives npos, which min turns into the full length, so
        // resize never grows the text. "Not found\r\nx" is cut to 9 bytes.
        message.resize(std::min(message.find_first_of("\r\n"), message.size()));
        // Set even when the message is empty: its presence is what tells a service failure from
        // attempts that all failed.
        fetched.ServiceMessage = std::string(net::Utf8Prefix(message, MaxMessageBytes));
    }
    return fetched;
}

} // namespace scan
