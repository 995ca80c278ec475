#include "scan/PhotoDetails.h"

#include <string_view>

#include "flickr/PhotosApi.h"
#include "scan/QuotedValue.h"
#include "scan/RetriedCall.h"

namespace scan {

namespace {

std::string Between(const std::string& text, std::string_view open, std::string_view close)
{
    const size_t start = text.find(open);
    const size_t end = text.find(close);
    if (start == std::string::npos || end == std::string::npos || start >= end)
        return {};
    const size_t from = start + open.size();
    return text.substr(from, end - from);
}

} // namespace

PhotoTitleAndPage ReadPhotoTitleAndPage(const std::string& response)
{
    return {Between(response, "<title>", "</title>"), Between(response, "<url type=\"photopage\">", "</url>")};
}

std::string ReadThumbnailAddress(const std::string& response)
{
    const size_t thumbnail = response.find("\"Thumbnail\"");
    if (thumbnail == std::string::npos)
        return {};
    return ExtractQuotedText(std::string_view(response).substr(0, thumbnail), "source=");
}

PhotoTitleAndPage FetchPhotoTitleAndPage(flickr::PhotosApi& photos, const std::string& photoId)
{
    return ReadPhotoTitleAndPage(RetriedCall([&] { return photos.GetInfo(photoId); }).value_or(""));
}

std::string FetchThumbnailAddress(flickr::PhotosApi& photos, const std::string& photoId)
{
    return ReadThumbnailAddress(RetriedCall([&] { return photos.GetSizes(photoId); }).value_or(""));
}

} // namespace scan
