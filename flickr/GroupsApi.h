#pragma once
// The group and pool methods: the user's groups, a group's information and posting limit, the
// user's photos in a pool, a photo's pools, and the add to a pool. Their replies go back exactly
// as received, as the photo queries' do.
#include <cstdint>
#include <string>

#include "flickr/MethodFamily.h"

namespace flickr {

// The most photos a pool page holds.
inline constexpr int32_t PoolPageSize = 500;

// Signed whenever the client holds a token.
class GroupsApi : public MethodFamily {
public:
    explicit GroupsApi(FlickrClient& client);

    // flickr.people.getGroups of user_id.
    std::string UserGroups(const std::string& userId);
    // flickr.groups.getInfo of group_id: the name, whether the pool is moderated and its throttle.
    std::string GroupInfo(const std::string& groupId);
    // flickr.groups.pools.getPhotos: group_id, user_id, per_page=500 and page (when above 1).
    std::string PoolPhotos(const std::string& groupId, const std::string& userId, int32_t page);
    // flickr.photos.getAllContexts of photo_id: the sets and pools it is in.
    std::string PhotoContexts(const std::string& photoId);
    // flickr.groups.pools.add of photo_id to group_id, a POST; it needs write permission.
    std::string AddToPool(const std::string& photoId, const std::string& groupId);
};

} // namespace flickr
