#include "scan/AlbumListing.h"

#include <algorithm>

#include "flickr/DateRange.h"
#include "flickr/ReplyStatus.h"
#include "scan/QuotedValue.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {
constexpr int32_t PhotosPerPage = 100;
constexpr uint8_t OldestFirst = 1; // "date-posted-asc"
} // namespace

ListPage FetchListPage(flickr::PhotosApi& photos, const std::string& userId, int32_t page,
                   flickr::SearchPaging& searchPaging, uint8_t& retryCount, base::StringList& buffer)
{
    searchPaging.Extras.clear();
    searchPaging.PerPage = PhotosPerPage;
    searchPaging.Page = page;

    flickr::DateRange uploadDates(0, 0);
    flickr::DateRange takenDates(0, 0);
    flickr::PhotoSearchCriteria criteria;
    criteria.UploadDates = &uploadDates;
    criteria.TakenDates = &takenDates;
    criteria.License = 0;
    criteria.PrivacyFilter = 0;
    criteria.Media = "all";

    const auto reply =
        RetriedCall(retryCount, [&] { return photos.Search(userId, criteria, searchPaging, OldestFirst); });
    buffer.SetText(reply.value_or(""));
    if (!reply)
        return ListPage::Failed;
    return flickr::IsFailReply(*reply) ? ListPage::ServiceFailed : ListPage::Read;
}

int32_t ReadPhotoTotal(base::StringList& buffer)
{
    size_t header = 0;
    while (header < buffer.Lines.size() && buffer.Lines[header].find("<photos ") == std::string::npos)
        ++header;
    buffer.Lines.erase(buffer.Lines.begin(), buffer.Lines.begin() + static_cast<std::ptrdiff_t>(header));
    if (buffer.Empty())
        return 0;
    return ExtractQuotedInt(buffer[0], "total");
}

size_t TakePhotoIds(base::StringList& buffer, std::vector<std::string>& photoIds)
{
    const size_t before = photoIds.size();
    for (const auto& line : buffer.Lines) {
        if (line.find("<photo ") != std::string::npos)
            photoIds.push_back(ExtractQuotedText(line, " id="));
    }
    buffer.Clear();
    return photoIds.size() - before;
}

int32_t PagesToFetch(int32_t announcedPages, int32_t photoTotal)
{
    const int32_t needed = photoTotal / PhotosPerPage + (photoTotal % PhotosPerPage > 0 ? 1 : 0);
    return std::min(announcedPages, needed);
}

} // namespace scan
