#include "scan/AlbumListing.h"

#include <algorithm>

#include "flickr/PhotosApi.h"

namespace scan {

namespace {

constexpr int32_t PageSize = flickr::SearchPageSize;
constexpr int32_t Reachable = flickr::SearchResultLimit;

// The page of a search that holds position (from 1).
int32_t PageHolding(int64_t position)
{
    return static_cast<int32_t>((position - 1) / PageSize + 1);
}

} // namespace

AlbumListing::AlbumListing(flickr::PhotosApi& photos, std::string userId, std::string pageRoot, PageRead pageRead)
    : m_photosApi(photos), m_userId(std::move(userId)), m_pageRoot(std::move(pageRoot)), m_pageRead(std::move(pageRead))
{
}

int32_t AlbumListing::PageCount() const
{
    return static_cast<int32_t>((int64_t{m_total} + PageSize - 1) / PageSize);
}

ListingEnd AlbumListing::Begin(int32_t position)
{
    return Fetch(m_search, PageHolding(std::clamp(position, 1, Reachable)));
}

ListingEnd AlbumListing::Collect(int32_t first, int32_t count)
{
    m_photos.clear();
    // A whole album's listing, grown a photo at a time, would hold up to twice the room it needs.
    m_photos.reserve(static_cast<size_t>(std::max(count, 0)));
    const int64_t last = int64_t{first} + count - 1;
    int64_t next = first;
    while (next <= last) {
        if (next - m_search.Skipped > Reachable) {
            if (const ListingEnd end = Narrow(next); end != ListingEnd::Read)
                return end;
            // Photos that share an upload second may come in another order in the new search:
            // those taken from where it starts are taken again from it.
            const auto kept =
                std::clamp<int64_t>(m_search.Skipped + 1 - first, 0, static_cast<int64_t>(m_photos.size()));
            m_photos.resize(static_cast<size_t>(kept));
            next = first + kept;
            continue;
        }
        const int64_t position = next - m_search.Skipped;
        const int32_t page = PageHolding(position);
        if (!Holds(m_search, page)) {
            if (const ListingEnd end = Fetch(m_search, page); end != ListingEnd::Read)
                return end;
        }
        const size_t before = m_photos.size();
        for (auto at = static_cast<size_t>(position - 1 - int64_t{page - 1} * PageSize);
             at < m_page.Photos.size() && next <= last; ++at, ++next)
            m_photos.push_back(m_page.Photos[at]);
        // The page's own total no longer reaches the position: the album changed under the run.
        if (m_photos.size() == before)
            return ListingEnd::Unreadable;
    }
    return ListingEnd::Read;
}

ListingEnd AlbumListing::Narrow(int64_t position)
{
    const int32_t edgePage = PageHolding(Reachable);
    if (!Holds(m_search, edgePage)) {
        if (const ListingEnd end = Fetch(m_search, edgePage); end != ListingEnd::Read)
            return end;
    }
    const auto edge = static_cast<size_t>(Reachable - int64_t{edgePage - 1} * PageSize - 1);
    if (m_page.Photos.size() <= edge || m_page.Photos[edge].UploadTime <= 0)
        return ListingEnd::Unreadable;

    // Until its total says otherwise: no photo shares the edge photo's upload second.
    Search narrower{m_page.Photos[edge].UploadTime, m_search.Skipped + Reachable - 1};
    const int64_t likely = std::min<int64_t>(position - narrower.Skipped, Reachable);
    if (const ListingEnd end = Fetch(narrower, PageHolding(likely)); end != ListingEnd::Read)
        return end;
    narrower.Skipped = m_pageSearch.Skipped;
    // It must start later in the album, and no later than the position sought.
    if (narrower.Skipped <= m_search.Skipped || narrower.Skipped >= position)
        return ListingEnd::Unreadable;
    m_search = narrower;
    return ListingEnd::Read;
}

ListingEnd AlbumListing::Fetch(const Search& search, int32_t page)
{
    FetchedListingPage fetched =
        FetchListingPage([&] { return m_photosApi.SearchNewestFirst(m_userId, page, search.MaxUploadTime); },
                         m_pageRoot, PageSize, "The album listing could not be read");
    if (fetched.ServiceMessage) {
        m_serviceMessage = std::move(*fetched.ServiceMessage);
        return ListingEnd::ServiceFailed;
    }
    if (!fetched.Page)
        return ListingEnd::Unreadable;
    ListingPage& read = *fetched.Page;

    Search found = search;
    if (!search.MaxUploadTime && m_pageNumber == 0)
        m_total = read.Total;
    // The photos uploaded later than the narrowed search's bound stand ahead of it.
    if (search.MaxUploadTime)
        found.Skipped = int64_t{m_total} - read.Total;
    // Every page but the last holds a page's worth; a short one would shift every later position.
    const int64_t owed = std::clamp<int64_t>(int64_t{read.Total} - int64_t{page - 1} * PageSize, 0, PageSize);
    if (static_cast<int64_t>(read.Photos.size()) < owed)
        return ListingEnd::Unreadable;

    m_page = std::move(read);
    m_pageSearch = found;
    m_pageNumber = page;
    if (!m_pageRead(PageHolding(found.Skipped + int64_t{page - 1} * PageSize + 1)))
        return ListingEnd::Stopped;
    return ListingEnd::Read;
}

bool AlbumListing::Holds(const Search& search, int32_t page) const
{
    return m_pageNumber == page && m_pageSearch.MaxUploadTime == search.MaxUploadTime;
}

} // namespace scan
