/*
 * Gathers the photos changed since a date, page by page, into one list, and tells in End how the
 * reading finished. FetchListingPage makes the call and yields a page, a service message or
 * neither; the last two end the loop, and the photos of earlier pages stay in the result.
 */
#include "scan/RecentlyUpdated.h"

#include <algorithm>
#include <iterator>

#include "flickr/PhotosApi.h"

namespace scan {

namespace {

constexpr int32_t PageSize = flickr::SearchPageSize;

} // namespace

RecentlyUpdatedPhotos ReadRecentlyUpdated(flickr::PhotosApi& photos, const std::string& pageRoot, int64_t minDate,
                                          const std::function<bool(int32_t page, int32_t pages)>& pageRead)
{
    RecentlyUpdatedPhotos read;
    // The first page's total fixes the pages: a photo changed meanwhile moves to the front,
    // where the next run finds it, and cannot make the reading endless.
    int32_t pages = 1;
    for (int32_t page = 1; page <= pages; ++page) {
        FetchedListingPage fetched = FetchListingPage([&] { return photos.RecentlyUpdated(minDate, page); }, pageRoot,
                                                      PageSize, "The list of changed photos could not be read");
        if (fetched.ServiceMessage) {
            read.ServiceMessage = std::move(*fetched.ServiceMessage);
            read.End = ListingEnd::ServiceFailed;
            return read;
        }
        if (!fetched.Page) {
            read.End = ListingEnd::Unreadable;
            return read;
        }
        ListingPage& listed = *fetched.Page;
        // Rounds up in 64 bits, so the addition cannot overflow: 1001 photos at 500 a page give
        // (1001 + 499) / 500 = 3 pages. A total of 0 still counts as 1 page.
        if (page == 1)
            pages = static_cast<int32_t>(std::max<int64_t>((int64_t{listed.Total} + PageSize - 1) / PageSize, 1));
        const bool empty = listed.Photos.empty();
        std::move(listed.Photos.begin(), listed.Photos.end(), std::back_inserter(read.Photos));
        if (!pageRead(page, pages)) {
            read.End = ListingEnd::Stopped;
            return read;
        }
        // An empty page before the announced last one ends the reading with End still at Read;
        // pageRead has heard of it by then.
        if (empty)
            break;
    }
    return read;
}

} // namespace scan
