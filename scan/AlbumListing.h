#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/ListingPage.h"

namespace flickr {
class PhotosApi;
}

namespace scan {

// How a step of the listing ended.
enum class ListingEnd {
    Read,
    Unreadable,    // a page failed six times, or came back short of the photos it must hold
    ServiceFailed, // the service's stat="fail" reply; ServiceMessage() says what it said
    Stopped,       // the page-read callback said stop
};

// The user's photos by position, newest first (position 1 is the newest), reading only the pages
// of 500 that hold the positions asked for. A search answers its first 4,000 results only, so a
// position beyond them is reached through a search narrowed to the photos uploaded no later than
// one it can reach (max_upload_date), whose position in the album the two totals tell.
class AlbumListing {
public:
    // Called after each page read with that page's number in the album; false stops the listing.
    using PageRead = std::function<bool(int32_t albumPage)>;

    // photos and pageRead outlive the listing; pageRoot: where photo pages live, ending with "/".
    AlbumListing(flickr::PhotosApi& photos, std::string userId, std::string pageRoot, PageRead pageRead);

    // Reads the page that holds position (at least 1), which tells the album's total.
    ListingEnd Begin(int32_t position);
    // After Begin: the photos at positions first to first + count - 1 (within the total) in Photos().
    ListingEnd Collect(int32_t first, int32_t count);

    int32_t Total() const { return m_total; }
    // The pages of 500 the album fills.
    int32_t PageCount() const;
    std::vector<ListedPhoto>& Photos() { return m_photos; }
    // The service's message in its fail reply, cut to a line of sensible length.
    const std::string& ServiceMessage() const { return m_serviceMessage; }

private:
    // The photos uploaded no later than MaxUploadTime (all without one), which stand in the album
    // after its first Skipped photos.
    struct Search {
        std::optional<int64_t> MaxUploadTime;
        int64_t Skipped = 0;
    };

    // Reads page of search into m_page, checking that it holds every photo its total says it must;
    // a narrowed search's Skipped comes from the totals.
    ListingEnd Fetch(const Search& search, int32_t page);
    // Whether m_page is that page of that search.
    bool Holds(const Search& search, int32_t page) const;
    // Moves to a search that starts later in the album, bounded by the photo at the last position
    // the current one reaches, and reads its page likely to hold position.
    ListingEnd Narrow(int64_t position);

    flickr::PhotosApi& m_photosApi;
    std::string m_userId;
    std::string m_pageRoot;
    PageRead m_pageRead;

    int32_t m_total = 0;
    Search m_search;          // the search positions are read from
    Search m_pageSearch;      // the search m_page came from
    int32_t m_pageNumber = 0; // m_page's number in it; 0: none read
    ListingPage m_page;
    std::vector<ListedPhoto> m_photos;
    std::string m_serviceMessage;
};

} // namespace scan
