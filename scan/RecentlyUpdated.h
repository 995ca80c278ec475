#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scan/AlbumListing.h"
#include "scan/ListingPage.h"

namespace flickr {
class PhotosApi;
}

namespace scan {

// What flickr.photos.recentlyUpdated said, every page of it.
struct RecentlyUpdatedPhotos {
    ListingEnd End = ListingEnd::Read;
    std::vector<ListedPhoto> Photos; // the latest change first
    std::string ServiceMessage;      // of a fail reply, cut to one line
};

// The signed-in user's photos created or changed at minDate (seconds since 1970) or later, 500 a
// page, each page tried like a listing page. pageRead is called after each page with its number
// and the pages the first one announced; false stops the reading.
RecentlyUpdatedPhotos ReadRecentlyUpdated(flickr::PhotosApi& photos, const std::string& pageRoot, int64_t minDate,
                                          const std::function<bool(int32_t page, int32_t pages)>& pageRead);

} // namespace scan
