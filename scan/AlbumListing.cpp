#include "scan/AlbumListing.h"

#include "flickr/DateRange.h"
#include "scan/QuotedValue.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {
constexpr int32_t PhotosPerPage = 100;
constexpr uint8_t OldestFirst = 1; // "date-posted-asc"
} // namespace

void FetchListPage(flickr::PhotosApi& photos, const std::string& userId, uint16_t page,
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

    const std::string reply =
        RetriedCall(retryCount, [&] { return photos.Search(userId, criteria, searchPaging, OldestFirst); });
    buffer.SetText(reply);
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

void TakePhotoIds(base::StringList& buffer, std::vector<std::string>& photoIds)
{
    for (const auto& line : buffer.Lines) {
        if (line.find("<photo ") != std::string::npos)
            photoIds.push_back(ExtractQuotedText(line, " id="));
    }
    buffer.Clear();
}

} // namespace scan
