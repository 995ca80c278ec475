#pragma once
// The photo and comment queries of the award scan. Their replies go back exactly as received,
// unchecked: a "fail" reply is ordinary text to the caller.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "flickr/DateRange.h"
#include "flickr/ApiGroup.h"
#include "flickr/WebParams.h"

namespace flickr {

// Search criteria.
struct PhotoSearchCriteria {
    std::string Tags{};                       // tags, when not empty
    std::string TagMode{};                    // tag_mode, when not empty
    std::string SearchText{};                 // text, when not empty
    const DateRange* UploadDates = nullptr;  // min/max_upload_date; not owned, may be null
    const DateRange* TakenDates = nullptr;   // min/max_taken_date; not owned, may be null
    int8_t License = -1;                      // license, when 0 or more
    uint8_t PrivacyFilter = 0;                // privacy_filter, when not 0
    std::string Media{};                      // never sent
};

// Paging and extra fields of a search.
struct SearchPaging {
    std::string Extras{}; // extras, when not empty
    int32_t PerPage = 0;  // per_page, when greater than 0
    int32_t Page = 0;     // page, when greater than 1
};

// The value of `sort` for each sort order; 0 sends none.
inline constexpr std::array<const char*, 8> SortOrderNames = {
    "",
    "date-posted-asc",
    "date-posted-desc",
    "date-taken-asc",
    "date-taken-desc",
    "interestingness-asc",
    "interestingness-desc",
    "relevance",
};

// Adds extras, per_page and page as SearchPaging says.
void AddSearchPaging(WebParams& params, const SearchPaging& paging);

// Kind of a date range: 0 sends the bounds as date texts (min/max_taken_date), 1 as seconds since
// 1970 (min/max_upload_date); any other kind adds nothing. A bound of 0 is not sent. A set
// upload bound before 1970 raises the ConvertError of ToUnixTime before either bound is added.
enum DateKind { TakenDates = 0, UploadDates = 1 };
void AddDateRange(WebParams& params, const DateRange* range, int kind);

// The comments of the objects of one group: flickr.<GroupName>.comments.getList.
class CommentsApi : public ApiGroup {
public:
    CommentsApi(FlickrClient& owner, std::string groupName, std::string idPrefix, int signFlag);
    std::string NameInErrors() const override { return "TComments"; }

    // Always signed, with auth_token even when the facade has none.
    std::string GetList(const std::string& id);

    std::string GroupName;  // "photos"
    std::string IdPrefix;   // "photo": the id goes out as photo_id
};

class PhotosApi : public ApiGroup {
public:
    // Makes its comments group ("photos", "photo") with this group's owner and sign flag.
    PhotosApi(FlickrClient& owner, int signFlag);
    ~PhotosApi() override;
    std::string NameInErrors() const override { return "TPhotos"; }

    // flickr.photos.search. sortOrder: 0 to 7 (SortOrderNames); another raises ListError before
    // anything is sent.
    std::string Search(const std::string& userId, const PhotoSearchCriteria& criteria, const SearchPaging& paging,
                       uint8_t sortOrder);
    // flickr.photos.getInfo; an empty secret is not sent.
    std::string GetInfo(const std::string& photoId, const std::string& secret);
    // flickr.photos.getSizes.
    std::string GetSizes(const std::string& photoId);

    CommentsApi& Comments() { return *m_comments; }

private:
    std::unique_ptr<CommentsApi> m_comments;
};

} // namespace flickr
