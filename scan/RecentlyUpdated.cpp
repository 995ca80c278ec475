#include "scan/RecentlyUpdated.h"

#include <algorithm>
#include <iterator>

#include "flickr/FlickrErrors.h"
#include "flickr/PhotosApi.h"
#include "flickr/FlickrReply.h"
#include "net/Windows1252.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {

constexpr int32_t PageSize = flickr::SearchPageSize;
// The message goes into the one line of the status bar.
constexpr size_t MaxMessageBytes = 200;

} // namespace

RecentlyUpdatedPhotos ReadRecentlyUpdated(flickr::PhotosApi& photos, const std::string& pageRoot, int64_t minDate,
                                          const std::function<bool(int32_t page, int32_t pages)>& pageRead)
{
    RecentlyUpdatedPhotos read;
    // The first page's total fixes the pages: a photo changed meanwhile moves to the front,
    // where the next run finds it, and cannot make the reading endless.
    int32_t pages = 1;
    for (int32_t page = 1; page <= pages; ++page) {
        std::optional<ListingPage> listed;
        std::string message;
        const auto reply = RetriedCall([&] {
            std::string body = photos.RecentlyUpdated(minDate, page);
            const flickr::FlickrReply changed(body, flickr::FlickrReply::Reading::AsWritten);
            listed = ReadListingPage(changed, pageRoot, PageSize);
            if (!listed && !changed.IsFail())
                throw flickr::FlickrBadResponseError("The list of changed photos could not be read");
            message = changed.ErrorMessage();
            return body;
        });
        if (!reply) {
            read.End = ListingEnd::Unreadable;
            return read;
        }
        if (!listed) {
            message.resize(std::min(message.find_first_of("\r\n"), message.size()));
            read.ServiceMessage = std::string(net::Utf8Prefix(message, MaxMessageBytes));
            read.End = ListingEnd::ServiceFailed;
            return read;
        }
        if (page == 1)
            pages = static_cast<int32_t>(std::max<int64_t>((int64_t{listed->Total} + PageSize - 1) / PageSize, 1));
        const bool empty = listed->Photos.empty();
        std::move(listed->Photos.begin(), listed->Photos.end(), std::back_inserter(read.Photos));
        if (!pageRead(page, pages)) {
            read.End = ListingEnd::Stopped;
            return read;
        }
        if (empty)
            break;
    }
    return read;
}

} // namespace scan
