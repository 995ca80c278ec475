#include "scan/AlbumListing.h"

#include <algorithm>

#include "flickr/ReplyStatus.h"
#include "scan/QuotedValue.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {
constexpr int32_t PhotosPerPage = 100;
} // namespace

ListPage FetchListPage(flickr::PhotosApi& photos, const std::string& userId, int32_t page, base::StringList& buffer)
{
    const auto reply = RetriedCall([&] { return photos.SearchOldestFirst(userId, PhotosPerPage, page); });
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
