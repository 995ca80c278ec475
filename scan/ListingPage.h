#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/PhotoInformation.h"

namespace flickr {
class FlickrReply;
}

namespace scan {

// One photo as the album's listing gives it.
struct ListedPhoto {
    std::string Id;
    awards::PhotoDetails Details;
    int64_t UploadTime = 0; // seconds since 1970; 0 when the listing does not say
    int64_t LastUpdate = 0; // seconds since 1970, the photo's last change; 0 when not said
    std::string Owner;      // the owner's user id, as the reply wrote it
};

// One page of the listing.
struct ListingPage {
    int32_t Total = 0; // the photos the search finds, as its header says
    std::vector<ListedPhoto> Photos;
};

// A search reply (read with FlickrReply::Reading::AsWritten): nothing unless it is a whole reply
// with stat "ok" whose payload is a photos element with a total, and whose photos all carry an
// id of digits. The first maxPhotos photos are kept. Titles and picture addresses stay as the
// reply wrote them (entities included), as do the path alias and owner of the photo page address,
// built as pageRoot (ending with "/") + path alias, else owner + "/" + id + "/".
std::optional<ListingPage> ReadListingPage(const flickr::FlickrReply& reply, const std::string& pageRoot,
                                           size_t maxPhotos);

// A listing page asked for through the retried call (RetriedCall): the page, or the service's own
// failure with its message as the status bar's one line shows it (its first line, at most 200
// bytes), or neither when every attempt failed. A reply that is neither page nor failure is a failed
// attempt, raised as FlickrBadResponseError with the words unreadable.
struct FetchedListingPage {
    std::optional<ListingPage> Page;
    std::optional<std::string> ServiceMessage;
};
FetchedListingPage FetchListingPage(const std::function<std::string()>& ask, const std::string& pageRoot,
                                    size_t maxPhotos, const char* unreadable);

} // namespace scan
