#include "flickr/GroupsApi.h"

namespace flickr {

GroupsApi::GroupsApi(FlickrClient& client) : MethodFamily(client, Signing::Always, "TGroups")
{
}

std::string GroupsApi::UserGroups(const std::string& userId)
{
    WebParams arguments;
    arguments.SetParam("user_id", ParamMode::SendAlways, userId);
    return Call("flickr.people.getGroups", arguments);
}

std::string GroupsApi::GroupInfo(const std::string& groupId)
{
    WebParams arguments;
    arguments.SetParam("group_id", ParamMode::SendAlways, groupId);
    return Call("flickr.groups.getInfo", arguments);
}

std::string GroupsApi::PoolPhotos(const std::string& groupId, const std::string& userId, int32_t page)
{
    WebParams arguments;
    arguments.SetParam("group_id", ParamMode::SendAlways, groupId);
    arguments.SetParam("user_id", ParamMode::SendAlways, userId);
    arguments.SetParam("per_page", ParamMode::SendAlways, std::to_string(PoolPageSize));
    if (page > 1)
        arguments.SetParam("page", ParamMode::SendAlways, std::to_string(page));
    return Call("flickr.groups.pools.getPhotos", arguments);
}

std::string GroupsApi::PhotoContexts(const std::string& photoId)
{
    WebParams arguments;
    arguments.SetParam("photo_id", ParamMode::SendAlways, photoId);
    return Call("flickr.photos.getAllContexts", arguments);
}

std::string GroupsApi::AddToPool(const std::string& photoId, const std::string& groupId)
{
    WebParams arguments;
    arguments.SetParam("photo_id", ParamMode::SendAlways, photoId);
    arguments.SetParam("group_id", ParamMode::SendAlways, groupId);
    return CallToChange("flickr.groups.pools.add", arguments);
}

} // namespace flickr
