#pragma once
// The photo and comment queries of the award scan. Their replies go back exactly as received,
// unchecked: a "fail" reply is ordinary text to the caller.
#include <cstdint>
#include <optional>
#include <string>

#include "flickr/MethodFamily.h"

namespace flickr {

// flickr.photos.comments.getList: signed whenever the client holds a token.
class CommentsApi : public MethodFamily {
public:
    explicit CommentsApi(FlickrClient& client);

    std::string GetList(const std::string& photoId);
};

// The most photos a search page holds, and how many of its results a search answers at all:
// later pages repeat the last results.
inline constexpr int32_t SearchPageSize = 500;
inline constexpr int32_t SearchResultLimit = 4000;

// Signed only while the client signs all calls.
class PhotosApi : public MethodFamily {
public:
    explicit PhotosApi(FlickrClient& client);

    // flickr.photos.search for the user's photos of every license, newest first, a full page at a
    // time, with what the report shows and what tells a changed photo: user_id,
    // max_upload_date (seconds since 1970, when given), sort=date-posted-desc,
    // extras=date_upload,last_update,path_alias,url_sq, per_page=500 and page (when above 1).
    std::string SearchNewestFirst(const std::string& userId, int32_t page,
                                  std::optional<int64_t> maxUploadTime = std::nullopt);
    // flickr.photos.recentlyUpdated: the signed-in user's photos created or changed (a new
    // comment among the changes) at minDate (seconds since 1970) or later, the latest change
    // first, with the search's extras: min_date, extras, per_page=500 and page (when above 1).
    std::string RecentlyUpdated(int64_t minDate, int32_t page);
    // flickr.photos.getInfo.
    std::string GetInfo(const std::string& photoId);
    // flickr.photos.getSizes.
    std::string GetSizes(const std::string& photoId);

    CommentsApi& Comments() { return m_comments; }

private:
    CommentsApi m_comments;
};

} // namespace flickr
