#include "flickr/PhotosApi.h"

namespace flickr {

namespace {

// What the report shows and what tells a changed photo.
constexpr const char* ListingExtras = "date_upload,last_update,path_alias,url_sq";

WebParams PhotoIdArgument(const std::string& photoId)
{
    WebParams arguments;
    arguments.SetParam("photo_id", ParamMode::SendAlways, photoId);
    return arguments;
}

} // namespace

CommentsApi::CommentsApi(FlickrClient& client) : MethodFamily(client, Signing::Always, "TComments")
{
}

std::string CommentsApi::GetList(const std::string& photoId)
{
    return Call("flickr.photos.comments.getList", PhotoIdArgument(photoId));
}

PhotosApi::PhotosApi(FlickrClient& client)
    : MethodFamily(client, Signing::WhenClientSignsAll, "TPhotos"), m_comments(client)
{
}

std::string PhotosApi::SearchNewestFirst(const std::string& userId, int32_t page, std::optional<int64_t> maxUploadTime)
{
    WebParams arguments;
    arguments.SetParam("user_id", ParamMode::SendIfNotEmpty, userId);
    if (maxUploadTime)
        arguments.SetParam("max_upload_date", ParamMode::SendAlways, std::to_string(*maxUploadTime));
    arguments.SetParam("sort", ParamMode::SendAlways, "date-posted-desc");
    arguments.SetParam("extras", ParamMode::SendAlways, ListingExtras);
    arguments.SetParam("per_page", ParamMode::SendAlways, std::to_string(SearchPageSize));
    if (page > 1)
        arguments.SetParam("page", ParamMode::SendAlways, std::to_string(page));
    return Call("flickr.photos.search", arguments);
}

std::string PhotosApi::RecentlyUpdated(int64_t minDate, int32_t page)
{
    WebParams arguments;
    arguments.SetParam("min_date", ParamMode::SendAlways, std::to_string(minDate));
    arguments.SetParam("extras", ParamMode::SendAlways, ListingExtras);
    arguments.SetParam("per_page", ParamMode::SendAlways, std::to_string(SearchPageSize));
    if (page > 1)
        arguments.SetParam("page", ParamMode::SendAlways, std::to_string(page));
    return Call("flickr.photos.recentlyUpdated", arguments);
}

std::string PhotosApi::GetInfo(const std::string& photoId)
{
    return Call("flickr.photos.getInfo", PhotoIdArgument(photoId));
}

std::string PhotosApi::GetSizes(const std::string& photoId)
{
    return Call("flickr.photos.getSizes", PhotoIdArgument(photoId));
}

} // namespace flickr
