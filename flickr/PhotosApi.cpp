#include "flickr/PhotosApi.h"

namespace flickr {

namespace {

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

std::string PhotosApi::SearchOldestFirst(const std::string& userId, int32_t perPage, int32_t page)
{
    WebParams arguments;
    arguments.SetParam("user_id", ParamMode::SendIfNotEmpty, userId);
    arguments.SetParam("license", ParamMode::SendAlways, "0");
    arguments.SetParam("sort", ParamMode::SendAlways, "date-posted-asc");
    if (perPage > 0)
        arguments.SetParam("per_page", ParamMode::SendAlways, std::to_string(perPage));
    if (page > 1)
        arguments.SetParam("page", ParamMode::SendAlways, std::to_string(page));
    return Call("flickr.photos.search", arguments);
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
