#pragma once
// The photo and comment queries of the award scan. Their replies go back exactly as received,
// unchecked: a "fail" reply is ordinary text to the caller.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "flickr/DateTimeExt.h"
#include "flickr/RESTApi.h"
#include "flickr/StringsExt.h"

namespace flickr {

// Search criteria.
struct TPhotoSearchParams {
    std::string Tags{};                       // tags, when not empty
    std::string TagMode{};                    // tag_mode, when not empty
    std::string SearchText{};                 // text, when not empty
    const TDateRange* UploadDates = nullptr;  // min/max_upload_date; not owned, may be null
    const TDateRange* TakenDates = nullptr;   // min/max_taken_date; not owned, may be null
    int8_t License = -1;                      // license, when 0 or more
    uint8_t PrivacyFilter = 0;                // privacy_filter, when not 0
    std::string Media{};                      // never sent
};

// Paging and extra fields of a search.
struct TXtraParams {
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

// Adds extras, per_page and page as TXtraParams says.
void AddXtraParams(TWebParams& params, const TXtraParams& paging);

// Kind of a date range: 0 sends the bounds as date texts (min/max_taken_date), 1 as seconds since
// 1970 (min/max_upload_date); any other kind adds nothing. A bound of 0 is not sent. A set
// upload bound before 1970 raises the EConvertError of ToUnixTime before either bound is added.
enum TDateKind { dkTaken = 0, dkUpload = 1 };
void AddDateRange(TWebParams& params, const TDateRange* range, int kind);

// The comments of the objects of one group: flickr.<GroupName>.comments.getList.
class TComments : public TRESTApi {
public:
    TComments(TFlickrEx& owner, std::string groupName, std::string idPrefix, int signFlag);
    std::string ClassName() const override { return "TComments"; }

    // Always signed, with auth_token even when the facade has none.
    std::string GetList(const std::string& id);

    std::string GroupName;  // "photos"
    std::string IdPrefix;   // "photo": the id goes out as photo_id
};

// Sub-groups of the photos group that offer no call in this client.
class TLicenses : public TRESTApi {
public:
    using TRESTApi::TRESTApi;
    std::string ClassName() const override { return "TLicenses"; }
};

class TNotes : public TRESTApi {
public:
    using TRESTApi::TRESTApi;
    std::string ClassName() const override { return "TNotes"; }
};

class TTransform : public TRESTApi {
public:
    using TRESTApi::TRESTApi;
    std::string ClassName() const override { return "TTransform"; }
};

class TUploader : public TRESTApi {
public:
    TUploader(TFlickrEx& owner, int signFlag);
    std::string ClassName() const override { return "TUploader"; }
};

class TPhotos : public TRESTApi {
public:
    // Makes Licenses, Notes, Transform, Comments ("photos", "photo") and Uploader, in that
    // order, with this group's owner and sign flag.
    TPhotos(TFlickrEx& owner, int signFlag);
    ~TPhotos() override;
    std::string ClassName() const override { return "TPhotos"; }

    // flickr.photos.search. sortOrder: 0 to 7 (SortOrderNames); another raises EListError before
    // anything is sent.
    std::string Search(const std::string& userId, const TPhotoSearchParams& criteria, const TXtraParams& paging,
                       uint8_t sortOrder);
    // flickr.photos.getInfo; an empty secret is not sent.
    std::string GetInfo(const std::string& photoId, const std::string& secret);
    // flickr.photos.getSizes.
    std::string GetSizes(const std::string& photoId);

    TComments& Comments() { return *FComments; }
    TLicenses& Licenses() { return *FLicenses; }
    TNotes& Notes() { return *FNotes; }
    TTransform& Transform() { return *FTransform; }
    TUploader& Uploader() { return *FUploader; }

private:
    std::unique_ptr<TComments> FComments;
    std::unique_ptr<TLicenses> FLicenses;
    std::unique_ptr<TNotes> FNotes;
    std::unique_ptr<TTransform> FTransform;
    std::unique_ptr<TUploader> FUploader;
};

} // namespace flickr
