#pragma once
// The photo and comment queries of the award scan. Their replies go back exactly as received,
// unchecked: a "fail" reply is ordinary text to the caller.
#include <cstdint>
#include <string>

#include "flickr/MethodFamily.h"

namespace flickr {

// flickr.photos.comments.getList: always signed, with auth_token even when the client has none.
class CommentsApi : public MethodFamily {
public:
    explicit CommentsApi(FlickrClient& client);

    std::string GetList(const std::string& photoId);
};

// Signed only while the client signs all calls.
class PhotosApi : public MethodFamily {
public:
    explicit PhotosApi(FlickrClient& client);

    // flickr.photos.search for the user's photos, oldest first: user_id (when not empty),
    // license=0, sort=date-posted-asc, per_page (when above 0) and page (when above 1).
    std::string SearchOldestFirst(const std::string& userId, int32_t perPage, int32_t page);
    // flickr.photos.getInfo.
    std::string GetInfo(const std::string& photoId);
    // flickr.photos.getSizes.
    std::string GetSizes(const std::string& photoId);

    CommentsApi& Comments() { return m_comments; }

private:
    CommentsApi m_comments;
};

} // namespace flickr
